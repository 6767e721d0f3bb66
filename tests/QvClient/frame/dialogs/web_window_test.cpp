/*
 * Opens the web window with the embedded browser and checks what pages can ask of the client, when
 * a page is reloaded, and how the window opens, closes and blocks the main window. The window
 * opens through the VIP page, whose request the local service redirects to the page a test needs.
 * The service's bridge page sends a command and reports the answer back as a request, while pages
 * of other origins come from a ScriptedServer. Results are therefore mostly read from requests and
 * the log. The clock is moved forward to reach the check for a loaded page.
 */
#include <atomic>
#include <future>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/frame/shell/page_commands.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "tests/QvClient/frame/dialogs/dialog_test.h"
#include "tests/support/scripted_server/scripted_server.h"

namespace {

using local_service::Fault;
using testing::HasSubstr;

class WebWindowTest : public test::ClientTest {
 protected:
  // The tests run in edition B, so the addresses and answers below carry its channel, win_jz.
  WebWindowTest() : ClientTest(kEditionB) {}

  void OpenInPlaceOfVipPage(const std::string& url) {
    service().Inject("/vip?", Fault::Redirect(url));
    main_frame().OpenVipPage();
  }

  // What the bridge page got for `command`.
  std::string Reported(const std::string& command) {
    const std::string report = "/bridge/report?command=" + command;
    // If no report arrives, the text "nothing" makes the comparison fail with a readable message.
    // Otherwise the latest report counts.
    return WaitForRequest(report) ? service().Requests(report).back().body : "nothing";
  }

  static ui::Window* WebWindow() { return test::FindWindow("CEF_Control_Example"); }
};

TEST_F(WebWindowTest, TheServicesPageIsServedAndToldOfTheLogin) {
  Start();
  OpenInPlaceOfVipPage(service().media_base() + "/bridge?send=cv");
  EXPECT_FALSE(main_frame().IsEnabled());
  EXPECT_EQ(Reported("cv"), R"({"function":"qvjs://cv","data":"1.0.0"})");
  // Nobody is signed in yet, so the address ends in an empty token. After the sign-in the same
  // page is opened with the token filled in.
  EXPECT_EQ(service().Requests("/vip?")[0].target,
            "/vip?&aliId=" + CQvClientEnvManager::GetInstance().GetClientId() +
                "&ct=win_jz&cv=1.0.0&token=");
  SignIn();
  EXPECT_EQ(Reported("on_login_succeed"), "{}");

  // Taken before the window closes, because closing it asks for the account again, and the sign-in
  // may have asked already.
  const std::size_t refreshes = service().Requests("/client/user/info").size();
  test::Click("close_cef");
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_TRUE(WaitForRequest("/client/user/info", refreshes + 1));

  // Removes the first redirect, so that the next one decides where the VIP page leads.
  service().ClearFaults();
  OpenInPlaceOfVipPage(service().media_base() + "/bridge?send=close");
  ASSERT_TRUE(WebWindow());
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_EQ(service().Requests("/vip?").back().Param("token"), GetLoginToken());
  // The service gets the token in the address, but the log must not show it.
  EXPECT_THAT(Log(), testing::Not(HasSubstr(GetLoginToken())));
}

// Asks for the token and says it is loaded, from wherever it is served.
test::Reply StrangerPage() {
  // The fetch of /stolen runs only in the callback for the token, so a request for it would show
  // that the client had answered this page.
  return test::Reply::Http(200, R"(<script>
      NimCefWebInstance.call('postMessageToPC', {function: 'qvjs://userInfo/token'},
                             answer => fetch('/stolen'));
      NimCefWebInstance.call('postMessageToPC', {function: 'qvjs://on_page_loaded'});
      </script>)",
                           {"Content-Type: text/html"});
}

TEST_F(WebWindowTest, APageOfAnotherOriginGetsNoTokenAndIsReloadedOnce) {
  const test::ScriptedServer stranger(StrangerPage());
  StartSignedIn();
  OpenInPlaceOfVipPage(stranger.Url("/"));
  for (const char* line : {"ignored a command from", "page is not loaded, reload soon."}) {
    ASSERT_TRUE(test::WaitFor([&] { return Log().find(line) != std::string::npos; })) << line;
  }
  // The reload comes a second after the page asked, long after any answer would have.
  ASSERT_TRUE(test::WaitFor([&] {
    // One request for the first load and one for the reload.
    return std::ranges::count(stranger.Requests(), "/", &test::ReceivedRequest::target) >= 2;
  }));
  for (const auto& request : stranger.Requests()) EXPECT_NE(request.target, "/stolen");

  test::CloseFromDesktop(WebWindow()->GetHWND());
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
}

TEST_F(WebWindowTest, TheBrowserKeepsNoAddressOnDisk) {
  // Browsers file a page's icon under the page's address.
  const test::ScriptedServer site([](const auto& request) {
    return request.target == "/icon.svg"
               ? test::Reply::Http(
                     200, R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>)",
                     {"Content-Type: image/svg+xml"})
               : test::Reply::Http(
                     200, R"(<link rel="icon" href="/icon.svg"><body onload=fetch('/loaded')>)",
                     {"Content-Type: text/html"});
  });
  StartSignedIn();
  const std::string token = GetLoginToken();
  // The token in the address serves as the mark to search for in the files afterwards.
  OpenInPlaceOfVipPage(site.Url("/?token=" + token));
  ASSERT_TRUE(test::WaitFor([&] {
    const auto requests = site.Requests();
    return std::ranges::any_of(requests, [](auto& request) { return request.target == "/loaded"; });
  }));
  // The browser files what it keeps on threads of its own, and tells nobody when it is done.
  test::RunFor(std::chrono::milliseconds(500));
  // The files are read after the client has stopped, so that what the browser writes while closing
  // is searched as well.
  Stop();
  for (const auto& file : std::filesystem::recursive_directory_iterator(DataFolder())) {
    if (file.is_regular_file()) {
      EXPECT_EQ(test::ReadFile(file).find(token), std::string::npos) << file;
    }
  }
}

