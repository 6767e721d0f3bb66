/*
 * Builds the key-value records that analytics events are made of and turns them into the JSON that
 * is uploaded. MakeEvent starts a record with the event's name, the common keys and the user's
 * keys; callers then layer on video and recommendation keys and hand the result to Send. All the
 * layers write through the same overwriting assignment, so their order decides which value
 * survives. Empty values set early act as defaults for later layers to replace.
 */
#include "QvClient/main/analytics/event_record.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/playback/play_episode_info.h"
#include "utility/time.h"
#include "utility/version.h"

namespace analytics {
namespace {

// Both branches give the same three keys, so an event carries them whether or not someone is
// signed in. A missing login interface counts as signed out.
EventRecord UserKeys() {
  const auto* login = CInterfaceComponent::GetLoginInterface();
  if (!login || !login->IsLogin()) {
    return {{"UM_Key_UserID", ""}, {"UM_Key_UserType", "未登录用户"}, {"UM_Key_UserLevel", ""}};
  }
  const login::PersonalInfo user = login->GetUserInfo();
  return {{"UM_Key_UserID", std::to_string(user.id)},
          {"UM_Key_UserType", user.vipInfo.valid ? "付费用户" : "非付费用户"},
          {"UM_Key_UserLevel", std::to_string(user.level)}};
}

// The count shows only in the next-episode text: a count of 3 gives 连续3集. A quality switch has a
// fixed text, and other kinds count as a first play.
std::string ContinuousPlayText(const PlayEpisodeInfo& episode) {
  switch (episode.continuous_kind) {
    case ContinuousKind::kNextEpisode:
      return "连续" + std::to_string(episode.continuous_count) + "集";
    case ContinuousKind::kQualitySwitch:
      return "连续播放";
    default:
      return "首次";
  }
}

// Looks up the number by the episode's id. An id that is not in the list yields 1, and if an id
// were listed twice the last entry would win, since the loop runs to the end.
int EpisodeNumber(const channel::DramaDetailStruct& detail, const std::string& episode_id) {
  int number = 1;
  for (const auto& episode : detail.episodeList) {
    if (episode.sid == episode_id) number = episode.episodeNo;
  }
  return number;
}

}  // namespace

std::string EventPayload::Serialize() const {
  boost::json::object keys;
  // Values go in as JSON strings, numbers included, so a record holding only arg1 = x becomes
  // {"data":{"arg1":"x"}}.
  for (const auto& [key, value] : data) keys[key] = value;
  return boost::json::serialize(boost::json::object{{"data", std::move(keys)}});
}

void AddKeys(EventRecord& record, const EventRecord& keys) {
  for (const auto& [key, value] : keys) record[key] = value;
}

void AddCommonKeys(EventRecord& record) {
  const auto& environment = CQvClientEnvManager::GetInstance();
  // The time is taken when the record is built, not when it is sent. The two error keys start out
  // empty so that ordinary events have them too; ReportPlayError overwrites them.
  AddKeys(record, {{"app_id", "zelk_client@pc"},
                   {"app_version", environment.GetVersion()},
                   {"pc_real_version", utility::client::GetClientVersion().ToString()},
                   {"deviceId", environment.GetClientId()},
                   {"clientType", environment.GetClientType()},
                   {"channel", environment.GetChannelDisplayName()},
                   {"timestamp", std::to_string(utility::time::GetCurrentTimestampInMS())},
                   {"UM_Key_ErrorsType", ""},
                   {"UM_Key_Errors", ""}});
  AddKeys(record, UserKeys());
  if (const std::string id = environment.GetSubChannelId(); !id.empty()) record["arg2"] = id;
}

void AddVideoKeys(EventRecord& record, const channel::DramaDetailStruct& detail,
                  const PlayEpisodeInfo& episode) {
  // A full episode still counts as short when it was opened from the upcoming channel.
  const bool is_long = episode.is_full_episode && episode.source_channel != "即将上线";
  const char* const type = is_long ? "长视频" : "短视频";
  AddKeys(record, {{"UM_Key_ContentType", type},
                   {"UM_Key_VideoType", type},
                   {"UM_Key_ContinuousPlay", ContinuousPlayText(episode)},
                   {"UM_Key_VideoName", detail.dramaInfo.title},
                   {"UM_Key_VideoID", episode.episode_id},
                   {"UM_Key_UUID", episode.play_uuid},
                   {"UM_Key_SeasonID", std::to_string(detail.dramaInfo.dramaId)},
                   {"UM_Key_Definition", ""},
                   {"UM_Key_SetNumber", ""}});
  // Without an episode id the quality and number stay at the empty defaults above, while the URL,
  // continuation and autoplay keys are left out altogether.
  if (episode.episode_id.empty()) return;

  const int number = EpisodeNumber(detail, episode.episode_id);
  AddKeys(record, {{"UM_Key_Definition", episode.quality},
                   {"UM_Key_SetNumber", "第" + std::to_string(number) + "集"},
                   {"UM_Key_VideoURL", episode.play_url},
                   {"UM_Key_Continuation", episode.resumed ? "continue" : "initial"},
                   {"UM_Key_AutoPlay", episode.auto_played ? "自动播放" : "手动点击"}});
}

void AddRecommendationKey(EventRecord& record, const std::string& group) {
  if (group != "猜你喜欢") return;
  // The value is itself JSON text, stored as a plain string, so Serialize escapes its quotes
  // instead of nesting an object.
  record["UM_Key_RecSource"] = R"({"recomTraceId":"qv","recomTraceInfo":"","itemType":"seasonR"})";
}

// `keys` goes in last and can therefore replace a common key, or even arg1.
EventRecord MakeEvent(const std::string& name, const EventRecord& keys) {
  EventRecord record{{"arg1", name}};
  AddCommonKeys(record);
  AddKeys(record, keys);
  return record;
}

void Send(EventRecord record) {
  CDataCenter::GetInstance().UploadTrackingEvent(EventPayload{std::move(record)}.Serialize());
}

}  // namespace analytics
