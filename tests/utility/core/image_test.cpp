/*
 * Checks picture conversion by decoding the results again with Qt. SavePicture writes a
 * two-coloured source in a chosen format, and ResizeAndCompress turns it into a PNG of the
 * requested size. The second test feeds broken or foreign content to both functions and expects a
 * refusal without an output file.
 */
#include "utility/image.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/main/environment.h"

namespace utility::image {
namespace {

using test::Home;

// Red on the left and blue on the right, under a name that does not tell the format.
std::filesystem::path SavePicture(const char* format) {
  QImage picture(100, 50, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixelColor(x, y, x < 50 ? Qt::red : Qt::blue);
    }
  }
  const std::filesystem::path path = Home() / "海报.gif";
  // The format is passed explicitly, as Qt would otherwise go by the extension.
  EXPECT_TRUE(picture.save(path.c_str(), format));
  return path;
}

TEST(Image, IsStretchedAndStoredAsPng) {
  const std::filesystem::path target = Home() / "small.jpg";
  for (const char* format : {"PNG", "JPEG", "WEBP"}) {
    // 100 x 50 becomes 40 x 40, so the proportions are given up.
    ASSERT_TRUE(ResizeAndCompress(SavePicture(format).u16string(), target.u16string(), 40, 40, 0));
    // Names the decoder because the target ends in .jpg while its content is PNG.
    const QImage result(target.c_str(), "PNG");
    ASSERT_EQ(result.size(), QSize(40, 40));
    EXPECT_TRUE(test::ReadFile(target).starts_with("\x89PNG"));
    // The points lie near the bottom and the top edge, so a picture fitted in as 40 x 20 with bars
    // would fail. The threshold leaves room for lossy formats.
    EXPECT_GT(result.pixelColor(2, 38).red(), 200);
    EXPECT_GT(result.pixelColor(38, 2).blue(), 200);
  }
  EXPECT_FALSE(ResizeAndCompress(target.u16string(), target.u16string(), 0, 40, 0));
}

TEST(Image, ErrorPagesAndCutFilesAreNoPictures) {
  const auto first_part = [](const char* format) {
    const std::string whole = test::ReadFile(SavePicture(format));
    // Takes away more than PNG's closing chunk of 12 bytes and also JPEG's end marker.
    return whole.substr(0, whole.size() - 30);
  };
  const std::filesystem::path source = Home() / "broken.png";
  // The SVG is well formed, but an error page in that form must not pass for a poster.
  const std::string cases[] = {"", "<html>404</html>", first_part("PNG"), first_part("JPEG"),
                               R"(<svg width="9" height="9"><text>404</text></svg>)"};
  for (const std::string& content : cases) {
    test::WriteFile(source, content);
    EXPECT_FALSE(IsDecodablePicture(source.u16string())) << content.substr(0, 10);
    EXPECT_FALSE(ResizeAndCompress(source.u16string(), (Home() / "out").u16string(), 4, 4, 0));
    EXPECT_FALSE(std::filesystem::exists(Home() / "out"));
  }
}

}  // namespace
}  // namespace utility::image
