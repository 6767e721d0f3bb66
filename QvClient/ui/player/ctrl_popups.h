#pragma once

#include "platform/kit/window.h"

class CPlayerControls;
class CPlayerXSpeedTipWindow;
class CResolutionTipWindow;
class CSubtitleSettingWindow;
class CVolumeTipWindow;
struct PlayEpisodeSnapshot;

// The pop-ups of the control bar. One opens above its button when the pointer comes onto that, and
// goes when the pointer is on neither, or another opens. UI thread only.
class CCtrlPopups : public virtual nbase::SupportWeakCallback {
 public:
  enum class Kind { kSpeed, kQuality, kVolume, kSubtitle };

  // `on_subtitle_choice` runs after each click in the subtitle pop-up.
  CCtrlPopups(const ui::Control& bar, CPlayerControls& player,
              std::function<void()> on_subtitle_choice)
      : bar_(bar), player_(player), on_subtitle_choice_(std::move(on_subtitle_choice)) {}

  void Attach(ui::Control& button, Kind kind);
  void Hide();
  bool IsUnderPointer() const;
  // Has an open quality pop-up follow the play.
  void RefreshQualities(const PlayEpisodeSnapshot& play);

 private:
  void Open(const ui::Control& button, Kind kind);
  void HideIfAbandoned();
  bool IsOpen() const { return open_ && open_->IsVisible(); }

  // Each answers its pop-up, filled; null when there is nothing to show.
  ui::Window* Prepare(Kind kind);
  ui::Window* PrepareSpeed();
  ui::Window* PrepareQuality();
  ui::Window* PrepareVolume();
  ui::Window* PrepareSubtitle();
  void FillQualities(const PlayEpisodeSnapshot& play);

  template <typename Popup>
  bool Ensure(nbase::WeakPtr<Popup>& popup, WStringView title);

  const ui::Control& bar_;
  CPlayerControls& player_;
  const std::function<void()> on_subtitle_choice_;
  nbase::WeakPtr<CPlayerXSpeedTipWindow> speed_;
  nbase::WeakPtr<CResolutionTipWindow> quality_;
  nbase::WeakPtr<CVolumeTipWindow> volume_;
  nbase::WeakPtr<CSubtitleSettingWindow> subtitle_;
  nbase::WeakPtr<ui::Window> open_;
  nbase::WeakCallbackFlag hide_check_;
};

// The code of the quality that is on the screen, which during a 4K trial is not the chosen one.
const std::string& GetShownQuality(const PlayEpisodeSnapshot& play);
