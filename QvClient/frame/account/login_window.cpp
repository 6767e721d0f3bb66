#include "QvClient/frame/account/login_window.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/account/qr_login.h"
#include "QvClient/frame/account/succeed_tip_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_model.h"
#include "platform/base/thread.h"
#include "platform/kit/controls.h"
#include "platform/os/launcher.h"
#include "utility/service_config.h"
#include "utility/string.h"

namespace {

using namespace std::chrono_literals;
using utility::string::s2ws;
using utility::string::ws2s;

constexpr char kCountryCode[] = "+86";
constexpr std::size_t kPhoneLength = 11;
constexpr int kResendSeconds = 60;
constexpr auto kQrPollPeriod = 1500ms;
constexpr auto kTipTime = 2000ms;

// Edition A sizes the tip for its text.
// The tip's classes, by how long its text is.
constexpr char kShortTip[] = "login_tip_short";
constexpr char kTip[] = "login_tip";
constexpr char kMessageTip[] = "login_tip_message";
constexpr char kLongMessageTip[] = "login_tip_long";
constexpr std::size_t kLongMessageLength = 16;

struct Agreement {
  const char* link;
  const char* page_a;
  const char* page_b;
};

constexpr Agreement kAgreements[] = {
    {"login_protocol_user", "USERAGREEMENT_ZELK_WINDOWS", "protocol_zbr_win"},
    {"login_protocol_private", "CONCEAL_ZELK_WINDOWS", "policy_zbr_win"},
    {"login_protocol_child", "CHILDREN_PRIVACY_ZELK_WINDOWS", "children_zbr_win"},
    {"login_protocol_child2", "CHILDREN_PRIVACY_ZELK_WINDOWS", "children_zbr_win"},
};

void OpenAgreement(const Agreement& agreement) {
  const auto& environment = CQvClientEnvManager::GetInstance();
  os::OpenInBrowser(utility::GetServiceConfig().mobile_site + "/agree/" +
                    ByEdition(agreement.page_a, agreement.page_b) +
                    "?ct=" + environment.GetClientType() + "&cv=" + environment.GetVersion());
}

void ResumePlayerPausedForLogin() {
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return;
  const PlayState state = play->GetPlayModel().state();
  if (state == PlayState::kPausedForLogin || state == PlayState::kPausedForLoginWhilePlaying) {
    play->Start();
  }
}

}  // namespace

CLoginWindow::CLoginWindow() = default;
CLoginWindow::~CLoginWindow() = default;

std::string CLoginWindow::GetWindowClassName() const {
  return EditionName("LoginUI");
}

std::string CLoginWindow::GetSkinFile() const {
  return "LoginUI.xml";
}

void CLoginWindow::InitWindow() {
  ui::Control* close = nullptr;
  ui::Control* login = nullptr;
  if (!Require("login_phone_num", phone_) || !Require("login_sms_code", sms_code_) ||
      !Require("login_get_sms_code", get_sms_code_) || !Require("login_close", close) ||
      !Require("login_btn", login) || !Require("login_agree_check", agree_) ||
      !Require("qrcode_bg", qr_picture_) || !Require("timeout_tip_text", qr_expired_) ||
      !Require("update_qrcode_btn", qr_refresh_) || !Require("login_tip_label", tip_)) {
    return;
  }
  close->AttachClick(nbase::Bind(&CLoginWindow::OnCloseClicked, this));
  login->AttachClick(nbase::Bind(&CLoginWindow::OnLoginClicked, this));
  get_sms_code_->AttachClick(nbase::Bind(&CLoginWindow::OnGetSMSCodeClicked, this));
  qr_refresh_->AttachClick(nbase::Bind(&CLoginWindow::RequestQrCodeMark, this));
  for (const Agreement& agreement : kAgreements) {
    ui::Control* link = nullptr;
    if (Require(agreement.link, link))
      link->AttachClick([&agreement] { OpenAgreement(agreement); });
  }
  if (GetEdition().has_qr_login) RequestQrCodeMark();
}

LRESULT CLoginWindow::HandleMessage(const ui::Message& message) {
  // Over a small player it has a surface of its own, which the desktop can close.
  if (message.id == WM_CLOSE) OnCloseClicked();
  const LRESULT result = CModalWindowImplBase::HandleMessage(message);
  if (message.id == WM_SETFOCUS && phone_ && !GetFocusedControl()) phone_->SetFocus();
  return result;
}

void CLoginWindow::OnTimer(WPARAM id) {
  if (id == kTimerCountdown) CountDown();
  if (id == kTimerQrPoll && qr_login_ && !qr_login_->Poll()) {
    KillTimer(kTimerQrPoll);
    SetQrCodeExpired(true);
  }
}

void CLoginWindow::OnFinalMessage() {
  KillTimer(kTimerCountdown);
  StopSigningIn();
  EndModal();
}

void CLoginWindow::OnGetSMSCodeClicked() {
  const WString phone = phone_->GetText();
  if (phone.size() != kPhoneLength) return ShowTip(u"请输入正确手机号", kShortTip);
  code_request_.AddTaskToken(CDataCenter::GetInstance().RequestSMSCode(
      {}, kCountryCode, ws2s(phone),
      CDataCenter::Parsed(json_util::ReadAck,
                          std::bind_front(&CLoginWindow::OnSMSCodeResponse, this))));
  get_sms_code_->SetEnabled(false);
  sms_code_->SetFocus();
  seconds_to_resend_ = kResendSeconds;
  SetTimer(kTimerCountdown, 1s);
}

