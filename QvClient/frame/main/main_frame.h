#pragma once

#include <memory>
#include <string>

#include "QvClient/frame/main/channel_host_window.h"
#include "QvClient/frame/main/page_switcher.h"
#include "QvClient/frame/main/service_connection.h"
#include "QvClient/frame/main/top_bar.h"
#include "QvClient/frame/shell/modal_window.h"
#include "QvClient/frame/shell/nothing_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/account_windows.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/window.h"

class CChannelBanner;
class CDownloadQueue;
class CDownloadTabsInterface;
class CDramaHistory;
class CNavWindow;
class CNavigatorList;
class CPipeServer;
class CPlayService;
class CPopupScheduler;
class CSelfUpdate;
class CTray;
class CWebWindowHost;
class CWindowBox;
namespace installer {
class CUninstallFollowUp;
}

// The main window. It starts the client's parts, and then mostly passes calls between them. It
// outlives the worker threads, which use its interfaces. UI thread only, except where
// CMainInterface says otherwise.
//
//   main_frame.cpp           start, exit, the window itself, forwarded commands
//   main_frame_pages.cpp     navigator, banner and pages
//   main_frame_commands.cpp  the top bar's buttons, and the windows that they open
class CMainFrame : public CChannelHostWindow,
                   public CModalParentWindow,
                   public CMainInterface,
                   private CPageSwitcher::Delegate,
                   private CServiceConnection::Delegate {
 public:
  CMainFrame(const EditionPages& edition_pages, CPipeServer& pipe_server, CDownloadQueue& downloads,
             CPlayService& play);
  ~CMainFrame() override;

  std::string GetWindowClassName() const override;

  // CModalParentWindow
  HWND GetHwnd() const override { return GetHWND(); }
  void EnableAfterModal() override;

  // CMainInterface
  void Exit() override;
  void Quit() override;
  bool HandleIPCMessage(const std::string& text) override;
  void RequestServerTime() override { connection_.RequestServerTime(); }
  void HideToTray() override;
  void ShowAndActivate() override;
  void EnableMainWindow(bool enable) override;
  void ShowObscureCover() override { cover_.Show(); }
  void HideObscureCover() override;
  HWND GetObscureCoverHwnd() const override { return cover_.GetHwnd(); }

  void ShowChannelPage(int id) override;
  void OpenChannelItem(const channel::ChannelNavigatorStruct& item) override;
  void OpenChannelById(int id) override;
  void ShowPreviousPage() override;
  bool ShowPersonalCenterTab(PersonalCenterTab tab) override;
  void StartSearch(const WString& keyword, SearchSource source, bool add_to_history) override;

  void ShowFullHistoryWindow() override;
  void ShowMessageWindow(bool show) override;
  void ShowSettingsWindow(bool show) override;
  void ShowVipActivityWindow(int days) override;
  void OpenVipPage() override;
  void OnWebWindowHidden() override;
  void OpenFeedBackWebPage() override;
  void OpenFeedbackListPage(std::function<void(bool opened)> done) override;

  const CPageSwitcher& pages() const { return *pages_; }

 private:
  // ui::WindowImplBase
  std::string GetSkinFile() const override { return "MainUI.xml"; }
  void InitWindow() override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;

  // CChannelHostWindow
  void LoadBanner(const channel::ChannelNavigatorStruct& entry,
                  const channel::BannerListStruct& banners) override;
  void OnChannelUnreachable() override;

  // CPageSwitcher::Delegate
  void HideChannel() override;
  void ShowChannel(const channel::ChannelNavigatorStruct& channel) override;
  void OnPageChanged(PageKey page) override;

  // CServiceConnection::Delegate
  void OnServiceFound() override;
  void OnChannelsLoaded() override;
  void OnRankListsLoaded() override;
  void OnConnectFailed() override;

  void CreatePlayerWindow();
  void ShowLoadingWindow();
  void OnPlayerKernelInitializedEvent();
  void StartShellParts();
  void StopShellParts();
  void StartPipeServer();
  void DoHandleIPCMessage(const std::string& text);
  HWND GetVisibleWebWindow() const;

  void CreateBannerWindows(CWindowBox& navigator_box);
  // That of the navigator's window, or else the main window's own.
  CNavigatorList& navigator() const;
  // The main window's own, and the one over the banner.
  std::vector<CTopBar*> GetTopBars() const;

  void ShowPage(PageKey page, const PageArgument& argument = {});
  void ReloadCurrentPage();

  void OnTopBarEvent(const ui::Message& message);
  void ShowAccountTip(const ui::Rect& avatar);
  void ShowHistoryTip(const ui::Rect& button);
  void OnHistoryButtonLeft();
  void OnTopBarClick(TopBarControl control);
  void OnAccountChangedForMessages();

  // The message centre's place: below the main window's top, as wide as its skin.

  const EditionPages edition_pages_;
  CPipeServer& pipe_server_;
  CServiceConnection connection_{*this};
  CObscureCover cover_{*this};

  // From InitWindow on.
  std::unique_ptr<CTopBar> top_bar_;
  std::unique_ptr<CNavigatorList> navigator_;
  nbase::WeakPtr<CNavWindow> nav_window_;
  std::unique_ptr<CChannelBanner> banner_;
  std::unique_ptr<CPopupScheduler> popups_;
  std::unique_ptr<CPageSwitcher> pages_;
  HWND loading_window_ = nullptr;

  // Once the player's engine has started.
  std::unique_ptr<CSignIn> sign_in_;
  std::unique_ptr<CDramaHistory> history_;
  CDownloadQueue& downloads_;
  CPlayService& play_;
  std::unique_ptr<CDownloadTabsInterface> download_tabs_;
  nbase::WeakPtr<CAccountTip> account_tip_;
  // Created over the cover on first use, and then only hidden.
  HWND settings_window_ = nullptr;
  HWND message_window_ = nullptr;
  CancelableClient message_counts_request_;
  int counted_user_ = 0;

  // From then until Exit.
  std::unique_ptr<CTray> tray_;
  std::unique_ptr<CWebWindowHost> web_;
  std::unique_ptr<CSelfUpdate> self_update_;
  std::unique_ptr<installer::CUninstallFollowUp> uninstall_;

  bool exiting_ = false;

  CInterfaceRegistration registration_;
};
