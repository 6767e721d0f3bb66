/*
 * Drives controls with simulated mouse, keys, input method and screen reader, and compares the
 * events and values that result. A test opens a window from a skin string, records chosen events
 * under the control's name, acts, and takes the list, which also empties it for the next step.
 * Windows from Open lie at kOrigin, so a screen point is written as kOrigin plus a place in the
 * window.
 */
#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethodEvent>

#include "platform/kit/internal/tool_tip.h"
#include "platform/kit/internal/window_widget.h"
#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

using enum EventType;
using testing::ElementsAre;
using testing::IsEmpty;
using ControlsTest = KitTest;

// As an input method does it: straight to Qt's focus, past the window.
void Compose(const QString& unfinished, const QString& committed) {
  QInputMethodEvent event(unfinished, {});
  event.setCommitString(committed);
  // sendEvent delivers before it returns, so the text can be checked right after the call.
  QGuiApplication::sendEvent(QGuiApplication::focusObject(), &event);
}

TEST_F(ControlsTest, RoutesClicksAndHoverThroughACard) {
  TestWindow* window = Open(R"(<Box><Box name='card' width='200' height='200'>
      <Button name='play' width='100' height='100'/><Label name='badge' text='4K' bkcolor='black'/></Box></Box>)");
  Record(window->Find("card"), {{kButtonUp, "up"},
                                {kMouseEnter, "enter"},
                                {kMouseLeave, "leave"},
                                {kBubbledClick, "bubbled"}});
  Record(window->Find("play"), {{kButtonDown, "down"}, {kClick, "click"}, {kMouseLeave, "leave"}});

  // The label lies over the button, but the press goes through it to play, whose click then
  // bubbles to the card. The card notes no "up", because the release belongs to play.
  test::Click("badge");
  EXPECT_THAT(TakeEvents(), ElementsAre("card enter", "play down", "play click", "card bubbled"));
  EXPECT_EQ(window->widget().cursor().shape(), Qt::PointingHandCursor);

  // The point is inside the window but outside the 200 x 200 card, so the release makes no click
  // and both controls are left.
  test::Drag("play", kOrigin + Point{300, 250});
  EXPECT_THAT(TakeEvents(), ElementsAre("play down", "play leave", "card leave"));

  window->Find("play")->SetEnabled(false);
  // A disabled button does not let the press fall through: the card would have noted an "up".
  test::Click("play");
  EXPECT_THAT(TakeEvents(), ElementsAre("card enter"));
}

TEST_F(ControlsTest, HoverAndTooltipComeWhenThePointerRests) {
  TestWindow* window = Open("<Box><Button name='b' text='x' tooltiptext='设置'/></Box>");
  Record(window->Find("b"), {{kMouseHover, "hover"}});
  test::Hover("b");
  ASSERT_TRUE(test::WaitFor([] { return ToolTip::Get().GetShownText() == u"设置"; }));
  EXPECT_THAT(TakeEvents(), ElementsAre("b hover"));
  test::MoveMouseAway();
  EXPECT_EQ(ToolTip::Get().GetShownText(), u"");
}

