#pragma once

#include <optional>
#include <string>

#include "QvClient/playback/play_state.h"

class CPlayerStage;
class PlaySession;
namespace channel {
struct TryWatch4KPlayInfoStruct;
}

// What an account gets only a taste of, or has to sit through: the five minutes of try-watch, the
// 4K trial and the pre-roll. Decides on them and keeps their tips up to date. UI thread only.
class CPlayerTrials {
 public:
  CPlayerTrials(PlaySession& session, CPlayerStage& stage) : session_(session), stage_(stage) {}

  // Whether the service should be asked for a 4K trial stream.
  static bool MayTry4K();
  // How far into an episode the 4K trial reaches.
  static int GetTry4KSeconds();

  // Readies the trial for its offer, if enough of it lies ahead of the stream's start.
  void PrepareTry4K(const channel::TryWatch4KPlayInfoStruct& trial, const std::string& new_sign);
  void RecordTry4KWatch(int played_seconds) const;
  void ShowTry4KTip() const;

  void OnStreamOpened();
  void OnMediaPlaying();
  void OnPositionChanged();
  void OnPlayedSeconds(int before, int now);
  // After entering or leaving the small window, which shows no countdown.
  void RefreshPreRollTip();

  // The pause that is due because the try-watch is over.
  std::optional<PlayState> CheckTryWatchLimit() const;

 private:
  bool NeedsVip() const;
  bool NeedsLogin() const;
  void UpdateTryWatchTips() const;
  void UpdateTry4KCountdown() const;
  void OfferTry4K();
  void LogTry4KCheck(const std::string& verdict);

  PlaySession& session_;
  CPlayerStage& stage_;
  bool in_preroll_ = false;
  std::string last_try4k_verdict_;
};
