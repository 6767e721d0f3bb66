/*
 * Opens windows through the kit's fixture, drives them with posted messages and simulated mouse,
 * keyboard and desktop actions, and checks what they received and where they ended up. Each test
 * window keeps the messages it gets for Got, and a hook may see a message first and swallow it by
 * returning true. Much of what is tested happens only once the event loop runs, so tests settle,
 * wait for a condition or queue an action before they enter a modal loop. Rectangles given to
 * OpenIn count from the parent, while GetRect and the mouse use screen positions, hence the many
 * sums with kOrigin.
 */
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QWidget>
#include <QtGlobal>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/internal/window_widget.h"
#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using enum WindowKind;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using WindowTest = KitTest;

constexpr char kOneButton[] = "<Box><Button name='button' width='stretch' height='stretch'/></Box>";

TEST_F(WindowTest, DeliversPostedMessagesInOrderAndFreesUndeliveredOnes) {
  TestWindow* window = Open("<Box/>");
  const HWND handle = window->GetHWND();
  // The temporary thread is joined at once, so all hundred messages are posted before the next
  // check. None may have arrived yet: posting only queues, and delivery waits for this thread's
  // loop.
  std::jthread([handle] {
    for (WPARAM i = 0; i < 100; ++i) PostMessage(handle, WM_APP, i);
  }).join();
  EXPECT_THAT(window->Got(WM_APP), IsEmpty());
  test::Settle();
  EXPECT_THAT(window->Got(WM_APP), SizeIs(100));
  EXPECT_TRUE(std::ranges::is_sorted(window->Got(WM_APP), {}, &Message::wparam));

  // The shared pointer counts who still holds the payload. After Close the handle takes one more
  // message, which is then dropped undelivered; a count of 1 shows that its payload was released
  // with it.
  const auto record = std::make_shared<int>();
  window->Close();
  EXPECT_TRUE(PostMessage(handle, {.id = WM_APP, .payload = record}));
  test::Settle();
  EXPECT_EQ(record.use_count(), 1);
  EXPECT_FALSE(PostMessage(handle, WM_APP));
  // The handle of a closed window is not given to the next one, so a stale handle cannot reach a
  // stranger.
  EXPECT_NE(Open("<Box/>")->GetHWND(), handle);
}

TEST_F(WindowTest, TimersAreNeverEarlyAndFlowInQtsOwnLoops) {
  TestWindow* window = Open("<Box/>");
  QEventLoop chooser;
  window->hook = [&](const Message& message) {
    // Runs a loop of Qt's own inside a message handler. Timer messages have to arrive in there, or
    // the loop would not be left.
    if (message.id == WM_APP) chooser.exec();
    if (message.id == WM_TIMER && window->Got(WM_TIMER).size() >= 3) chooser.quit();
    return false;
  };
  const auto start = nbase::Clock::now();
  window->SetTimer(1, 1ms);
  // The same id replaces the first timer. Three periods of 30 ms give the 90 ms checked below,
  // while a surviving 1 ms timer would finish far sooner.
  window->SetTimer(1, 30ms);
  window->SetTimer(2, 1ms);
  window->KillTimer(2);
  PostMessage(window->GetHWND(), WM_APP);
  test::Settle();
  EXPECT_GE(nbase::Clock::now() - start, 90ms);
  EXPECT_THAT(window->Got(WM_TIMER), testing::Each(testing::Field(&Message::wparam, 1)));
  // The hook refers to the local loop above, which ends with the test body while the window lives
  // on in the fixture.
  window->hook = nullptr;
}

