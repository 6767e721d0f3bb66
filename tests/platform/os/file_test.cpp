#include "platform/os/file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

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
