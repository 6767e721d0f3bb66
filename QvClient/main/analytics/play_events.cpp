/*
 * Turns what happens during a play into analytics events and hub notifications. Each report starts
 * from MakePlayEvent, adds the keys of its own case and ends in Send. MakePlayUsageHooks bundles
 * these reports with small callbacks that pass playback state to CEventHub or call the login and
 * main interfaces, so the playback code needs to know none of them. The functions keep no state
 * between calls.
 */
#include "QvClient/main/analytics/play_events.h"

#include <cmath>
#include <cstdint>

#include "QvClient/main/analytics/event_record.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/playback/play_episode_info.h"
#include "utility/encrypt.h"

namespace analytics {
namespace {

using Detail = channel::DramaDetailStruct;

constexpr char kTrial4K[] = "4K试看";

// The video keys are added after MakeEvent has set the common ones, so a caller that adds more
// keys to the result overrides both.
EventRecord MakePlayEvent(const char* name, const Detail& detail, const PlayEpisodeInfo& episode) {
  EventRecord record = MakeEvent(name, {});
  AddVideoKeys(record, detail, episode);
  return record;
}

// The recommendation key depends on the group alone and is set before the page is tested, so it is
// reported even when the source page is unknown. The four source keys appear together or not at
// all.
void AddSourceKeys(EventRecord& record, const PlayEpisodeInfo& episode) {
  AddRecommendationKey(record, episode.source_group);
  if (episode.source_page.empty()) return;
  AddKeys(record, {{"UM_Key_SourcePage", episode.source_page},
                   {"UM_Key_SourceGroup", episode.source_group},
                   {"UM_Key_SourceSection", episode.source_section},
                   {"UM_Key_SourceChannel", episode.source_channel}});
}

void AddTrialKey(EventRecord& record, const PlayEpisodeInfo& episode) {
  if (episode.try4k_playing) record["UM_Key_TrialType"] = kTrial4K;
}

// An empty result has a meaning of its own: ReportVideoPlayProcess takes it as a click on play,
// not as a stage of the process. A new stage needs a case here, or it will be reported as a click.
EventRecord StageKeys(PlayStage stage) {
  switch (stage) {
    case PlayStage::kMediaPlaying:
      return {{"UM_Key_Stage", "12"}};
    case PlayStage::kPlaying:
      return {{"UM_Key_Stage", "播放中"}};
    case PlayStage::kTrial4K:
      return {{"UM_Key_Stage", "20"}, {"UM_Key_Trial", "是"}, {"UM_Key_TrialType", kTrial4K}};
    default:
      return {};
  }
}

// `played` counts the episode's time; the user spent less of it at a higher speed.
EventRecord MakePlaySummary(const Detail& detail, const PlayEpisodeInfo& episode, int played,
                            double speed) {
  EventRecord record = MakePlayEvent("UM_Event_VideoPlay", detail, episode);
  // 90000 ms played at speed 1.5 took the user 60000 ms. A speed of zero or less would make the
  // division meaningless, so the played time is then used as it is.
  const auto spent = static_cast<std::int64_t>(speed > 0 ? played / speed : played);
  record["UM_Key_Duration"] = std::to_string(spent);
  record["UM_Key_PlayDuration"] = std::to_string(played);
  AddTrialKey(record, episode);
  AddSourceKeys(record, episode);
  return record;
}

}  // namespace

void ReportVideoPlayProcess(PlayStage stage, const Detail& detail, const PlayEpisodeInfo& episode,
                            bool is_retry) {
  const EventRecord stage_keys = StageKeys(stage);
  const char* name = stage_keys.empty() ? "UM_Event_VideoPlayClick" : "UM_Event_VideoPlayProcess";
  EventRecord record = MakePlayEvent(name, detail, episode);
  AddKeys(record, stage_keys);
  AddSourceKeys(record, episode);
  // A retry takes precedence, so its event doesn't tell whether the episode was online or offline.
  record["UM_Key_PlayType"] = is_retry ? "在线重试" : episode.is_online ? "在线" : "离线";
  Send(std::move(record));
}

void ReportVideoPlay(const Detail& detail, const PlayEpisodeInfo& episode, int length, int position,
                     float speed) {
  EventRecord record = MakePlaySummary(detail, episode, position, speed);
  // An unknown length leaves the rate out, which also avoids dividing by zero.
  if (length > 0) {
    // Widened before multiplying, because a 32-bit product would overflow from a position of about
    // six hours. The division rounds down: 45000 of 60000 ms gives 75%.
    record["UM_Key_Rate"] = std::to_string(std::int64_t{position} * 100 / length) + "%";
  }
  Send(std::move(record));
}

void ReportVideoPlayComplete(const Detail& detail, const PlayEpisodeInfo& episode, int length,
                             float speed) {
  // A finished play counts its whole length as played. With a speed of zero or less both durations
  // become 0, unlike in ReportVideoPlay, which then still counts the position.
  EventRecord record = MakePlaySummary(detail, episode, speed > 0 ? length : 0, speed);
  record["UM_Key_Rate"] = "100%";
  Send(std::move(record));
}

void ReportPlayError(ErrorStage stage, const Detail& detail, const PlayEpisodeInfo& episode,
                     const std::string& code, const std::string& error_detail) {
  EventRecord record = MakePlayEvent("UM_Event_Errors", detail, episode);
  // Replaces the empty error keys that AddCommonKeys put in.
  AddKeys(record, {{"UM_Key_Stage", stage == ErrorStage::kStarting ? "开始播放" : "播放中"},
                   {"UM_Key_ErrorsType", code},
                   {"UM_Key_Errors", utility::encrypt::url::UrlEncode(error_detail)}});
  AddTrialKey(record, episode);
  Send(std::move(record));
}

// The lambdas capture nothing and look up the hub or an interface on each call, so the hooks hold
// no pointer to a window and can outlive them all. Designated initializers have to keep the order
// in which PlayUsageHooks declares its members.
PlayUsageHooks MakePlayUsageHooks() {
  return {
      .state_changed =
          [](PlayState state) { CEventHub::GetInstance().Notify(AppEvent::kPlayState, state); },
      .position_changed =
          [](int length_ms) {
            CEventHub::GetInstance().Notify(AppEvent::kPlayPosition, length_ms);
          },
      .rate_changed =
          [](float rate) {
            // The hub carries the rate as a whole percentage: 1.25 becomes 125. It is rounded
            // because a float product can land just below the whole number, which a plain cast
            // would cut to one less.
            CEventHub::GetInstance().Notify(AppEvent::kPlayRate,
                                            static_cast<int>(std::lround(rate * 100)));
          },
      .stage = ReportVideoPlayProcess,
      .left = ReportVideoPlay,
      .completed = ReportVideoPlayComplete,
      .error = ReportPlayError,
      .seeked = [](int second) { CEventHub::GetInstance().Notify(AppEvent::kPlaySeek, second); },
      .detail_loaded = [] { CEventHub::GetInstance().Notify(AppEvent::kPlayDetailLoaded); },
      .refresh_account =
          [] {
            // Does nothing while no login interface is registered; the two hooks below treat the
            // main interface the same way.
            if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) {
              login->RefreshUserInfo();
            }
          },
      .sync_server_time =
          [] {
            if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) {
              main->RequestServerTime();
            }
          },
      .stopped = [] { CEventHub::GetInstance().Notify(AppEvent::kPlayStopped); },
      .quit =
          [] {
            if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->Quit();
          }};
}

}  // namespace analytics
