/*
 * Signs in to the client by SMS code, by keyboard and by QR code against a local service, then
 * compares what the screen, the login state and the user file say. Faults injected for a request
 * path decide how the service answers, and its recorded codes and requests show what the client
 * really sent. Client tests begin with Start or StartSignedIn; Restart keeps the files, so it
 * shows what a sign-in leaves behind. The SignInTest cases run for both editions, where ByEdition
 * picks the expected text.
 */
#include <gmock/gmock.h>

#include "QvClient/data/login/user.h"
#include "QvClient/frame/account/login_window.h"
#include "QvClient/frame/account/qr_code_bitmap.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "platform/os/launcher.h"
#include "tests/support/client/client_test.h"
#include "utility/file_system.h"

namespace {

namespace demo = local_service::demo;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using local_service::Fault;
using nbase::Utf8ToWide;
using test::Click;
using test::WaitFor;
using test::WaitForText;
using testing::HasSubstr;
using testing::Not;

constexpr char kLoginPath[] = "/auth/login/mobile";
constexpr char kUserInfoPath[] = "/client/user/info";

// Looks the interface up at each call, so a test that restarts the client holds no reference from
// the run before.
CLoginInterface& Login() {
  return *CInterfaceComponent::GetLoginInterface();
}

// The presence of this file is what the tests take for a kept sign-in.
fs::path UserFile() {
  return utility::fs::FileSystem::get_history_cache_dir() + u"qvclient.dat";
}

// Answers null once the window is closed, which the Escape check relies on; Tick needs it open.
ui::Window* LoginWindow() {
  return test::FindWindow(EditionName("LoginUI"));
}

// Empties the field first because typing adds to what is there, so a second Enter replaces the
// first.
void Enter(const char* field, const std::string& text) {
  test::Find<ui::RichEdit>(field)->SetText(u"");
  Click(field);
  test::Type(Utf8ToWide(text));
}

// Stands in for minutes of waiting.
void Tick(CLoginWindow::Timer timer, int times) {
  // WM_TIMER carries the timer's id as its first parameter, so the window takes each message for a
  // tick of that timer.
  for (int i = 0; i < times; ++i) ui::SendMessage(LoginWindow()->GetHWND(), WM_TIMER, timer);
}

// Moves the pointer away first, so that the hover counts as an arrival even if the pointer was
// already over the box. The ASSERT leaves only this function; the calling test goes on.
void OpenAccountTip() {
  test::MoveMouseAway();
  test::Hover("main_login_box");
  ASSERT_TRUE(test::WaitForControl("head_img"));
}

// Raw output leaves out the symbology prefix, so the text can be compared with the service's mark
// as it is. Output may come in pieces and is therefore appended; the result stays empty if nothing
// is printed.
std::string ScanQrCode(const fs::path& picture) {
  std::string text;
  os::RunProgram({"zbarimg", {"--quiet", "--raw", "--oneshot", "--nodbus", picture}},
                 [&](std::string_view output) { text += output; });
  return text;
}

class SignInTest : public test::EditionsTest {
 protected:
  // Answers the code that the service sent.
  std::string FillInForm() {
    // The waits use EXPECT because ASSERT needs a function that returns void. Neither field is
    // clicked before typing: the form must put the focus in the phone field when it opens and in
    // the code field once a code is asked for.
    Click("main_login_box");
    EXPECT_TRUE(test::WaitForControl("login_phone_num"));
    test::Type(Utf8ToWide(demo::kVipPhone));
    Click("login_get_sms_code");
    EXPECT_TRUE(WaitFor([&] { return !service().SmsCode(demo::kVipPhone).empty(); }));
    const std::string code = service().SmsCode(demo::kVipPhone);
    test::Type(Utf8ToWide(code));
    Click("login_agree_check");
    return code;
  }
};
FOR_BOTH_EDITIONS(SignInTest);

TEST_P(SignInTest, SmsCodeSignsInForGoodAndLeavesNoSecretReadable) {
  Start();
  const std::string code = FillInForm();
  EXPECT_FALSE(main_frame().IsEnabled());

  // A wrong code first: the refusal must leave the form open for the right one.
  Enter("login_sms_code", "0");
  Click("login_btn");
  ASSERT_TRUE(WaitForText(u"验证码错误"));
  Screenshot("login");
  const std::string countdown = test::TextOf("login_get_sms_code");
  // The label has to change while the form is open, so the refused attempt has not stopped the
  // countdown.
  ASSERT_TRUE(WaitFor([&] { return test::TextOf("login_get_sms_code") != countdown; }));
  EXPECT_THAT(test::TextOf("login_get_sms_code"), testing::MatchesRegex("[0-9]+s后重发"));

  Enter("login_sms_code", code);
  test::PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForText(u"登录成功"));
  Screenshot("login-done");
  EXPECT_TRUE(main_frame().IsEnabled());
  EXPECT_TRUE(WaitFor([] { return !test::FindText(u"登录成功") && Login().IsVip(); }));
  EXPECT_TRUE(WaitFor([] { return fs::exists(Login().GetSquareHeadImagePath()); }));
  const std::string token = GetLoginToken();

