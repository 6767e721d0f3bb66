#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/interface.h"
#include "platform/base/text.h"
#include "platform/kit/message.h"

class CModalParentWindow;
namespace login {
struct PersonalInfo;
struct SavedUserInfo;
}  // namespace login

// Who is signed in. The const operations may be called from any thread.
class CLoginInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "login";

  virtual bool IsLogin() const = 0;
  // Empty when nobody is signed in.
  virtual std::string GetToken() const = 0;
  virtual bool IsVip() const = 0;
  // A default record when nobody is signed in.
  virtual login::PersonalInfo GetUserInfo() const = 0;
  // The user whose login was found at start-up. A logout does not clear it.
  virtual login::SavedUserInfo GetSavedUserInfo() const = 0;

  // Empty without a user, or when the user has no picture. The file may not exist yet.
  virtual WString GetHeadImagePath() const = 0;
  virtual WString GetSquareHeadImagePath() const = 0;

  virtual void RefreshUserInfo() = 0;

  // A null parent or modal parent means the main window. Shows the personal centre instead when
  // somebody is signed in.
  virtual void ShowLoginWindow(HWND parent, CModalParentWindow* modal_parent,
                               bool center_on_main) = 0;

  // AppEvent::kLogout follows.
  virtual void Logout() = 0;
};
