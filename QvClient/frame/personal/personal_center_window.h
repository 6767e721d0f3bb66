#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/frame/main/main_page.h"
#include "platform/kit/button.h"
#include "platform/kit/label.h"
#include "platform/kit/window.h"

class CDownloadTaskWindowInterface;
class CFavoriteModuleWindow;
class CHistoryModuleWindow;
class CHistoryWindows;
class CWindowBox;

// The account page: the signed-in user with the membership above, and four tabs below (watch
// history, favourites, downloading, downloaded), each a window made on first use and hosted one at
// a time. It is made when the player's engine is ready, before anybody opens it, because it also
// uploads the history that the service has not received, keeps the download tabs' queues alive and
// shows the history's pop-ups. UI thread only.
class CPersonalCenterWindow : public ui::WindowImplBase, public CMainPage {
 public:
  CPersonalCenterWindow();
  ~CPersonalCenterWindow() override;

  std::string GetWindowClassName() const override;

  // Shows a tab without the checks of a click on it.
  void SwitchTab(PersonalCenterTab tab);
  // The user's part, and the history tab if it shows.
  void RefreshHistory();

  // CMainPage
  void OnPageArgument(const PageArgument& argument) override;
  void OnPageShown() override;

 private:
  struct TabWindow;

  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "PersonalCenterUI.xml"; }
  void InitWindow() override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;

  // The user's part.
  void UpdateUserInfo();
  void ResetUserInfo();
  void ShowMembership(const struct Account& account);
  void SetHeadImage(const ui::ImageText& normal, const ui::ImageText& hot);

  // Tabs.
  bool OnTabSelected(PersonalCenterTab tab);
  bool MayOpen(PersonalCenterTab tab);
  void OnTabUnselected(PersonalCenterTab tab);
  // Creates the tab's window if need be. False when it could not be made.
  bool EnsureTabWindow(PersonalCenterTab tab, const WString& title);
  HWND GetTabHwnd(PersonalCenterTab tab) const;
  void ShowTabWindow(PersonalCenterTab tab);
  void SelectTabQuietly(PersonalCenterTab tab);
  CDownloadTaskWindowInterface* GetDownloadWindow(PersonalCenterTab tab) const;

  // The account's duties.
  void OnLoginStateChanged();
  void OnLogout();
  bool OnDownloadEvent(PersonalCenterTab tab);
  void UploadLocalHistory();
  void OnUploadHistoryResponse(const api::Reply<api::Ack>& last,
                               const std::vector<std::string>& seasons);

  // Buttons.
  void OnAvatarClicked();
  void OnLogoutClicked();
  void OnClearHistoryClicked();

  bool has_controls_ = false;
  ui::Button* head_image_ = nullptr;
  ui::Button* nick_name_ = nullptr;
  ui::Control* logout_ = nullptr;
  ui::Control* setting_ = nullptr;
  ui::Control* open_vip_ = nullptr;
  ui::Label* expired_date_ = nullptr;
  ui::Control* continue_vip_ = nullptr;
  ui::Control* clear_history_ = nullptr;
  ui::Label* vip_tip_text_ = nullptr;  // Edition B only.
  CWindowBox* client_ = nullptr;
  std::array<ui::Option*, 4> tabs_{};

  nbase::WeakPtr<CHistoryModuleWindow> history_window_;
  nbase::WeakPtr<CFavoriteModuleWindow> favorite_window_;
  std::array<HWND, 2> download_windows_{};  // Downloading, downloaded.
  PersonalCenterTab shown_tab_ = PersonalCenterTab::kHistory;
  std::int32_t shown_user_id_ = 0;
  bool switched_ = false;  // SwitchTab has just loaded what OnPageShown would.

  std::unique_ptr<CHistoryWindows> history_popups_;
  CancelableClient upload_request_;
};
