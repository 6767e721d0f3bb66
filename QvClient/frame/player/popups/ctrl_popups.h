/*
 * Declares the pop-ups behind the control bar's buttons. Buttons enter through Attach, which leads
 * to Open and, by way of Prepare, to the one pop-up that is shown. The windows are held weakly, so
 * one that has been destroyed reads as null and is made again when next needed.
 */
#pragma once

#include "QvClient/ui/player/ctrl_popups.h"
#include "platform/kit/window.h"

class CPlayModel;
class CPlayerXSpeedTipWindow;
class CResolutionTipWindow;
class CSubtitleSettingWindow;
class CVolumeTipWindow;
struct PlayEpisodeSnapshot;

// The control bar's pop-up windows, each made when first opened. UI thread only.
class CCtrlPopupWindows final : public CCtrlPopups, public virtual nbase::SupportWeakCallback {
 public:
  // A CCtrlPopups::Maker.
  static std::unique_ptr<CCtrlPopups> Make(const ui::Control& bar, CPlayerControls& player,
                                           const CPlayModel& model,
                                           std::function<void()> on_subtitle_choice);

  // The bar, the player and the model are kept by reference and have to outlive this object.
  CCtrlPopupWindows(const ui::Control& bar, CPlayerControls& player, const CPlayModel& model,
                    std::function<void()> on_subtitle_choice)
      : bar_(bar),
        player_(player),
        model_(model),
        on_subtitle_choice_(std::move(on_subtitle_choice)) {}

  void Attach(ui::Control& button, Kind kind) override;
  void Hide() override;
  bool IsUnderPointer() const override;
  void RefreshQualities(const PlayEpisodeSnapshot& play) override;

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
  // Needs quality_ to exist; both callers make sure of that first.
  void FillQualities(const PlayEpisodeSnapshot& play);

  // True when the pop-up exists afterwards, whether it was found or just made; its contents are
  // left to the caller.
  template <typename Popup>
  bool Ensure(nbase::WeakPtr<Popup>& popup, WStringView title);

  const ui::Control& bar_;
  CPlayerControls& player_;
  const CPlayModel& model_;
  // Run on clicks that bubble up to the root of the subtitle pop-up.
  const std::function<void()> on_subtitle_choice_;
  nbase::WeakPtr<CPlayerXSpeedTipWindow> speed_;
  nbase::WeakPtr<CResolutionTipWindow> quality_;
  nbase::WeakPtr<CVolumeTipWindow> volume_;
  nbase::WeakPtr<CSubtitleSettingWindow> subtitle_;
  // The pop-up opened last, one of the four above, or null. It may be hidden, which is why IsOpen
  // checks visibility as well.
  nbase::WeakPtr<ui::Window> open_;
  // Ties together the pending hide checks, so that a single Cancel drops them all.
  nbase::WeakCallbackFlag hide_check_;
};
