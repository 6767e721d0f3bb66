#include <glog/logging.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/ipc/ipc_message.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "platform/os/partner_sdk.h"
#include "tests/support/main/environment.h"
#include "tests/support/main/log_text.h"
#include "utility/time.h"

namespace {

using Settings = env::ClientSettingsStruct;
using Config = config::GlobalConfigStruct;
using testing::HasSubstr;
using testing::Not;

TEST(SettingsTest, DamageCostsOnlyWhatItTouches) {
  const Settings zeros{{0, 0, 0, 0, 0}, {.auto_run = 0}, {.volume = 0}};
  const auto zeros_but = [&](auto change) {
    Settings settings = zeros;
    change(settings);
    return settings;
  };
  const auto file = [](std::string danmu, std::string app) {
    return R"({"danmu":)" + danmu + R"(,"app":)" + app + R"(,"player":{},"subtitle":{}})";
  };
  const std::pair<std::string, Settings> cases[] = {
      {R"({"danmu":{"font_size":)", {}},
      {"[]", {}},
      {R"({"danmu":{},"app":{},"player":{"volume":5}})", {}},
      {file("{}", "{}"), zeros},
      {file(R"({"fitler_words":"no list"})", "{}"), zeros},
      {file("{}", R"("text")"), zeros_but([](Settings& s) { s.app = {}; })},
      {file(R"({"fitler_words":["a",1]})", "{}"), zeros},
      {file(R"({"font_size":"5","fitler_words":["剧透"],"ttl_level":2})", "{}"),
       zeros_but([](Settings& s) {
         s.danmu.font_size = 3;
         s.danmu.ttl_level = 2;
         s.danmu.fitler_words = {"剧透"};
       })},
      {file("{}", R"({"auto_run":"0","video_cache_dir":"/下载/","client_id":7})"),
       zeros_but([](Settings& s) {
         s.app.auto_run = 1;
         s.app.video_cache_dir = u"/下载/";
       })},
      {file("{}", R"({"main_popup_times_day":null})"),
       zeros_but([](Settings& s) { s.app.main_popup_times_day = 0; })},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(env::SerializeSettings(env::ParseSettings(text)), env::SerializeSettings(expected))
        << text;
  }
}

TEST(SettingsTest, AreSavedInTheEditionsFileAndComeBack) {
  SetEdition(kEditionA);
  auto& environment = CQvClientEnvManager::GetInstance();
  const Settings settings{{1, 2, 40, 4, 5, {"剧透", "a\"b"}},
                          {0, 7, "id", u"/视频/", 1},
                          {30, 5'000'000'000},
                          {2, "简体"},
                          "https://api"};
  EXPECT_FALSE(environment.SaveSettings(settings)) << "There is no folder yet.";
  EXPECT_EQ(environment.GetSettings(), settings);

  os::CreatePrivateFolders(os::DataFolder());
  ASSERT_TRUE(environment.SaveSettings(settings));
  EXPECT_EQ(test::ReadFile(os::DataFolder() + "QvClient.json"),
            R"({"danmu":{"danmu_switch":1,"fitler_words":["剧透","a\"b"],"display_area":2,)"
            R"("transparency":40,"ttl_level":4,"font_size":5},"app":{"auto_run":0,)"
            R"("main_popup_times_day":7,"disable_gpu_danmu":1,"client_id":"id",)"
            R"("video_cache_dir":"/视频/"},"player":{"volume":30,"retry_ts":5000000000},)"
            R"("subtitle":{"mode":2,"name":"简体"},"domain":"https://api"})");
  environment.Reset();
  EXPECT_EQ(environment.load_settings(), settings);
}

class SettingsFileTest : public testing::Test {
 protected:
  static std::string EditionAFile() {
    SetEdition(kEditionA);
    return os::DataFolder() + "QvClient.json";
  }

  SettingsFileTest() {
    environment_.Reset();
    os::CreatePrivateFolders(os::DataFolder());
  }

