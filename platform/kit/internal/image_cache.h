#pragma once

#include <QCache>
#include <QThreadPool>
#include <map>
#include <vector>

#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/internal/rendition.h"
#include "platform/kit/internal/single.h"

namespace ui {

// Keeps the most recently drawn renditions, up to a number of bytes, and decodes in the background.
// Failures are not kept. GUI thread.
class ImageCache : public Single<ImageCache> {
 public:
  static constexpr qsizetype kCapacityBytes = 96 << 20;

  ImageCache();
  ~ImageCache();

  // `name` is relative to the theme or absolute. Only the theme's files are taken never to change.
  std::optional<PictureFile> Probe(const std::string& name);

  // Null when absent.
  QImage Find(const QByteArray& key) const;
  void Insert(const QByteArray& key, const QImage& image);

  // Renders on another thread, the latest request first, and then reports whether it succeeded.
  void RenderLater(const Rendition& rendition, std::function<void(bool)> done);
  bool IsIdle() const { return waiting_.empty(); }

 private:
  void OnRendered(const QByteArray& key, const QImage& image);

  nbase::MessageLoop& loop_ = *nbase::MessageLoop::Current();
  std::map<std::string, PictureFile> theme_files_;
  QCache<QByteArray, QImage> images_{kCapacityBytes};
  std::map<QByteArray, std::vector<std::function<void(bool)>>> waiting_;
  int requests_ = 0;
  QThreadPool decoders_;
  nbase::WeakCallbackFlag alive_;
};

}  // namespace ui
