#include "utility/net/download_client.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <limits>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/os/file.h"
#include "utility/net/http_exchange.h"
#include "utility/net/location.h"
#include "utility/net/transfer_error.h"

namespace utility::net {
namespace {

using namespace std::chrono_literals;
using Step = TransferError::Step;

constexpr Timeouts kTimeouts{.send = 2000ms, .receive = 3000ms};
constexpr ResponseLimits kLimits{.head = 64 * 1024,
                                 .body = std::numeric_limits<std::int64_t>::max()};
// A large file that is resumed in steps, such as an episode: on a fast line its bytes reach the
// file a megabyte at a time, which the disk takes faster than small writes.
constexpr ResponseLimits kLargeFileLimits{
    .head = kLimits.head, .body = kLimits.body, .read = std::size_t{1} << 20};
constexpr std::int64_t kProgressStep = 200 * 1024;
// Every so many bytes the disk is asked to start writing them, and what has been written is synced
// beside the transfer (FollowingSync): the sync at the end then finds little left to do, and a long
// download leaves no pile of unwritten pages.
constexpr std::int64_t kWriteBackStep = 8 << 20;
constexpr int kWholeFileRedirects = 10;
constexpr int kResumableRedirects = 1;

enum HttpStatus { kOk = 200, kPartialContent = 206, kFound = 302, kRangeNotSatisfiable = 416 };

bool IsRedirect(int status) {
  constexpr int kRedirects[] = {301, kFound, 303, 307, 308};
  return std::ranges::find(kRedirects, status) != std::end(kRedirects);
}

// The entity tag of the reply that began a partial file lives with the file, so that a resume
// after a restart can tell the server which version it continues.
constexpr char kValidatorAttribute[] = "user.download.etag";
constexpr std::size_t kMaxValidator = 1024;

std::string StoredValidator(const std::string& path) {
  char value[kMaxValidator];
  const ssize_t size = getxattr(path.c_str(), kValidatorAttribute, value, sizeof value);
  return size > 0 ? std::string(value, size) : std::string();
}

// A weak tag cannot vouch for bytes, so it is not kept. A file system without attributes keeps
// none, and such a file resumes without the check.
void StoreValidator(const os::File& file, const std::string& etag) {
  if (etag.empty() || etag.starts_with("W/") || etag.size() > kMaxValidator) {
    fremovexattr(file.descriptor(), kValidatorAttribute);
  } else {
    fsetxattr(file.descriptor(), kValidatorAttribute, etag.data(), etag.size(), 0);
  }
}

std::string LastValue(const ResponseHead& head, std::string_view name) {
  const auto values = head.Values(name);
  return values.empty() ? std::string() : values.back();
}

std::string Unquote(std::string text) {
  if (text.starts_with('"')) text.erase(0, 1);
  if (text.ends_with('"')) text.pop_back();
  return text;
}

// "bytes <first>-<last>/<total>", where either side may be "*".
struct ContentRange {
  explicit ContentRange(const std::string& value) {
    std::int64_t number = 0;
    if (std::sscanf(value.c_str(), "bytes %18" SCNd64, &number) == 1) first = number;
    if (std::sscanf(value.c_str(), "bytes%*[^/]/%18" SCNd64, &number) == 1) total = number;
  }

  std::optional<std::int64_t> first;
  std::optional<std::int64_t> total;
};

std::int64_t Size(const os::File& file) {
  return lseek(file.descriptor(), 0, SEEK_END);
}

void CheckFile(bool succeeded) {
  if (!succeeded) throw std::system_error(errno, std::generic_category());
}

// Syncs a file on a thread of its own while its transfer goes on writing: once after each Follow,
// and once for all of those that came while a sync ran. A write-back hint only starts the writes;
// the disk's own cache (on a virtual disk, the host's) is emptied by a sync alone, and done only at
// the end that wait came after the last byte. Beside the transfer the disk works while the bytes
// still come, and the final sync, which is still the one that counts, has about a step left. The
// thread begins at the first Follow: a small file, such as a poster, never needs one.
class FollowingSync {
 public:
  explicit FollowingSync(os::File& file) : file_(file) {}

