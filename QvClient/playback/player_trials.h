#pragma once

#include <optional>
#include <string>

#include "QvClient/playback/play_session.h"
#include "QvClient/playback/play_state.h"
#include "QvClient/playback/player_tip_kind.h"
#include "platform/base/text.h"

namespace channel {
struct TryWatch4KPlayInfoStruct;
}

// What an account gets only a taste of, or has to sit through: the five minutes of try-watch, the
// 4K trial and the pre-roll. Decides on them and keeps their tips up to date. UI thread only.
class CPlayerTrials {
 public:
  // What the trials show, and what they ask of the windows around them.
  class View {
   public:
    virtual bool IsSmallWindow() const = 0;
    // Whether a login window could be opened, for anybody to act on a try-watch's notice.
    virtual bool CanSignIn() const = 0;
    virtual bool IsTipVisible(PlayerTip kind) const = 0;
    virtual void ShowTip(PlayerTip kind, const WString& text = {}, bool force = false) = 0;
    virtual void HideTip(PlayerTip kind) = 0;
    // The pre-roll's seconds left; none hides it.
    virtual void ShowPreRollCountdown(std::optional<int> seconds) = 0;
    // The usage event of a notice that was shown.
    virtual void ReportExposure(const std::string& page, const std::string& module) = 0;

   protected:
    ~View() = default;
  };

  CPlayerTrials(PlaySession& session, View& view) : session_(session), view_(view) {}

  // Whether the service should be asked for a 4K trial stream.
  static bool MayTry4K();
  // How far into an episode the 4K trial reaches.
  static int GetTry4KSeconds();

  // Readies the trial for its offer, if enough of it lies ahead of the stream's start.
  // Writes the trial into `edit`, which the caller tells.
  void PrepareTry4K(PlaySession::Edit& edit, const channel::TryWatch4KPlayInfoStruct& trial,
                    const std::string& new_sign);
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

  // The try-watch notices as the account now stands, also while nothing plays to move them.
  void RefreshTryWatchTips() const;

 private:
  bool NeedsVip() const;
  bool NeedsLogin() const;
  void UpdateTryWatchTips() const;
  void UpdateTry4KCountdown() const;
  void OfferTry4K();
  void LogTry4KCheck(const std::string& verdict);

  PlaySession& session_;
  View& view_;
  bool in_preroll_ = false;
  std::string last_try4k_verdict_;
};
