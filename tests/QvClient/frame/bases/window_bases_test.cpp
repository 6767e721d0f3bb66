/*
 * Checks the window base classes on real windows: modal dialogs and the blocking of their parent,
 * the cover over a window, and tips that hide when the pointer or the focus leaves; a last test
 * covers the box pool. PlainWindow plays both parent and dialog and records the messages that
 * reach it. The fixture shows one parent, and each test opens its popups over that parent or its
 * cover.
 */
#include <gmock/gmock.h>

#include "QvClient/frame/shell/client_window_base.h"
#include "QvClient/frame/shell/modal_window.h"
#include "QvClient/frame/shell/tip_windows.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/window_messages.h"
#include "tests/support/ui/ui_test.h"

namespace {

// Joins the parent and dialog roles in one class, so either end of a modal pair can be a
// PlainWindow. The using lines make the base's members callable from the tests.
class PlainWindow : public CQvClientWindowBase, public CModalParentWindow, public CModalWindow {
 public:
  using CQvClientWindowBase::NotifyParent;
  using CQvClientWindowBase::RequestParentHideCover;

  HWND GetHwnd() const override { return GetHWND(); }

  int width = 0;
  WString notification;
  int tips_lost = 0;

 private:
  std::string GetSkinFile() const override { return "NothingUI.xml"; }
  void OnLayoutWidth(int new_width, bool) override { width = new_width; }
  // Notes the two messages that the tests ask about, then passes every message on, so the base
  // class behaves as it would without the recording.
  LRESULT HandleMessage(const ui::Message& message) override {
    if (message.id == UWM_NOTIFY_PARENT) notification = *message.GetPayload<WString>();
    if (message.id == UWM_TIP_LOST_FOCUS) ++tips_lost;
    return CQvClientWindowBase::HandleMessage(message);
  }
};

class WindowBasesTest : public test::UiTest {
 protected:
  WindowBasesTest() {
    parent_->SetRect({0, 0, 600, 400});
    parent_->Show(ui::Activation::kTakeFocus);
    test::Settle();
  }

  template <typename T = PlainWindow>
  static T* MakePopup(HWND owner) {
    // Create takes over the window, so the pointer returned does not own it. The popup stays
    // hidden until a test shows it or runs it as a dialog.
    T* popup = ui::Window::Create(std::make_unique<T>(),
                                  {.kind = ui::WindowKind::kPopup, .parent = owner});
    popup->SetRect({100, 100, 200, 200});
    return popup;
  }

