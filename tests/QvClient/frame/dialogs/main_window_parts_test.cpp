/*
 * Drives the tray icon, the files and the gift around uninstalling, and the feedback button of a
 * running client. Results are read from what surrounds the client: the tray object of the test
 * desktop, the requests the local service received, the programs launched and the files in the
 * data folder. Dialogs run a loop of their own, so the answer to one is registered with When or
 * AnswerDialog and runs inside that loop. Several tests stop and start the client again within one
 * test, with the requests and launches counted across both runs.
 */
#include <cstring>
#include <filesystem>
#include <optional>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "tests/QvClient/frame/dialogs/dialog_test.h"
#include "utility/encrypt.h"

namespace {

using testing::HasSubstr;

using TrayTest = test::ClientTest;

TEST_F(TrayTest, BringsTheClosedWindowBack) {
  Start();
  // With a tray icon, closing merely hides the window and the client runs on. Leaving takes the
  // first item of the tray's menu, which also removes the icon.
  test::Click("main_close_btn");
  EXPECT_FALSE(main_frame().IsVisible());
  desktop().tray()->on_activate();
  EXPECT_TRUE(main_frame().IsVisible());

  desktop().tray()->menu.at(0).on_click();
  EXPECT_FALSE(desktop().tray());
  EXPECT_TRUE(WaitForExit());
}

TEST_F(TrayTest, WithoutATrayClosingExits) {
  // Set before Start, so that the client finds no tray from the beginning.
  desktop().has_tray = false;
  Start();
  test::Click("main_close_btn");
  EXPECT_TRUE(WaitForExit());
}

TEST_F(TrayTest, TheMenuGoesAwayOrExits) {
  Start();
  const auto open_menu = [&] {
    test::Hover(main_frame().GetRect().Center());
    desktop().tray()->on_context_menu();
    test::Settle();
    // A weak pointer, so that the test can tell a hidden menu from a destroyed one: the first menu
    // is hidden by a timeout and is gone once the second has been opened.
    return nbase::WeakPtr(test::FindWindow("QvClientTrayMenuUI"));
  };
  const auto unvisited = open_menu();
  ASSERT_TRUE(unvisited);
  // The menu stands centred above the cursor with a gap of 24. With the cursor at y 400 its bottom
  // edge is at 376.
  EXPECT_EQ(unvisited->GetRect().bottom + 24, ui::GetCursorPos().y);
  EXPECT_EQ(unvisited->GetRect().Center().x, ui::GetCursorPos().x);
  // A menu the mouse has not entered hides by itself after a while. One that was entered hides as
  // soon as the mouse leaves, so the check further down does not wait.
  EXPECT_TRUE(test::WaitFor([&] { return !unvisited->IsVisible(); }));

  const auto left = open_menu();
  EXPECT_FALSE(unvisited);
  test::Hover("exit_app_btn");
  test::MoveMouseAway();
  EXPECT_FALSE(left->IsVisible());

  open_menu();
  test::Click(u"退出");
  EXPECT_FALSE(test::Find("exit_app_btn"));
  EXPECT_TRUE(WaitForExit());
}

class UninstallTest : public test::ClientTest {
 protected:
  // The whole file is compared, so the order of the fields and the absence of spaces count as
  // well. User 0 stands for nobody signed in.
  bool WaitForUserFile(int user) {
    auto& env = CQvClientEnvManager::GetInstance();
    const std::string expected = R"({"clientType":"win_zelk","clientVersion":"1.0.0","aliId":")" +
                                 env.GetClientId() + R"(","userId":)" + std::to_string(user) +
                                 R"(,"operationType":1})";
    return test::WaitFor(
        [&] { return test::ReadFile(DataFolder() / "UnInstallU.json") == expected; });
  }

  // Takes the way of a message from another process, with the command as JSON.
  void AskForGift() { main_frame().HandleIPCMessage(R"({"cmd":"get_uninstaller_cancel_vip"})"); }

  static constexpr char kCancel[] = "/uninstall/cancel";
};

TEST_F(UninstallTest, TheFilesFollowTheUser) {
  Start();
  EXPECT_TRUE(WaitForUserFile(0));
  EXPECT_THAT(test::ReadFile(DataFolder() / "UnInstallReason.json"), HasSubstr("CONTENT_HOLDER"));
  EXPECT_THAT(test::ReadFile(DataFolder() / "UnInstallPingback.json"), HasSubstr("NAME_HOLDER"));

  SignIn();
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  EXPECT_TRUE(WaitForUserFile(login->GetUserInfo().id));
  login->Logout();
  EXPECT_TRUE(WaitForUserFile(0));
}