TEST_F(ControlsTest, AHandlerMayEndItsSender) {
  TestWindow* window = Open(
      "<VBox name='list'><Button name='a' text='a'/><Option name='b' text='b'/><RichEdit "
      "name='c'/></VBox>");
  Box* list = window->Find<Box>("list");
  Record(list, {{kBubbledClick, "bubbled"}});
  // Destroys the sender while its own click is still being handled, so nothing may touch the
  // button after the handler returns.
  window->Find("a")->AttachClick([=](const EventArgs& event) { list->Remove(event.sender); });
  window->Find("b")->Attach(kSelect,
                            [=](const EventArgs& event) { list->Detach(event.sender).reset(); });
  window->Find("c")->Attach(kTextChange,
                            [=](const EventArgs& event) { list->Detach(event.sender).reset(); });
  test::Click("a");
  test::Click("b");
  // A click would go on to bubble to the list. With its sender gone it has to stop, so the list
  // notes nothing.
  EXPECT_THAT(TakeEvents(), IsEmpty());
  test::Click("c");
  test::Type(u"x");
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ControlsTest, OptionsShareAGroupAcrossTheWindow) {
  TestWindow* window = Open(R"(<VBox><Option name='a' text='a' group='g' selected='true'/>
      <HBox><OptionBox name='b' group='g'><Label name='inner' text='b'/></OptionBox></HBox>
      <CheckBox name='c' text='c'/></VBox>)");
  for (const char* name : {"a", "b", "c"})
    Record(window->Find(name), {{kSelect, "on"}, {kUnselect, "off"}});
  // The first click on inner selects b, and a is let go before that is reported. The second finds
  // b selected already and changes nothing, while c, without a group, goes on and off.
  for (const char* name : {"inner", "inner", "c", "c"}) test::Click(name);
  EXPECT_THAT(TakeEvents(), ElementsAre("a off", "b on", "c on", "c off"));
  // A label inside an option box takes on the state of the box.
  EXPECT_EQ(window->Find("inner")->GetState(), State::kSelected);

  // Without notice the group still lets b go, but neither option reports it.
  window->Find<Option>("a")->SetSelected(true, Notify::kNo);
  EXPECT_FALSE(window->Find<OptionBox>("b")->IsSelected());
  EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(ControlsTest, SliderReportsOnlyWhatTheUserDoes) {
  auto* slider = Open("<Box><Slider name='s' vertical='true' width='20' height='212'/></Box>")
                     ->Find<Slider>("s");
  Record(slider, {{kButtonUp, "up"}, {kValueChange, "value"}});
  // The value is held to the top of the range, and a change by code raises no event.
  slider->SetValue(500);
  EXPECT_EQ(slider->GetValue(), 100);

  test::Press("s");
  // While the user holds the slider, a value set by code does not take hold: it stays at the 50 of
  // the press.
  slider->SetValue(0);
  EXPECT_EQ(slider->GetValue(), 50);
  // The pointer may leave the 20 wide slider during the drag. Values grow upwards at two units a
  // step: the middle, y 106, gives 50, so y 56 gives 50 + 50 / 2 = 75.
  test::Release(kOrigin + Point{200, 56});
  EXPECT_EQ(slider->GetValue(), 75);
  EXPECT_THAT(TakeEvents(), ElementsAre("s value", "s up", "s value"));

  test::Wheel("s", -2);
  EXPECT_EQ(slider->GetValue(), 73);
}

TEST_F(ControlsTest, ListsScrollByWheelAndBarAndHitTheScrolledChild) {
  TestWindow* window = Open(R"(<ListBox name='page'>
      <HListBox name='strip' height='200'><Control width='900'/></HListBox><Control height='600'/>
      <Button name='last' width='stretch' height='100'/></ListBox>)");
  auto* page = window->Find<ListBox>("page");
  Record(window->Find("last"), {{kClick, "click"}});

  // The strip could scroll sideways, but the wheel over it moves the page, by 120 a notch.
  test::Wheel("strip", -1);
  EXPECT_EQ(page->GetScrollPos(), (Point{0, 120}));
  EXPECT_EQ(window->Find<ListBox>("strip")->GetScrollPos(), Point());

  // Takes the bar at the right edge and pulls it far past the window, which must stop at the end.
  test::Drag(kOrigin + Point{396, 60}, kOrigin + Point{396, 900});
  EXPECT_TRUE(page->IsAtEnd());
  // The content is 200 + 600 + 100 = 900 high in a view of 300, so the end is at 600. A click at y
  // 250 then hits 850, inside the last button.
  test::Click(kOrigin + Point{50, 250});
  EXPECT_THAT(TakeEvents(), ElementsAre("last click"));

  // Only 300 of content is left, which fills the view exactly, so the old position of 600 must
  // fall back to 0.
  page->RemoveAt(1);
  test::Settle();
  EXPECT_EQ(page->GetScrollPos(), Point());
}

TEST_F(ControlsTest, EditsTakeTypingWithinTheirLimits) {
  TestWindow* window = Open(R"(<VBox><RichEdit name='phone' number='true' maxchar='4'/>
      <RichEdit name='fixed' readonly='true' text='r'/><RichEdit name='note' multiline='true' maxchar='4'/>
      <Button name='keep' text='k' keyboard='false'/><Control name='blank'/></VBox>)");
  Record(window->Find("phone"), {{kSetFocus, "focus"}, {kKillFocus, "blur"}, {kReturn, "return"}});
  test::Click("phone");
  // The letter is refused without using up room, and the fourth digit fills the field: "1234".
  test::Type(u"1a23456");
  // This button does not take the keyboard, so the Return that follows still goes to phone.
  test::Click("keep");
  test::PressKey(VK_RETURN);
  // Tab passes over the read-only field and lands in note.
  test::PressKey(VK_TAB);
  test::Type(u"你");
  test::PressKey(VK_RETURN);
  // The limit counts UTF-16 units: the first character, the line break and this one make 3, and
  // the emoji needs 2 more, so it is dropped whole.
  test::Type(u"好😀");
  EXPECT_THAT(TakeEvents(), ElementsAre("phone focus", "phone return", "phone blur"));
  EXPECT_EQ(test::TextOf("phone"), "1234");
  EXPECT_EQ(test::TextOf("note"), "你\n好");

  test::Click("fixed");
  test::Type(u"x");
  test::Click("blank");
  EXPECT_EQ(test::TextOf("fixed"), "r");
  EXPECT_EQ(window->GetFocusedControl(), nullptr);

  auto* phone = window->Find<RichEdit>("phone");
  Record(phone, {{kTextChange, "text"}});
  // The digit rule and the limit of 4 bind typing only, so code may set these 7 letters. Setting
  // the same text again raises no second event.
  phone->SetText(u"by code");
  phone->SetText(u"by code");
  phone->SetFocus();
  // A hidden control cannot keep the focus, hence the "blur".
  phone->SetVisible(false);
  test::Settle();
  EXPECT_EQ(phone->GetText(), u"by code");
  EXPECT_THAT(TakeEvents(), ElementsAre("phone text", "phone focus", "phone blur"));
}

TEST_F(ControlsTest, EditsTakeWhatAnInputMethodCommits) {
  TestWindow* dialog = OpenIn(Open("<Box/>"), WindowKind::kPopup, {0, 0, 200, 200}, R"(<VBox>
      <RichEdit name='line' maxchar='3'/><RichEdit name='block' multiline='true' maxchar='3'/></VBox>)");
  for (const std::string name : {"line", "block"}) {
    Record(dialog->Find(name), {{kTextChange, "text"}});
    test::Click(name);
    // An unfinished composition is neither part of the text nor a change of it.
    Compose("nihao", "");
    EXPECT_EQ(test::TextOf(name), "");
    Compose("", "你好");
    Compose("shijie", "");
    // One place of three is left, so only the first of the two characters goes in.
    Compose("", "世界");
    EXPECT_EQ(test::TextOf(name), "你好世");
    EXPECT_THAT(TakeEvents(), ElementsAre(name + " text", name + " text"));
  }

  dialog->Find<RichEdit>("block")->SetText(u"");
  dialog->SetEnabled(false);
  // The event does not come by way of the window, yet a disabled window must still keep the text
  // from changing.
  Compose("", "不");
  EXPECT_EQ(test::TextOf("block"), "");
}

TEST_F(ControlsTest, TabEntersAndCirclesTheFieldsOfADialog) {
  TestWindow* dialog = OpenIn(Open("<Box><RichEdit/></Box>"), WindowKind::kPopup, {0, 0, 200, 200},
                              "<VBox><RichEdit name='a'/><RichEdit name='b'/></VBox>");
  for (const char* name : {"a", "b"}) Record(dialog->Find(name), {{kSetFocus, "focus"}});
  // Queued ahead because RunModalLoop returns only after Close.
  test::When([] { return true; },
             [&] {
               // The first Tab enters a, the second goes to b and the third returns to a, without
               // reaching the field of the parent window.
               for (int i = 0; i < 3; ++i) test::PressKey(VK_TAB);
               dialog->Close();
             });
  dialog->RunModalLoop();
  EXPECT_THAT(TakeEvents(), ElementsAre("a focus", "b focus", "a focus"));
}

TEST_F(ControlsTest, ScreenReadersSeeAndPressControls) {
  TestWindow* window =
      Open("<VBox><Label visible='false'/><CheckBox name='auto' text='自动' height='30'/></VBox>");
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window->widget())->child(0);
  // The hidden label is left out of the tree.
  ASSERT_EQ(root->childCount(), 1);
  QAccessibleInterface* box = root->child(0);
  EXPECT_EQ(box->role(), QAccessible::CheckBox);
  EXPECT_EQ(box->text(QAccessible::Name), "自动");
  // In screen coordinates: it starts at kOrigin, is as wide as its two characters of 14, and as
  // high as the skin says.
  EXPECT_EQ(box->rect(), QRect(100, 50, 28, 30));
  EXPECT_EQ(box->parent(), root);
  box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  test::Settle();
  EXPECT_TRUE(box->state().checked);
}

}  // namespace
}  // namespace ui
