#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "platform/base/weak_callback.h"
#include "platform/kit/text_image.h"

namespace ui {

// The pictures of texts that are shown again and again, drawn once on the kit's text thread and
// kept until they take more than a budget of bytes, the oldest going first. `Key` is what tells one
// picture from another for its owner, and must be ordered. GUI thread.
template <typename Key>
class TextImageCache {
 public:
  explicit TextImageCache(std::int64_t budget_bytes) : budget_(budget_bytes) {}

  // Null until the picture is there. A text that could not be drawn is kept as a null picture, so
  // that it is not asked for again and again.
  const TextImage* Find(const Key& key) const {
    const auto found = images_.find(key);
    return found == images_.end() ? nullptr : &found->second;
  }

  // The picture if it is there; otherwise asks for it once, and runs `ready` when it comes. Neither
  // runs after Clear or the end of the cache.
  const TextImage* Get(const Key& key, const std::function<TextImageRequest()>& request,
                       std::function<void()> ready) {
    if (const TextImage* image = Find(key)) return image;
    if (pending_.insert(key).second) {
      RasterizeTextLater(
          request(), alive_.ToWeakCallback([this, key, ready = std::move(ready)](TextImage image) {
            if (!pending_.erase(key)) return;
            Keep(key, std::move(image));
            if (ready) ready();
          }));
    }
    return nullptr;
  }

  void Clear() {
    alive_.Cancel();
    images_.clear();
    order_.clear();
    bytes_ = 0;
    pending_.clear();
  }

  // The pictures being drawn and those kept.
  std::size_t pending() const { return pending_.size(); }
  std::size_t cached() const { return images_.size(); }

 private:
  void Keep(const Key& key, TextImage image) {
    const std::int64_t bytes = image.bytes();
    if (!images_.emplace(key, std::move(image)).second) return;
    order_.push_back(key);
    bytes_ += bytes;
    while (bytes_ > budget_ && order_.size() > 1) {
      const auto oldest = images_.find(order_.front());
      bytes_ -= oldest->second.bytes();
      images_.erase(oldest);
      order_.pop_front();
    }
  }

  std::int64_t budget_;
  std::map<Key, TextImage> images_;
  std::deque<Key> order_;  // Oldest first.
  std::int64_t bytes_ = 0;
  std::set<Key> pending_;
  nbase::WeakCallbackFlag alive_;
};

}  // namespace ui