  Restart();
  // The same token after a restart means the session came from the file and not from a new login.
  EXPECT_TRUE(WaitFor([&] { return GetLoginToken() == token; }));
  EXPECT_NE(Login().GetSavedUserInfo().id, 0u);
  // Stopped before the search, so that the client does not write to the files while they are read.
  Stop();
  EXPECT_EQ(fs::status(UserFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  for (const char* folder : {"data", "state", "config"}) {
    for (const auto& file : fs::recursive_directory_iterator(test::Home() / folder)) {
      if (!file.is_regular_file()) continue;
      const std::string content = test::ReadFile(file);
      // The SMS code is searched for together with its parameter name, since a short code alone
      // could turn up in a file by chance.
      for (const std::string& secret :
           {token, "captchaSms=" + code, std::string(demo::kVipPhone)}) {
        EXPECT_EQ(content.find(secret), content.npos) << secret << " in " << file;
      }
    }
  }
}

TEST_P(SignInTest, TheKeyboardAloneIsEnough) {
  const auto tab_to = [](const char* name) {
    // Gives up after 12 tabs, so a control that cannot be reached fails a later check and does not
    // loop for ever.
    for (int i = 0; i < 12 && !test::Find(name)->IsFocused(); ++i) test::PressKey(VK_TAB);
  };
  Start();
  Click("main_login_box");
  ASSERT_TRUE(test::WaitForControl("login_phone_num"));
  test::Type(Utf8ToWide(demo::kPlainPhone));
  tab_to("login_get_sms_code");
  test::PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !service().SmsCode(demo::kPlainPhone).empty(); }));
  test::Type(Utf8ToWide(service().SmsCode(demo::kPlainPhone)));
  tab_to("login_agree_check");
  test::PressKey(VK_SPACE);
  Screenshot("login-keyboard");
  // The focus is still on the check box here, so Return has to submit the form from there too.
  test::PressKey(VK_RETURN);
  EXPECT_TRUE(WaitFor([] { return Login().IsLogin(); }));
}

