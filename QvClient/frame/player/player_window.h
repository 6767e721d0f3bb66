#pragma once

#include <memory>
#include <optional>

#include "QvClient/frame/shell/modal_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "platform/kit/window.h"

class CPlayService;

// The one player window: the view of the client's play. It is created hidden, attaches its stage
// to the play service, starts the attached play's engine on its picture a moment later, registers
// itself as the player and the attached play as the play, and publishes
// AppEvent::kPlayerKernelInited. Closing only hides it.
//
// It has the stage, the cover and the layouts, which docs/player.md describes. Windows apart from
// the player reach it as CPlayerInterface, through the registry; the windows inside it get it as
// CPlayerControls, from its stage, which CPlayerInterface extends. UI thread only.
class CPlayerWindow : public ui::WindowImplBase,
                      public CPlayerInterface,
                      public CModalParentWindow {
 public:
  explicit CPlayerWindow(CPlayService& service);
  ~CPlayerWindow() override;

  std::string GetWindowClassName() const override;

  // CPlayerInterface, in player_window_interface.cpp.
  CPlayInterface& play() const override;

  using CPlayerControls::SendDanmu;
  bool SendDanmu(const WString& text, DanmuSent sent) override;
  bool SetDanmuDisplayArea(int level) override;
  bool SetDanmuSpeedLevel(int level) override;
  bool SetDanmuFontSize(int level) override;
  bool SetDanmuTransparency(int percent) override;
  bool ReloadDanmuFilterWords() override;

  void EnterFullScreen() override;
  void ExitFullScreen() override;
  bool IsFullScreen() const override;
  void Minimize() override { WindowImplBase::Minimize(); }
  void MinimizeLater(int delay_ms) override;
  void ShowSidePanel(bool show) override;
  bool IsSidePanelFolded() const override;
  bool ShowSidebarSelectorPage() override;
  bool ShowSidebarTrailerPage() override;
  void ShowLogin(HWND parent) override;
  void ShowDownloadWindow() override;
  void SetHotkeysBlocked(bool blocked) override;
  bool OnButtonClick(const ui::EventArgs& click) override;

  HWND GetWindowHandle() const override { return GetHWND(); }
  HWND GetVideoWindowHandle() const override;
  HWND GetCoverWindowHandle() const override;
  HWND GetSidebarWindowHandle() const override;
  HWND GetPopupParentHandle() const override { return GetCoverWindowHandle(); }

  // CModalParentWindow. A dialog over the player blocks the main window as well, and hands the
  // focus back to the cover, which has the hotkeys.
  HWND GetHwnd() const override { return GetCoverWindowHandle(); }
  void DisableForModal() override { EnableForModal(false); }
  void EnableAfterModal() override { EnableForModal(true); }

 private:
  struct Parts;

  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerUI.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;
  HitCode HitTest(ui::Point point) override;
  void OnFinalMessage() override;

  void InitPlayerKernel();
  void OnKey(const ui::Message& message);
  void FocusCoverWindow();
  void EnableForModal(bool enabled);

  void ClosePlayer();
  void CloseToMain();
  void OnFeedbackClick();
  void ShowSmallWindow(bool small);

  CPlayService& service_;
  // Null before InitWindow and after OnFinalMessage, and so never while the player is registered.
  // The attached play has the stage as its view for as long as the parts are there.
  std::unique_ptr<Parts> parts_;
  std::optional<CInterfaceRegistration> registration_;
  std::optional<CInterfaceRegistration> play_registration_;
};
