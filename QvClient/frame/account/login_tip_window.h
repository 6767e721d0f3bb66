#pragma once

#include "QvClient/frame/shell/tip_windows.h"

// The account pop-up under the avatar: it offers the login, or shows the user, the membership and
// the way out. UI thread only.
class CLoginTipWindow : public CMouseSenseBaseWindow {
 public:
  std::string GetWindowClassName() const override;

  // `avatar` is in screen coordinates.
  void ShowUnder(const ui::Rect& avatar);
  // Hides the pop-up shortly, unless the pointer has come onto it or back onto the avatar.
  void OnAvatarLeft();

 private:
  struct Account;

  std::string GetSkinFolder() const override { return "login/tip"; }
  std::string GetSkinFile() const override { return "LoginTipUI.xml"; }
  void InitWindow() override;
  void OnTimer(WPARAM id) override;

  void UpdateUserInfo();
  void ShowMembershipA(const Account& account);
  void ShowMembershipB(const Account& account);
  void SetLabel(std::string_view name, WStringView text);
  void SetShown(std::string_view name, bool shown);
  void SetPicture(std::string_view name, const ui::ImageText& picture);

  void OnAccountClicked();
  void OnOpenVipClicked();
  void OnLogoutClicked();

  ui::Rect avatar_;
};
