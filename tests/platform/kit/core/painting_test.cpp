/*
 * Changes one thing about a control, window or theme and then compares pixels read back from the
 * window with the colours that should be there. Most tests share a black window holding one 100 by
 * 100 button, set a picture or colour on it and read single pixels. The scaled tests set the scale
 * factor before the kit starts, then compare whole images grabbed from the surface after partial
 * and full repaints. The repaint tests do the same against a fresh rendering, and also watch paint
 * events to see how much was painted. The theme test needs no window and starts a kit for each
 * edition in turn.
 */
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/internal/window_widget.h"
#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

constexpr Color kRed = 0xFFFF0000;
constexpr Color kGreen = 0xFF00FF00;
constexpr Color kBlue = 0xFF0000FF;
constexpr Color kBlack = 0xFF000000;

// Two frames of one pixel, red and then green, 30 ms each.
constexpr char kGif[] =
    "47494638396101000100800000ff000000ff0021ff0b4e45545343415045322e300301000000"
    "21f90400030000002c0000000001000100000202440100"
    "21f90400030000002c00000000010001000002024c01003b";

// A PNG, whatever its name says: `left` in the left half, `right` in the other.
void WritePicture(const std::string& path, int side, Color left, Color right) {
  // RGB32 has no alpha, so the saved picture is opaque. The painter below is a temporary and has
  // ended by the end of its statement, before the image is saved.
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(right);
  QPainter(&image).fillRect(0, 0, side / 2, side, QColor(left));
  // The format is given because the names used here end in ".jpg" or have no ending, and Qt would
  // otherwise go by the suffix. A failed assertion leaves only this helper; the calling test goes
  // on.
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

class PaintingTest : public KitTest {
 protected:
  // Coordinates count from the window's top left corner. The popup test reads its popup through
  // the owner in the same way.
  Color At(int x, int y) const { return test::PixelAt(window_->GetHWND(), {x, y}); }

  TestWindow* window_ =
      Open("<Box bkcolor='black'><Button name='b' width='100' height='100'/></Box>");
  // Must stay declared after window_, since members are initialised in order and this one searches
  // that window.
  Control* button_ = window_->Find("b");
};

TEST_F(PaintingTest, ReadsColours) {
  // Eight digits carry the alpha first, and six mean opaque. A number after a name is a percentage
  // of opacity: 45% of 255 is 114.75, rounded to 115, or 0x73. "whiteblue" shows that a longer
  // name is not cut down to "white". A wrong digit count or a percentage above 100 gives 0.
  const std::pair<const char*, Color> cases[] = {{"#80102030", 0x80102030},
                                                 {"0xE516191D", 0xE516191D},
                                                 {"#102030", 0xFF102030},
                                                 {"white45", 0x73FFFFFF},
                                                 {"whiteblue", 0xFF0A84FF},
                                                 {"mainthemecolor", 0xFFFF617B},
                                                 {"", 0},
                                                 {"#12", 0},
                                                 {"white101", 0}};
  for (const auto& [text, color] : cases) EXPECT_EQ(ParseColor(text), color) << text;
}

TEST_F(PaintingTest, StatesFallBackOnEachOther) {
  button_->SetStateColor(State::kNormal, "#FF0000");
  button_->SetStateColor(State::kHot, "#00FF00");
  EXPECT_EQ(At(50, 50), kRed);
  // No pushed colour is set, so pressing shows the hot one. Disabled has none either, but takes
  // the normal colour and not the hot one.
  test::Press("b");
  EXPECT_EQ(At(50, 50), kGreen);
  test::Release("b");
  button_->SetEnabled(false);
  EXPECT_EQ(At(50, 50), kRed);
}

TEST_F(PaintingTest, CropsAndRoundsALargePictureOfAnyName) {
  // The quotes in the name would end a quoted file value early and turn the rest into a dest of
  // its own, so this passes only if the whole name survives the trip through the image text.
  const std::string path = test::Home() / "it's' dest='0,0,1,1.jpg";
  WritePicture(path, 800, kRed, kBlue);
  EXPECT_EQ(GetImageSize(path), (Size{800, 800}));
  button_->SetBkImage(path);
  EXPECT_EQ(At(1, 1), kRed);
  button_->SetBorderRound(20);
  // The source reaches far past the 800 pixels of the picture and must be cut to it. Uncut, x 10
  // of 100 would map to 400 + 860 = 1260, where there is no picture. What is left, 400 to 800, is
  // the blue half.
  button_->SetBkImage(MakeImageText(path, {.source = Rect{400, 0, 9000, 400}}));
  // With a radius of 20 the corner's arc is centred on (20, 20). Pixel (1, 1) lies about 26 away
  // from that, so the box behind shows through.
  EXPECT_EQ(At(1, 1), kBlack);
  EXPECT_EQ(At(10, 50), kBlue);
}

TEST_F(PaintingTest, NoticesAFileThatArrivesOrIsRewritten) {
  for (const int side : {16, 800}) {
    // A name of its own for each size, so that each round starts with a file that does not exist
    // yet.
    const std::string path = test::Home() / ("code" + std::to_string(side));
    button_->SetBkImage("");
    button_->SetBkImage(path);
    EXPECT_EQ(At(50, 50), kBlack);
    // The button is not touched after the file appears: the next paint has to find it. A rewritten
    // file is looked for after the same path is set again, and its size differs by two pixels.
    WritePicture(path, side, kRed, kRed);
    EXPECT_EQ(At(50, 50), kRed);
    WritePicture(path, side + 2, kGreen, kGreen);
    button_->SetBkImage(path);
    EXPECT_EQ(At(50, 50), kGreen);
  }
}

TEST_F(PaintingTest, PlacesTintsAndPatchesDrawings) {
  const std::string path = test::Home() / "frame.svg";
  test::WriteFile(path, R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12">
      <rect width="12" height="12" fill="#f00"/><rect x="4" y="4" width="4" height="4" fill="#00f"/></svg>)");
  // The four-pixel corners keep their size while the middle stretches from 4 to 96, so red ends at
  // x 3 and blue begins at x 4. Scaled as a whole, the red would reach x 33.
  button_->SetBkImage(MakeImageText(path, {.corner = Insets{4, 4, 4, 4}}));
  EXPECT_EQ(At(3, 50), kRed);
  EXPECT_EQ(At(4, 50), kBlue);
  // A picture of 20 in a button of 100 is centred from 40 to 60. The tint replaces the red of the
  // drawing instead of mixing with it.
  button_->SetBkImage("file='" + path + "' size='20' color='#00FF00'");
  EXPECT_EQ(At(39, 50), kBlack);
  EXPECT_EQ(At(40, 50), kGreen);
  // The dest is 120 wide and starts at 90, so x 99 falls in the red frame of the drawing. The rest
  // of it lies outside the button and must be clipped at 100.
  button_->SetBkImage(MakeImageText(path, {.dest = Rect{90, 0, 210, 120}}));
  EXPECT_EQ(At(99, 50), kRed);
  EXPECT_EQ(At(100, 50), kBlack);
}

TEST_F(PaintingTest, AnimatesAndLoopsAGif) {
  const std::string path = test::Home() / "loading";
  test::WriteFile(path, QByteArray::fromHex(kGif).toStdString());
  button_->SetBkImage(path);
  // Red, green and red again: the second red can only come from a loop, as the file holds just two
  // frames.
  for (const Color color : {kRed, kGreen, kRed})
    EXPECT_TRUE(test::WaitFor([&] { return At(50, 50) == color; }));
}

TEST_F(PaintingTest, BlendsAndRoundsPopups) {
  // Alpha 0x80 of red over the black owner leaves 255 * 128 / 255 = 128, or 0x80, of red. One
  // pixel inside the popup's corner the owner must show untouched.
  OpenIn(window_, WindowKind::kPopup, {200, 100, 300, 200}, "<Box bkcolor='#80FF0000'/>",
         "roundcorner='16'");
  EXPECT_EQ(At(250, 150), 0xFF800000);
  EXPECT_EQ(At(201, 101), kBlack);
}

TEST_F(PaintingTest, DrawsStrokesNoThickerThanTheFontHasThem) {
  // This character is a single horizontal stroke, so a column of pixels through it crosses the
  // stroke once.
  button_->SetAttribute("text", "一");
  button_->SetAttribute("font", "system_bold_12");
  button_->SetAttribute("normaltextcolor", "white");
  // White on black makes the low byte of a pixel its coverage, from 0 to 255. Added up over the
  // twelve rows around the button's middle and divided by 255, it gives the stroke's thickness in
  // pixels.
  int ink = 0;
  for (int y = 44; y < 56; ++y) ink += At(50, y) & 0xFF;
  EXPECT_NEAR(ink / 255.0, 1.7, 0.1);  // Darkened, it is 1.9 pixels.
}

struct FractionalScale {
  FractionalScale() { qputenv("QT_SCALE_FACTOR", "1.25"); }
  ~FractionalScale() { qunsetenv("QT_SCALE_FACTOR"); }
};

// The scale must be the first base: bases are constructed in order and destroyed in reverse, so
// the variable is set before KitTest begins and unset only after it has gone.
class ScaledPaintingTest : private FractionalScale, public KitTest {};

TEST_F(ScaledPaintingTest, RepaintingAPartOfARoundPopupShiftsNothing) {
  TestWindow* window = Open("<Box bkcolor='black'/>");
  // At a scale of 1.25 the popup's corner falls at 26.25 by 27.5 device pixels, inside a pixel and
  // not on its edge. That is where a partial repaint could round differently from a whole one.
  TestWindow* popup =
      OpenIn(window, WindowKind::kPopup, {21, 22, 221, 122}, R"(<Box bkcolor='#404040'>
      <Label name='text' margin='31,33,0,0' text='用户协议' bordercolor='white'/></Box>)",
             "roundcorner='12'");
  ASSERT_EQ(window->widget().devicePixelRatio(), 1.25);
  const auto shown = [&] {
    test::Settle();
    // This reads what the surface holds and does not paint it again, so leftovers of an earlier
    // paint stay visible.
    return window->widget().screen()->grabWindow(window->widget().winId()).toImage();
  };
  window->widget().repaint();
  const QImage whole = shown();
  // Two null images compare equal, which would let the loop below pass without a picture.
  ASSERT_FALSE(whole.isNull());
  // Offsets of 1, 2 and 3 start the repainted part at 1.25, 2.5 and 3.75 device pixels, a
  // different fraction each time.
  for (int offset = 1; offset < 4; ++offset) {
    popup->widget().repaint(offset, offset, 150, 80);
    EXPECT_TRUE(shown() == whole) << offset;
  }
}