  // Created before the constructor's body runs, although it is declared last, so the body can
  // already use it.
  PlainWindow* parent_ = ui::Window::Create(std::make_unique<PlainWindow>(), {});
};

TEST_F(WindowBasesTest, OnlyTheDialogsOwnAnswerIsConsentAndTheParentAlwaysComesBack) {
  // Close(0) passes the dialog's own answer through as 0. Closing from the desktop and destroying
  // the window both give 1, so neither can be mistaken for that answer.
  const std::pair<void (*)(PlainWindow*), int> endings[] = {
      {[](PlainWindow* dialog) { dialog->Close(0); }, 0},
      {[](PlainWindow* dialog) { test::CloseFromDesktop(dialog->GetHWND()); }, 1},
      {[](PlainWindow* dialog) { dialog->Destroy(); }, 1},
  };
  for (const bool by_handle : {true, false}) {
    for (const auto& [end, result] : endings) {
      PlainWindow* dialog = MakePopup(parent_->GetHWND());
      // Kept because the dialog object may be gone after RunModal, when its window still has to be
      // cleaned up.
      const HWND handle = dialog->GetHWND();
      // Set up beforehand, since RunModal does not return until the dialog has ended.
      test::When([=] { return dialog->IsVisible(); },
                 [&, end = end] {
                   EXPECT_FALSE(parent_->IsEnabled());
                   end(dialog);
                 });
      EXPECT_EQ(by_handle ? dialog->RunModal(parent_->GetHWND()) : dialog->RunModal(parent_),
                result);
      ui::DestroyWindow(handle);
      test::Settle();
      EXPECT_TRUE(parent_->IsEnabled());
    }
  }
}

TEST_F(WindowBasesTest, TheEndOfOneDialogDoesNotUnblockTheParentOfTheNext) {
  for (int i = 0; i < 2; ++i) {
    PlainWindow* dialog = MakePopup(parent_->GetHWND());
    test::When([=] { return dialog->IsVisible(); },
               [=, this] {
                 // Lets messages left over from the first dialog arrive while the second is open;
                 // one that enabled the parent late would show here.
                 test::Settle();
                 EXPECT_FALSE(parent_->IsEnabled());
                 dialog->Close();
               });
    dialog->RunModal(parent_->GetHWND());
  }
}

TEST_F(WindowBasesTest, ShowModalBlocksTheParentUntilEndModal) {
  // With a null parent, the dialog must still block and free the window that it was created over.
  for (CModalParentWindow* modal_parent : std::vector<CModalParentWindow*>{parent_, nullptr}) {
    PlainWindow* dialog = MakePopup(parent_->GetHWND());
    dialog->ShowModal(modal_parent);
    EXPECT_TRUE(dialog->IsVisible() && !parent_->IsEnabled());
    dialog->EndModal();
    EXPECT_TRUE(!dialog->IsVisible() && parent_->IsEnabled());
  }
}

TEST_F(WindowBasesTest, TheCoverFollowsItsWindowAndServesTheDialogsOverIt) {
  parent_->ShowObscureCover();
  // Kept to show at the end that hiding and showing again uses the same cover window.
  const HWND cover = parent_->GetObscureCoverHwnd();
  parent_->Resize({700, 500});
  test::Settle();
  EXPECT_EQ(parent_->width, 700);
  EXPECT_EQ(ui::GetWindowRect(cover), parent_->GetRect());

  // Owned by the cover and not by the parent, so both calls must find their way through the cover
  // to the window beneath.
  PlainWindow* dialog = MakePopup(cover);
  dialog->NotifyParent(kNotifyHeadImageChanged, WString(u"head.png"));
  dialog->RequestParentHideCover();
  EXPECT_TRUE(test::WaitFor([&] { return parent_->notification == u"head.png"; }));
  EXPECT_FALSE(parent_->IsObscureCoverVisible());

  parent_->ShowObscureCover();
  EXPECT_EQ(parent_->GetObscureCoverHwnd(), cover);
}

TEST_F(WindowBasesTest, TheSidebarTipGoesAwayByItselfAndAFailureHasNoCheck) {
  // The label is given the name that ShowSidebarTip is expected to fill; the test then reads text
  // and icon from it.
  auto* tip = parent_->GetRoot()->Emplace<ui::Label>();
  tip->SetName("sidebar_tip");
  parent_->ShowSidebarTip(u"图片上传失败", NoticeKind::kFailure);
  EXPECT_TRUE(test::WaitForText(u"图片上传失败"));
  EXPECT_EQ(tip->GetIcon(), "warning");
  parent_->ShowSidebarTip(u"已保存", NoticeKind::kSuccess);
  EXPECT_TRUE(test::WaitForText(u"已保存"));
  EXPECT_EQ(tip->GetIcon(), "check_circle");
  EXPECT_TRUE(test::WaitFor([] { return !test::Find("sidebar_tip"); }));
}

TEST_F(WindowBasesTest, TipsHideWhenThePointerLeaves) {
  // The popup spans 100 to 200 both ways and the child 150 to 190. So 110 lies on the popup alone,
  // 160 on the child as well, and 300 on the parent only.
  constexpr ui::Point kInside{110, 110}, kOnChild{160, 160}, kOutside{300, 300};
  auto* menu = MakePopup<CMouseSenseBaseWindow>(parent_->GetHWND());
  menu->Show();
  test::Hover(kInside);
  EXPECT_TRUE(menu->IsVisible());
  test::Hover(kOutside);
  EXPECT_FALSE(menu->IsVisible());

  auto* tip = MakePopup<CTipBaseWindow>(parent_->GetHWND());
  auto* child = ui::Window::Create(std::make_unique<PlainWindow>(),
                                   {.kind = ui::WindowKind::kChild, .parent = tip->GetHWND()});
  child->SetRect({150, 150, 190, 190});
  child->Show();
  tip->Show(ui::Activation::kTakeFocus);
  // The click gives the focus to the parent, which must be told once that the tip lost it.
  test::Click(kOutside);
  EXPECT_TRUE(test::WaitFor([&] { return parent_->tips_lost == 1; }));

  test::Hover(kInside);
  // Moving onto the child leaves the tip's own window but not its area, so the tip must stay.
  test::Hover(kOnChild);
  EXPECT_TRUE(tip->IsVisible());
  test::Hover(kInside);
  test::Hover(kOutside);
  EXPECT_FALSE(tip->IsVisible());
}

TEST(BoxPoolTest, HandsBoxesOutAgainInTheirOrderAndEmptied) {
  struct Card {
    void Reset() { text.clear(); }
    std::string text;
  };
  CBoxPool<Card> pool;
  Card* first = pool.TakeRecycledBox("first");
  Card* second = pool.TakeRecycledBox("second");
  pool.RecycleAllBoxes();
  // Two boxes were recycled, and they come back in the order in which they were first taken.
  EXPECT_EQ(pool.TakeRecycledBox(), first);
  EXPECT_EQ(pool.TakeRecycledBox(), second);
  // Taken without a text, the box must not show its former one, so it was reset on the way.
  EXPECT_EQ(second->text, "");
  EXPECT_EQ(pool.TakeRecycledBox("third")->text, "third");
}

}  // namespace