// The countdown goes on whatever the answer: the service may have sent the code all the same.
void CLoginWindow::OnSMSCodeResponse(const api::Reply<api::Ack>& reply) {
  if (reply.IsRead()) return;
  const api::Refusal* refusal = reply.refusal();
  LOG(ERROR) << "CLoginWindow::OnSMSCodeResponse parse json failed: "
             << (refusal ? json_util::Quote(refusal->code) : "");
  ShowServiceTip(refusal ? refusal->msg : std::string());
}

void CLoginWindow::CountDown() {
  if (--seconds_to_resend_ > 0) {
    get_sms_code_->SetText(s2ws(std::to_string(seconds_to_resend_)) + u"s后重发");
    return;
  }
  KillTimer(kTimerCountdown);
  get_sms_code_->SetText(u"获取验证码");
  get_sms_code_->SetEnabled(true);
}

void CLoginWindow::OnLoginClicked() {
  // Return gets here even from a skin that lacks its controls.
  if (!tip_ || signing_in_) return;
  const WString phone = phone_->GetText();
  const WString code = sms_code_->GetText();
  if (phone.size() != kPhoneLength) return ShowTip(u"请输入正确的手机号码", kTip);
  if (code.empty()) return ShowTip(u"请输入正确的验证码", kTip);
  if (!agree_->IsSelected()) return ShowTip(u"请阅读并同意以下协议", kTip);
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestLoginInfo(
      kCountryCode, ws2s(phone), ws2s(code),
      CDataCenter::Parsed(login::login_parser::ReadLoginInfo,
                          std::bind_front(&CLoginWindow::OnLoginResponse, this))));
}

// The answer stays out of the log: it may repeat the number.
void CLoginWindow::OnLoginResponse(const api::Reply<login::LoginInfo>& reply) {
  if (const login::LoginInfo* info = reply.record()) return OnTokenReceived(*info);
  const api::Refusal* refusal = reply.refusal();
  LOG(ERROR) << "CLoginWindow::OnLoginResponse parse json failed: "
             << (refusal ? json_util::Quote(refusal->code) : "");
  // An answer that does not read is no word of the service's.
  ShowServiceTip(refusal ? refusal->msg : std::string());
}

void CLoginWindow::RequestQrCodeMark() {
  qr_picture_->SetBkImage({});
  SetQrCodeExpired(false);
  qr_login_ = std::make_unique<CQrLogin>(CQrLogin::Callbacks{
      .on_code = std::bind_front(&CLoginWindow::ShowQrCode, this),
      .on_failed = std::bind_front(&CLoginWindow::ShowQrCodeFailed, this),
      .on_confirmed = std::bind_front(&CLoginWindow::OnTokenReceived, this),
  });
}

// The square says why it holds no code, and offers another.
void CLoginWindow::ShowQrCodeFailed() {
  SetQrCodeExpired(true);
  qr_expired_->SetText(u"二维码加载失败");
}

void CLoginWindow::ShowQrCode(const WString& picture) {
  qr_picture_->SetBkImage(ui::MakeImageText(picture, {.smooth = false}));
  SetTimer(kTimerQrPoll, kQrPollPeriod);
}

void CLoginWindow::SetQrCodeExpired(bool expired) {
  qr_picture_->SetAttribute("class", expired ? "qr_code_expired" : "qr_code");
  qr_expired_->SetText(u"二维码已失效");
  qr_expired_->SetVisible(expired);
  qr_refresh_->SetVisible(expired);
}

// Nobody is signed in before the user's record has come, and that may fail.
void CLoginWindow::OnTokenReceived(const login::LoginInfo& info) {
  StopSigningIn();
  signing_in_ = true;
  CEventHub::GetInstance().Notify(AppEvent::kLoginWindowDone, info);
}

void CLoginWindow::OnSignedIn(bool kept) {
  if (!std::exchange(signing_in_, false)) return;
  Hide();
  EndModal();
  if (kept) return CSucceedTipWindow::ShowOver(GetParent(), u"登录成功");
  CSucceedTipWindow::ShowOver(GetParent(), u"登录成功，但无法保存，下次启动需重新登录",
                              NoticeKind::kFailure);
}

void CLoginWindow::OnSignInFailed(const std::string& reason) {
  if (!std::exchange(signing_in_, false)) return;
  ShowServiceTip(reason);
  if (GetEdition().has_qr_login) RequestQrCodeMark();
}

// A sign-in that is under way goes on without the window.
void CLoginWindow::OnCloseClicked() {
  signing_in_ = false;
  KillTimer(kTimerCountdown);
  StopSigningIn();
  EndModal();
  ResumePlayerPausedForLogin();
}

// No answer that is still on its way may sign anybody in after this. The code's countdown goes on:
// the form is used again when the sign-in fails.
void CLoginWindow::StopSigningIn() {
  KillTimer(kTimerQrPoll);
  qr_login_.reset();
  requests_.CancelTaskTokens();
}

void CLoginWindow::ShowTip(const WString& text, const char* size_class) {
  tip_->SetAttribute("class", size_class);
  tip_->SetText(text);
  tip_->SetVisible(true);
  // A new tip gets its whole time: the earlier tip's hide gives way.
  tip_hide_.Arm(kTipTime, [this] { tip_->SetVisible(false); });
}

void CLoginWindow::ShowServiceTip(const std::string& message) {
  if (message.empty()) return ShowTip(u"登录失败，请稍后再试", kTip);
  const WString text = s2ws(message);
  ShowTip(text, text.size() > kLongMessageLength ? kLongMessageTip : kMessageTip);
}
