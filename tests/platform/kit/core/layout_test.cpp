/*
 * Checks where layout puts controls, what a new text moves and repaints, which skins are refused
 * and which children a box owns. Skins open in a window of 400 x 300, and expected rectangles are
 * left, top, right, bottom from its corner. A change is laid out later, not inside the call that
 * makes it, so tests settle before they read positions.
 */
#include <QPaintEvent>

#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/skin.h"
#include "platform/kit/text_metrics.h"
#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

using LayoutTest = KitTest;

// Notes the rectangles that a window repaints.
class PaintLog : public QObject {
 public:
  // Paints from before this point do not count. Qt drops the filter by itself when the log is
  // destroyed.
  explicit PaintLog(Window& window) { window.widget().installEventFilter(this); }

  std::vector<Rect> Take() { return std::exchange(painted_, {}); }

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted_.push_back(FromQt(static_cast<QPaintEvent*>(event)->rect()));
    // False lets the event go on, so the window still paints.
    return false;
  }

  std::vector<Rect> painted_;
};

// In the first case padding leaves 10 to 390, and the fixed 50 and the gap of 5 put x at 65; the
// hidden child takes neither width nor gap. In the tile case the third tile starts the second row,
// at y 40 + 10 = 50, and the negative padding shifts it to x -5.
TEST_F(LayoutTest, PlacesChildren) {
  // The auto box is 2 + 10 + 3 + 20 + 2 = 37 wide and 2 + 9 + 2 = 13 high. The wrapped label fits
  // two characters of 14 on a line, so ten need five lines, cut to three of 20. In the class case
  // the control's own width of 12 beats the 10 of class a, whose height of 11 still arrives
  // through b.
  const struct {
    const char* what;
    std::string skin;
    Rect expected;
  } cases[] = {
      {"stretch takes what is left",
       "<HBox padding='10, 20, 10, 20' childmargin='5'><Control width='50'/><Control name='x'/>"
       "<Control width='30' visible='false'/></HBox>",
       {65, 20, 390, 280}},
      {"a limited stretch leaves the rest to the others",
       "<HBox><Control name='x'/><Control maxwidth='40'/></HBox>",
       {0, 0, 360, 300}},
      {"justified and aligned",
       "<VBox justify='end'><Control name='x' width='100' height='20' halign='center' "
       "margin='0,0,0,8'/></VBox>",
       {150, 272, 250, 292}},
      {"a float ignores padding and siblings",
       "<VBox padding='30'><Control/><Control name='x' float='true' width='20' height='10' "
       "halign='right' margin='0,4,6,0'/></VBox>",
       {374, 4, 394, 14}},
      {"tiles with negative padding",
       "<TileBox columns='2' itemsize='100,40' childmargin='10' "
       "padding='-5,0,0,0'><Control/><Control/><Control name='x'/></TileBox>",
       {-5, 50, 95, 90}},
      {"an auto box fits its children",
       "<Box><HBox name='x' width='auto' height='auto' padding='2' childmargin='3'><Control "
       "width='10' height='7'/>"
       "<Control width='20' height='9'/></HBox></Box>",
       {0, 0, 37, 13}},
      {"a shrinking child makes room",
       "<HBox><Control width='500' shrink='true'/><Control name='x' width='60'/></HBox>",
       {340, 0, 400, 300}},
      {"and is only as wide as the room it kept",
       "<HBox><Control name='x' width='500' shrink='true'/><Control width='60'/></HBox>",
       {0, 0, 340, 300}},
      {"wrapped text gets its height, up to the limit",
       "<VBox><Label name='x' width='28' singleline='false' maxlines='3' "
       "text='一二三四五六七八九十'/></VBox>",
       {0, 0, 28, 60}},
      {"an icon adds to the text",
       "<Box><Label name='x' icon='play' text='播放' textpadding='4,0,4,0'/></Box>",
       {0, 0, 58, 20}},
      {"classes come before own attributes",
       "<Class name='a' width='10' height='11'/><Class name='b' class='a' margin='1'/>"
       "<Box><Control name='x' width='12' class='b'/><Control edition='a'/></Box>",
       {1, 1, 13, 12}},
  };
  // Open has settled the layout by the time it returns, so the position can be read at once.
  for (const auto& [what, skin, expected] : cases)
    EXPECT_EQ(Open(skin)->Find("x")->GetPos(), expected) << what;
}

