#include "platform/os/file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/main/environment.h"

namespace os {
namespace {

// Any folder that the program writes into, such as a cache, not only those swept at the start.
TEST(ReplaceFile, TheFirstSaveIntoAFolderDeletesWhatEndedSavesLeftThere) {
  const std::string folder = (test::Home() / "cache" / "posters").string() + "/";
  test::WriteFile(folder + ".saving-Ab12Cd", "half a picture");
  test::WriteFile(folder + ".saving-Ef34Gh", "");
  // Another process's save that is under way.
  const auto writing =
      File::Open(folder + ".saving-Ef34Gh", File::Mode::kRead, File::Lock::kExclusive);
  ASSERT_TRUE(writing);

  ASSERT_TRUE(ReplaceFile(folder + "a.jpg", "picture"));
  EXPECT_FALSE(std::filesystem::exists(folder + ".saving-Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(folder + ".saving-Ef34Gh"));
  EXPECT_EQ(test::ReadFile(folder + "a.jpg"), "picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

// Where files cannot be unnamed, a save first claims a name that it locks; a process that ends
// before the claim is renamed leaves it behind. Only an old claim that nobody holds is swept: a
// held one is a save under way, and a new one may be about to be locked.
TEST(ReplaceFile, TheSweepTakesOnlyOldClaimsThatNobodyHolds) {
  namespace fs = std::filesystem;
  const std::string folder = (test::Home() / "claims").string() + "/";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const struct {
    const char* name;
    bool aged;
    bool held;
    bool kept;
  } claims[] = {
      {".claim-Ab12Cd", true, false, false},
      {".claim-Ef34Gh", true, true, true},
      {".claim-Ij56Kl", false, false, true},
  };
  std::vector<File> holds;
  for (const auto& claim : claims) {
    test::WriteFile(folder + claim.name, "");
    if (claim.aged) fs::last_write_time(folder + claim.name, old);
    if (claim.held) {
      auto hold = File::Open(folder + claim.name, File::Mode::kRead, File::Lock::kExclusive);
      ASSERT_TRUE(hold);
      holds.push_back(std::move(*hold));
    }
  }
  DeleteUnfinishedSaves(folder);
  for (const auto& claim : claims) {
    EXPECT_EQ(fs::exists(folder + claim.name), claim.kept) << claim.name;
  }
}

// Another process sweeps whenever it makes its first save into the folder, on a file system with
// unnamed files and on one without.
TEST(ReplaceFile, ASweepNeverTakesASaveThatHasBegun) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed files" : "no unnamed files");
    std::optional<ScopedNoUnnamedFiles> named;
    if (!unnamed) named.emplace();
    const std::string folder = (test::Home() / "shared").string() + "/";
    test::WriteFile(folder + "a.json", "");
    std::atomic<bool> saving{true};
    std::thread sweeper([&] {
      while (saving) DeleteUnfinishedSaves(folder);
    });
    int failed = 0;
    for (int i = 0; i < 5000; ++i)
      failed += ReplaceFile(folder + "a.json", std::to_string(i)) ? 0 : 1;
    saving = false;
    sweeper.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(test::ReadFile(folder + "a.json"), "4999");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  }
}

// The sweep locks what the name meant when it opened it; meanwhile that save may have been
// renamed into place and a new save taken the name.
TEST(ReplaceFile, ASweepLeavesASaveThatTookTheNameWhileItLocked) {
  const std::string folder = (test::Home() / "cache").string() + "/";
  test::WriteFile(folder + ".saving-Ab12Cd", "finished");
  test::WriteFile(folder + ".newer", "under way");
  std::optional<File> newer;
  {
    const ScopedAfterSweepLock hook([&] {
      ASSERT_EQ(std::rename((folder + ".saving-Ab12Cd").c_str(), (folder + "a.json").c_str()), 0);
      ASSERT_EQ(std::rename((folder + ".newer").c_str(), (folder + ".saving-Ab12Cd").c_str()), 0);
      newer = File::Open(folder + ".saving-Ab12Cd", File::Mode::kRead, File::Lock::kExclusive);
    });
    DeleteUnfinishedSaves(folder);
  }
  ASSERT_TRUE(newer);
  EXPECT_EQ(test::ReadFile(folder + ".saving-Ab12Cd"), "under way");
  EXPECT_EQ(test::ReadFile(folder + "a.json"), "finished");
}

}  // namespace
}  // namespace os