  // Asks for a sync of what has been written so far, and returns at once.
  void Follow() {
    {
      const std::lock_guard lock(mutex_);
      ++asked_;
    }
    if (!thread_.joinable()) {
      thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    woken_.notify_one();
  }

  // Ends the thread once a sync that runs has ended, and throws the first error that a sync met:
  // the file's error is told to one sync only, which may have been this thread's.
  void Stop() {
    if (thread_.joinable()) {
      thread_.request_stop();
      thread_.join();
    }
    if (error_ != 0) throw std::system_error(error_, std::generic_category());
  }

 private:
  void Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (woken_.wait(lock, stop, [&] { return asked_ != synced_; })) {
      synced_ = asked_;
      lock.unlock();
      const int error = file_.SyncToDisk() ? 0 : errno;
      lock.lock();
      if (error_ == 0) error_ = error;
    }
  }

  os::File& file_;
  std::mutex mutex_;
  std::condition_variable_any woken_;
  std::uint64_t asked_ = 0;   // Guarded by mutex_.
  std::uint64_t synced_ = 0;  // Guarded by mutex_.
  int error_ = 0;             // Guarded by mutex_; read after the join.
  // Last, so that it ends before the rest goes.
  std::jthread thread_;
};

// One call of Download: what it was asked for, and what its next report says.
class Transfer {
 public:
  Transfer(const std::string& url, const WString& file_path, std::int64_t offset,
           const DownloadCallback& callback, const std::string& referer,
           const RedirectCheck& may_follow, const BodyObserver& observe,
           const ResponseLimits& limits)
      : requested_url_(url),
        file_path_(file_path),
        callback_(callback),
        referer_(referer),
        may_follow_(may_follow),
        observe_(observe),
        limits_(limits),
        url_(url),
        offset_(offset) {}

  bool Run(int redirects_left) {
    while (const auto exchange = Request()) {
      const ResponseHead& head = exchange->head();
      status_ = head.status;
      if (!head.is_http || !IsRedirect(status_)) return Receive(*exchange);
      const std::string location = LastValue(head, "Location");
      if (location.empty() || redirects_left-- == 0) return Fail(DOWNLOAD_ERROR_NO_LOCATION);
      // A Location that is no URL names no target.
      auto next = ResolveLocation(url_, location);
      if (!next || (may_follow_ && !may_follow_(*next))) return Fail(DOWNLOAD_ERROR_NO_LOCATION);
      url_ = std::move(*next);
    }
    return false;
  }

  std::int64_t downloaded() const { return downloaded_; }

 private:
  // Null after a failure, which has been reported.
  std::unique_ptr<HttpExchange> Request() {
    Step failed_step = Step::kSetUp;
    try {
      if (auto request = HttpRequest::For(url_)) {
        auto& fields = request->fields;
        if (offset_ > 0) {
          fields.emplace_back("Range", "bytes=" + std::to_string(offset_) + "-");
          // A resource that changed since the file was begun comes whole, instead of its rest.
          validator_ = StoredValidator(nbase::WideToUtf8(file_path_));
          if (!validator_.empty()) fields.emplace_back("If-Range", validator_);
        }
        if (!referer_.empty()) fields.emplace_back("Referer", referer_);
        return std::make_unique<HttpExchange>(*request, kTimeouts, limits_);
      }
    } catch (const std::exception& error) {
      if (const auto* failure = dynamic_cast<const TransferError*>(&error)) {
        failed_step = failure->step();
      }
      if (failed_step == Step::kSetUp) std::cerr << "Error: " << error.what() << '\n';
    }
    FailBeforeReply(failed_step);
    return nullptr;
  }

