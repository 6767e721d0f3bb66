#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace os {

// An open file, not inherited by started programs. After a failure, errno tells why. One thread
// at a time.
class File {
 public:
  enum class Mode {
    kRead,    // The file must exist.
    kWrite,   // Creates the file if needed; keeps its content and writes from the start.
    kAppend,  // Creates the file if needed; writes at the end.
  };

  // Locks are advisory, and end with the File or the process. An exclusive one keeps out every
  // other locker, in this process too; a shared one keeps out the exclusive ones.
  enum class Lock {
    kNone,
    kExclusive,       // Open fails with EWOULDBLOCK while another holds the file.
    kExclusiveWait,   // Open waits for its turn.
    kExclusiveBrief,  // Waits for kBriefWait, then fails as kExclusive does.
    kSharedBrief,     // For readers: waits for kBriefWait while an exclusive lock is held.
  };
  // Long enough for another process to read or save a small file.
  static constexpr std::chrono::milliseconds kBriefWait{500};

  static std::optional<File> Open(const std::string& path, Mode mode, Lock lock = Lock::kExclusive);

  // Creates a file for the user alone, replacing the "XXXXXX" that ends `path` to make it new.
  static std::optional<File> CreateUnique(std::string& path);
  // The same, but locked (kExclusive) before its name appears. Nothing where the file system has
  // no unnamed files.
  static std::optional<File> CreateLockedUnique(std::string& path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Fills `buffer` as far as the file reaches and answers the count; nothing on an error.
  std::optional<std::size_t> Read(std::span<char> buffer);

  // Everything from the current position on.
  std::optional<std::string> ReadAll();

  // True when every byte was written.
  bool Write(std::string_view bytes);
  // Cuts the file to `size` bytes; the next write goes there.
  bool Truncate(std::int64_t size);
  bool SyncToDisk();
  // Asks the disk to start writing `length` bytes from `offset`, and returns without waiting.
  void StartWriteBack(std::int64_t offset, std::int64_t length) const;

  int descriptor() const { return descriptor_; }

 private:
  explicit File(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

// Reads a whole file, whoever has it locked.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Gives `path` the new content, readable by the user alone, or leaves it as it was: the bytes go
// to a sibling that is synced and then renamed. Fails when the file stays locked for a brief wait.
// The first save into a folder in a process also deletes what unfinished saves left there.
bool ReplaceFile(const std::string& path, std::string_view content);

// Deletes what ReplaceFile left in `folder` when its process ended while saving, also the empty
// claims of saves that ended before they took their name. A save still under way keeps its file.
void DeleteUnfinishedSaves(const std::string& folder);

// Makes saves go as on a file system without unnamed files for as long as it lives. For tests.
class ScopedNoUnnamedFiles {
 public:
  ScopedNoUnnamedFiles();
  ~ScopedNoUnnamedFiles();
  ScopedNoUnnamedFiles(const ScopedNoUnnamedFiles&) = delete;
  ScopedNoUnnamedFiles& operator=(const ScopedNoUnnamedFiles&) = delete;
};

// Runs `hook` in DeleteUnlockedFile once it holds the file's lock, for as long as it lives. For
// tests, on one thread.
class ScopedAfterSweepLock {
 public:
  explicit ScopedAfterSweepLock(std::function<void()> hook);
  ~ScopedAfterSweepLock();
  ScopedAfterSweepLock(const ScopedAfterSweepLock&) = delete;
  ScopedAfterSweepLock& operator=(const ScopedAfterSweepLock&) = delete;
};

// Fails when `to` exists.
bool MoveFile(const std::string& from, const std::string& to);

// Deletes a file or a link; a missing one is no failure.
bool RemoveFile(const std::string& path);

// Makes one MoveFile, RemoveFile or DeleteUnlockedFile fail with EIO: the `nth` from now on,
// counting from 1. For tests.
class ScopedFailingFileChange {
 public:
  explicit ScopedFailingFileChange(int nth);
  ~ScopedFailingFileChange();
  ScopedFailingFileChange(const ScopedFailingFileChange&) = delete;
  ScopedFailingFileChange& operator=(const ScopedFailingFileChange&) = delete;
};

// Deletes a file, or a link itself, unless somebody has it locked.
bool DeleteUnlockedFile(const std::string& path);

// The bytes that the user may still write to the file system that holds `path`; nothing when the
// system cannot tell (errno says why). Any thread.
std::optional<std::uintmax_t> FreeDiskBytes(const std::string& path);

// Makes FreeDiskBytes answer `bytes` for every path for as long as it lives. For tests.
class ScopedFreeDiskBytes {
 public:
  explicit ScopedFreeDiskBytes(std::uintmax_t bytes);
  ~ScopedFreeDiskBytes();
  ScopedFreeDiskBytes(const ScopedFreeDiskBytes&) = delete;
  ScopedFreeDiskBytes& operator=(const ScopedFreeDiskBytes&) = delete;

 private:
  std::optional<std::uintmax_t> previous_;
};

// The code by which a failed file operation is known to the download code and the service.
inline constexpr std::uint32_t kErrorDiskFull = 112;
std::uint32_t FileErrorCode(int error_number);

}  // namespace os