// The form is checked in the order phone number, code, agreement. Each step puts one thing right
// and expects the tip for the next, and the service must have seen no login request at the end.
TEST_P(SignInTest, IncompleteFormIsExplainedAndSendsNothing) {
  Start();
  Click("main_login_box");
  // Reads the tip straight after the click, without waiting: these checks need no answer from the
  // service.
  const auto tip_after = [](const char* button) {
    Click(button);
    const ui::Control* tip = LoginWindow()->Find("login_tip_label");
    // It leaves every other text readable.
    ui::ForEachControl(*LoginWindow()->GetRoot(), [tip](ui::Control& other) {
      if (&other == tip || !other.IsShown() || other.GetText().empty()) return;
      EXPECT_FALSE(other.GetScreenRect().Intersects(tip->GetScreenRect()))
          << nbase::WideToUtf8(other.GetText());
    });
    return nbase::WideToUtf8(tip->GetText());
  };
  // Ten digits and a letter: as long as a mobile number, but not one. The two buttons word the
  // same complaint differently.
  Enter("login_phone_num", "1000000000x");
  EXPECT_EQ(tip_after("login_get_sms_code"), "请输入正确手机号");
  EXPECT_EQ(tip_after("login_btn"), "请输入正确的手机号码");
  Enter("login_phone_num", demo::kPlainPhone);
  EXPECT_EQ(tip_after("login_btn"), "请输入正确的验证码");
  Enter("login_sms_code", "1");
  EXPECT_EQ(tip_after("login_btn"), "请阅读并同意以下协议");
  EXPECT_THAT(service().Requests(kLoginPath), testing::IsEmpty());

  Click("login_protocol_private");
  ASSERT_EQ(Launched().size(), 1u);
  EXPECT_THAT(Launched()[0].arguments[0],
              HasSubstr(ByEdition("/agree/CONCEAL_ZELK_WINDOWS?ct=", "/agree/policy_zbr_win?ct=")));
  // The bar over the banner is a window of its own.
  ASSERT_TRUE(WaitFor([&] { return test::Find("main_close_btn")->GetWindow() != &main_frame(); }));
  // Clicks a point on the screen, so the click goes to whichever window lies on top there. The
  // main frame must stay visible while the login window is open.
  Click(test::Find("main_close_btn")->GetScreenRect().Center());
  EXPECT_TRUE(main_frame().IsVisible());

  // As a second launch does; the keyboard stays with the login window.
  main_frame().ShowAndActivate();
  test::PressKey(VK_ESCAPE);
  EXPECT_FALSE(LoginWindow());
  EXPECT_TRUE(main_frame().IsEnabled());
}

// The first tip appears at 0 ms and the second at 1500 ms. At 2500 ms the second must still be
// there, and at 3500 ms it must be gone, so a tip lasts more than 1000 and at most 2000 ms. Had
// the first tip's timer gone on, it would have ended the second by 2000 ms.
TEST_P(SignInTest, ATipShownSoonAfterAnotherKeepsItsWholeTime) {
  Start();
  Click("main_login_box");
  Enter("login_phone_num", "1000000000x");
  Click("login_get_sms_code");
  ASSERT_EQ(test::TextOf("login_tip_label"), "请输入正确手机号");
  test::AdvanceClock(1500ms);
  Click("login_btn");
  test::AdvanceClock(1000ms);
  EXPECT_EQ(test::TextOf("login_tip_label"), "请输入正确的手机号码");
  test::AdvanceClock(1000ms);
  EXPECT_FALSE(test::Find("login_tip_label"));
}

TEST_P(SignInTest, BadAnswersAreFailuresAndTheCodeCanBeAskedAgain) {
  Start();
  FillInForm();
  const auto expect_failure_tip = [] {
    EXPECT_TRUE(WaitForText(u"登录失败，请稍后再试"));
    EXPECT_TRUE(WaitFor([] { return !test::Find("login_tip_label"); }));
  };
  // Each says why nobody was signed in: the service's own word, or that it failed.
  const std::pair<Fault, const char16_t*> answers[] = {
      {Fault::Reply(R"({"code":"0000","msg":"success","data":{}})"), u"登录失败，请稍后再试"},
      {Fault::Reply(R"({"code":"0000","data":{"token":"t","user":{"id":9223372036854775808}}})"),
       u"登录失败，请稍后再试"},
      {Fault::Reply(R"({"code":"0000","data":{"token":5,"user":{}}})"), u"登录失败，请稍后再试"},
      {Fault::Reply(R"({"code":"1003","msg":"验证码已过期"})"), u"验证码已过期"},
      {Fault::Fail(), u"登录失败，请稍后再试"},
  };
  // The first three answers report success without a usable user: one has no token, one has the id
  // 2^63, which is one more than a signed 64-bit integer holds, and one has a number for a token.
  // The fourth is a refusal whose own message must be shown.
  for (const auto& [answer, tip] : answers) {
    SCOPED_TRACE(nbase::WideToUtf8(tip));
    service().ClearFaults();
    service().Inject(kLoginPath, answer);
    Click("login_btn");
    EXPECT_TRUE(WaitForText(tip));
    // Several rounds expect the same text, so the tip must be gone before the next round, or the
    // old one would pass for the new.
    EXPECT_TRUE(WaitFor([] { return !test::Find("login_tip_label"); }));
    EXPECT_FALSE(Login().IsLogin());
  }
  // A login whose user the service will not describe.
  service().ClearFaults();
  // The login request itself succeeds now; the refusal comes from the second request, and it alone
  // must keep the user signed out.
  service().Inject(kUserInfoPath, Fault::Reply(R"({"code":"1002","msg":"账号已被冻结"})"));
  Click("login_btn");
  EXPECT_TRUE(WaitForText(u"账号已被冻结"));
  EXPECT_FALSE(Login().IsLogin());
  service().ClearFaults();

  // Sixty ticks bring the countdown to its end, and the button can ask for a code again.
  Tick(CLoginWindow::kTimerCountdown, 60);
  EXPECT_EQ(test::TextOf("login_get_sms_code"), "获取验证码");
  service().Inject("/verification-code/sms", Fault::Fail());
  Click("login_get_sms_code");
  expect_failure_tip();
}