  void FailBeforeReply(Step step) {
    if (step == Step::kSetUp || step == Step::kConnect) {
      status_ = DOWNLOAD_STAGE_CONNECT;
      Fail(DOWNLOAD_ERROR_CONNECT);
    } else if (step == Step::kSend) {
      status_ = DOWNLOAD_STAGE_SEND;
      Fail(DOWNLOAD_ERROR_SEND);
    } else {
      status_ = DOWNLOAD_STAGE_READ;
      Fail(DOWNLOAD_ERROR_READ_HEAD);
    }
  }

  bool Receive(HttpExchange& exchange) {
    const ResponseHead& head = exchange.head();
    const ContentRange range(LastValue(head, "Content-Range"));
    const std::string etag = LastValue(head, "ETag");
    if (!IsAcceptable(head, range, etag)) return Fail(DOWNLOAD_ERROR_BAD_STATUS);
    etag_ = Unquote(etag);
    if (status_ == kRangeNotSatisfiable) {
      content_length_ = range.total.value_or(0);
      return Fail(DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE);
    }

    content_length_ = static_cast<std::int64_t>(head.content_length.value_or(0));
    try {
      if (!StoreBody(exchange, etag)) return false;
    } catch (const TransferError& error) {
      return Fail(error.step() == Step::kCutShort ? DOWNLOAD_ERROR_INCOMPLETE
                                                  : DOWNLOAD_ERROR_TRANSFER);
    } catch (const std::system_error& error) {
      return Fail(os::FileErrorCode(error.code().value()));
    }
    if (status_ == kPartialContent && range.total && start() + downloaded_ != *range.total) {
      return Fail(DOWNLOAD_ERROR_INCOMPLETE);
    }
    content_length_ = downloaded_;
    Report(DOWNLOAD_STATE_FINISHED);
    return true;
  }

  bool IsAcceptable(const ResponseHead& head, const ContentRange& range,
                    const std::string& etag) const {
    if (!head.is_http) return false;
    // A range other than the one asked for, or none, would put its bytes in the wrong place; so
    // would the rest of another version, from a server that ignored If-Range.
    if (status_ == kPartialContent) {
      return range.first == start() && (validator_.empty() || etag.empty() || etag == validator_);
    }
    return status_ == kOk || status_ == kRangeNotSatisfiable;
  }

  // False when the callback stopped it. The file is closed before the last report is made.
  bool StoreBody(HttpExchange& exchange, const std::string& etag) {
    const std::string path = nbase::WideToUtf8(file_path_);
    auto file = os::File::Open(path, os::File::Mode::kAppend);
    CheckFile(file.has_value());
    if (status_ == kOk || offset_ < 0) offset_ = 0;
    CutToOffset(*file);
    if (offset_ == 0) StoreValidator(*file, etag);

    std::int64_t reported = 0;
    std::int64_t written_back = 0;
    FollowingSync following(*file);
    for (auto piece = exchange.ReadBody(); !piece.empty(); piece = exchange.ReadBody()) {
      Append(*file, piece);
      if (downloaded_ - written_back >= kWriteBackStep) {
        StartWriteBack(*file, written_back);
        following.Follow();
        written_back = downloaded_;
      }
      if (downloaded_ - reported < kProgressStep) continue;
      reported = downloaded_;
      const DownloadCallbackState answer = Report(DOWNLOAD_STATE_DOWNLOADING);
      if (answer == DOWNLOAD_CALLBACK_STOP_AND_DELETE) {
        unlink(path.c_str());
        return false;
      }
      if (answer == DOWNLOAD_CALLBACK_STOP) {
        // A paused file may wait for days: what it holds is on the disk before the pause counts.
        following.Stop();
        Sync(*file);
        return false;
      }
    }
    following.Stop();
    Sync(*file);
    return true;
  }

  // The file may have changed since the caller measured it: a stopped transfer writes on until its
  // next report, and the user may have deleted it.
  void CutToOffset(os::File& file) const {
    const std::int64_t size = Size(file);
    if (size > offset_) CheckFile(file.Truncate(offset_));
    if (offset_ > 0 && size < offset_) {
      throw TransferError(Step::kCutShort, "the file ends before the offset");
    }
  }