TEST_F(UninstallTest, TheGiftIsClaimedOncePerRun) {
  StartSignedIn();
  // Two requests in a row lead to one dialog and one call to the service, which the count after
  // the dialog confirms.
  AskForGift();
  AskForGift();
  test::AnswerDialog("vip_awarded_days", [&] {
    EXPECT_EQ(test::TextOf("vip_awarded_days"), "7");
    Screenshot("vip-awarded");
    test::Click("ok_btn");
  });
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  ASSERT_EQ(service().Requests(kCancel).size(), 1u);
  EXPECT_THAT(service().Requests(kCancel)[0].body, HasSubstr(R"("operationType":2)"));

  // Started by the uninstaller this time, with the login saved.
  Stop();
  // The service refuses this time, and the dialog is the one for a gift already received, without
  // the days. The launch argument alone asks for the gift, with no message sent.
  service().Inject(kCancel, local_service::Fault::Refuse());
  Launch({"--mode=uninstaller"});
  test::AnswerDialog("vip_participated_box", [&] {
    Screenshot("vip-received");
    test::PressKey(VK_ESCAPE);
  });
}

TEST_F(UninstallTest, TheGiftWaitsForTheSignIn) {
  service().Inject(kCancel, local_service::Fault::Empty());
  Start();
  AskForGift();
  // Signed out, the request for the gift opens the login window first. Closing it must not send
  // anything to the service.
  test::Click("login_close");
  EXPECT_TRUE(service().Requests(kCancel).empty());
  // Registered before the sign-in, because the dialog can open while SignIn is still running and
  // would then block it.
  test::When([] { return test::Find("vip_participated_box") != nullptr; },
             [] { test::Click("ok_btn"); });
  SignIn();
  EXPECT_TRUE(
      test::WaitFor([&] { return Log().find("get empty json data.") != std::string::npos; }));
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
}

using FeedbackTest = test::ClientTest;

TEST_F(FeedbackTest, OpensThePageAndThenStartsTheReporter) {
  Start();
  // Empty until the callback has run. An empty optional is not equal to false, so the wait below
  // cannot end before there is an answer.
  std::optional<bool> list_opened;
  main_frame().OpenFeedbackListPage([&](bool opened) { list_opened = opened; });
  EXPECT_TRUE(test::WaitFor([&] { return list_opened == false; })) << "Signed out, it has none.";
  test::Click("main_feedback_btn");
  // One click launches two programs, the browser with the page and then the reporter. The next
  // click therefore brings the total to four, with its page at index 2.
  ASSERT_EQ(Launched().size(), 2u);
  EXPECT_THAT(Launched()[1].program, testing::EndsWith("/Wrecker"));
  EXPECT_THAT(Launched()[1].arguments, testing::Contains("--mode=FEEDBACK"));

  const std::string url = Launched()[0].arguments.at(0);
  const std::string prefix = service().media_base() + "/feedback?&app_ext_info=";
  ASSERT_THAT(url, testing::StartsWith(prefix));
  // Cuts out what lies between the prefix and "&ct=". It is JSON in Base64 and then URL-encoded,
  // so it is decoded in the reverse order.
  const std::string encoded = url.substr(prefix.size(), url.find("&ct=") - prefix.size());
  EXPECT_THAT(utility::encrypt::base64::Base64Decode(utility::encrypt::url::UrlDecode(encoded)),
              testing::MatchesRegex(R"(\{"netENV":".+","phoneType":"","mobile":"",)"
                                    R"("phoneOSVersion":".+1\.0\.0\.0.+","phoneOSType":"PC"\})"));

  // Only the list of the user's own feedback is given the login.
  SignIn();
  test::Click("main_feedback_btn");
  ASSERT_EQ(Launched().size(), 4u);
  EXPECT_THAT(Launched()[2].arguments.at(0), testing::StartsWith(prefix));
  EXPECT_THAT(Launched()[2].arguments.at(0), testing::Not(testing::HasSubstr("token")));
  main_frame().OpenFeedbackListPage([&](bool opened) { list_opened = opened; });
  EXPECT_TRUE(test::WaitFor([&] { return list_opened == true; }));
  // The browser is handed a local file here, and the path is what remains after the scheme. The
  // address with the token is inside that file, written for HTML, hence the &amp; in the check.
  const std::string page = Launched().back().arguments.at(0).substr(std::strlen("file://"));
  EXPECT_THAT(test::ReadFile(page),
              testing::HasSubstr("/feedback/list?&amp;ct=win_zelk&amp;token=" + GetLoginToken()));
  // It stays for the browser to read, and goes at the next start at the latest.
  Restart();
  EXPECT_FALSE(std::filesystem::exists(page));

  // Without a browser, the icon says so. The box comes from the answer of the opener, which
  // the click's own events may bring, so it is answered from where it runs.
  FailLaunches();
  std::string notice;
  test::When([] { return test::Find("msg_box_text") != nullptr; },
             [&] {
               notice = test::TextOf("msg_box_text");
               test::Click("msg_box_btn_ok");
             });
  test::Click("main_feedback_btn");
  EXPECT_TRUE(test::WaitFor([&] { return !notice.empty(); }));
  EXPECT_EQ(notice, "意见反馈页面无法打开");
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
}

}  // namespace
