#include "platform/kit/internal/text_image_maker.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <array>
#include <cmath>

#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/rendition.h"
#include "platform/kit/internal/text_block.h"
#include "platform/kit/internal/theme_store.h"

namespace ui {
namespace {

// The picture at its own size, in the screen's pixels.
QImage LoadPicture(const PictureFile& file, double scale) {
  if (!file.is_drawing) {
    QImageReader reader(QString::fromStdString(file.path));
    reader.setDecideFormatFromContent(true);
    return reader.read();
  }
  QSvgRenderer drawing(QString::fromStdString(file.path));
  QImage image(QSize(file.size.width, file.size.height) * scale,
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawing.render(&painter);
  return image;
}

// Nine cells: the corners keep their size, the edges stretch along, the middle both ways.
void DrawBackdrop(QPainter& painter, const PictureFile& file, const Insets& corner, Size size,
                  double scale) {
  const QImage picture = LoadPicture(file, scale);
  if (picture.isNull()) return;
  const double unit = picture.width() / static_cast<double>(file.size.width);
  const auto cuts = [](double length, double first, double last) {
    const double shrink = first + last > length ? length / (first + last) : 1;
    return std::array<double, 4>{0, first * shrink, length - last * shrink, length};
  };
  const auto from_x = cuts(picture.width(), corner.left * unit, corner.right * unit);
  const auto from_y = cuts(picture.height(), corner.top * unit, corner.bottom * unit);
  const auto to_x = cuts(size.width, corner.left, corner.right);
  const auto to_y = cuts(size.height, corner.top, corner.bottom);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const QRectF to(QPointF(to_x[column], to_y[row]), QPointF(to_x[column + 1], to_y[row + 1]));
      const QRectF from(QPointF(from_x[column], from_y[row]),
                        QPointF(from_x[column + 1], from_y[row + 1]));
      if (to.width() > 0 && to.height() > 0 && from.width() > 0 && from.height() > 0)
        painter.drawImage(to, picture, from);
    }
  }
}

}  // namespace

struct TextImageMaker::Job {
  QString text;
  QFont font;
  int font_size = 0;
  int line_height = 0;
  TextImageStyle style;
  std::optional<TextBackdrop> backdrop;
  std::optional<PictureFile> picture;
  double scale = 1;
};

TextImageMaker::TextImageMaker() {
  // One thread: the pictures come back in order, and they cost the machine one core at most.
  painter_.setMaxThreadCount(1);
}

TextImageMaker::~TextImageMaker() {
  painter_.clear();
  painter_.waitForDone();
}

TextImageMaker::Job TextImageMaker::Prepare(const TextImageRequest& request) {
  const std::string id = (request.style.bold ? "system_bold_" : "system_") +
                         std::to_string(std::max(1, request.style.font_size));
  const Font& font = ThemeStore::Get().GetFont(id);
  const QScreen* screen = QGuiApplication::primaryScreen();
  Job job{.text = ToQt(request.text),
          .font = font.font,
          .font_size = font.size,
          .line_height = font.line_height,
          .style = request.style,
          .backdrop = request.backdrop,
          .scale = screen ? screen->devicePixelRatio() : 1.0};
  if (request.backdrop) job.picture = ImageCache::Get().Probe(request.backdrop->picture.str());
  return job;
}

TextImage TextImageMaker::Draw(const Job& job) {
  TextImage result;
  if (job.text.isEmpty()) return result;
  const int rim = std::max(0, job.style.outline_offset);
  const QFontMetricsF metrics(job.font);
  const Size text_size{static_cast<int>(std::ceil(metrics.horizontalAdvance(job.text))) + 2 * rim,
                       job.line_height + 2 * rim};
  Size size = text_size;
  Point text_at{0, 0};
  if (job.backdrop) {
    size = {job.backdrop->left + text_size.width + job.backdrop->right,
            std::max(job.backdrop->height, text_size.height)};
    text_at = {job.backdrop->left, (size.height - text_size.height) / 2};
  }
  auto image = std::make_shared<QImage>(QSize(size.width, size.height) * job.scale,
                                        QImage::Format_ARGB32_Premultiplied);
  if (image->isNull()) return result;
  image->setDevicePixelRatio(job.scale);
  image->fill(Qt::transparent);
  QPainter painter(image.get());
  if (job.picture) DrawBackdrop(painter, *job.picture, job.backdrop->corner, size, job.scale);
  painter.setFont(job.font);
  const QPointF baseline(text_at.x + rim,
                         text_at.y + rim + BaselineOf(job.font_size, job.line_height));
  if (rim > 0 && job.style.outline_color >> 24 != 0) {
    painter.setPen(ToQColor(job.style.outline_color));
    for (const QPointF offset :
         {QPointF(-rim, -rim), QPointF(-rim, rim), QPointF(rim, -rim), QPointF(rim, rim)}) {
      painter.drawText(baseline + offset, job.text);
    }
  }
  painter.setPen(ToQColor(job.style.color));
  painter.drawText(baseline, job.text);
  painter.end();
  result.image_ = std::move(image);
  result.size_ = size;
  return result;
}

void TextImageMaker::Later(const TextImageRequest& request, std::function<void(TextImage)> done) {
  const auto report = alive_.ToWeakCallback(std::move(done));
  painter_.start([this, job = Prepare(request), report] {
    loop_.PostTask([report, image = Draw(job)] { report(image); });
  });
}

TextImage TextImageMaker::Now(const TextImageRequest& request) {
  return Draw(Prepare(request));
}

std::int64_t TextImage::bytes() const {
  return image_ ? image_->sizeInBytes() : 0;
}

void RasterizeTextLater(TextImageRequest request, std::function<void(TextImage)> done) {
  TextImageMaker::Get().Later(request, std::move(done));
}

TextImage RasterizeText(const TextImageRequest& request) {
  return TextImageMaker::Get().Now(request);
}

}  // namespace ui
