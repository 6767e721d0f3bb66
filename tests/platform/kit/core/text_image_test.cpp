/*
 * Rasterises text with an outline or a backdrop picture, paints the result through a canvas onto a
 * transparent image and checks sizes and pixels. The first test asks for several texts to be drawn
 * later and compares one with the same text drawn directly.
 */
#include <QImage>
#include <QPainter>

#include "platform/kit/canvas.h"
#include "platform/kit/text_image.h"
#include "platform/kit/text_metrics.h"
#include "tests/platform/kit/core/kit_test.h"
#include "tests/support/main/environment.h"

namespace ui {
namespace {

constexpr Color kRed = 0xFFFF0000;

// The picture as the screen gets it, on transparent black.
QImage Painted(const TextImage& image) {
  QImage target(image.size().width, image.size().height, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  Canvas canvas(painter, Rect::At({0, 0}, image.size()));
  canvas.DrawTextImage({0, 0}, image);
  // The painter has to finish before its target is handed out.
  painter.end();
  return target;
}

// Asks for an exact match, so only fully covered pixels count and blended edges do not.
bool HasColor(const QImage& image, QRgb color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == color) return true;
    }
  }
  return false;
}

class TextImageTest : public KitTest {};

TEST_F(TextImageTest, DrawsOutlinedTextOnItsOwnThreadInTheOrderAsked) {
  const TextImageStyle style{
      .font_size = 24, .color = 0xFFFFFFFF, .outline_color = 0xFF000000, .outline_offset = 1};
  std::vector<TextImage> drawn;
  // The last text is one character of two UTF-16 units.
  for (const char16_t* text : {u"前方高能", u"前方高能前方高能", u"𠮷"}) {
    RasterizeTextLater({.text = text, .style = style},
                       [&drawn](const TextImage& image) { drawn.push_back(image); });
  }
  // The callbacks write to a local vector, so the test waits for all three before going on.
  ASSERT_TRUE(test::WaitFor([&] { return drawn.size() == 3; }));
  ASSERT_FALSE(drawn[0].IsNull());
  // Twice the letters, about twice as wide; a line high, and the outline around it.
  EXPECT_NEAR(drawn[1].size().width - 2, 2 * (drawn[0].size().width - 2), 2);
  EXPECT_EQ(drawn[0].size().height, GetLineHeight("system_24") + 2);
  EXPECT_GT(drawn[2].size().width, 2);

  const QImage pixels = Painted(drawn[0]);
  EXPECT_TRUE(HasColor(pixels, 0xFFFFFFFF));
  EXPECT_TRUE(HasColor(pixels, 0xFF000000)) << "no outline";
  // What the thread drew is what the GUI thread draws.
  EXPECT_EQ(pixels, Painted(RasterizeText({.text = u"前方高能", .style = style})));
}

TEST_F(TextImageTest, StretchesTheBackdropBehindTheText) {
  QImage bubble(40, 20, QImage::Format_RGB32);
  bubble.fill(QColor(kRed));
  const std::string path = test::Home() / "bubble.png";
  ASSERT_TRUE(bubble.save(QString::fromStdString(path), "PNG"));

  const TextImage image = RasterizeText(
      {.text = u"好",
       .style = {.font_size = 24, .color = 0xFFFFFFFF},
       .backdrop = TextBackdrop{
           .picture = path, .corner = {8, 8, 8, 8}, .left = 26, .right = 26, .height = 44}});
  EXPECT_EQ(image.size().height, 44);
  // The bare text uses the default style, so the sum holds only while that gives the same width as
  // size 24.
  EXPECT_EQ(image.size().width, 26 + RasterizeText({.text = u"好"}).size().width + 26);
  const QImage pixels = Painted(image);
  EXPECT_EQ(pixels.pixel(2, 2), kRed);
  // The mirror of (2, 2) in a height of 44: three in from the far edges, inside the corner that
  // keeps its size.
  EXPECT_EQ(pixels.pixel(image.size().width - 3, 41), kRed);

  // The theme's own bubble is found by its usual name, as a drawing.
  const TextImage themed = RasterizeText(
      {.text = u"好",
       .backdrop = TextBackdrop{.picture = "player/danmu/danmu_sent_bg.png", .height = 44}});
  // The top byte is alpha, and at y 4 something other than transparency must show.
  EXPECT_NE(Painted(themed).pixel(themed.size().width / 2, 4) >> 24, 0u) << "no bubble";
}

TEST_F(TextImageTest, DrawsNothingForNoText) {
  EXPECT_TRUE(RasterizeText({.text = u""}).IsNull());
}

}  // namespace
}  // namespace ui