TEST_P(SignInTest, SuccessWaitsForTheUsersRecordAndItsFailureLeavesTheFormUsable) {
  Start();
  FillInForm();
  service().Inject(kUserInfoPath, Fault::Fail());
  Click("login_btn");
  ASSERT_TRUE(WaitForText(u"登录失败，请稍后再试"));
  Screenshot("login-without-user");
  // One request and three repeats, all failing because the fault was injected without a count.
  EXPECT_EQ(service().Requests(kUserInfoPath).size(), 4u);
  EXPECT_FALSE(test::FindText(u"登录成功"));
  EXPECT_FALSE(Login().IsLogin());
  EXPECT_FALSE(fs::exists(UserFile()));
  // The code's countdown has gone on, and ends as it would have without the sign-in.
  for (int second = 0; second < 60 && test::TextOf("login_get_sms_code") != "获取验证码";
       ++second) {
    // Steps by single seconds and stops when the label is back, at the latest after 60.
    test::AdvanceClock(1s);
  }
  EXPECT_EQ(test::TextOf("login_get_sms_code"), "获取验证码");
  EXPECT_TRUE(test::Find("login_get_sms_code")->IsEnabled());

  service().ClearFaults();
  // The count of 1 holds back a single answer, which stays open until Release.
  service().Inject(kUserInfoPath, Fault::Hold(), 1);
  Click("login_get_sms_code");
  ASSERT_TRUE(WaitFor([&] { return !service().SmsCode(demo::kVipPhone).empty(); }));
  Enter("login_sms_code", service().SmsCode(demo::kVipPhone));
  Click("login_btn");
  // The login's own answer has been handled by the time the record is asked for.
  ASSERT_TRUE(WaitForRequest(kUserInfoPath, 5));
  // The request waited for is the fifth, after the four of the failed attempt. Its answer is held,
  // so nothing may announce success yet.
  test::Settle();
  EXPECT_FALSE(test::FindText(u"登录成功"));
  EXPECT_TRUE(LoginWindow() && LoginWindow()->IsVisible());

  service().Release();
  ASSERT_TRUE(WaitForText(u"登录成功"));
  EXPECT_TRUE(Login().IsVip());
  EXPECT_TRUE(fs::exists(UserFile()));
}

TEST_P(SignInTest, ASignInThatCannotBeKeptSaysSo) {
  Start();
  // A directory where the file belongs makes saving fail, while the sign-in itself works.
  fs::create_directories(UserFile());
  FillInForm();
  Click("login_btn");
  ASSERT_TRUE(WaitForText(u"登录成功，但无法保存，下次启动需重新登录"));
  Screenshot("login-unsaved");
  EXPECT_TRUE(Login().IsLogin());
  // The longer message begins with these words, so this looks for the plain message as a whole
  // text.
  EXPECT_FALSE(test::FindText(u"登录成功"));
}

