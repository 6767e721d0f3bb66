#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"

class CPosterRequest;

// Keeps one download per cache path and tells everyone who waits for it. A file gets its cache name
// only once it has proved to be a picture. One that was cached in an earlier run may have been cut
// short or garbled on disk since, so it is decoded once before it is first shown, and downloaded
// anew if it no longer decodes. When the cache is cleared, every picture that a request still
// shows is fetched again. Boxes use it through CPosterRequest. UI thread only.
class CPosterLoader : public virtual nbase::SupportWeakCallback, private CancelableClient {
 public:
  using Waiter = nbase::WeakCallback<std::function<void(bool ok)>>;

  // The one loader. It lives as long as somebody holds it.
  static std::shared_ptr<CPosterLoader> GetShared();

  CPosterLoader();

  // Never calls `waiter` before it returns. A picture that is already in the cache is checked.
  void Fetch(const std::string& url, const WString& path, Waiter waiter);

  // True when the picture at `path` has been downloaded or checked while this loader lived.
  bool IsKnownGood(const WString& path) const { return known_good_.contains(path); }

  // True when no picture is queued, being checked or being downloaded.
  bool IsIdle() const { return downloads_.empty(); }

  // A request that shows a picture, until it forgets it or goes.
  void Watch(CPosterRequest* request) { showing_.insert(request); }
  void Unwatch(CPosterRequest* request) { showing_.erase(request); }

 private:
  struct Download {
    std::string url;
    std::vector<Waiter> waiters;
  };

  void StartQueued();
  void CheckCachedImage(const WString& path);
  void OnCachedImageChecked(const WString& path, bool ok);
  void DownloadImage(const std::string& url, const WString& path);
  void OnImageDownloaded(const WString& path, bool ok, std::int64_t bytes,
                         const WString& temporary);
  void Finish(const WString& path, bool ok);
  void OnCacheCleared();

  std::map<WString, Download> downloads_;  // Queued and running, by cache path.
  std::deque<WString> queue_;
  int running_ = 0;
  std::set<WString> known_good_;
  std::set<CPosterRequest*> showing_;
};
