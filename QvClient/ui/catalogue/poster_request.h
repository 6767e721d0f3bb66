#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/text.h"
#include "platform/base/weak_callback.h"

class CPosterLoader;

// A member of whatever shows a picture from the network: it waits for one picture at a time, and
// never calls back once it is destroyed, so the callback may capture the owner. UI thread only.
//
//   poster_request_.Load(url + kPosterW400, GetAlbumCachePath(url, kPosterW400),
//                        [this](const WString& path) { poster_->SetBkImage(path); });
class CPosterRequest {
 public:
  using Callback = std::function<void(const WString& path)>;

  CPosterRequest(const CPosterRequest&) = delete;
  CPosterRequest& operator=(const CPosterRequest&) = delete;

  CPosterRequest() = default;
  ~CPosterRequest();

  // Calls `on_ready` when a whole picture lies at `path`: at once if it is cached and known to be
  // whole, otherwise once the cached one has been checked or `url` downloaded; never when that
  // fails. Forgets any other picture it waited for. It is cheap
  // to repeat while the download runs, and tries again after a failure. An empty URL or path only
  // cancels. `on_ready` may be empty.
  //
  // The picture counts as shown until the next Load or Cancel: if the cache is cleared meanwhile,
  // it is downloaded again and `on_ready` called once more.
  void Load(const std::string& url, const WString& path, Callback on_ready);

  // Also forgets the picture shown. A download that has begun still ends up in the cache.
  void Cancel();

  bool IsPending() const { return !pending_path_.empty(); }

 private:
  friend class CPosterLoader;

  void OnFinished(bool ok);
  void Show(const std::string& url, const WString& path, const Callback& on_ready);
  // After the cache was cleared.
  void LoadAgainIfGone();

  std::string pending_url_;
  WString pending_path_;
  Callback on_ready_;
  // What was shown last, to fetch again.
  std::string shown_url_;
  WString shown_path_;
  Callback shown_on_ready_;
  nbase::WeakCallbackFlag waiting_;
  std::shared_ptr<CPosterLoader> loader_;
};