  void Append(os::File& file, std::string_view piece) {
    if (!file.Write(piece)) {
      const int error = errno;
      // Some of the piece may have been stored.
      downloaded_ = std::max(downloaded_, Size(file) - offset_);
      throw std::system_error(error, std::generic_category());
    }
    if (observe_) observe_(start() + downloaded_, piece);
    downloaded_ += std::ssize(piece);
  }

  static void Sync(os::File& file) { CheckFile(file.SyncToDisk()); }

  // Starts writing what this transfer stored from `from` on, and returns at once.
  void StartWriteBack(const os::File& file, std::int64_t from) const {
    file.StartWriteBack(start() + from, downloaded_ - from);
  }

  std::int64_t start() const { return std::max<std::int64_t>(offset_, 0); }

  DownloadCallbackState Report(DownloadState state, std::uint32_t error = 0) const {
    if (!callback_) return DOWNLOAD_CALLBACK_CONTINUE;
    return callback_(url_, requested_url_, file_path_, state, offset_, content_length_, downloaded_,
                     etag_, error, status_);
  }

  bool Fail(std::uint32_t error) const {
    Report(DOWNLOAD_STATE_FAILED, error);
    return false;
  }

  const std::string requested_url_;
  const WString file_path_;
  const DownloadCallback& callback_;
  const std::string referer_;
  const RedirectCheck& may_follow_;
  const BodyObserver& observe_;
  const ResponseLimits limits_;

  std::string url_;
  std::int64_t offset_;
  std::int64_t content_length_ = 0;
  std::int64_t downloaded_ = 0;
  std::string etag_;
  // Sent with the range, as the file's stored entity tag.
  std::string validator_;
  int status_ = 0;
};

// Whatever a transfer throws, a failed allocation or the caller's own callback, must not end the
// worker thread that runs it: it ends the transfer.
bool RunCaught(const std::function<bool()>& run) {
  try {
    return run();
  } catch (const std::exception& error) {
    std::cerr << "Error: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "Error: unknown exception\n";
  }
  return false;
}

}  // namespace

std::string StoredEntityTag(const WString& file_path) {
  return Unquote(StoredValidator(nbase::WideToUtf8(file_path)));
}

bool CDownloadClient::Download(const std::string& url, const WString& file_path, std::int64_t& size,
                               const std::string& referer) const {
  if (!HttpRequest::For(url)) return false;
  const DownloadCallback no_callback;
  const RedirectCheck any_target;
  const BodyObserver no_observer;
  Transfer transfer(url, file_path, 0, no_callback, referer, any_target, no_observer, kLimits);
  const bool complete = RunCaught([&] { return transfer.Run(kWholeFileRedirects); });
  size = transfer.downloaded();
  return complete;
}

bool CDownloadClient::Download(const std::string& url, const WString& file_path,
                               std::int64_t offset, const DownloadCallback& callback,
                               const std::string& referer, const RedirectCheck& may_follow,
                               const BodyObserver& observe) const {
  Transfer transfer(url, file_path, offset, callback, referer, may_follow, observe,
                    kLargeFileLimits);
  return RunCaught([&] { return transfer.Run(kResumableRedirects); });
}

bool CDownloadClient::Check302(const std::string& url, std::string& location) const {
  const auto request = HttpRequest::For(url);
  if (!request) return false;
  try {
    const HttpExchange exchange(*request, kTimeouts, kLimits);
    if (!exchange.head().is_http || exchange.head().status != kFound) return false;
    const auto locations = exchange.head().Values("Location");
    if (!locations.empty()) location = locations.front();
    return true;
  } catch (const std::exception& error) {
    std::cerr << "Error: " << error.what() << '\n';
    return false;
  }
}

}  // namespace utility::net
