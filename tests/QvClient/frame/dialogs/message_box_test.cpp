/*
 * Shows the client's message boxes and the activity window over the main window and answers them
 * by mouse and keyboard, in both editions. The calls that open them return only when the dialog
 * has ended, so the answer is registered beforehand with WhenShown and runs in the dialog's loop.
 * Afterwards the main window must be enabled again and its cover hidden.
 */
#include "QvClient/frame/shell/message_box.h"

#include "QvClient/frame/shell/vip_activity_window.h"
#include "tests/QvClient/frame/dialogs/dialog_test.h"

namespace {

class MessageBoxTest : public test::EditionsTest {
 protected:
  static void WhenShown(const char* control, std::function<void()> action) {
    test::When([control] { return test::Find(control) != nullptr; }, std::move(action));
  }
};
FOR_BOTH_EDITIONS(MessageBoxTest);

TEST_P(MessageBoxTest, OnlyOkIsConsent) {
  Start();
  // An answer and the callbacks it should lead to. A box that is destroyed calls neither, which
  // leaves the string empty, and Ask returns false.
  const std::pair<std::function<void()>, std::string> kAnswers[] = {
      {[] { test::Click(u"删除"); }, "ok"},
      {[] { test::Click(u"取消"); }, "cancel"},
      {[] { test::PressKey(VK_RETURN); }, "ok"},
      {[] { test::PressKey(VK_ESCAPE); }, "cancel"},
      {[] {
         // A repeat comes from a key held down since before the box opened, and must not count as
         // consent. If it did, "ok" would be added to the string.
         test::KeyDown(VK_RETURN, /*repeat=*/true);
         test::FindWindow(EditionName("MessageBoxFrame"))->Destroy();
       },
       ""},
  };
  for (const auto& [answer, expected] : kAnswers) {
    std::string called;
    WhenShown("msg_box_text", [&, act = answer] {
      EXPECT_EQ(test::TextOf("msg_box_text"), "确定全部删除吗");
      EXPECT_FALSE(main_frame().IsEnabled());
      Screenshot("question");
      act();
    });
    const bool consent =
        CMessageBoxWindow::Ask(main_window(), {.text = u"确定全部删除吗",
                                               .ok_text = u"删除",
                                               .on_ok = [&] { called += "ok"; },
                                               .on_cancel = [&] { called += "cancel"; }});
    EXPECT_EQ(called, expected);
    EXPECT_EQ(consent, expected == "ok");
    EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  }
}

TEST_P(MessageBoxTest, ANoticeHasOneButton) {
  Start();
  WhenShown("msg_box_text", [&] {
    EXPECT_FALSE(test::Find("msg_box_btn_cancel"));
    Screenshot("notice");
    test::Click(u"我知道了");
  });
  CMessageBoxWindow::Notice(main_window(), u"该片暂无播放资源");
  EXPECT_FALSE(test::Find("msg_box_text"));
}

TEST_P(MessageBoxTest, AnActivitysLongTextTakesTwoLines) {
  Start();
  WhenShown("vip_general_tip_text", [&] {
    // The title has eleven characters: eight go on the first line and the remaining three on the
    // second.
    EXPECT_EQ(test::TextOf("vip_general_tip_text"), "本期会员活动已经");
    EXPECT_EQ(test::TextOf("vip_general_tip_text2"), "结束啦");
    Screenshot("vip-general");
    test::PressKey(VK_RETURN);
  });
  CSearchVIPActivityWindow::ShowOver(
      main_frame(), {.tipsType = "END", .activityTipsTitle = "本期会员活动已经结束啦"});
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
}

TEST_P(MessageBoxTest, ARewardOfNegativeDaysShowsNothing) {
  Start();
  bool shown = false;
  WhenShown("ok_btn", [&] {
    shown = true;
    // Should the window appear after all, this click ends it, so that the test fails at the check
    // below instead of hanging.
    test::Click("ok_btn");
  });
  CSearchVIPActivityWindow::ShowOver(
      main_frame(),
      {.activityType = "VIP", .tipsType = "SUCCESS", .activityTipsTitle = "送会员", .vipDay = -3});
  test::Settle();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
}

}  // namespace
