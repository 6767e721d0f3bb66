/*
 * Wraps one append-only descriptor and, where the file system has locks, holds an exclusive one
 * until the destructor closes it. Append hands bytes to the kernel; Sync and SyncIfDue bring them
 * to the disk and share the time of the last sync.
 */
#include "utility/net/download_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace utility::net {
namespace {

constexpr std::chrono::seconds kSyncInterval{1};

[[noreturn]] void Throw(int error) {
  throw std::system_error(error, std::generic_category());
}

}  // namespace

DownloadFile::DownloadFile(const WString& path)
    : path_(nbase::WideToUtf8(path)),
      descriptor_(open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)) {
  if (descriptor_ < 0) Throw(errno);
  // A file system that has no locks is no reason to fail.
  if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    close(descriptor_);
    Throw(EWOULDBLOCK);
  }
}

DownloadFile::~DownloadFile() {
  close(descriptor_);
}

void DownloadFile::Empty() {
  // O_APPEND puts the next write at the new end, so no seek back is needed.
  if (lseek(descriptor_, 0, SEEK_END) > 0 && ftruncate(descriptor_, 0) != 0) Throw(errno);
}

void DownloadFile::Append(std::string_view bytes, std::int64_t& written) {
  // A short write is continued, so that the next one tells the reason.
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(descriptor_, bytes.data(), bytes.size()));
    if (count < 0) Throw(errno);
    bytes.remove_prefix(count);
    written += count;
  }
}

void DownloadFile::Sync() {
  if (fdatasync(descriptor_) != 0 && errno != EINVAL) Throw(errno);
  // Reached only when Sync does not throw, so a failed sync stays due.
  last_sync_ = std::chrono::steady_clock::now();
}

void DownloadFile::SyncIfDue() {
  if (std::chrono::steady_clock::now() - last_sync_ >= kSyncInterval) Sync();
}

void DownloadFile::Delete() {
  unlink(path_.c_str());
}

}  // namespace utility::net