TEST_F(WindowTest, AMovedClockFiresTimersAndTasksAsOftenAsTheTimeThatPassedAsks) {
  TestWindow* window = Open("<Box/>");
  window->SetTimer(1, 1s);
  bool posted_ran = false;
  nbase::MessageLoop::Current()->PostTask([&] { posted_ran = true; }, 3s);
  // Half a period off each tick: a timer counts each period from when it fired.
  test::AdvanceClock(2500ms);
  // After 2.5 s the ticks of the first and second seconds are due, and the task of 3 s is not.
  EXPECT_THAT(window->Got(WM_TIMER), SizeIs(2));
  EXPECT_FALSE(posted_ran);
  // Now 5.5 s have passed in all, which makes five ticks and lets the task run.
  test::AdvanceClock(3s);
  EXPECT_THAT(window->Got(WM_TIMER), SizeIs(5));
  EXPECT_TRUE(posted_ran);
}

TEST_F(WindowTest, ModalLoopsNestAndOutliveTheirOwner) {
  TestWindow* main = Open(kOneButton);
  const nbase::WeakPtr weak_main(main);
  std::vector<std::optional<WPARAM>> results;
  TestWindow* outer =
      OpenIn(main, kPopup, {0, 0, 50, 50}, "<Box><Button name='more' text='m'/></Box>");
  TestWindow* inner = OpenIn(outer, kPopup, {0, 60, 50, 110});
  outer->Find("more")->AttachClick([&] {
    // Queued before the loop starts, so the close arrives while the inner loop is running. That
    // loop returns first, so its result comes first in the list.
    test::When([] { return true; }, [&] { test::CloseFromDesktop(inner->GetHWND()); });
    results.push_back(inner->RunModalLoop());
    EXPECT_TRUE(IsWindow(inner->GetHWND()));
    // Destroys the root while the outer loop still runs further up the stack. That loop ends
    // without a result, hence the nullopt.
    main->Destroy();
  });
  main->Find("button")->AttachClick([&] {
    test::ClickWhenShown("more");
    results.push_back(outer->RunModalLoop());
    EXPECT_FALSE(weak_main);
    test::Settle();
    // The window is destroyed, but this handler of its button is still running. The object itself
    // must stay readable until the handler returns.
    EXPECT_EQ(main->GetWindowClassName(), "TestWindow");
  });
  test::Click("button");
  EXPECT_THAT(results, ElementsAre(1, std::nullopt));
  EXPECT_THAT(Window::GetAll(), IsEmpty());
}

TEST_F(WindowTest, StacksByOwnershipAndTransparentCoversTakeTheMouse) {
  TestWindow* main = Open(kOneButton);
  const Rect area{0, 0, 300, 200};
  TestWindow* cover = OpenIn(main, kCover, area);
  TestWindow* lanes = OpenIn(cover, kCover, area);
  TestWindow* child = OpenIn(main, kChild, area);
  const auto top = [] { return WindowFromPoint(kOrigin + Point{20, 20}); };
  // The child was opened last and still lies under the covers. Raising the cover takes the lanes
  // it owns along, so they stay on top until PlaceBelow puts them under their owner.
  EXPECT_EQ(top(), lanes->GetHWND());
  cover->Raise();
  child->Raise();
  EXPECT_EQ(top(), lanes->GetHWND());
  lanes->PlaceBelow(cover->GetHWND());
  EXPECT_EQ(top(), cover->GetHWND());

  Record(main->Find("button"), {{EventType::kClick, "click"}});
  // The cover draws nothing here but takes the click. The second click lies outside its area of
  // 300 by 200, reaches the button and makes the mouse leave the cover once.
  test::Click(kOrigin + Point{20, 20});
  EXPECT_THAT(TakeEvents(), IsEmpty());
  test::Click(kOrigin + Point{350, 250});
  EXPECT_THAT(TakeEvents(), ElementsAre("button click"));
  EXPECT_THAT(cover->Got(WM_MOUSELEAVE), SizeIs(1));

  // Hiding an owner leaves what it owns on screen, while destroying it takes them along. The
  // handle is saved first because the pointer is of no use after that.
  cover->Hide();
  EXPECT_EQ(top(), lanes->GetHWND());
  const HWND lanes_handle = lanes->GetHWND();
  cover->Destroy();
  EXPECT_FALSE(IsWindow(lanes_handle));
  EXPECT_EQ(top(), child->GetHWND());
}