TEST_F(ScaledPaintingTest, PartsRepaintedApartMatchAWholeRepaint) {
  // The backgrounds are half transparent, so a pixel blended twice, or not cleared first, changes
  // colour. The left label starts at 7 * 1.25 = 8.75 device pixels, and the plain control between
  // the two keeps their areas apart.
  TestWindow* window = Open(R"(<HBox bkcolor='#303030' padding='7,9,7,9'>
      <Label name='left' width='101' height='stretch' bkcolor='#80FF0000' text='一'/>
      <Control/><Label name='right' width='97' height='stretch' bkcolor='#8000FF00' text='二'/></HBox>)");
  ASSERT_EQ(window->widget().devicePixelRatio(), 1.25);
  const auto shown = [&] {
    test::Settle();
    return window->widget().screen()->grabWindow(window->widget().winId()).toImage();
  };
  window->Find<Label>("left")->SetText(u"左边的字");
  window->Find<Label>("right")->SetText(u"右边的字");
  // Taken before the whole repaint below, which would cover any flaw of the partial ones.
  const QImage parts = shown();
  window->widget().repaint();
  EXPECT_TRUE(shown() == parts);
}

// What a window shows, as its surface holds it, beside what painting all of it anew gives.
class RepaintTest : public KitTest {
 protected:
  QImage Shown() const {
    test::Settle();
    return window_->widget()
        .screen()
        ->grabWindow(window_->widget().winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Renders the widget into a new picture and leaves the surface alone. Both pictures are brought
  // to RGB32 so that neither alpha nor format can make them differ.
  QImage PaintedAnew() const {
    return window_->widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  Rect RepaintedOnce(const std::function<void()>& change) {
    // Declared before the filter that refers to it, so it is destroyed after it. The filter leaves
    // the widget's list when it is destroyed, at the end of this call.
    std::vector<Rect> painted;
    const auto filter = std::make_unique<PaintFilter>(painted);
    window_->widget().installEventFilter(filter.get());
    change();
    test::Settle();
    EXPECT_EQ(painted.size(), 1u);
    // With no paint at all the expectation has already failed, and an empty rectangle keeps
    // front() from being called on an empty vector.
    return painted.empty() ? Rect() : painted.front();
  }

  TestWindow* window_ = Open(R"(<HBox bkcolor='black'>
      <VBox width='100'><Control name='a' height='20' bkcolor='red'/>
        <Control name='b' height='20' bkcolor='blue'/><Label name='text' text='短' />
        <Control name='dot' float='true' width='20' height='20' halign='right' bkcolor='white'/></VBox>
      <ListBox name='list' autohidescroll='false' bkcolor='#202020'>
        <Control name='tall' width='100' height='600' bkcolor='green'/></ListBox></HBox>)");

 private:
  struct PaintFilter : QObject {
    explicit PaintFilter(std::vector<Rect>& painted) : painted(painted) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint)
        painted.push_back(FromQt(static_cast<QPaintEvent*>(event)->rect()));
      // False passes the event on, so the widget still paints.
      return false;
    }
    std::vector<Rect>& painted;
  };
};

TEST_F(RepaintTest, LayoutsOfOneTurnRepaintOnlyWhatMovedAndOnce) {
  Control* a = window_->Find("a");
  Control* b = window_->Find("b");
  const Rect painted = RepaintedOnce([&] {
    a->SetFixedHeight(30);
    // Forces a layout within the turn. Painting waits for the event loop, which runs only once the
    // change has returned.
    window_->UpdateLayout();
    a->SetFixedHeight(40);
    window_->UpdateLayout();
    b->SetMargin({0, 4, 0, 0});
  });
  // Where the red, the blue and the text below them were, and where they are now.
  EXPECT_EQ(painted, (Rect{0, 0, 100, 84}));
}

TEST_F(RepaintTest, WhatIsShownIsWhatPaintingAnewGives) {
  // The cases run in order on one window, each from the state the last one left. The child removed
  // at index 1 is the one just added behind "tall".
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"hidden", [&] { window_->Find("b")->SetVisible(false); }},
      {"shown again", [&] { window_->Find("b")->SetVisible(true); }},
      {"a float hidden", [&] { window_->Find("dot")->SetVisible(false); }},
      {"a float shown again where it was", [&] { window_->Find("dot")->SetVisible(true); }},
      {"moved by a margin",
       [&] {
         window_->Find("a")->SetMargin({10, 10, 0, 0});
       }},
      {"a child added",
       [&] {
         auto* added = window_->Find<Box>("list")->Emplace<Control>();
         added->SetFixedHeight(30);
         added->SetBkColor("white");
       }},
      {"a child removed", [&] { window_->Find<Box>("list")->RemoveAt(1); }},
      {"text that grows its label",
       [&] { window_->Find<Label>("text")->SetText(u"长得多的一行字"); }},
      {"a thumb that shrinks where the bar stays",
       [&] { window_->Find("tall")->SetFixedHeight(1200); }},
      {"a colour", [&] { window_->Find("tall")->SetBkColor("blue"); }},
  };
  ASSERT_FALSE(Shown().isNull());
  for (const auto& [what, change] : cases) {
    change();
    // Must come first: it lets the layout and paint asked for by the change run before anew is
    // compared with shown.
    const QImage shown = Shown();
    EXPECT_TRUE(shown == PaintedAnew()) << what;
  }
}

