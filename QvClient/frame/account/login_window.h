#pragma once

#include <memory>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/frame/shell/dialog.h"
#include "platform/base/delayed_task.h"

class CQrLogin;
namespace login {
struct LoginInfo;
}
namespace ui {
class Button;
class CheckBox;
class Label;
class RichEdit;
}  // namespace ui

// Signs a user in with an SMS code or, where the edition has it, a QR code. It keeps no signed-in
// state: the token it obtains goes out as AppEvent::kLoginWindowDone, and it stays, waiting, until
// the sign-in tells it how that ended. Closing and success only hide it. UI thread only.
class CLoginWindow : public CModalWindowImplBase {
 public:
  enum Timer : WPARAM { kTimerCountdown = 1, kTimerQrPoll = 2 };

  CLoginWindow();
  ~CLoginWindow() override;

  std::string GetWindowClassName() const override;

  // The user's record has come: somebody is signed in; `kept` says whether for the next start too.
  void OnSignedIn(bool kept);
  // The token brought nobody in, for the service's `reason` if it gave one. The form can be used
  // again.
  void OnSignInFailed(const std::string& reason);

 private:
  std::string GetSkinFolder() const override { return "login"; }
  std::string GetSkinFile() const override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;
  void OnReturnKey() override { OnLoginClicked(); }
  void OnEscapeKey() override { OnCloseClicked(); }
  void OnFinalMessage() override;

  void OnGetSMSCodeClicked();
  void OnSMSCodeResponse(const api::Reply<api::Ack>& reply);
  void CountDown();
  void OnLoginClicked();
  void OnLoginResponse(const api::Reply<login::LoginInfo>& reply);

  void RequestQrCodeMark();
  void ShowQrCode(const WString& picture);
  void ShowQrCodeFailed();
  void SetQrCodeExpired(bool expired);

  void OnTokenReceived(const login::LoginInfo& info);
  void OnCloseClicked();
  void StopSigningIn();

  void ShowTip(const WString& text, const char* size_class);
  void ShowServiceTip(const std::string& message);

  ui::RichEdit* phone_ = nullptr;
  ui::RichEdit* sms_code_ = nullptr;
  ui::Button* get_sms_code_ = nullptr;
  ui::CheckBox* agree_ = nullptr;
  ui::Label* tip_ = nullptr;
  nbase::DelayedTask tip_hide_;
  ui::Control* qr_picture_ = nullptr;
  ui::Label* qr_expired_ = nullptr;
  ui::Control* qr_refresh_ = nullptr;

  int seconds_to_resend_ = 0;
  // A token was handed on, and the user's record is awaited.
  bool signing_in_ = false;
  std::unique_ptr<CQrLogin> qr_login_;
  CancelableClient code_request_;
  CancelableClient requests_;  // Those that sign in.
};