TEST_F(WindowTest, KeepsPopupsInsideTheirRootOrGivesThemASurface) {
  TestWindow* main = Open("<Box/>");
  TestWindow* tip = OpenIn(main, kPopup, {380, -10, 440, 30});
  // The tip is 60 by 40 in a root of 400 by 300. It is moved and not cut: left from 380 to 400 -
  // 60 = 340, top from -10 to 0.
  EXPECT_EQ(tip->GetRect(), (Rect{340, 0, 400, 40}.Moved(kOrigin)));
  EXPECT_EQ(GetFocus(), main->GetHWND());
  main->Move({0, 0});
  EXPECT_EQ(tip->GetRect(), (Rect{340, 0, 400, 40}));

  TestWindow* large = OpenIn(main, kPopup, {10, 10, 700, 100}, kOneButton);
  // At 690 wide it cannot fit into the root, so it becomes a surface of its own and keeps the
  // rectangle asked for.
  EXPECT_EQ(&large->GetSurface(), large);
  EXPECT_EQ(large->GetRect(), (Rect{10, 10, 700, 100}));

  main->Hide();
  EXPECT_FALSE(tip->IsOnScreen());
  // The root is hidden, so the modal loop itself has to bring the tip on screen. Otherwise the
  // condition would not come true and nothing would end the loop.
  test::When([&] { return tip->IsOnScreen(); }, [&] { tip->Close(7); });
  EXPECT_EQ(tip->RunModalLoop(), 7);
}

TEST_F(WindowTest, ATipComesUpAboveTheWindowThatCoversItsRoot) {
  TestWindow* main = Open(kOneButton);
  TestWindow* player = Open("<Box/>");
  player->Move(kOrigin + Point{0, 100});
  const Point covered = kOrigin + Point{50, 120};
  EXPECT_EQ(WindowFromPoint(covered), player->GetHWND());

  TestWindow* aside = OpenIn(main, kPopup, {200, 10, 300, 60});
  TestWindow* tip = OpenIn(main, kPopup, {20, 80, 120, 160});
  // The player covers the root from y 100 down. This popup ends at 60 and can stay in the root's
  // surface; the tip reaches from 80 to 160 and needs its own to be seen.
  EXPECT_EQ(&aside->GetSurface(), main);
  EXPECT_EQ(&tip->GetSurface(), tip);
  EXPECT_EQ(tip->GetRect(), (Rect{20, 80, 120, 160}.Moved(kOrigin)));
  EXPECT_EQ(WindowFromPoint(covered), tip->GetHWND());

  // A click brings the root up, and the tip with it.
  tip->Hide();
  test::Click(kOrigin + Point{50, 20});
  EXPECT_EQ(WindowFromPoint(covered), main->GetHWND());
  tip->Show();
  test::Settle();
  // The surface is chosen again when the tip is shown: with the root on top, it no longer needs
  // one of its own.
  EXPECT_EQ(&tip->GetSurface(), main);
  EXPECT_EQ(WindowFromPoint(covered), tip->GetHWND());
}

// Counts the raises of one native surface.
class RaiseCounter : public QObject {
 public:
  explicit RaiseCounter(QWidget& surface) { surface.installEventFilter(this); }
  int count = 0;

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    // Qt sends this event to a widget when its place in the stacking order changes.
    if (event->type() == QEvent::ZOrderChange) ++count;
    return false;
  }
};

TEST_F(WindowTest, ADialogRaisesItsRootFromUnderAnotherWindow) {
  TestWindow* main = Open(kOneButton);
  TestWindow* player = Open("<Box/>");
  ASSERT_EQ(GetForegroundWindow(), player->GetHWND());
  // Asking the desktop to activate the root is not enough: without a window manager, or with one
  // that refuses, the dialog would wait unseen beneath the player.
  const RaiseCounter raises(main->widget());
  TestWindow* dialog =
      Create("<Window size='120,60'><Box/></Window>", {.kind = kPopup, .parent = main->GetHWND()});
  // Queued first, because RunModalLoop does not return until the dialog closes.
  test::When([&] { return dialog->IsOnScreen(); }, [&] { dialog->Close(3); });
  EXPECT_EQ(dialog->RunModalLoop(), 3);
  EXPECT_EQ(&dialog->GetSurface(), main);
  EXPECT_GE(raises.count, 1);

  // A surface that is active already stays where it is.
  const RaiseCounter again(main->widget());
  dialog->Show(Activation::kTakeFocus);
  EXPECT_EQ(again.count, 0);
}

