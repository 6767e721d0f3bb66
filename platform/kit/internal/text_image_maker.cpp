/*
 * Turns a line of text, with an optional outline and a stretched picture behind it, into an image.
 * The work has two halves: Prepare collects font, scale and picture into a Job on the calling
 * thread, and Draw paints from that Job alone, which lets it run on the pool's thread. Later posts
 * the finished image back to the message loop, while Now runs both halves at once for the caller.
 */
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
// Holds its own copies, because the request and the theme may not be read once the drawing has
// moved to the other thread.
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
  // Drops the jobs not yet begun, then waits for the running one, which still uses loop_ through
  // this object.
  painter_.clear();
  painter_.waitForDone();
}

TextImageMaker::Job TextImageMaker::Prepare(const TextImageRequest& request) {
  // Builds an id such as "system_bold_16". The size is at least 1, since GetFont would answer 0
  // with its default size.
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
  // The rim widens the picture on all four sides, so that the shifted outline copies stay inside.
  const int rim = std::max(0, job.style.outline_offset);
  const QFontMetricsF metrics(job.font);
  const Size text_size{static_cast<int>(std::ceil(metrics.horizontalAdvance(job.text))) + 2 * rim,
                       job.line_height + 2 * rim};
  Size size = text_size;
  Point text_at{0, 0};
  if (job.backdrop) {
    // Text of 50 by 20 with left 10, right 8 and height 30 gives 68 by 30, with the text at (10,
    // 5). Text higher than the backdrop makes the picture grow.
    size = {job.backdrop->left + text_size.width + job.backdrop->right,
            std::max(job.backdrop->height, text_size.height)};
    text_at = {job.backdrop->left, (size.height - text_size.height) / 2};
  }
  // The pixels are scaled, but the ratio set below lets the painting go on in unscaled units: 68
  // by 30 at scale 2 has 136 by 60 pixels.
  auto image = std::make_shared<QImage>(QSize(size.width, size.height) * job.scale,
                                        QImage::Format_ARGB32_Premultiplied);
  if (image->isNull()) return result;
  image->setDevicePixelRatio(job.scale);
  image->fill(Qt::transparent);
  QPainter painter(image.get());
  if (job.picture) {
    // Stretched as a skin stretches it: the corners keep their size.
    const Rendition bubble{.file = *job.picture,
                           .source = Rect::At({0, 0}, job.picture->size),
                           .size = size,
                           .scale = job.scale,
                           .corner = job.backdrop->corner};
    painter.drawImage(QPointF(0, 0), bubble.Render());
  }
  painter.setFont(job.font);
  const QPointF baseline(text_at.x + rim,
                         text_at.y + rim + BaselineOf(job.font_size, job.line_height));
  // The top byte is the alpha, so a fully transparent outline is skipped. The four diagonal copies
  // go first, to lie under the text.
  if (rim > 0 && job.style.outline_color >> 24 != 0) {
    painter.setPen(ToQColor(job.style.outline_color));
    for (const QPointF offset :
         {QPointF(-rim, -rim), QPointF(-rim, rim), QPointF(rim, -rim), QPointF(rim, rim)}) {
      painter.drawText(baseline + offset, job.text);
    }
  }
  painter.setPen(ToQColor(job.style.color));
  painter.drawText(baseline, job.text);
  // The painter must let go of the image before it is handed over.
  painter.end();
  result.image_ = std::move(image);
  result.size_ = size;
  return result;
}

void TextImageMaker::Later(const TextImageRequest& request, std::function<void(TextImage)> done) {
  const auto report = alive_.ToWeakCallback(std::move(done));
  // Prepare runs in the capture, thus still on the calling thread.
  painter_.start([this, job = Prepare(request), report] {
    // Draw runs here on the pool's thread, before the task is posted; only the report runs on the
    // loop.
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