// A page still on its way at the check is waited for, not started over, and then counts as loaded.
TEST_F(WebWindowTest, APageThatIsStillOnItsWayAtTheCheckArrivesAllTheSame) {
  Start();
  service().Inject("/bridge?", Fault::Hold(), 1);
  OpenInPlaceOfVipPage(service().media_base() + "/bridge?send=ct");
  ASSERT_TRUE(WaitForRequest("/bridge?"));
  // Passes the time of the check while the page is still held back by the service.
  test::AdvanceClock(std::chrono::seconds(3));
  service().Release();
  EXPECT_EQ(Reported("ct"), R"({"function":"qvjs://ct","data":"win_jz"})");
  EXPECT_TRUE(test::WaitFor([&] { return Log().find("page is loaded.") != std::string::npos; }));
  // A single request shows that the page was not started over, and the log has no word of a reload
  // either.
  EXPECT_EQ(service().Requests("/bridge?").size(), 1u);
  EXPECT_THAT(Log(), testing::Not(HasSubstr("reload soon.")));
}

// Slow to arrive, a page of another origin still gets its one reload once it is there.
TEST_F(WebWindowTest, APageSlowToArriveIsReloadedOnceItIsThere) {
  // The way to the page is held until the check is due, so that a reload then never reaches it.
  std::promise<void> go_on;
  const std::shared_future<void> gone_on = go_on.get_future().share();
  // Atomic, since the server's handler counts while the test reads.
  std::atomic<int> hops = 0;
  const test::ScriptedServer stranger([&, gone_on](const test::ReceivedRequest& request) {
    if (request.target != "/hop") return StrangerPage();
    // Only the first request for /hop waits. A second would go straight through, and the count at
    // the end would then be 2.
    if (hops++ == 0) gone_on.wait();
    return test::Reply::Http(302, "", {"Location: /"});
  });
  bool released = false;
  const auto release = [&] {
    // A promise may be fulfilled once, and a second set_value would throw. The flag lets release
    // be called both by the test and at its end.
    if (!std::exchange(released, true)) go_on.set_value();
  };
  // Calls release when the test ends, also when a failed ASSERT leaves it early, so the handler is
  // not left waiting. Declared after the server, it is destroyed before it.
  const std::unique_ptr<bool, std::function<void(bool*)>> release_at_exit(
      &released, [&](bool*) { release(); });
  StartSignedIn();
  OpenInPlaceOfVipPage(stranger.Url("/hop"));
  ASSERT_TRUE(test::WaitFor([&] { return hops > 0; }));
  test::AdvanceClock(std::chrono::seconds(3));
  release();
  EXPECT_TRUE(test::WaitFor([&] {
    return std::ranges::count(stranger.Requests(), "/", &test::ReceivedRequest::target) >= 2;
  }));
  // The reload went to the address where the redirect ended, so /hop was asked for once.
  EXPECT_EQ(hops, 1);
}

TEST_F(WebWindowTest, APageCanAskForTheLoginWindow) {
  Start();
  OpenInPlaceOfVipPage(service().media_base() + "/bridge?send=login");
  // Moves the web window away from the centre of the main window, so that the login window can be
  // seen to centre on the web window and not on the main one.
  WebWindow()->Move(main_frame().GetRect().TopLeft() + ui::Point{700, 400});
  ASSERT_TRUE(test::WaitForControl("login_phone_num"));
  const ui::Window* login = test::Find("login_phone_num")->GetWindow();
  EXPECT_EQ(login->GetParent(), WebWindow()->GetHWND());
  EXPECT_NEAR(login->GetRect().Center().x, WebWindow()->GetRect().Center().x, 1);
  EXPECT_NEAR(login->GetRect().Center().y, WebWindow()->GetRect().Center().y, 1);
  test::Click("login_close");
  EXPECT_FALSE(main_frame().IsEnabled()) << "The web window still blocks it.";

  RunPageCommand(R"({"function":"qvjs://login"})", {.window = WebWindow()->GetHWND()});
  ASSERT_TRUE(test::Find("login_phone_num"));
  // Closing the web window takes along the login window that was opened over it.
  WebWindow()->Close();
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_FALSE(test::Find("login_phone_num"));
}

TEST_F(WebWindowTest, ReopenedAtOnceItStaysAndExitTakesItAlong) {
  Start();
  main_frame().OpenVipPage();
  test::Click("close_cef");
  main_frame().OpenVipPage();
  // The account that closing asked for again.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_TRUE(WebWindow());
  EXPECT_TRUE(ui::IsWindowVisible(main_frame().GetObscureCoverHwnd()));

  main_frame().Exit();
  EXPECT_FALSE(WebWindow());
  EXPECT_TRUE(WaitForExit());
}

TEST_F(WebWindowTest, CommandsGetTheirAnswers) {
  StartSignedIn(local_service::demo::kVipPhone);
  const login::PersonalInfo user = CInterfaceComponent::GetLoginInterface()->GetUserInfo();
  const auto command = [](const std::string& name, const std::string& rest = "") {
    return R"({"function":"qvjs://)" + name + '"' + rest + '}';
  };
  // Three outcomes are told apart: an answer with data, the empty object, and no answer at all,
  // written as nullopt. Names are matched by case, so CV gets the empty object although cv is a
  // command.
  const std::pair<std::string, std::optional<std::string>> kCases[] = {
      {command("userInfo/token"),
       command("userInfo/token", R"(,"data":")" + GetLoginToken() + '"')},
      {command("ct"), command("ct", R"(,"data":"win_jz")")},
      {command("get_lenovo_device_id"), command("get_lenovo_device_id", R"(,"data":"")")},
      {command("userInfo"),
       command("userInfo", R"(,"data":{"name":")" + nbase::WideToUtf8(user.nickName) +
                               R"(","img":")" + user.headImgUrl + R"(","vip":true})")},
      {command("on_userinfo_changed"), "{}"},
      {command("CV"), "{}"},
      {command("open_browser"), "{}"},
      {command("open_browser", R"(,"param":"")"), std::nullopt},
      {command("open_browser", R"(,"param":"file:///bin/sh")"), std::nullopt},
      {command("open_browser", R"(,"param":"https://127.0.0.1/a")"), std::nullopt},
      {R"({"function":""})", std::nullopt},
      {"not json", std::nullopt},
      {"[]", "{}"},
      {R"({"function":7})", "{}"},
  };
  for (const auto& [message, answer] : kCases)
    EXPECT_EQ(RunPageCommand(message, {}), answer) << message;
  // Of the three addresses passed to open_browser, the empty one and the file address start
  // nothing, and just the https one reaches the browser.
  EXPECT_THAT(Launched(), testing::ElementsAre(os::Command{"xdg-open", {"https://127.0.0.1/a"}}));
}

}  // namespace