TEST_F(WindowTest, CentringFitsAWindowToTheScreenWhateverItsMinimum) {
  // Both the size and the least height of 4000 are larger than the screen, and the work area wins
  // over them.
  TestWindow* window = Create("<Window size='5000,5000' mininfo='100,4000'><Box/></Window>", {});
  window->CenterWindow();
  EXPECT_EQ(window->GetRect(), GetWorkArea({}));
}

// Qt takes plain functions as handler and filter, so they reach the living QtWarnings through
// these two. That allows for one at a time.
std::vector<std::string>* qt_warnings = nullptr;
QLoggingCategory::CategoryFilter silenced_filter = nullptr;

// Keeps what Qt warns of while it lives, which the tests silence otherwise.
struct QtWarnings {
  QtWarnings() : previous(qInstallMessageHandler(&Keep)) {
    qt_warnings = &warnings;
    // Installing runs the filter over the known categories before it returns the old one, so Hear
    // can be called while silenced_filter is still null. Hence its check.
    silenced_filter = QLoggingCategory::installFilter(&Hear);
  }
  ~QtWarnings() {
    QLoggingCategory::installFilter(silenced_filter);
    qInstallMessageHandler(previous);
    qt_warnings = nullptr;
  }
  static void Hear(QLoggingCategory* category) {
    if (silenced_filter) silenced_filter(category);
    // The category of a plain qWarning. The previous filter runs first, so what it switched off is
    // switched on again here.
    if (std::string_view(category->categoryName()) == "default") {
      category->setEnabled(QtWarningMsg, true);
    }
  }
  static void Keep(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type == QtWarningMsg && qt_warnings) qt_warnings->push_back(text.toStdString());
  }

  QtMessageHandler previous;
  std::vector<std::string> warnings;
};

TEST_F(WindowTest, AWindowWithoutALeastSizeAsksTheToolkitForNone) {
  // Comes before the window, so that warnings from its creation are heard too.
  const QtWarnings qt;
  TestWindow* window = Open("<Box/>");
  window->Move({40, 60});
  window->SetFullScreen(true);
  window->SetFullScreen(false);
  test::Settle();
  EXPECT_THAT(qt.warnings, Each(Not(HasSubstr("setMinimumSize"))));
  EXPECT_EQ(window->GetRect(), Rect::At({40, 60}, {400, 300}));
}

TEST_F(WindowTest, ChildrenLayOutUnseenAndCanBeRehosted) {
  TestWindow* first = Open("<Box/>");
  TestWindow* second = Open("<Box/>");
  TestWindow* child = Create(std::string("<Window>") + kOneButton + "</Window>",
                             {.kind = kChild, .parent = first->GetHWND()});
  child->SetRect(Rect::At(kOrigin + Point{10, 10}, {80, 60}));
  test::Settle();
  // The child has not been shown yet, but its new size must have reached it and its button.
  EXPECT_EQ(child->Got(WM_SIZE).back().GetSize(), (Size{80, 60}));
  EXPECT_EQ(child->Find("button")->GetPos(), (Rect{0, 0, 80, 60}));

  child->Show();
  child->SetParent(second->GetHWND());
  // The child belongs to the second window by now, so the end of its first parent must not take it
  // along.
  first->Destroy();
  test::Settle();
  EXPECT_TRUE(child->IsOnScreen());
  second->Hide();
  // Hiding the parent leaves the child's own visible state alone; only whether it is on screen
  // changes.
  EXPECT_TRUE(utility::window::IsWindowVisible(child->GetHWND()));
  EXPECT_FALSE(child->IsOnScreen());
}

