#include "platform/kit/internal/image_cache.h"

namespace ui {
namespace {

constexpr int kDecoderThreads = 3;

}  // namespace

ImageCache::ImageCache() {
  decoders_.setMaxThreadCount(kDecoderThreads);
}

ImageCache::~ImageCache() {
  decoders_.clear();
  decoders_.waitForDone();
}

std::optional<PictureFile> ImageCache::Probe(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.starts_with('/')) return PictureFile::Probe(name);
  if (const auto found = theme_files_.find(name); found != theme_files_.end()) return found->second;
  const auto file = PictureFile::Probe(ResolveThemeFile(name));
  if (file) theme_files_.emplace(name, *file);
  return file;
}

QImage ImageCache::Find(const QByteArray& key) const {
  const QImage* image = images_.object(key);
  return image ? *image : QImage();
}

void ImageCache::Insert(const QByteArray& key, const QImage& image) {
  // One that exceeds the capacity is kept alone: refusing it would have it decoded without end.
  if (!image.isNull())
    images_.insert(key, new QImage(image), std::min(image.sizeInBytes(), kCapacityBytes));
}

void ImageCache::RenderLater(const Rendition& rendition, std::function<void(bool)> done) {
  const QByteArray key = rendition.Key();
  auto& waiting = waiting_[key];
  waiting.push_back(std::move(done));
  if (waiting.size() > 1) return;
  const auto report =
      alive_.ToWeakCallback([this, key](const QImage& image) { OnRendered(key, image); });
  decoders_.start(
      [this, rendition, report] { loop_.PostTask(std::bind_front(report, rendition.Render())); },
      ++requests_);
}

void ImageCache::OnRendered(const QByteArray& key, const QImage& image) {
  Insert(key, image);
  const auto request = waiting_.extract(key);
  for (const auto& done : request.mapped()) done(!image.isNull());
}

}  // namespace ui
