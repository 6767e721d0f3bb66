/*
 * Reads picture files and turns them into finished pixels. Probe records a file's size and stamp,
 * and a Rendition built on that yields an identifying key and the image. Render decodes the file,
 * RenderDrawing draws an SVG, and RenderFrame takes a frame that is already decoded. All three
 * bring the source rectangle to DecodedSize and end in Finish, which stretches a nine-patch, tints
 * and rounds, in this order. Sizes, corners and radii are multiplied by the scale on the way to
 * pixels.
 */
#include "platform/kit/internal/rendition.h"

#include <sys/stat.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <array>

#include "platform/kit/internal/qt_types.h"

namespace ui {
namespace {

QString NameOf(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

// A new QImage has undefined pixels, hence the fill. An empty size gives a null image.
QImage ClearImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The pixels to decode: a nine-patch is stretched afterwards.
QSize DecodedSize(const Rendition& rendition) {
  // A nine-patch with a 30 by 30 source at scale 2 is decoded at 60 by 60, whatever its final
  // size.
  const Size size = rendition.corner == Insets() ? rendition.size : rendition.source.GetSize();
  return ToQt(size) * rendition.scale;
}

// Where the three bands of a nine-patch begin and end. The edges shrink when they do not fit.
std::array<int, 4> Cuts(int length, double first, double last) {
  // A length of 100 with edges 10 and 20 gives 0, 10, 80, 100. A length of 20 with edges 30 and 10
  // shrinks them by half and gives 0, 15, 15, 20. Two edges of 0 never reach the division.
  const double shrink = first + last > length ? length / (first + last) : 1;
  return {0, qRound(first * shrink), length - qRound(last * shrink), length};
}

QImage StretchMiddle(const QImage& picture, const Rendition& rendition) {
  const Insets& corner = rendition.corner;
  const double scale = rendition.scale;
  QImage result = ClearImage(ToQt(rendition.size) * scale);
  // Used for both images with the same edges, so where these fit, corners are copied pixel for
  // pixel and only the bands between them stretch.
  const auto cuts = [&](const QImage& image, int column, int row) {
    const auto x = Cuts(image.width(), corner.left * scale, corner.right * scale);
    const auto y = Cuts(image.height(), corner.top * scale, corner.bottom * scale);
    return QRect(x[column], y[row], x[column + 1] - x[column], y[row + 1] - y[row]);
  };
  QPainter painter(&result);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRect to = cuts(result, column, row);
      QRect from = cuts(picture, column, row);
      // Edges that meet leave no middle; the line where they meet serves as one.
      from.setSize(from.size().expandedTo({1, 1}));
      if (!to.isEmpty()) painter.drawImage(to, picture, from);
    }
  }
  return result;
}

QImage Finish(QImage image, const Rendition& rendition) {
  if (image.isNull()) return image;
  if (rendition.corner != Insets()) image = StretchMiddle(image, rendition);
  // Tinting and rounding both work through the alpha channel, so even an opaque picture needs one
  // for them.
  const bool translucent = image.hasAlphaChannel() || rendition.tint || rendition.radius > 0;
  image.convertTo(translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // With a ratio of 1 the painter counts in pixels, as the scaled radius below does. The real
  // ratio is set once the painter has ended.
  image.setDevicePixelRatio(1);
  QPainter painter(&image);
  if (rendition.tint) {
    // Replaces the colours but keeps the picture's own alpha, so the tint takes its shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), ToQColor(*rendition.tint));
  }
  if (rendition.radius > 0) CutCorners(painter, image.rect(), rendition.radius * rendition.scale);
  painter.end();
  image.setDevicePixelRatio(rendition.scale);
  return image;
}

}  // namespace

std::optional<PictureFile> PictureFile::Probe(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  PictureFile file{.path = path, .is_drawing = path.ends_with(".svg")};
  // The inode is included so that a file replaced by another of the same size and time still gets
  // a new stamp.
  file.stamp =
      qHashMulti(0, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size, status.st_ino);
  if (file.is_drawing) {
    const QSvgRenderer drawing(NameOf(path));
    file.size = FromQt(drawing.defaultSize());
    file.is_animated = drawing.animated();
  } else {
    QImageReader reader(NameOf(path));
    // Goes by the content, so a picture with the wrong file extension is still read.
    reader.setDecideFormatFromContent(true);
    file.size = FromQt(reader.size());
    // Qt passes on the negative height of a BMP that is stored top row first.
    if (reader.format() == "bmp") file.size.height = std::abs(file.size.height);
    file.is_animated = reader.supportsAnimation() && reader.imageCount() > 1;
  }
  // Also catches files that could not be parsed, for their size is empty.
  if (file.size.IsEmpty()) return std::nullopt;
  return file;
}

QByteArray Rendition::Key() const {
  // All values are 64 bits wide, so the array has no padding with undefined bytes. The scale
  // counts in thousandths: 1.25 becomes 1250. A missing tint is -1, which keeps it apart from a
  // tint of 0. The path comes last because its length varies.
  const std::int64_t numbers[] = {static_cast<std::int64_t>(file.stamp),
                                  source.left,
                                  source.top,
                                  source.right,
                                  source.bottom,
                                  corner.left,
                                  corner.top,
                                  corner.right,
                                  corner.bottom,
                                  size.width,
                                  size.height,
                                  qRound(scale * 1000),
                                  radius,
                                  smooth,
                                  tint ? std::int64_t{*tint} : -1};
  return QByteArray(reinterpret_cast<const char*>(numbers), sizeof numbers)
      .append(file.path.c_str());
}

QImage Rendition::Render() const {
  if (file.is_drawing) {
    QSvgRenderer drawing(NameOf(file.path));
    return RenderDrawing(drawing);
  }
  QImageReader reader(NameOf(file.path));
  reader.setDecideFormatFromContent(true);
  if (source.GetSize() != file.size) reader.setClipRect(ToQt(source));
  // Enlarging is left until after decoding: only shrinking saves the decoder any work.
  const QSize wanted = DecodedSize(*this);
  // Both sides must shrink: a source of 100 by 100 wanted at 50 by 200 is decoded in full and
  // scaled below.
  if (wanted.width() < source.Width() && wanted.height() < source.Height())
    reader.setScaledSize(wanted);
  const QImage image = reader.read();
  if (image.isNull()) return image;
  return Finish(image.scaled(wanted, Qt::IgnoreAspectRatio,
                             smooth ? Qt::SmoothTransformation : Qt::FastTransformation),
                *this);
}

QImage Rendition::RenderDrawing(QSvgRenderer& drawing) const {
  QImage image = ClearImage(DecodedSize(*this));
  if (image.isNull()) return image;
  QPainter painter(&image);
  // Maps source units to pixels. For a source from (10, 10) to (30, 30) and an image of 40 by 40,
  // the factor is 2 and the drawing starts at (-10, -10), so whatever lies outside the source
  // falls off the image.
  painter.scale(1.0 * image.width() / source.Width(), 1.0 * image.height() / source.Height());
  drawing.render(&painter, ToQt(Rect::At(-source.TopLeft(), file.size)));
  painter.end();
  return Finish(std::move(image), *this);
}

QImage Rendition::RenderFrame(const QImage& frame) const {
  if (frame.isNull()) return frame;
  // The crop is in the file's own pixels, so the frame must come in unscaled.
  return Finish(frame.copy(ToQt(source))
                    .scaled(DecodedSize(*this), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                *this);
}

void CutCorners(QPainter& painter, const QRectF& rect, double radius) {
  // Half the shorter side is the limit: a rectangle of 20 by 10 gets at most 5.
  radius = std::min({radius, rect.width() / 2, rect.height() / 2});
  QPainterPath outside;
  // By the path's odd-even rule only the area between the two shapes is filled. The extra pixel
  // all round keeps the outer edge of the path off the picture's border.
  outside.addRect(rect.adjusted(-1, -1, 1, 1));
  outside.addRoundedRect(rect, radius, radius);
  painter.setRenderHint(QPainter::Antialiasing);
  // Takes away alpha where the path is painted; only the opacity of the black matters.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  painter.fillPath(outside, Qt::black);
}

}  // namespace ui