TEST_F(LayoutTest, NewTextMovesOnlyWhatItsSizeMoves) {
  const struct {
    const char* what;
    std::string skin;
    bool moves;  // Whether "y" makes room for the longer text.
  } cases[] = {
      {"stretching in a box of its own width",
       "<HBox><VBox width='200'><Label name='x' width='stretch' height='20'/>"
       "<Control name='y' height='10'/></VBox></HBox>",
       false},
      {"wrapped in a height of its own",
       "<VBox><Label name='x' width='stretch' height='40' singleline='false'/>"
       "<Control name='y' height='10'/></VBox>",
       false},
      {"as wide as its text", "<HBox><Label name='x'/><Control name='y' width='10'/></HBox>", true},
      {"stretching in a box as wide as its content",
       "<HBox><HBox width='auto'><Label name='x' width='stretch' height='20'/></HBox>"
       "<Control name='y' width='10'/></HBox>",
       true},
      {"wrapped in a box as high as its content",
       "<VBox><VBox height='auto'><Label name='x' width='200' height='stretch' "
       "singleline='false'/></VBox><Control name='y' height='10'/></VBox>",
       true},
      {"a tile as high as its content",
       "<TileBox columns='1'><Label name='x' width='100' height='stretch' singleline='false'/>"
       "<Control name='y' height='10'/></TileBox>",
       true},
  };
  for (const auto& [what, skin, moves] : cases) {
    TestWindow* window = Open(skin);
    auto* x = window->Find<Label>("x");
    x->SetText(u"短");
    // The short text is laid out and painted before the log starts, so what follows comes from the
    // long text alone.
    test::Settle();
    const Rect before = window->Find("y")->GetPos();
    PaintLog log(*window);

    // Thirty characters of 14 make 420, wider than the boxes and the window, so the label has to
    // grow or wrap wherever its size is free.
    x->SetText(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    test::Settle();
    const Rect after = window->Find("y")->GetPos();
    EXPECT_EQ(after != before, moves) << what;
    if (!moves) {
      // When nothing moves there must be a single repaint, of the label's own rectangle and no
      // more.
      EXPECT_THAT(log.Take(), testing::ElementsAre(x->GetPos())) << what;
    }
    window->Destroy();
  }
}

TEST_F(LayoutTest, MeasuresTextWithoutAWindow) {
  EXPECT_EQ(MeasureText(u"一二三", "system_bold_20"), (Size{60, 28}));
  // A width of 30 holds two characters of 14, so the first line breaks after the second. With the
  // line break in the text that makes three lines of 20, the widest 28.
  EXPECT_EQ(MeasureText(u"一二三\n四", "system_14", 30), (Size{28, 60}));
}

TEST_F(LayoutTest, RunsBeforeTasksAndReachesChildrenOutOfView) {
  struct Probe : Control {
    void Init() override { ++inits; }
    void SetPos(const Rect& rect) override {
      ++passes;
      Control::SetPos(rect);
    }
    int inits = 0;
    int passes = 0;
  };
  auto* list =
      Open("<ListBox name='list'><Control height='1000'/></ListBox>")->Find<ListBox>("list");
  int range_seen = 0;
  // Posted before the row is added, yet it must see the new range: layout runs ahead of waiting
  // tasks. The range is 1000 + 50 - 300 = 750.
  nbase::MessageLoop::Current()->PostTask([&] { range_seen = list->GetScrollRange().y; });
  auto row = std::make_unique<Box>();
  row->SetFixedHeight(50);
  Probe* probe = row->Emplace<Probe>();
  // Init waits until the control joins a window, even though it already has a parent.
  EXPECT_EQ(probe->inits, 0);
  list->Add(std::move(row));
  EXPECT_EQ(probe->inits, 1);
  EXPECT_EQ(probe->passes, 0);

  test::Settle();
  EXPECT_EQ(range_seen, 750);
  list->SetScrollPosY(9999);
  // The same height again is no change, and scrolling alone lays nothing out, so the count of
  // passes stays at 1.
  probe->GetParent()->SetFixedHeight(50);
  test::Settle();
  EXPECT_EQ(probe->passes, 1);
  // The position counts within the content and ignores scrolling. The 9999 was held to 750, so the
  // visible rectangle starts at 1000 - 750 = 250.
  EXPECT_EQ(probe->GetPos(), (Rect{0, 1000, 400, 1050}));
  EXPECT_EQ(probe->GetVisibleRect(), (Rect{0, 250, 400, 300}));
}

TEST_F(LayoutTest, RefusesBadSkins) {
  const std::string loop = test::Home() / "loop.xml";
  // A skin that includes itself must be refused instead of being read without end.
  test::WriteFile(loop, "<Window><Include source='" + loop + "'/></Window>");
  for (const std::string& file :
       {WriteSkin("<Window><Box></Window>"), WriteSkin("<Window/>"),
        WriteSkin("<Window><Label/></Window>"), WriteSkin("<Window><Box><Unheard/></Box></Window>"),
        loop, std::string("no/such.xml")}) {
    EXPECT_FALSE(BuildSkin(file, nullptr)) << test::ReadFile(file);
    EXPECT_FALSE(Window::Create(std::make_unique<TestWindow>(file), {}));
  }
  // A refused window must not stay behind in the list of windows.
  EXPECT_THAT(Window::GetAll(), testing::IsEmpty());
}

TEST_F(LayoutTest, OwnsOnlyWhatItWasGiven) {
  TestWindow* window = Open("<VBox><VBox name='a'/><VBox name='b'/></VBox>");
  Box* a = window->Find<Box>("a");
  Box* b = window->Find<Box>("b");
  auto pooled = std::make_unique<RichEdit>();
  const nbase::WeakPtr owned(a->Emplace<Label>());
  a->AddUnowned(pooled.get());
  // A control has one parent, so adding it to b takes it out of a, which is left with the label
  // alone.
  b->AddUnowned(pooled.get());
  EXPECT_EQ(a->GetCount(), 1);

  // Destroys the label, which a owns; controls added as unowned are left to their owners.
  a->RemoveAll();
  EXPECT_FALSE(owned);
  auto short_lived = std::make_unique<Label>();
  a->AddUnowned(short_lived.get());
  // An unowned child that is destroyed first takes itself out of the box, which would otherwise
  // keep a dangling pointer.
  short_lived.reset();
  EXPECT_EQ(a->GetCount(), 0);

  window->Destroy();
  test::Settle();
  // The window is gone while the edit was still in b, so its parent must have been cleared for the
  // edit to be used again.
  EXPECT_EQ(pooled->GetParent(), nullptr);
  pooled->SetText(u"still usable");
}

}  // namespace
}  // namespace ui