TEST_F(WindowTest, DisablingSparesPopupsButNotChildren) {
  TestWindow* main = Open("<Box/>");
  TestWindow* child = OpenIn(main, kChild, {0, 0, 100, 100}, "<Box><RichEdit name='edit'/></Box>");
  TestWindow* popup = OpenIn(main, kPopup, {200, 0, 300, 100}, kOneButton);
  Record(popup->Find("button"), {{EventType::kClick, "click"}});
  test::Click("edit");
  main->SetEnabled(false);
  test::Click("edit");
  test::Type(u"x");
  // A disabled window ignores the desktop's request to close. Had it closed, the popup clicked
  // next would have gone with its owner.
  test::CloseFromDesktop(main->GetHWND());
  test::Click("button");
  EXPECT_EQ(test::TextOf("edit"), "");
  EXPECT_THAT(TakeEvents(), ElementsAre("button click"));
  EXPECT_EQ(child->Got(WM_KILLFOCUS).back().GetWindow(), popup->GetHWND());
  popup->Hide();
  // With the popup hidden, focus returns to its owner, although that is still disabled.
  EXPECT_EQ(GetFocus(), main->GetHWND());
}

TEST_F(WindowTest, TheHookSeesKeysAndWheelFirst) {
  TestWindow* main = Open("<ListBox name='list'><Control height='900'/></ListBox>");
  TestWindow* child = OpenIn(main, kChild, {0, 0, 100, 100}, "<Box><RichEdit name='edit'/></Box>");
  child->hook = [](const Message& message) {
    return (message.id == WM_KEYDOWN && message.wparam == 'B') ||
           (message.id == WM_MOUSEWHEEL && message.GetWheelDelta() > 0);
  };
  test::Click("edit");
  test::Type(u"abc");
  // The hook swallowed only the key press of B, so the letter is missing but its release still
  // arrives. That makes three releases, as the repeated right arrow is only pressed.
  EXPECT_EQ(test::TextOf("edit"), "ac");
  test::KeyDown(VK_RIGHT, true);
  EXPECT_TRUE(child->Got(WM_KEYDOWN).back().IsRepeat());
  EXPECT_THAT(child->Got(WM_KEYUP), SizeIs(3));

  test::Wheel("edit", -2);
  test::Wheel("edit", 1);
  // Two notches down pass through the child to the list beneath and scroll it by 120 each. The
  // hook swallows the notch up, which would have taken some of that back.
  EXPECT_EQ(main->Find<ListBox>("list")->GetScrollPos().y, 240);
}

TEST_F(WindowTest, ACoversCaptionAndBorderMoveAndResizeTheRoot) {
  TestWindow* main = Open("<Box/>", "sizebox='4' mininfo='350,200'");
  TestWindow* cover = OpenIn(main, kCover, {0, 0, 400, 300},
                             "<Box><Button name='b' width='40' height='40' margin='10'/></Box>",
                             "caption='0,0,0,56'");
  // The button lies within the caption's 56 pixels, but a drag that starts on a control must not
  // move the window.
  test::Drag("b", kOrigin + Point{90, 90});
  EXPECT_EQ(main->GetRect().TopLeft(), kOrigin);
  // The caption belongs to the cover, and the drag by 100 and 50 moves the root.
  test::Drag(kOrigin + Point{200, 20}, kOrigin + Point{300, 70});
  EXPECT_EQ(main->GetRect(), (Rect{200, 100, 600, 400}));
  // Starts within four pixels of the root's bottom left corner. The left edge would go to 400, but
  // the least width of 350 stops it at 600 - 350 = 250, while the bottom follows to 450.
  test::Drag(Point{201, 398}, Point{401, 448});
  EXPECT_EQ(main->GetRect(), (Rect{250, 100, 600, 450}));

  // Forwarded and handled as well, it must still count once.
  cover->hook = [&](const Message& message) {
    // False after a successful post, so the cover handles the double click as well as the root.
    return message.id == WM_NCLBUTTONDBLCLK && !PostMessage(main->GetHWND(), message);
  };
  test::DoubleClick(Point{400, 120});
  EXPECT_TRUE(main->IsMaximized());
  EXPECT_EQ(main->Got(WM_SIZE).back().wparam, SIZE_MAXIMIZED);
  EXPECT_EQ(main->GetSize(), (Size{1920, 1080}));
  main->Minimize();
  // The first restore leads from minimized back to maximized, the second to the normal rectangle
  // from before.
  main->Restore();
  EXPECT_TRUE(main->IsMaximized());
  main->Restore();
  EXPECT_TRUE(test::WaitFor([&] { return main->GetRect() == Rect{250, 100, 600, 450}; }));
  main->SetFullScreen(true);
  EXPECT_TRUE(test::WaitFor([&] { return main->GetRect() == Rect{0, 0, 1920, 1080}; }));
}