TEST_P(SignInTest, LogoutAsksFirstAndSurvivesARestart) {
  StartSignedIn();
  OpenAccountTip();
  // Set up before the click, to be ready when the box appears. Closing the box from the desktop is
  // no consent, so the file must survive.
  test::When([] { return test::Find("msg_box_text"); },
             [] { test::CloseFromDesktop(test::Find("msg_box_text")->GetWindow()->GetHWND()); });
  Click("logout");
  EXPECT_TRUE(fs::exists(UserFile()));

  OpenAccountTip();
  test::ClickWhenShown("msg_box_btn_ok");
  Click("logout");
  ASSERT_TRUE(WaitFor([] { return !Login().IsLogin(); }));
  EXPECT_EQ(service().Requests("/client/logout").size(), 1u);
  Restart();
  // An id of 0 stands for no saved user.
  EXPECT_EQ(Login().GetSavedUserInfo().id, 0u);
}

TEST_P(SignInTest, AccountTipDescribesEachMembership) {
  // The signed-out case has no phone and must come first, because the loop signs in and never out.
  // The dates are matched by their leading "20" only, so the test does not depend on the day it
  // runs.
  const struct {
    const char* phone;
    const char* text_a;
    const char* text_b;
  } cases[] = {
      {nullptr, "同步多端观看记录", "登录后更多精彩"},
      {demo::kPlainPhone, "开通视频VIP，享多项权益", "减少广告 下载提速 最高4K"},
      {demo::kLapsedPhone, "立即续费", "会员已过期"},
      {demo::kVipPhone, "VIP有效期: 20", "会员有效期至20"},
      {demo::kLifetimePhone, "VIP有效期: 永久", "永久会员"},
  };
  Start();
  for (const auto& [phone, text_a, text_b] : cases) {
    if (phone) SignIn(phone);
    OpenAccountTip();
    EXPECT_THAT(test::VisibleText(), HasSubstr(ByEdition(text_a, text_b)));
    Screenshot(std::string("account-") + (phone ? phone : "out"));
    test::MoveMouseAway();
    // Without this wait, the next OpenAccountTip could find the picture of the tip that is still
    // closing.
    ASSERT_TRUE(WaitFor([] { return !test::Find("head_img"); }));
  }
}

using SavedLoginTest = test::ClientTest;

TEST_F(SavedLoginTest, OutlastsANetworkFailureButNotARefusal) {
  StartSignedIn();
  // Only the first request after the restart is cut off; the saved login must outlast it.
  service().Inject(kUserInfoPath, Fault::HangUp(), 1);
  Restart();
  EXPECT_TRUE(WaitFor([] { return Login().IsLogin(); }));

  service().RevokeTokens();
  Restart();
  // Unlike a lost connection, a revoked token makes the client delete the file.
  EXPECT_TRUE(WaitFor([] { return !fs::exists(UserFile()); }));
  EXPECT_FALSE(Login().IsLogin());
}

TEST_F(SavedLoginTest, UnreadableFileMeansSignedOut) {
  StartSignedIn();
  Stop();
  test::WriteFile(UserFile(), std::string(64, 'x'));
  Start();
  EXPECT_EQ(Login().GetSavedUserInfo().token, "");
  // The bad file must not stand in the way of a new sign-in either.
  SignIn();
}

class QrLoginTest : public test::ClientTest {
 protected:
  // Answers what a phone would read from the screen.
  std::string WaitForCode() {
    // A background image appears once the code has been drawn. The mark is then read from a
    // screenshot, so the test covers the picture as shown and not just the text behind it.
    EXPECT_TRUE(WaitFor([] { return !test::Find("qrcode_bg")->GetBkImage().empty(); }));
    const fs::path screenshot = test::Home() / "screen.png";
    test::SaveScreenshot(main_window(), screenshot);
    return ScanQrCode(screenshot);
  }
};

