#pragma once

#include <memory>
#include <optional>

#include "QvClient/frame/shell/modal_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "platform/kit/window.h"

// The one player window. It is created hidden, starts the engine a moment later, registers itself
// as the player and publishes AppEvent::kPlayerKernelInited. Closing only hides it.
//
// It routes messages and operations to its parts, which docs/player.md describes. Windows apart
// from the player reach it as CPlayerInterface, through the registry; the windows inside it get it
// as CPlayerControls, from its stage, which CPlayerInterface extends. UI thread only.
class CPlayerWindow : public ui::WindowImplBase,
                      public CPlayerInterface,
                      public CModalParentWindow {
 public:
  CPlayerWindow();
  ~CPlayerWindow() override;

  std::string GetWindowClassName() const override;

  // CPlayerInterface, in player_window_interface.cpp.
  bool Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
            const PlaySource& source, ContinuousKind kind) override;
  bool PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                           const std::string& episode_id, int position_ms,
                           const std::string& quality, const PlaySource& source,
                           ContinuousKind kind) override;
  bool PlayLocalEpisode(const WString& path, const WString& title, const std::string& quality,
                        const std::string& extra) override;
  bool ShowAndPlayUrl(const WString& title, const std::string& url) override;
  bool ReplayCurrentEpisode() override;
  bool RestartEpisode() override;
  bool RetryPlay() override;
  bool TryPlay4K() override;
  void PlayNext() override;

  bool Start() override;
  void Pause(PlayState reason) override;
  void Stop(bool quit) override;
  void StopAndQuit() override { Stop(true); }
  bool IsPlaying() const override;
  void SetTime(int position_ms) override;
  bool SeekToProgress(float fraction) override;
  void SeekBySeconds(int seconds) override;
  void SetRate(float rate) override;
  void SetVolume(int volume) override;
  void ChangeVolumeBy(int step) override;

  const CPlayModel& GetPlayModel() const override;

  bool SwitchQuality(const std::string& key, const WString& label) override;
  bool SetPendingQuality(const std::string& key, bool needs_vip) override;

  bool SelectSubtitle(SubtitleMode mode, int index) override;
  void SetSubtitleIndex(int index) override;
  bool ShowSubtitle(bool visible) override;

  bool SendDanmu(const WString& text) override;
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
  void OnEngineMessage(const ui::Message& message);
  void OnKey(const ui::Message& message);
  void FocusCoverWindow();
  void EnableForModal(bool enabled);

  void ClosePlayer();
  void CloseToMain();
  void OnFeedbackClick();
  void ShowSmallWindow(bool small);

  // Null before InitWindow and after OnFinalMessage, and so never while the player is registered.
  // The windows inside the player are made with the parts, and ask for the play and the rate on
  // the way: until the parts are there, those two answer as for a player that has played nothing.
  std::unique_ptr<Parts> parts_;
  std::optional<CInterfaceRegistration> registration_;
};
