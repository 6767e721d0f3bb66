#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "utility/net/http_client.h"

namespace utility::net {

enum DownloadState {
  DOWNLOAD_STATE_DOWNLOADING = 1,
  DOWNLOAD_STATE_FAILED = 2,
  DOWNLOAD_STATE_FINISHED = 3,
};

// The callback's answer, which is read only after a progress report.
enum DownloadCallbackState {
  DOWNLOAD_CALLBACK_CONTINUE = 0,
  DOWNLOAD_CALLBACK_STOP = 1,
  DOWNLOAD_CALLBACK_STOP_AND_DELETE = 2,
};

// A failure of the file is reported with its os::FileErrorCode instead, such as os::kErrorDiskFull.
enum DownloadError : std::uint32_t {
  DOWNLOAD_ERROR_TRANSFER = 16384,
  DOWNLOAD_ERROR_BAD_STATUS = 16385,
  // A redirect that names no target, or no URL, or one more than is followed, or a target that the
  // caller refuses.
  DOWNLOAD_ERROR_NO_LOCATION = 16386,
  // The report's `content_length` is then the size of the whole resource.
  DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE = 16387,
  DOWNLOAD_ERROR_INCOMPLETE = 16388,
  // With these three, the report's `http_status` is a TransferStage.
  DOWNLOAD_ERROR_CONNECT = 16391,
  DOWNLOAD_ERROR_READ_HEAD = 16392,
  DOWNLOAD_ERROR_SEND = 16393,
};

// Runs on the downloading thread. `url` differs from `requested_url` after a redirect.
// `content_length` and `downloaded` count from `offset`, which drops to 0 when the server ignored
// the range and the file was started over.
using DownloadCallback = std::function<DownloadCallbackState(
    const std::string& url, const std::string& requested_url, const WString& file_path,
    DownloadState state, std::int64_t offset, std::int64_t content_length, std::int64_t downloaded,
    const std::string& etag, std::uint32_t error_code, int http_status)>;

// Sees each piece of the body once it is in the file, at `position` in the file, on the
// downloading thread. A file that starts over sees its first piece at 0 again.
using BodyObserver = std::function<void(std::int64_t position, std::string_view piece)>;

// Answers whether a redirect to `target` may be followed. It is asked before the target is
// requested.
using RedirectCheck = std::function<bool(const std::string& target)>;

// Downloads one address into one file and blocks until that has ended; any number of threads may
// call at once. A download is true only when the whole body is in the file, and a reply that is
// refused leaves the file untouched. It fails promptly once its thread has been asked to stop.
// Nothing that is thrown inside, by the callback either, leaves Download: it fails.
//
// Redirects (301, 302, 303, 307, 308) are followed, also to a relative Location.
class CDownloadClient {
 public:
  // Starts a new file and follows up to ten redirects. `size` receives the bytes written.
  bool Download(const std::string& url, const WString& file_path, std::int64_t& size,
                const std::string& referer) const;

  // Resumes at `offset`, which must be the size of the partial file, and follows one redirect.
  // The file keeps the entity tag of the reply that began it, and a resume sends it as If-Range:
  // a resource that has changed since then starts the file over.
  // Unless the callback stops it, the download ends with exactly one report, finished or failed.
  // A redirect that `may_follow` refuses fails, and the file stays as it is.
  bool Download(const std::string& url, const WString& file_path, std::int64_t offset,
                const DownloadCallback& callback, const std::string& referer,
                const RedirectCheck& may_follow = {}, const BodyObserver& observe = {}) const;

  // True when `url` answers 302; `location` then receives the target, if the reply names one.
  bool Check302(const std::string& url, std::string& location) const;
};

// The entity tag of the reply that began the partial file at `file_path`, without its quotes;
// empty when it kept none.
std::string StoredEntityTag(const WString& file_path);

}  // namespace utility::net
