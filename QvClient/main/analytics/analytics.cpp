/*
 * Turns user actions into records of named keys and passes them to Send. The records are built in
 * layers: a content event holds the name, id and type, a click or an exposure adds its page and
 * channel, and the section reporters add group, section and the caller's own keys. Two further
 * functions send nothing and return JSON templates, which use the same client and login data as
 * the rest of the program.
 */
#include "QvClient/main/analytics/analytics.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/analytics/event_record.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/playback/play_episode_info.h"
#include "utility/encrypt.h"

namespace analytics {
namespace {

using Text = const std::string&;

void Report(Text name, const EventRecord& keys) {
  Send(MakeEvent(name, keys));
}

EventRecord MakeContentEvent(Text event, Text name, Text id, Text content_type) {
  return MakeEvent(event, {{"UM_Key_ContentName", name},
                           {"UM_Key_ContentID", id},
                           {"UM_Key_ContentType", content_type}});
}

// The id goes out twice, as UM_Key_ContentID from the shared part and as UM_Key_SeasonID here.
EventRecord MakeClick(Text uuid, Text name, Text id, Text channel, Text page, Text content_type) {
  EventRecord record = MakeContentEvent("UM_Event_ContentClick", name, id, content_type);
  AddKeys(record, {{"UM_Key_UUID", uuid},
                   {"UM_Key_SeasonID", id},
                   {"UM_Key_SourceChannel", channel},
                   {"UM_Key_SourcePage", page}});
  return record;
}

// An exposure names its page and channel with keys of its own, UM_Key_ExposurePage and
// UM_Key_ExposureChannel, where a click uses the UM_Key_Source ones.
EventRecord MakeExposure(Text name, Text id, Text channel, Text page, Text content_type) {
  EventRecord record = MakeContentEvent("UM_Event_ContentExposure", name, id, content_type);
  AddKeys(record, {{"UM_Key_ExposurePage", page}, {"UM_Key_ExposureChannel", channel}});
  return record;
}

// Both section reporters end here. The extra keys go in after the standard ones, since they are to
// replace them, and the recommendation key is worked out from the group last. The record is taken
// by value so that it can be moved into Send.
void SendFromSection(EventRecord record, Text group, const EventRecord& extra_keys) {
  AddKeys(record, extra_keys);
  AddRecommendationKey(record, group);
  Send(std::move(record));
}

// Shared by ReportModularClick and the uninstaller's pingback template, so a key added here
// appears in both.
EventRecord MakeModularClick(Text page, Text button) {
  return MakeEvent("UM_Event_ModularClick",
                   {{"UM_Key_ButtonName", button}, {"UM_Key_SourcePage", page}});
}

// These texts are values sent to the service, not labels for the user. The switch has no default,
// which lets a compiler warn of a new enumerator, and the last return covers a number outside the
// enum.
const char* KeywordTypeText(KeywordType type) {
  switch (type) {
    case KeywordType::kTyped:
      return "完整输入";
    case KeywordType::kSuggestion:
      return "联想内容";
    case KeywordType::kHistory:
      return "历史";
  }
  return "未知";
}

EventRecord MakeSearchEvent(Text name, Text keyword, KeywordType type, bool has_recommendation) {
  return MakeEvent(name, {{"UM_Key_SearchKeyword", keyword},
                          {"UM_Key_KeywordType", KeywordTypeText(type)},
                          {"UM_key_SearchRecommend", has_recommendation ? "有" : "无"}});
}

}  // namespace

void ReportAppStart() {
  // Only kAutorun is told apart; every other launch mode is reported as a cold start.
  const bool autorun = CQvClientEnvManager::GetInstance().GetLaunchMode() == LaunchMode::kAutorun;
  Report("UM_Event_AppStart", {{"UM_Key_AppStartType", autorun ? "自启动" : "冷启动"}});
}

void ReportLoginSuccess() {
  // The login type is a fixed text meaning mobile number, so a second way to sign in would need a
  // parameter here.
  Report("UM_Event_LoginSuc", {{"UM_Key_LoginType", "手机号"}});
}

void ReportErrorPingback(Text code, Text detail) {
  // The stage is fixed as initialisation. Only the detail is URL-encoded, and the code goes out as
  // it was given.
  Report("UM_Event_Errors", {{"UM_Key_Stage", "初始化"},
                             {"UM_Key_ErrorsType", code},
                             {"UM_Key_Errors", utility::encrypt::url::UrlEncode(detail)}});
}

void ReportContentClick(Text uuid, Text name, Text id, Text channel, Text page, Text content_type) {
  Send(MakeClick(uuid, name, id, channel, page, content_type));
}

void ReportContentClickFromSection(Text uuid, Text name, Text id, Text page, Text group,
                                   Text section, Text content_type, Text channel,
                                   const EventRecord& extra_keys) {
  // MakeClick takes the channel before the page, while this function takes the page early and the
  // channel near the end. All of them are strings, so a swapped pair would compile and send wrong
  // data.
  EventRecord record = MakeClick(uuid, name, id, channel, page, content_type);
  AddKeys(record, {{"UM_Key_SourceGroup", group}, {"UM_Key_SourceSection", section}});
  SendFromSection(std::move(record), group, extra_keys);
}

void ReportContentExposure(Text name, Text id, Text channel, Text page, Text content_type) {
  Send(MakeExposure(name, id, channel, page, content_type));
}

void ReportContentExposureFromSection(Text name, Text id, Text page, Text group, Text section,
                                      Text content_type, Text channel,
                                      const EventRecord& extra_keys) {
  // The order of channel and page differs from this function's own parameters here too.
  EventRecord record = MakeExposure(name, id, channel, page, content_type);
  // Group and section also have exposure keys, apart from the UM_Key_SourceGroup and
  // UM_Key_SourceSection of a click.
  AddKeys(record, {{"UM_Key_ExposureGroup", group}, {"UM_Key_ExposureSection", section}});
  SendFromSection(std::move(record), group, extra_keys);
}

void ReportContentView(Text name, Text id, Text content_type) {
  Send(MakeContentEvent("UM_Event_ContentView", name, id, content_type));
}

void ReportBingeWatching(bool on, Text video_name, Text video_id, Text page, Text channel) {
  // Switching on or off changes only the event's name; the keys are the same for both.
  Report(on ? "UM_Event_VideoBingeWatching" : "UM_Event_VideoUnBingeWatching",
         {{"UM_Key_VideoName", video_name},
          {"UM_Key_VideoID", video_id},
          {"UM_Key_SourcePage", page},
          {"UM_Key_SourceChannel", channel}});
}

void ReportModularExposure(Text page, Text module) {
  Report("UM_Event_ModularExposure",
         {{"UM_Key_ExposurePage", page}, {"UM_Key_ModularName", module}});
}

void ReportModularClick(Text page, Text button) {
  Send(MakeModularClick(page, button));
}

void ReportRealplayerClick(Text button, Text module, Text status) {
  Report("UM_Event_RealplayerClick",
         {{"UM_Key_ButtonName", button}, {"UM_Key_Modular", module}, {"UM_Key_Status", status}});
}

void ReportSearchClick(Text channel) {
  // The location is fixed as the home page, so a search box elsewhere would need its own value.
  Report("UM_Event_SearchClick",
         {{"UM_Key_SearchLocation", "首页"}, {"UM_Key_SourceChannel", channel}});
}

void ReportSearchSuccess(Text keyword, KeywordType type, Text portal, bool has_recommendation) {
  EventRecord record = MakeSearchEvent("UM_Event_SearchSuc", keyword, type, has_recommendation);
  // The portal belongs to this event alone, so it is added here and not in MakeSearchEvent.
  record["UM_Key_SearchPortal"] = portal;
  Send(std::move(record));
}

void ReportSearchResult(Text keyword, KeywordType type, bool has_recommendation) {
  EventRecord record = MakeSearchEvent("UM_Event_SearchResult", keyword, type, has_recommendation);
  // In place of a portal, the result event carries a fixed content type meaning long video.
  record["UM_Key_ContentType"] = "长视频";
  Send(std::move(record));
}

std::string BuildUninstallPingbackTemplate() {
  // The page and the button are placeholder texts that the uninstaller looks for, so changing
  // their spelling here means changing it there as well.
  EventPayload payload{
      MakeModularClick("UNINST_KEY_PAGE_NAME_HOLDER", "UNINST_KEY_BUTTON_NAME_HOLDER")};
  AddVideoKeys(payload.data, {}, {});
  return payload.Serialize();
}

std::string BuildUninstallReasonTemplate() {
  const auto& environment = CQvClientEnvManager::GetInstance();
  const auto* login = CInterfaceComponent::GetLoginInterface();
  // The user id is written as text here, while SerializeUninstallInfo writes it as a number. The
  // two objects are therefore not interchangeable for their readers.
  return boost::json::serialize(
      boost::json::object{{"aliId", environment.GetClientId()},
                          {"clientType", environment.GetClientType()},
                          {"clientVersion", environment.GetVersion()},
                          {"content", "UNINST_KEY_CONTENT_HOLDER"},
                          {"userId", std::to_string(login ? login->GetUserInfo().id : 0)}});
}

}  // namespace analytics