TEST_F(WindowTest, AScrollBarLeavesTheEdgeForResizing) {
  TestWindow* main = Open("<ListBox><Control height='900'/></ListBox>", "sizebox='6'");
  // The right edge is at 400, so x 394 lies at the limit of the six-pixel border, where the scroll
  // bar takes the drag. At 398 it resizes, and 50 to the right makes 450.
  test::Drag(kOrigin + Point{394, 150}, kOrigin + Point{450, 150});
  EXPECT_EQ(main->GetSize().width, 400);
  test::Drag(kOrigin + Point{398, 150}, kOrigin + Point{448, 150});
  EXPECT_EQ(main->GetSize().width, 450);
}

TEST_F(WindowTest, ADialogsCaptionMovesOnlyTheDialog) {
  TestWindow* main = Open("<Box/>");
  TestWindow* dialog = OpenIn(main, kPopup, {0, 0, 101, 100}, "<Box/>", "caption='0,0,0,30'");
  utility::window::CenterShowWindow(dialog->GetHWND());
  // (400 - 101) / 2 is 149.5, and the half goes up to 150; the height gives (300 - 100) / 2 = 100.
  // The drag by -40 and 20 then leads to 110 and 120.
  EXPECT_EQ(dialog->GetRect().TopLeft(), (kOrigin + Point{150, 100}));
  test::Drag(kOrigin + Point{160, 110}, kOrigin + Point{120, 130});
  EXPECT_EQ(dialog->GetRect().TopLeft(), (kOrigin + Point{110, 120}));
  EXPECT_EQ(main->GetRect().TopLeft(), kOrigin);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

struct DoubleScale {
  DoubleScale() { qputenv("QT_SCALE_FACTOR", "2"); }
  ~DoubleScale() { qunsetenv("QT_SCALE_FACTOR"); }
};

// A 1920 x 1080 screen at twice the size is 960 x 540, smaller than many a window's least size.
class ScaledWindowTest : private DoubleScale, public KitTest {};

// The least size of 1024 by 576 is more than this screen of 960 by 540 can hold, so full screen
// must not be held to it, and leaving it must bring back the old rectangle.
TEST_F(ScaledWindowTest, TheLeastSizeNeverPassesTheScreen) {
  TestWindow* main = Open("<Box/>", "mininfo='1024,576'");
  const Rect normal = main->GetRect();
  main->SetFullScreen(true);
  EXPECT_TRUE(test::WaitFor([&] { return main->GetRect() == Rect{0, 0, 960, 540}; }));
  main->SetFullScreen(false);
  EXPECT_TRUE(test::WaitFor([&] { return main->GetRect() == normal; }));
  // The least size gives way to the screen, so that the window's edges stay in reach.
  main->Resize({400, 300});
  EXPECT_EQ(main->GetSize(), (Size{960, 540}));
  // Growing first checks that the limit still holds when the window shrinks from a larger size.
  main->Resize({2000, 2000});
  main->Resize({400, 300});
  EXPECT_EQ(main->GetSize(), (Size{960, 540}));
}

}  // namespace
}  // namespace ui
