#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "QvClient/data/env/env_manager.h"
#include "platform/os/acceleration.h"
#include "tests/support/client/client_test.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/time.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using utility::fs::FileSystem;

auto& Environment() {
  return CQvClientEnvManager::GetInstance();
}

using StartupTest = test::EditionsTest;
FOR_BOTH_EDITIONS(StartupTest);

TEST_P(StartupTest, AFirstStartSetsUpWhatLaterOnesFind) {
  Start({"--channel=shop"});
  const std::string id = utility::client::ReadClientID();
  EXPECT_EQ(utility::client::ReadAppState(), utility::client::APP_STATE_FIRST_START);
  EXPECT_THAT(Log(), HasSubstr(EditionName(" 1.0.0.0 start. Client ID=") + id + " generated,."));
  EXPECT_EQ(Environment().GetSettings().app.video_cache_dir, FileSystem::get_video_dir());
  const auto request = service().Requests("/client/navigator").front();
  EXPECT_EQ(request.Header("ct"), ByEdition("win_zelk_shop", "win_jz_shop"));
  EXPECT_EQ(request.Header("aliId"), id);

  const fs::path chosen = test::Home() / "downloads/";
  fs::create_directory(chosen);
  Environment().ChangeSettings([&](auto& all) { all.app.video_cache_dir = chosen.u16string(); });
  // What a download that did not end left in the poster, subtitle and search folders goes.
  std::vector<fs::path> leftovers;
  for (const WString& folder :
       {FileSystem::get_album_cache_dir(), FileSystem::get_subtitle_cache_dir(),
        FileSystem::get_search_cache_dir()}) {
    leftovers.push_back(folder + ByEdition(u"a.qvclient.tmp", u"a.jzclient.tmp"));
    test::WriteFile(leftovers.back(), "half");
  }
  const fs::path poster = FileSystem::get_album_cache_dir() + u"b.jpg";
  test::WriteFile(poster, "whole");

  Restart();
  EXPECT_EQ(utility::client::ReadAppState(), utility::client::APP_STATE_LATER_START);
  EXPECT_THAT(Log(), HasSubstr("Client ID=" + id + ",."));
  EXPECT_EQ(Environment().GetSettings().app.video_cache_dir, chosen.u16string());
  for (const fs::path& leftover : leftovers) EXPECT_FALSE(exists(leftover)) << leftover;
  EXPECT_TRUE(exists(poster));

  // A chosen folder that is gone stays the user's choice; the downloads say that it is missing.
  fs::remove(chosen);
  Restart();
  EXPECT_EQ(Environment().GetSettings().app.video_cache_dir, chosen.u16string());
}

using ServicesTest = test::ClientTest;

TEST_F(ServicesTest, DamagedSettingsAndAnUnwritableRegistryDoNotStopTheStart) {
  test::WriteFile(DataFolder() / "QvClient.json", R"({"player":{"volume":5)");
  test::WriteFile(test::Home() / "config/QvClient", "A file where the folder should be.");
  Start();
  EXPECT_EQ(Environment().GetSettings().player.volume, 100);
  EXPECT_THAT(Log(), HasSubstr(" generated, write failed."));
  EXPECT_THAT(WaitForUsageEvent("UM_Event_AppStart")["deviceId"], Not(testing::IsEmpty()));
}

TEST_F(ServicesTest, TakesOverTheServicesClockAndConfiguration) {
  constexpr std::chrono::hours kAhead{48};
  service().SetScenario(
      {.banner_videos = false,
       .global_config = {{"popup_frequency", "9"}, {"ENABLE_CDN_PLAY_ON_BLOCK", "0"}},
       .clock_offset = kAhead});
  Start();
  const std::int64_t local = utility::time::GetCurrentTimestampInMS();
  EXPECT_NEAR(Environment().GetServerNow() - local, nbase::Milliseconds(kAhead).count(), 60'000);
  EXPECT_FALSE(Environment().IsCdnPlayOnBlock());
  EXPECT_THAT(test::ReadFile(DataFolder() / "QvClient.json"), HasSubstr("times_day\":9"));

  // A refusal, or an answer that does not read, is no configuration of defaults.
  for (const local_service::Fault& fault :
       {local_service::Fault::Refuse(), local_service::Fault::Reply(R"({"code":"0000"})")}) {
    service().Inject("/constant/get/all", fault, 1);
    Restart();
    ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
    test::Settle();
    EXPECT_EQ(Environment().GetSettings().app.main_popup_times_day, 9);
  }
}

struct FakeAccelerator : os::Accelerator {
  FakeAccelerator() { os::SetAccelerator(this); }
  ~FakeAccelerator() override { os::SetAccelerator(nullptr); }

  bool Start(const std::string& folder, const std::string& key) override {
    workspace = folder;
    token = key;
    return starts;
  }
  void Stop() override { ++stops; }
  std::optional<std::string> GetVodUrl(const std::string&) override { return {}; }
  std::optional<std::string> GetDownloadUrl(const std::string&) override { return {}; }

  bool starts = false;
  std::string workspace;
  std::string token;
  int stops = 0;
};

TEST_F(ServicesTest, StopsTheAcceleratorOnlyIfItStarted) {
  auto config = boost::json::parse(test::ReadFile(service().config_path()));
  config.as_object()["acceleration_token"] = "secret-token";
  test::WriteFile(service().config_path(), boost::json::serialize(config));
  FakeAccelerator accelerator;
  Start();
  EXPECT_FALSE(Environment().IsTitanStarted());

  accelerator.starts = true;
  Restart();
  EXPECT_EQ(accelerator.stops, 0);
  EXPECT_TRUE(Environment().IsTitanStarted());
  EXPECT_EQ(accelerator.workspace, DataFolder() / "VIDEO/");
  EXPECT_EQ(accelerator.token, "secret-token");
  Stop();
  EXPECT_EQ(accelerator.stops, 1);
  EXPECT_THAT(Log(), Not(HasSubstr("secret-token")));
}

}  // namespace
