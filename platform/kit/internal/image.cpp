#include "platform/kit/internal/image.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/kit/canvas.h"
#include "platform/kit/control.h"
#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/qt_types.h"

namespace ui {
namespace {

// Up to here, decoding takes less than a frame can spare, and the picture appears without a gap.
constexpr std::int64_t kSmallPicturePixels = 200 * 200;
constexpr nbase::Milliseconds kFrameInterval{25};

// The frames of an animated file. It moves on only while it is painted.
class Animation {
 public:
  explicit Animation(const PictureFile& file) : name_(QFile::decodeName(file.path.c_str())) {
    if (!file.is_drawing) return;
    // Before loading, which would otherwise start a timer that never stops.
    drawing_.emplace().setFramesPerSecond(0);
    drawing_->load(name_);
  }

  QImage Render(const Rendition& rendition, Control& owner) {
    if (!waiting_) {
      waiting_ = true;
      const auto delay = drawing_ ? kFrameInterval : ReadFrame();
      nbase::MessageLoop::Current()->PostTask(alive_.ToWeakCallback([this, &owner] {
        waiting_ = false;
        owner.Invalidate();
      }),
                                              delay);
    }
    return drawing_ ? rendition.RenderDrawing(*drawing_) : rendition.RenderFrame(frame_);
  }

 private:
  // Answers how long the frame stays.
  nbase::Milliseconds ReadFrame() {
    if (!reader_ || !reader_->canRead()) {
      reader_.emplace(name_);
      reader_->setDecideFormatFromContent(true);
    }
    if (QImage frame = reader_->read(); !frame.isNull()) {
      frame_ = std::move(frame);
    } else {
      reader_.reset();
      return kFrameInterval;
    }
    return std::max(kFrameInterval, nbase::Milliseconds(reader_->nextImageDelay()));
  }

  const QString name_;
  std::optional<QSvgRenderer> drawing_;
  std::optional<QImageReader> reader_;
  QImage frame_;
  bool waiting_ = false;
  nbase::WeakCallbackFlag alive_;
};

// The largest rectangle of the given shape in the middle of `area`.
Rect FitInside(const Rect& area, Size shape) {
  const QSize size = ToQt(shape).scaled(ToQt(area.GetSize()), Qt::KeepAspectRatio);
  return AlignedRect(area, FromQt(size.expandedTo({1, 1})), Align::kCenter, Align::kCenter);
}

}  // namespace

class Image::Picture {
 public:
  explicit Picture(Control* owner) : owner_(owner) {}

  void Reset(ImageRecipe recipe) {
    recipe_ = std::move(recipe);
    Reload();
  }

  bool ReloadIfRewritten() {
    if (file_ && file_ == ImageCache::Get().Probe(recipe_.file)) return false;
    Reload();
    return true;
  }

  void Draw(Canvas& canvas, const Rect& rect, int radius, std::optional<Color> tint) {
    Rect target = recipe_.Place(rect);
    if (!target.Intersects(canvas.dirty()) || !Probe()) return;
    const Rect whole = Rect::At({}, file_->size);
    Rect source = recipe_.source.IsEmpty() ? whole : recipe_.source.Intersected(whole);
    if (source.IsEmpty()) return;
    if (recipe_.fit == Fit::kCover) source = FitInside(source, target.GetSize());
    if (recipe_.fit == Fit::kContain) target = FitInside(target, source.GetSize());

    QPainter& painter = canvas.painter();
    const QImage pixels = GetPixels({.file = *file_,
                                     .source = source,
                                     .size = target.GetSize(),
                                     .scale = painter.device()->devicePixelRatio(),
                                     .corner = recipe_.corner,
                                     .tint = tint ? tint : recipe_.tint,
                                     .smooth = recipe_.smooth,
                                     .radius = target == rect ? radius : 0});
    if (pixels.isNull()) return;
    if (rect.Contains(target)) return painter.drawImage(ToQt(target), pixels);
    // Only `rect` is repainted when the picture changes.
    painter.save();
    painter.setClipRect(ToQt(rect), Qt::IntersectClip);
    painter.drawImage(ToQt(target), pixels);
    painter.restore();
  }

 private:
  void Reload() {
    file_.reset();
    animation_.reset();
    decode_.Cancel();
    decoding_ = false;
  }

  bool Probe() {
    if (file_) return true;
    file_ = ImageCache::Get().Probe(recipe_.file);
    if (file_) return true;
    LOG_IF(WARNING, !std::exchange(complained_, true)) << "cannot read picture " << recipe_.file;
    return false;
  }

  QImage GetPixels(const Rendition& rendition) {
    if (owner_ && file_->is_animated) {
      if (!animation_) animation_ = std::make_unique<Animation>(*file_);
      return animation_->Render(rendition, *owner_);
    }
    ImageCache& cache = ImageCache::Get();
    const QByteArray key = rendition.Key();
    QImage pixels = cache.Find(key);
    if (pixels.isNull() && ShouldDecodeLater()) {
      DecodeLater(rendition);
      // What was shown last stands in, so that resizing and switching do not flicker.
      return cache.Find(shown_key_);
    }
    if (pixels.isNull()) {
      pixels = rendition.Render();
      cache.Insert(key, pixels);
    }
    if (pixels.isNull()) file_.reset();
    shown_key_ = key;
    return pixels;
  }

  bool ShouldDecodeLater() const {
    return owner_ && !file_->is_drawing &&
           std::int64_t{file_->size.width} * file_->size.height > kSmallPicturePixels;
  }

  void DecodeLater(const Rendition& rendition) {
    if (std::exchange(decoding_, true)) return;
    ImageCache::Get().RenderLater(rendition,
                                  decode_.ToWeakCallback([this, key = rendition.Key()](bool ok) {
                                    decoding_ = false;
                                    if (!ok) file_.reset();
                                    // Repainting after a failure decodes again, so it is done only
                                    // to take a stand-in away.
                                    if (ok || !shown_key_.isEmpty()) owner_->Invalidate();
                                    shown_key_ = ok ? key : QByteArray();
                                  }));
  }

  Control* const owner_;
  ImageRecipe recipe_;
  std::optional<PictureFile> file_;
  QByteArray shown_key_;
  std::unique_ptr<Animation> animation_;
  bool decoding_ = false;
  bool complained_ = false;
  nbase::WeakCallbackFlag decode_;
};

Image::Image(Control* owner) : picture_(std::make_unique<Picture>(owner)) {}

Image::~Image() = default;

bool Image::Set(const std::string& text) {
  if (text == text_) return picture_->ReloadIfRewritten();
  text_ = text;
  picture_->Reset(ImageRecipe::Parse(text));
  return true;
}

void Image::Draw(Canvas& canvas, const Rect& rect, int radius, std::optional<Color> tint) {
  picture_->Draw(canvas, rect, radius, tint);
}

}  // namespace ui