TEST_F(QrLoginTest, CodeExpiresAndItsSuccessorSignsIn) {
  Start();
  Click("main_login_box");
  const std::string first = WaitForCode();
  EXPECT_EQ(first, service().LastQrMark());
  // At 201 polls without a confirmation the code must have expired.
  Tick(CLoginWindow::kTimerQrPoll, 201);
  ASSERT_TRUE(WaitForText(u"二维码已失效"));
  Screenshot("login-expired");

  Click("update_qrcode_btn");
  const std::string second = WaitForCode();
  EXPECT_NE(second, first);
  ASSERT_TRUE(service().ConfirmQrMark(second, demo::kVipPhone));
  EXPECT_TRUE(WaitFor([] { return Login().IsVip(); }));
  // The mark was enough to sign in with, so it must not reach the log.
  EXPECT_THAT(Log(), Not(HasSubstr(second)));
}

TEST_F(QrLoginTest, ACodeThatCouldNotBeHadSaysSoAndOffersAnother) {
  Start();
  // After two failed requests come two replies that report success: a mark that is a number, and
  // one of 2000 characters, for which QrCodeBitmap::Generate answers 0. Each fault applies once,
  // so the click after the loop gets a real code.
  for (const Fault& fault :
       {Fault::Fail(), Fault::Refuse(), Fault::Reply(R"({"code":"0000","data":{"mark":7}})"),
        Fault::Reply(R"({"code":"0000","data":{"mark":")" + std::string(2000, 'm') + R"("}})")}) {
    service().ClearFaults();
    service().Inject("/scan/mark", fault, 1);
    // The first round has to open the window; later rounds find it open and ask for another code.
    if (LoginWindow() && LoginWindow()->IsVisible()) {
      Click("update_qrcode_btn");
    } else {
      Click("main_login_box");
    }
    ASSERT_TRUE(WaitForText(u"二维码加载失败"));
    EXPECT_TRUE(test::Find("update_qrcode_btn"));
  }
  Screenshot("login-qr-failed");
  Click("update_qrcode_btn");
  EXPECT_TRUE(WaitFor([] { return !test::Find("qrcode_bg")->GetBkImage().empty(); }));
  EXPECT_FALSE(test::Find("update_qrcode_btn"));
  EXPECT_FALSE(test::FindText(u"二维码加载失败"));
}

TEST_F(QrLoginTest, AnswerAfterClosingSignsNobodyIn) {
  Start();
  service().Inject("/scan/status", Fault::Hold());
  Click("main_login_box");
  // The status answer is already being held when the code is confirmed, so the confirmation is
  // still on its way when the window closes.
  ASSERT_TRUE(service().ConfirmQrMark(WaitForCode(), demo::kVipPhone));
  ASSERT_TRUE(WaitForRequest("/scan/status"));
  Click("login_close");
  service().ClearFaults();
  // The answer, and the record that it would have asked for.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet, kThreadNet}));
  // A handled confirmation would have led to a request for the user's record; none means that the
  // late answer was dropped.
  EXPECT_THAT(service().Requests(kUserInfoPath), testing::IsEmpty());
}

TEST(QrCodeBitmap, HoldsTheSmallestSymbolOrNone) {
  QrCodeBitmap bitmap;
  // The smallest QR symbol has 21 modules a side, which at 4 pixels each makes 84.
  EXPECT_EQ(bitmap.Generate("abc"), 84);
  EXPECT_EQ(bitmap.Generate(std::string(2000, 'x')), 0);
  ASSERT_TRUE(bitmap.SaveToFile((test::Home() / "code.bmp").u16string()));
  // 54 bytes of headers, then 3 bytes a pixel. A row takes 3 * 84 = 252 bytes, a multiple of 4, so
  // BMP adds no padding.
  EXPECT_EQ(fs::file_size(test::Home() / "code.bmp"), 54u + 3 * 84 * 84);
  EXPECT_FALSE(bitmap.SaveToFile((test::Home() / "missing/code.bmp").u16string()));
}

}  // namespace