  CQvClientEnvManager& environment_ = CQvClientEnvManager::GetInstance();
  const std::string path_ = EditionAFile();
  LogText log_;
};

TEST_F(SettingsFileTest, ReadersShareItAndWhatWasNotReadIsNotSavedOver) {
  const Settings users{.player = {.volume = 30}, .domain = "https://mine"};
  test::WriteFile(path_, env::SerializeSettings(users));
  {
    const auto reporter =
        os::File::Open(path_, os::File::Mode::kRead, os::File::Lock::kSharedBrief);
    EXPECT_EQ(environment_.load_settings(), users) << "The crash reporter is reading it too.";
    EXPECT_FALSE(environment_.ChangeSettings([](Settings& all) { all.player.volume = 1; }));
    EXPECT_THAT(log_.Get(), HasSubstr("SaveSettings cannot save " + path_));
  }

  environment_.Reset();
  {
    const auto writer = os::File::Open(path_, os::File::Mode::kRead, os::File::Lock::kExclusive);
    EXPECT_EQ(environment_.load_settings(), Settings());
    EXPECT_FALSE(
        environment_.ChangeSettings([](Settings& all) { all.app.video_cache_dir = u"/下"; }));
    EXPECT_EQ(test::ReadFile(path_), env::SerializeSettings(users));
    EXPECT_THAT(log_.Get(), HasSubstr("kept " + path_ + " as it is"));
  }
  ASSERT_TRUE(environment_.ChangeSettings([](Settings& all) { all.player.volume = 31; }));
  Settings expected = users;
  expected.app.video_cache_dir = u"/下";
  expected.player.volume = 31;
  EXPECT_EQ(environment_.GetSettings(), expected);
  EXPECT_EQ(test::ReadFile(path_), env::SerializeSettings(expected));
}

TEST_F(SettingsFileTest, OneThatIsNoRecordIsSetAsideBeforeItIsReplaced) {
  const std::pair<std::string, bool> cases[] = {
      {R"({"danmu":{},"app":{},"player":{},"subtitle":{},"domain":"https://mine"})", false},
      {R"({"danmu":{},"app":"text","player":{},"subtitle":{}})", true},
      {R"({"danmu":{"font_size":"5"},"app":{"video_cache_dir":"/下载/"},"player":{},)"
       R"("subtitle":{}})",
       true},
      {R"({"danmu":{"font_size":)", true},
      {R"({"danmu":{},"app":{},"player":{}})", true},
  };
  for (const auto& [text, set_aside] : cases) {
    SCOPED_TRACE(text);
    environment_.Reset();
    std::filesystem::remove(path_ + ".damaged");
    test::WriteFile(path_, text);
    const Settings loaded = environment_.load_settings();
    EXPECT_EQ(loaded, env::ParseSettings(text));

    ASSERT_TRUE(environment_.ChangeSettings([](Settings& all) { all.player.volume = 5; }));
    ASSERT_TRUE(environment_.ChangeSettings([](Settings& all) { all.subtitle.mode = 2; }));
    Settings expected = loaded;
    expected.player.volume = 5;
    expected.subtitle.mode = 2;
    EXPECT_EQ(test::ReadFile(path_), env::SerializeSettings(expected));
    EXPECT_EQ(test::ReadFile(path_ + ".damaged"), set_aside ? text : "");
    EXPECT_EQ(log_.Get().find(path_ + " is damaged") != std::string::npos, set_aside);
    EXPECT_EQ(log_.Get().find("load_settings cannot read") != std::string::npos, set_aside);
  }
}

TEST_F(SettingsFileTest, WhatAnEndedSaveLeftGoesAtTheNextStart) {
  // Beside the settings, the registry store and the search history.
  const std::string kFolders[] = {os::DataFolder(), os::ConfigFolder(),
                                  os::DataFolder() + "history/", os::StateFolder() + "history/"};
  std::vector<os::File> writing;
  for (const std::string& folder : kFolders) {
    test::WriteFile(folder + ".saving-Ab12Cd", R"({"danmu":{)");
    test::WriteFile(folder + ".saving-Ef34Gh", "");
    // Another client's save that is under way.
    writing.push_back(*os::File::Open(folder + ".saving-Ef34Gh", os::File::Mode::kRead,
                                      os::File::Lock::kExclusive));
  }
  test::WriteFile(path_, env::SerializeSettings({.domain = "https://mine"}));
  EXPECT_EQ(environment_.load_settings().domain, "https://mine");
  for (const std::string& folder : kFolders) {
    EXPECT_FALSE(std::filesystem::exists(folder + ".saving-Ab12Cd")) << folder;
    EXPECT_TRUE(std::filesystem::exists(folder + ".saving-Ef34Gh")) << folder;
  }
  EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST(GlobalConfigTest, IsReadWholeOrNotAtAll) {
  const auto reply = [](std::string keys) {
    return R"({"code":"0000","data":{"pcShowDownloadAppBtn":"1",)" + keys + "}}";
  };
  // Nothing where the answer is not read.
  const std::pair<std::string, std::optional<Config>> cases[] = {
      {reply(R"("AI4K_EXPERIENCE_DURATION_MINUTE":"5","popup_frequency":" 12x")"),
       Config{.pcShowDownloadAppBtn = 1,
              .AI4K_EXPERIENCE_DURATION_MINUTE = 300,
              .popup_frequency = 12}},
      {reply(R"("ENABLE_PC120_CPU_DANMU":"7","ENABLE_CDN_PLAY_ON_BLOCK":"")"),
       Config{.pcShowDownloadAppBtn = 1, .ENABLE_PC120_CPU_DANMU = 1}},
      {reply(R"("popup_frequency":"")"), Config{.pcShowDownloadAppBtn = 1}},
      {reply(R"("popup_frequency":5)"), std::nullopt},
      {reply(R"("popup_frequency":"often")"), std::nullopt},
      {reply(R"("AI4K_EXPERIENCE_DURATION_MINUTE":"40000000")"), std::nullopt},
      {R"({"code":"0001","data":{"popup_frequency":"9"}})", std::nullopt},
      {R"({"code":"0000","data":[]})", std::nullopt},
      {"<html>", std::nullopt},
  };
  for (const auto& [body, expected] : cases) {
    const auto answer = config::parser::ReadGlobalConfig(body);
    EXPECT_EQ(answer.record() ? std::optional(*answer.record()) : std::nullopt, expected) << body;
  }
  EXPECT_EQ(config::parser::ReadGlobalConfig(cases[6].first).refusal()->code, "0001");
}

TEST(EnvManagerTest, ServerClockRunsOnFromTheLastAnswer) {
  auto& environment = CQvClientEnvManager::GetInstance();
  const std::int64_t local = utility::time::GetCurrentTimestampInMS();
  EXPECT_GE(environment.GetServerNow(), local);

  environment.SetServerTimestamp(1000);
  test::AdvanceClock(std::chrono::hours(1));
  EXPECT_NEAR(environment.GetServerNow(), 1000 + 3'600'000, 1000);
}

TEST(EnvManagerTest, AsksThePartnerUntilItGivesAnId) {
  const auto config = test::Home() / "service.json";
  test::WriteFile(config, R"({"partner_appid":"a","partner_mch_id":"m","partner_key":"k"})");
  setenv("QV_SERVICE_CONFIG", config.c_str(), 1);
  auto& environment = CQvClientEnvManager::GetInstance();
  EXPECT_EQ(environment.GetPartnerDeviceId(), "");

  int calls = 0;
  os::SetPartnerSdk([&](const std::string& request, std::span<char> answer) {
    EXPECT_EQ(request, R"({"appid":"a","mchId":"m","key":"k"})");
    std::ranges::fill(answer, 'x');  // Leaves no room for a NUL.
    return ++calls == 1 ? -1 : 0;
  });
  EXPECT_EQ(environment.GetPartnerDeviceId(), "");
  EXPECT_EQ(environment.GetPartnerDeviceId(), std::string(1024, 'x'));
  environment.GetPartnerDeviceId();
  EXPECT_EQ(calls, 2);
  os::SetPartnerSdk({});
}

TEST(IpcMessageTest, AnythingButAMessageReadsAsEmpty) {
  EXPECT_EQ(ipc::serialize({"play", "/剧 \"1\""}), R"({"cmd":"play","param":"/剧 \"1\""})");
  EXPECT_EQ(ipc::parse(R"({"cmd":"open"})").cmd, "open");
  for (const char* text : {"open", "[]", R"({"cmd":"play","param":1})"}) {
    EXPECT_EQ(ipc::parse(text), ipc::CommonIPCMessage()) << text;
  }
}

}  // namespace
