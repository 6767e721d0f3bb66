/*
 * Runs the client in a test environment, clicks its controls by name and reads the outcome back
 * from main_frame() and the test lookups. Tests on the editions fixture take texts and pictures
 * that differ from ByEdition; the rest use the plain client fixture, except one that sets up
 * display, edition and kit by itself. Network trouble comes from faults injected into service(),
 * so the order of inject, click and wait decides which request meets which fault. State that
 * changes after a click is mostly polled with WaitFor, because the message loop has to run before
 * it can be seen.
 */
#include "QvClient/frame/main/main_frame.h"

#include "QvClient/frame/main/app_loading_window.h"

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/history_interface.h"
#include "platform/base/message_loop.h"
#include "tests/support/player/player_test.h"
#include "tests/support/program/program.h"

namespace {

using local_service::Fault;
namespace demo = local_service::demo;

class MainFrameTest : public test::EditionsTest {
 protected:
  // Gives a readable text when there is no current channel, so it can be polled while pages are
  // still loading and a failed comparison shows what was there.
  std::string CurrentChannel() const {
    const auto* channel = main_frame().pages().GetCurrentChannel();
    return channel ? channel->target : "<none>";
  }
};
FOR_BOTH_EDITIONS(MainFrameTest);

TEST_P(MainFrameTest, TheNavigatorSwitchesPagesAndMarksTheOneShown) {
  Start();
  Screenshot("main");
  EXPECT_EQ(main_frame().GetTitle(), ByEdition(u"Quorra", u"Zimbari"));
  EXPECT_EQ(CurrentChannel(), demo::kHomeChannel);
  EXPECT_FALSE(test::Find("loading_tip"));
  auto* navigator = test::Find<ui::Box>("channel_list_box");
  const auto entries = navigator->GetItems<ui::Option>();
  for (const ui::Option* entry : entries) EXPECT_NE(entry->GetText(), u"期待榜");

  test::Click(entries[1]);
  EXPECT_NE(CurrentChannel(), demo::kHomeChannel);
  EXPECT_EQ(main_frame().pages().GetCurrentPageName(), nbase::WideToUtf8(entries[1]->GetText()));

  // The unknown page must stay out of the page history as well: the step back that follows has to
  // land on the home channel, not on entries[1] again.
  main_frame().ShowChannelPage(4711);
  EXPECT_TRUE(entries[1]->IsSelected()) << "An unknown page changes nothing.";
  main_frame().ShowPreviousPage();
  EXPECT_EQ(CurrentChannel(), demo::kHomeChannel);
  EXPECT_TRUE(entries[0]->IsSelected() && !entries[1]->IsSelected());
}

TEST_P(MainFrameTest, RetryRecoversFromEitherKindOfFailure) {
  const WString error = ByEdition(u"网络加载失败", u"网络错误，请检查网络设置");
  // In place before Launch, so that the first requests already fail. It has no count and stays in
  // force until ClearFaults.
  service().Inject("", Fault::HangUp());
  Launch();
  ASSERT_TRUE(test::WaitForText(error));
  Screenshot("offline");
  EXPECT_EQ(test::Find("loading_img")->GetBkImage(),
            ByEdition("main/channel_page_default_bg.png", "main/nonetwork.png"));

  service().ClearFaults();
  service().Inject("/client/navigator", Fault::Refuse(), 1);
  test::Click("retry_btn");
  // The error text may still be on the screen from the first failure, so the request is awaited
  // first; otherwise the text alone could satisfy the next line too early.
  ASSERT_TRUE(WaitForRequest("/client/navigator"));
  ASSERT_TRUE(test::WaitForText(error));

  // A held answer keeps the client in its loading state for as long as the checks need it, and
  // Release below lets it finish. The request count is 2 because the refused one was the first.
  service().Inject("/client/navigator", Fault::Hold(), 1);
  test::Click("retry_btn");
  ASSERT_TRUE(WaitForRequest("/client/navigator", 2));
  EXPECT_EQ(test::TextOf("loading_tip"), "网络加载中");
  main_frame().Resize({1200, 700});
  test::Settle();
  // The loading page is a window of its own and has to follow the resize: 1200 x 700 less 144 at
  // the left and 64 at the top leaves 1056 x 556.
  EXPECT_EQ(test::FindWindow(EditionName("ChannelLoadingPageFrame"))->GetRect(),
            main_frame().GetRect().Deflated({144, 64, 0, 0}));
  service().Release();
  EXPECT_TRUE(test::WaitFor([&] { return CurrentChannel() == demo::kHomeChannel; }));
}

using MainWindowTest = test::ClientTest;

TEST_F(MainWindowTest, TheBarWorksTheWindow) {
  Start();
  test::Click("max_btn");
  // The two buttons replace each other, so max_btn must not be found while the window is
  // maximized. Both conditions are polled together, as they need not change at the same moment.
  EXPECT_TRUE(test::WaitFor([&] { return main_frame().IsMaximized() && !test::Find("max_btn"); }));
  test::Click("restore_btn");
  EXPECT_TRUE(test::WaitFor([&] { return !main_frame().IsMaximized() && test::Find("max_btn"); }));
  test::Click("main_search_edit");
  EXPECT_EQ(WaitForUsageEvent("UM_Event_SearchClick")["UM_Key_SourceChannel"],
            main_frame().pages().GetCurrentPageName());

  int restored = 0;
  // Declared after the counter and so destroyed before it: the callback goes dead first and a
  // later event cannot write to a counter that is gone.
  const nbase::WeakCallbackFlag scope;
  CEventHub::GetInstance().Subscribe(AppEvent::kMainRestored,
                                     scope.ToWeakCallback([&] { ++restored; }));
  test::Click("main_minbtn");
  EXPECT_TRUE(test::WaitFor([&] { return main_frame().IsMinimized(); }));
  main_frame().ShowAndActivate();
  EXPECT_TRUE(test::WaitFor([&] { return !main_frame().IsMinimized(); }));
  test::Click("main_close_btn");
  EXPECT_FALSE(main_frame().IsVisible());
  main_frame().ShowAndActivate();
  EXPECT_TRUE(main_frame().IsVisible());
  // Read after both ShowAndActivate calls, one from minimized and one from closed, so the pair may
  // notify just once.
  EXPECT_EQ(restored, 1);
}

// The test screen is 1920 x 1080.
TEST_F(MainWindowTest, TheStartUpWindowTakesFiveSixthsOfTheMonitorAndShowsItsContent) {
  Start();
  const HWND handle = CAppLoadingWindow::Open();
  ui::Window* loading = ui::Window::FromHandle(handle);
  ASSERT_TRUE(loading);
  // 1920 * 5 / 6 = 1600 and 1080 * 5 / 6 = 900.
  EXPECT_EQ(loading->GetSize(), (ui::Size{1600, 900}));
  EXPECT_TRUE(test::WaitFor([] { return test::Find("app_start") != nullptr; }));
  test::Click(test::Find("main_closebtn"));
  EXPECT_FALSE(ui::IsWindowVisible(handle));
  ui::DestroyWindow(handle);
}

// Beside a panel, the monitor is larger than its work area; the offscreen screen has no panel.
TEST(StartUpWindow, TakesItsShareOfTheWholeMonitorPanelsIncluded) {
  const test::Display display({.panel_height = 100});  // Of 1600 x 900.
  // No client is started here. The edition has to be set before the kit options are filled,
  // because they read the theme variant from it.
  SetEdition(kEditionA);
  nbase::MessageLoop loop;
  ui::KitOptions options = test::DefaultKitOptions();
  options.edition = std::string(GetEdition().theme_variant);
  const ui::Kit kit(options);
  // Proves that the panel counts, 900 - 100 = 800; without it the size below would say nothing
  // about work area against monitor.
  ASSERT_EQ(ui::GetWorkArea({800, 450}).Height(), 800);
  const HWND handle = CAppLoadingWindow::Open();
  ASSERT_TRUE(ui::Window::FromHandle(handle));
  // From the whole monitor: 1600 * 5 / 6 is 1333 after rounding down, and 900 * 5 / 6 = 750. The
  // work area would have given a height of 666.
  EXPECT_EQ(ui::Window::FromHandle(handle)->GetSize(), (ui::Size{1333, 750}));
  ui::DestroyWindow(handle);
}

TEST_F(MainWindowTest, TheAccountTipComesUpOverThePlayer) {
  Start();
  ASSERT_TRUE(test::WaitFor([&] { return test::FirstCard(main_frame()) != nullptr; }));
  test::Click(test::FirstCard(main_frame()));
  ASSERT_TRUE(test::PlayerWindow().IsVisible());
  // Where a user may leave it: over all of the main window but its top bar.
  test::PlayerWindow().SetRect(main_frame().GetRect().Deflated({0, 80, 0, 0}));

  test::Hover("main_login_box");
  ASSERT_TRUE(test::WaitForControl("head_img"));
  const ui::Window* tip = test::Find("head_img")->GetWindow();
  // The two windows must overlap, or finding the tip at its own centre would prove nothing about
  // which one is on top.
  ASSERT_TRUE(tip->GetRect().Intersects(test::PlayerWindow().GetRect()));
  EXPECT_EQ(ui::WindowFromPoint(tip->GetRect().Center()), tip->GetHWND());
}

TEST_F(MainWindowTest, AForwardedPathGoesToThePlayerAndNowhereElse) {
  Start();
  // The path holds a space, a semicolon and non-ASCII text and has to arrive as one string. The
  // empty list of launches shows that no program was started for it.
  main_frame().HandleIPCMessage(R"({"cmd":"play","param":"/no such/剧集; reboot"})");
  EXPECT_TRUE(test::WaitForText(u"文件不存在"));
  EXPECT_TRUE(Launched().empty());
}

TEST_F(MainWindowTest, ExitsFromUnderADialog) {
  Start();
  // Arranged before Confirm, which does not return until the dialog is over. Exit then runs while
  // the OK button is on the screen, and Confirm has to come back as not confirmed.
  test::When([] { return test::Find("msg_box_btn_ok"); }, [&] { main_frame().Exit(); });
  EXPECT_FALSE(CMessageBoxWindow::Confirm(main_window(), u"确定全部删除吗"));
  EXPECT_TRUE(WaitForExit());
}

TEST_F(MainWindowTest, TheHistoryInterfaceFollowsTheStore) {
  const auto watched = [] {
    // The preset survives when there is no entry for the drama, so "none" in the result means that
    // the call left the episode untouched.
    std::string episode = "none";
    int position = 0;
    CInterfaceComponent::GetHistoryInterface()->GetDramaHistory(7, episode, position);
    return episode + "@" + std::to_string(position);
  };
  Start();
  EXPECT_EQ(watched(), "none@0");
  local_data::AddHistory(
      {.seasonId = "7", .episodeId = "71", .totalLen = 900, .seekToPosition = 500});
  Restart();
  EXPECT_EQ(watched(), "71@500");
  // Nothing is deleted from the store here: the event alone has to make the interface forget the
  // entry.
  CEventHub::GetInstance().Notify(AppEvent::kHistoryCleared);
  EXPECT_EQ(watched(), "none@0");
}

}  // namespace
