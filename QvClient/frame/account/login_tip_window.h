#pragma once

#include "QvClient/frame/shell/tip_windows.h"
#include "QvClient/main/interfaces/account_windows.h"

// The account pop-up under the avatar. UI thread only.
class CLoginTipWindow : public CMouseSenseBaseWindow, public CAccountTip {
 public:
  std::string GetWindowClassName() const override;

  void ShowUnder(const ui::Rect& avatar) override;
  void OnAvatarLeft() override;
  void HideTip() override { Hide(); }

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
  void SetClass(std::string_view name, std::string_view skin_class);
  void SetPicture(std::string_view name, const ui::ImageText& picture);

  void OnAccountClicked();
  void OnOpenVipClicked();
  void OnLogoutClicked();

  ui::Rect avatar_;
};