// Edition A's colours and classes are marked in the shared files, and only its pictures are files
// of its own.
TEST(ThemeTest, AnEditionsMarkedEntriesAndPicturesWin) {
  const auto theme = test::Home() / "theme";
  test::WriteFile(theme / "global.xml",
                  "<Global><Color name='x' value='#111111'/><Color name='y' value='#222222'/>"
                  "<Color edition='a' name='x' value='#333333'/>"
                  "<Class name='tile' width='40' font='f'/><Class name='wide' class='tile' "
                  "width='88' ratio='1.5' gap='4px'/></Global>");
  test::WriteFile(theme / "figures.xml",
                  "<Window><Class name='own' gap='3'/><Box margin='{wide.width},{own.gap},"
                  "{wide.height},{none.width}' width='x{own.gap}'/></Window>");
  for (const char* file : {"logo.svg", "play.svg", "editions/a/logo.svg", "wait.svg",
                           "editions/a/wait.gif.svg", "page.xml", "editions/a/page.xml"})
    test::WriteFile(theme / file, "");
  test::UseOffscreenPlatform();
  // Outlives both kits. Each kit is destroyed at the end of its round, so the second edition
  // starts without the first one's theme.
  nbase::MessageLoop loop;
  for (const std::string edition : {"a", "b"}) {
    const Kit kit({"test", theme, edition});
    // The marked entry wins for edition a and is ignored for b. The colour y has no marked entry,
    // so both editions read the shared one.
    EXPECT_EQ(ParseColor("x"), edition == "a" ? 0xFF333333 : 0xFF111111);
    EXPECT_EQ(ParseColor("y"), 0xFF222222);
    // The file is found by its stem: a name asked for as .png or .gif leads to an .svg.
    EXPECT_EQ(ResolveThemeFile("logo.png"),
              theme / (edition == "a" ? "editions/a/logo.svg" : "logo.svg"));
    EXPECT_EQ(ResolveThemeFile("play.gif"), theme / "play.svg");
    // The still picture and the moving one of the same stem.
    EXPECT_EQ(ResolveThemeFile("wait.png"), theme / "wait.svg");
    EXPECT_EQ(ResolveThemeFile("wait.gif"),
              theme / (edition == "a" ? "editions/a/wait.gif.svg" : "wait.svg"));
    // Edition a has a page.xml in its folder as well, yet the shared one is used, as only pictures
    // are looked up there.
    EXPECT_EQ(ResolveThemeFile("page.xml"), theme / "page.xml");
    // A class's own value over the one it takes from another.
    EXPECT_EQ(GetClassAttribute("wide", "width"), "88");
    EXPECT_EQ(GetClassAttribute("wide", "font"), "f");
    EXPECT_EQ(GetClassAttribute("wide", "height"), "");
    EXPECT_EQ(GetClassAttribute("none", "width"), "");
    EXPECT_EQ(GetClassFigure("wide", "width"), 88);
    EXPECT_EQ(GetClassNumber("wide", "ratio"), 1.5);
    // What is not a whole number reads as none, not as its first digits.
    EXPECT_EQ(GetClassFigure("wide", "gap"), 0);
    EXPECT_EQ(GetClassFigure("wide", "height"), 0);
    // A skin's value may name a figure of a class, its own or the theme's.
    const ui::SkinNode* skin = ui::ThemeStore::Get().LoadSkin("figures.xml");
    ASSERT_TRUE(skin);
    // The Class element is not among the children, so the first one is the Box. Both the skin's
    // own class and the theme's are filled in, while a name without a figure stays as written,
    // braces included.
    EXPECT_THAT(skin->children.at(0).attributes,
                testing::ElementsAre(testing::Pair("margin", "88,3,{wide.height},{none.width}"),
                                     testing::Pair("width", "x3")));
  }
}

}  // namespace
}  // namespace ui
