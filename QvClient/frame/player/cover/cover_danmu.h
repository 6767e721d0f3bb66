#pragma once

#include <functional>

#include "QvClient/frame/player/cover/cover_state.h"
#include "QvClient/ui/player/danmu_mode.h"
#include "platform/kit/window.h"

class CCoverSideArea;
class CPlayerControls;
class CPlayModel;
class CCoverTips;
class CDanmuSettingsWindow;
class CPlayerDanmuWindow;
class CWindowTransCoverBox;

// Hosts the danmaku window beneath the cover's controls, passes the play's events and the user's
// settings on to it, and opens the settings pop-up. An edition without danmaku has no such window:
// the relays then answer false. UI thread only.
class CCoverDanmu : public virtual nbase::SupportWeakCallback {
 public:
  CCoverDanmu(ui::Window& cover, const ui::Control& bar, const CCoverSideArea& side,
              CCoverTips& tips, CPlayerControls& controls, const CPlayModel& model)
      : cover_(cover), bar_(bar), side_(side), tips_(tips), controls_(controls), model_(model) {}

  // False when the skin lacks a control.
  bool Bind();
  void CreateDanmuWindow();

  void ShowDanmu(bool show);
  void ApplyDanmuMode(DanmuMode mode);
  void ShowLanes(bool show) { lanes_parent_->SetVisible(show); }
  void ResizeLanes();
  // Keeps the top lanes free for a tip.
  void ReserveTopLanes(bool reserved);
  void SetDisplayMode(DisplayMode mode);
  void OnPlayStateChanged(PlayState state);
  void SetEnabled(bool enabled);

  // Tells the user why a text is refused, and that one the service did not take was not sent.
  bool SendDanmu(const WString& text, std::function<void(bool sent)> sent);

  void SetDisplayArea(int level);
  bool SetSpeedLevel(int level);
  bool SetFontSize(int level);
  bool SetTransparency(int percent);
  bool ReloadFilterWords();

  void OpenSettings();
  // Leaves the pop-up while the pointer is on it or on its button.
  void CloseSettings();
  bool IsPointerOnSettings() const;

 private:
  bool OnDanmuModeChanged(int mode);
  void SetLaneHeight(int level, int reserve);

  ui::Window& cover_;
  const ui::Control& bar_;
  const CCoverSideArea& side_;
  CCoverTips& tips_;
  CPlayerControls& controls_;
  const CPlayModel& model_;
  ui::Control* lanes_parent_ = nullptr;
  CWindowTransCoverBox* lanes_ = nullptr;
  nbase::WeakPtr<CPlayerDanmuWindow> window_;
  nbase::WeakPtr<CDanmuSettingsWindow> settings_;
};
