#pragma once

#include <cstdint>
#include <string>

#include "QvClient/playback/play_session.h"
#include "QvClient/playback/play_watchdog.h"
#include "QvClient/playback/player_engine.h"
#include "QvClient/playback/player_subtitles.h"
#include "QvClient/playback/player_trials.h"
#include "QvClient/playback/watch_recorder.h"
#include "platform/base/delayed_task.h"
#include "platform/base/message_loop.h"

// Where a stream is to begin.
struct StartPosition {
  // Goes on where a stream of the same episode left off.
  static StartPosition Exactly(int ms) { return {ms, false}; }

  int ms = 0;
  bool history_wins = true;
};

// One stream in the engine, from its address to its end: opens, pauses and seeks it, and keeps the
// watchdog, the history, the subtitles and the trials in step. It asks nothing of the service.
// UI thread only.
class CPlayback {
 public:
  // What the user sees of the stream.
  class View : public CPlayerTrials::View, public CPlayerSubtitles::View {
   public:
    // Brings the window to the front, unless the play was not the user's doing.
    virtual void ShowPlayerWindow() = 0;
    // The controls that only an episode of the service has.
    virtual void SetOnlineFeatures(bool online) = 0;
    // That the history has left the episode `seconds` in, where it resumes.
    virtual void ShowResumeTip(int seconds) = 0;
    // A stream begins: no notice of the one before stays, but for a proposal of a lower quality
    // where `keep_proposal`, which the stall check has just made for this stream.
    virtual void HideTips(bool keep_proposal) = 0;
    // A stream opens: its controls. Its quality and its progress follow from the model.
    virtual void ShowStreamOpening() = 0;
    // The picture clear of the controls, as a stream begins to play.
    virtual void HideControlBar() = 0;
    virtual void ExitFullScreen() = 0;
    virtual void ShowOverlay(PlayerOverlay overlay) = 0;

   protected:
    ~View() = default;
  };

  CPlayback(PlaySession& session, CPlayerEngine& engine, View& view,
            CPlayWatchdog::Delegate& recovery);

  CPlayWatchdog& watchdog() { return watchdog_; }
  CWatchRecorder& recorder() { return recorder_; }
  CPlayerSubtitles& subtitles() { return subtitles_; }
  CPlayerTrials& trials() { return trials_; }

  // Plays `url` as the session's episode. False, with nothing changed, for an empty one.
  bool InternalPlayUrl(const std::string& url, StartPosition start);
  // The same, writing the stream's facts into `edit` and telling `opening` as the stream opens;
  // the two may be one. A caller that tells `edit` later keeps its followers' order.
  bool InternalPlayUrl(PlaySession::Edit& edit, PlaySession::Edit& opening, const std::string& url,
                       StartPosition start);
  void DoInternalLocalPlay(int start_ms);
  // The same address again, or the one before acceleration. False when there is none.
  bool ReplayFromPlayUrl(int start_ms);
  bool ReplayFromOriginUrl(int start_ms);

  // Records how far the stream has come and stops it, for `edit` to tell. Its late messages are
  // ignored.
  void DropStream(PlaySession::Edit& edit,
                  CWatchRecorder::Upload upload = CWatchRecorder::Upload::kWhenDue);

  // These do nothing without a stream. One that has ended is opened again.
  bool Start();
  void Pause(PlayState reason);
  void TogglePause();
  bool Seek(int position_ms, CWatchRecorder::Upload upload);
  // Resumes from under an overlay.
  bool RestartEpisode();

  void SetRate(float rate);
  void SetVolume(int volume);
  // The engine's own report of its volume.
  void OnVolumeChanged(int volume);

  void OnPlayerPositionChanged(int position_ms, int length_ms);
  // False when the stream broke off before its end.
  bool OnEndReached();

 private:
  void DoBeforePlayEpisode(PlaySession::Edit& edit);
  int ChooseStart(PlaySession::Edit& edit, StartPosition start);
  void InternalPlay(PlaySession::Edit& opening, const std::string& url, int start_ms);
  // What the stream's first position tells of its start.
  void RecordStart(PlaySession::Edit& edit);
  void DoOnMediaPlaying();
  // The speed, and the drama that it holds for.
  void SetRate(float rate, std::int64_t drama);
  void EndTryWatch(PlayState reason);
  void StopWatching();
  // Once a second while the media plays.
  void CountPlayedSecond();

  PlaySession& session_;
  CPlayerEngine& engine_;
  View& view_;
  CPlayWatchdog watchdog_;
  CWatchRecorder recorder_;
  CPlayerSubtitles subtitles_;
  CPlayerTrials trials_;

  nbase::Clock::time_point opened_at_;
  bool is_playing_ = false;  // The stream's first position has come.
  bool start_reported_ = false;
  bool ended_ = false;
  nbase::DelayedTask played_seconds_;
};
