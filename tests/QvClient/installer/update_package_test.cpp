#include "QvClient/installer/update_package.h"

#include <algorithm>

#include "platform/os/launcher.h"
#include "tests/support/api/api_fixture.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace {

namespace fs = std::filesystem;
using installer::UpdateKind;
using installer::UpdatePackage;
using test::Reply;

// Serves the package as the object store does.
class UpdatePackageTest : public ApiTest {
 protected:
  UpdatePackageTest() {
    test::WriteFile(test::Home() / "package", package_);
    etag_ = utility::encrypt::etag::GetETag((test::Home() / "package").u16string());
    std::ranges::replace(etag_, '/', '_');
    std::ranges::replace(etag_, '+', '-');
    script_ = std::bind_front(&UpdatePackageTest::Serve, this);
  }

  Reply Serve(const test::ReceivedRequest& request) const {
    const std::string range = request.Field("Range");
    const std::size_t from = range.empty() ? 0 : std::stoul(range.substr(range.find('=') + 1));
    if (from >= package_.size()) return Reply::Http(416, "");
    std::vector<std::string> fields = {"ETag: " + etag_};
    if (from) {
      fields.push_back("Content-Range: bytes " + std::to_string(from) + "-" +
                       std::to_string(package_.size() - 1) + "/" + std::to_string(package_.size()));
    }
    Reply reply = Reply::Http(from ? 206 : 200, package_.substr(from), fields);
    if (request.target == "/cut") reply.bytes.resize(reply.bytes.size() - 1000);
    if (request.target == "/corrupt") reply.bytes.back() ^= 1;
    return reply;
  }

  std::optional<UpdatePackage> Fetch(const std::string& url, const std::string& version = "9.0.0",
                                     UpdateKind kind = UpdateKind::kAutomatic) {
    std::optional<UpdatePackage> result;
    installer::FetchUpdatePackage(
        {version, "win_jz", url}, kind,
        owner_.ToWeakCallback([&, done = Keep()](std::optional<UpdatePackage> package) {
          result = package;
          done("");
        }));
    Answer();
    return result;
  }

  const std::string package_ = std::string(500'000, 'x');
  const std::string url_ = server_.Url("/package");
  const fs::path folder_ = fs::path(utility::fs::FileSystem::get_update_cache_dir()) / "9.0.0";
  std::string etag_;
  nbase::WeakCallbackFlag owner_;
};

TEST_F(UpdatePackageTest, ResumesAfterACutAndIsThenTakenFromTheCache) {
  EXPECT_FALSE(Fetch(server_.Url("/cut")));
  const auto package = Fetch(url_);
  ASSERT_TRUE(package);
  EXPECT_EQ(LastRequest().Field("Range"), "bytes=499000-");
  EXPECT_EQ(package->path, folder_ / "update.exe");
  EXPECT_EQ(package->size, 500'000);

  EXPECT_TRUE(Fetch(url_));
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(Fetch(url_, "9.0.0", UpdateKind::kManual)->path, folder_ / "update.manual.exe");
}

TEST_F(UpdatePackageTest, ACorruptPackageIsRejectedAndLaterStartedOver) {
  EXPECT_FALSE(Fetch(server_.Url("/corrupt")));
  EXPECT_TRUE(fs::exists(folder_ / "update.tmp.exe"));
  EXPECT_FALSE(Fetch(url_)) << "the server refuses the range";
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_TRUE(Fetch(url_));
}

TEST_F(UpdatePackageTest, APackageThatChangedOnDiskIsNeitherOfferedNorStarted) {
  std::vector<std::string> started;
  const os::ScopedLauncher launcher([&](const os::Command& command) {
    started.push_back(command.program);
    return true;
  });
  const fs::path file = folder_ / "update.exe";
  test::WriteFile(file, "planted");
  ASSERT_TRUE(Fetch(url_));
  EXPECT_EQ(test::ReadFile(file), package_);

  test::WriteFile(file, std::string(package_.size(), 'y'));
  EXPECT_FALSE(installer::StartUpdatePackage(file.u16string()));
  EXPECT_FALSE(fs::exists(file));

  ASSERT_TRUE(Fetch(url_));
  EXPECT_TRUE(installer::StartUpdatePackage(file.u16string()));
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_THAT(started, testing::ElementsAre(file.string()));
}

TEST_F(UpdatePackageTest, OddVersionsAndPlainHttpAreRefused) {
  for (const char* version : {"", "..", "../9", "9..0", "9.0/x", "9.0."}) {
    EXPECT_FALSE(Fetch(url_, version)) << version;
  }
  EXPECT_TRUE(server_.Requests().empty());

  // Plain HTTP, on this machine too ("127.1" reaches it without being one of the names known to
  // be local), whether offered or reached by a redirect, and whichever check found the package.
  // A redirect is refused before it is asked, so a partial package from earlier stays as it was.
  const test::ScriptedServer plain([this](auto& request) { return Serve(request); });
  const std::string port_and_path = plain.Url("/p").substr(plain.Url().rfind(':'));
  for (const UpdateKind kind : {UpdateKind::kAutomatic, UpdateKind::kManual}) {
    const fs::path partial =
        folder_ / (kind == UpdateKind::kManual ? "update.manual.tmp.exe" : "update.tmp.exe");
    for (const std::string& address : {plain.Url("/p"), "http://127.1" + port_and_path}) {
      SCOPED_TRACE(address);
      EXPECT_FALSE(Fetch(address, "9.0.0", kind));
      EXPECT_TRUE(plain.Requests().empty());

      test::WriteFile(partial, package_.substr(0, 1000));
      const test::ScriptedServer redirect(Reply::Http(302, "", {"Location: " + address}),
                                          test::ScriptedServer::Transport::kTls);
      EXPECT_FALSE(Fetch(redirect.Url("/p"), "9.0.0", kind));
      Drain(kThreadLargeFile);
      EXPECT_EQ(redirect.Requests().size(), 1u);
      EXPECT_TRUE(plain.Requests().empty());
      EXPECT_TRUE(test::ReadFile(partial) == package_.substr(0, 1000));
      fs::remove(partial);
    }
  }
}

TEST_F(UpdatePackageTest, TheDownloadStopsWithoutItsOwner) {
  const auto done = owner_.ToWeakCallback([](std::optional<UpdatePackage>) {});
  owner_.Cancel();
  installer::FetchUpdatePackage({"9.0.0", "win_jz", url_}, UpdateKind::kAutomatic, done);
  // Looking into the cache and downloading are two tasks.
  Drain(kThreadLargeFile);
  Drain(kThreadLargeFile);
  EXPECT_LT(fs::file_size(folder_ / "update.tmp.exe"), package_.size());
}

}  // namespace
