#include "QvClient/main/analytics/analytics.h"

#include "QvClient/main/analytics/play_events.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/playback/play_episode_info.h"
#include "tests/support/client/client_test.h"

namespace {

using namespace analytics;
using test::UsageEvent;
using testing::HasSubstr;

constexpr char kAbsent[] = "<absent>";
constexpr char kRecSource[] = R"({"recomTraceId":"qv","recomTraceInfo":"","itemType":"seasonR"})";

class AnalyticsTest : public test::ClientTest {
 protected:
  // The pages send events of their own, so this looks for any that has these keys.
  void ExpectEvent(const std::string& name, const UsageEvent& keys) {
    const auto matches = [&](UsageEvent event) {
      return std::ranges::all_of(keys, [&](const auto& key) {
        return event.try_emplace(key.first, kAbsent).first->second == key.second;
      });
    };
    EXPECT_TRUE(test::WaitFor([&] { return std::ranges::any_of(UsageEvents(name), matches); }))
        << testing::PrintToString(keys) << "\nis not among\n"
        << testing::PrintToString(UsageEvents(name));
  }
};

TEST_F(AnalyticsTest, EveryEventSaysWhoSentIt) {
  Start({"--mode=autorun"});
  ExpectEvent("UM_Event_AppStart", {{"UM_Key_AppStartType", "自启动"},
                                    {"app_id", "zelk_client@pc"},
                                    {"app_version", "1.0.0"},
                                    {"pc_real_version", "1.0.0.0"},
                                    {"clientType", "win_zelk"},
                                    {"channel", ""},
                                    {"UM_Key_UserType", "未登录用户"},
                                    {"UM_Key_UserID", ""},
                                    {"arg2", kAbsent}});
  EXPECT_THAT(BuildUninstallReasonTemplate(),
              testing::EndsWith(R"("content":"UNINST_KEY_CONTENT_HOLDER","userId":"0"})"));
  EXPECT_THAT(BuildUninstallPingbackTemplate(), HasSubstr(R"("UM_Key_SeasonID":"-1")"));

  SignIn(local_service::demo::kVipPhone);
  ExpectEvent("UM_Event_LoginSuc",
              {{"UM_Key_UserType", "付费用户"}, {"UM_Key_LoginType", "手机号"}});
  EXPECT_NE(WaitForUsageEvent("UM_Event_LoginSuc")["UM_Key_UserID"], "");
  EXPECT_THAT(Log(), testing::Not(HasSubstr(GetLoginToken())));
}

TEST_F(AnalyticsTest, ContentAndSearchEventsCarryTheirKeys) {
  Start();
  ReportContentClickFromSection("uuid", "名", "7", "page", "猜你喜欢", "section", "type", "channel",
                                {{"timestamp", "mine"}});
  ExpectEvent("UM_Event_ContentClick", {{"UM_Key_UUID", "uuid"},
                                        {"UM_Key_ContentName", "名"},
                                        {"UM_Key_SeasonID", "7"},
                                        {"UM_Key_SourcePage", "page"},
                                        {"UM_Key_SourceSection", "section"},
                                        {"UM_Key_ContentType", "type"},
                                        {"UM_Key_SourceChannel", "channel"},
                                        {"UM_Key_RecSource", kRecSource},
                                        {"timestamp", "mine"}});
  ReportContentExposureFromSection("名", "7", "page", "group", "section", "type", "channel");
  ExpectEvent("UM_Event_ContentExposure", {{"UM_Key_ContentID", "7"},
                                           {"UM_Key_ExposurePage", "page"},
                                           {"UM_Key_ExposureGroup", "group"},
                                           {"UM_Key_ExposureChannel", "channel"},
                                           {"UM_Key_RecSource", kAbsent}});
  ReportSearchSuccess("词", KeywordType::kHistory, "首页", false);
  ExpectEvent("UM_Event_SearchSuc", {{"UM_Key_KeywordType", "历史"},
                                     {"UM_Key_SearchPortal", "首页"},
                                     {"UM_key_SearchRecommend", "无"}});
  ReportErrorPingback("CODE", "错&");
  ExpectEvent("UM_Event_Errors",
              {{"UM_Key_ErrorsType", "CODE"}, {"UM_Key_Errors", "%E9%94%99%26"}});
}

TEST_F(AnalyticsTest, PlayEventsDescribeTheEpisode) {
  Start();
  const channel::DramaDetailStruct detail{.dramaInfo = {.dramaId = 7, .title = "剧"},
                                          .episodeList = {{.sid = "71", .episodeNo = 3}}};
  PlayEpisodeInfo episode{.episode_id = "71",
                          .quality = "HD",
                          .resumed = true,
                          .continuous_kind = ContinuousKind::kNextEpisode,
                          .continuous_count = 2,
                          .source_page = "首页"};
  ReportVideoPlay(detail, episode, 2'700'000, 900'000, 2);
  ExpectEvent("UM_Event_VideoPlay", {{"UM_Key_Rate", "33%"},
                                     {"UM_Key_Duration", "450000"},
                                     {"UM_Key_PlayDuration", "900000"},
                                     {"UM_Key_SetNumber", "第3集"},
                                     {"UM_Key_ContinuousPlay", "连续2集"},
                                     {"UM_Key_Continuation", "continue"},
                                     {"UM_Key_VideoType", "长视频"},
                                     {"UM_Key_SourcePage", "首页"}});
  ReportVideoPlayComplete(detail, episode, 5000, 0);
  ExpectEvent("UM_Event_VideoPlay", {{"UM_Key_Rate", "100%"}, {"UM_Key_PlayDuration", "0"}});
  ReportVideoPlayProcess(PlayStage::kTrial4K, detail, episode, true);
  ExpectEvent(
      "UM_Event_VideoPlayProcess",
      {{"UM_Key_Stage", "20"}, {"UM_Key_TrialType", "4K试看"}, {"UM_Key_PlayType", "在线重试"}});

  episode = {.quality = "HD", .source_channel = "即将上线"};
  ReportVideoPlay(detail, episode, 0, 10, 0);
  ExpectEvent("UM_Event_VideoPlay", {{"UM_Key_Rate", kAbsent},
                                     {"UM_Key_Duration", "10"},
                                     {"UM_Key_VideoType", "短视频"},
                                     {"UM_Key_Definition", ""},
                                     {"UM_Key_VideoURL", kAbsent},
                                     {"UM_Key_SourceChannel", kAbsent}});
}

}  // namespace
