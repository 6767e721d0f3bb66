#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"

// Keeps one download per cache path and tells everyone who waits for it. A file gets its cache name
// only once it has proved to be a picture, so whatever lies in the cache can be shown. Boxes use it
// through CPosterRequest. UI thread only.
class CPosterLoader : public virtual nbase::SupportWeakCallback, private CancelableClient {
 public:
  using Waiter = nbase::WeakCallback<std::function<void(bool ok)>>;

  // The one loader. It lives as long as somebody holds it.
  static std::shared_ptr<CPosterLoader> GetShared();

  // Never calls `waiter` before it returns.
  void Fetch(const std::string& url, const WString& path, Waiter waiter);

 private:
  struct Download {
    std::string url;
    std::vector<Waiter> waiters;
  };

  void StartQueued();
  void DownloadImage(const std::string& url, const WString& path);
  void OnImageDownloaded(const WString& path, bool ok, std::int64_t bytes,
                         const WString& temporary);
  void Finish(const WString& path, bool ok);

  std::map<WString, Download> downloads_;  // Queued and running, by cache path.
  std::deque<WString> queue_;
  int running_ = 0;
};
