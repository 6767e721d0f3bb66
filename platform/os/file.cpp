#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/os/fault_countdown.h"

namespace os {
namespace {

constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorGeneralFailure = 31;
constexpr std::uint32_t kErrorSharingViolation = 32;
// What ReplaceFile writes before it renames.
constexpr char kSavingPrefix[] = ".saving-";
// Where a save is made and locked before it takes its kSavingPrefix name, on a file system that
// has no unnamed files. The sweep never takes it.
constexpr char kClaimPrefix[] = ".claim-";
// Longer than any save keeps its claim, which it locks at once and renames a moment later. An
// unlocked claim older than this was left by a process that ended in between.
constexpr std::chrono::minutes kClaimLifetime{1};

std::atomic<bool> unnamed_files_refused{false};
std::function<void()> after_sweep_lock;  // For tests; set while no sweep runs.

// Puts mkstemp's letters in place of the last six characters of `name`.
void PickLetters(std::string& name) {
  thread_local unsigned seed =
      static_cast<unsigned>(getpid()) ^
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (std::size_t at = name.size() - 6; at < name.size(); ++at) {
    name[at] = kLetters[rand_r(&seed) % (sizeof kLetters - 1)];
  }
}

// flock itself waits either for ever or not at all.
bool LockBriefly(int descriptor, int operation) {
  constexpr std::chrono::milliseconds kPause{10};
  const auto deadline = std::chrono::steady_clock::now() + File::kBriefWait;
  while (TEMP_FAILURE_RETRY(flock(descriptor, operation | LOCK_NB)) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPause);
  }
  return true;
}

bool Lock(int descriptor, File::Lock lock) {
  switch (lock) {
    case File::Lock::kNone:
      return true;
    case File::Lock::kExclusive:
      return TEMP_FAILURE_RETRY(flock(descriptor, LOCK_EX | LOCK_NB)) == 0;
    case File::Lock::kExclusiveWait:
      return TEMP_FAILURE_RETRY(flock(descriptor, LOCK_EX)) == 0;
    case File::Lock::kExclusiveBrief:
      return LockBriefly(descriptor, LOCK_EX);
    case File::Lock::kSharedBrief:
      return LockBriefly(descriptor, LOCK_SH);
  }
  return false;
}

int OpenFlags(File::Mode mode) {
  // Without O_NONBLOCK, opening a named pipe would wait for its other end.
  if (mode == File::Mode::kRead) return O_RDONLY | O_NONBLOCK;
  return O_WRONLY | O_CREAT | (mode == File::Mode::kAppend ? O_APPEND : 0);
}

}  // namespace

std::optional<File> File::Open(const std::string& path, Mode mode, Lock lock) {
  const int descriptor = TEMP_FAILURE_RETRY(open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666));
  if (descriptor < 0) return std::nullopt;
  File file(descriptor);
  // Any other error means a file system without locks, which must stay usable.
  if (!os::Lock(descriptor, lock) && errno == EWOULDBLOCK) return std::nullopt;
  return file;
}

std::optional<File> File::CreateUnique(std::string& path) {
  const int descriptor = mkostemp(path.data(), O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  return File(descriptor);
}

std::optional<File> File::CreateLockedUnique(std::string& sibling) {
  const std::string folder = sibling.substr(0, sibling.rfind('/') + 1);
  if (unnamed_files_refused) {
    errno = EOPNOTSUPP;
    return std::nullopt;
  }
  const int descriptor = TEMP_FAILURE_RETRY(
      open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (descriptor < 0) return std::nullopt;
  File file(descriptor);
  os::Lock(descriptor, File::Lock::kExclusive);
  const std::string proc = "/proc/self/fd/" + std::to_string(descriptor);
  constexpr int kTries = 100;
  const std::string pattern = sibling;
  for (int i = 0; i < kTries; ++i) {
    sibling = pattern;
    PickLetters(sibling);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, sibling.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return file;
    }
    if (errno != EEXIST) break;
  }
  sibling = pattern;
  return std::nullopt;
}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

File::~File() {
  if (descriptor_ < 0) return;
  const int error = errno;
  // Closing alone would leave the lock with a child that is between fork and exec.
  flock(descriptor_, LOCK_UN);
  close(descriptor_);
  errno = error;
}

std::optional<std::size_t> File::Read(std::span<char> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t count =
        TEMP_FAILURE_RETRY(read(descriptor_, buffer.data() + filled, buffer.size() - filled));
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

std::optional<std::string> File::ReadAll() {
  std::string content;
  std::array<char, 16 * 1024> buffer;
  while (const auto count = Read(buffer)) {
    content.append(buffer.data(), *count);
    if (*count < buffer.size()) return content;
  }
  return std::nullopt;
}

bool File::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(descriptor_, bytes.data(), bytes.size()));
    if (count < 0) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

bool File::Truncate(std::int64_t size) {
  return ftruncate(descriptor_, size) == 0 && lseek(descriptor_, size, SEEK_SET) == size;
}

bool File::SyncToDisk() {
  return fdatasync(descriptor_) == 0;
}

void File::StartWriteBack(std::int64_t offset, std::int64_t length) const {
  sync_file_range(descriptor_, offset, length, SYNC_FILE_RANGE_WRITE);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  auto file = File::Open(path, File::Mode::kRead, File::Lock::kNone);
  return file ? file->ReadAll() : std::nullopt;
}

namespace {

std::mutex saving_mutex;
std::set<std::string> swept_folders;  // Guarded by saving_mutex.

// Makes the save under a name that the sweep never takes, locks it, and only then gives it the
// name under which an unfinished one is swept. A process that ends in between leaves an empty
// claim behind.
std::optional<File> CreateClaimed(const std::string& folder, std::string& sibling) {
  std::string claim = folder + kClaimPrefix + "XXXXXX";
  auto file = File::CreateUnique(claim);
  if (!file) return std::nullopt;
  os::Lock(file->descriptor(), File::Lock::kExclusive);
  const std::string pattern = sibling;
  constexpr int kTries = 100;
  for (int i = 0; i < kTries; ++i) {
    sibling = pattern;
    PickLetters(sibling);
    if (renameat2(AT_FDCWD, claim.c_str(), AT_FDCWD, sibling.c_str(), RENAME_NOREPLACE) == 0) {
      return file;
    }
    if (errno == EEXIST) continue;
    // Some network and FUSE file systems do not know the flag.
    if (errno != EINVAL) break;
    if (access(sibling.c_str(), F_OK) != 0 && rename(claim.c_str(), sibling.c_str()) == 0) {
      return file;
    }
  }
  const int error = errno;
  unlink(claim.c_str());
  sibling = pattern;
  errno = error;
  return std::nullopt;
}

// The first save into a folder also clears what an earlier process left there, so no folder that
// the program writes keeps them. A save is locked before its name appears: another process sweeps
// the folder at any time.
std::optional<File> CreateSaving(std::string& sibling) {
  const std::lock_guard lock(saving_mutex);
  const std::string folder = sibling.substr(0, sibling.rfind('/') + 1);
  if (swept_folders.insert(folder).second) DeleteUnfinishedSaves(folder.empty() ? "." : folder);
  if (auto file = File::CreateLockedUnique(sibling)) return file;
  return CreateClaimed(folder, sibling);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view content) {
  const auto old_file = File::Open(path, File::Mode::kRead, File::Lock::kExclusiveBrief);
  if (!old_file && errno != ENOENT) return false;

  // Not derived from the target's name, which may already be as long as a name can be.
  std::string sibling = path.substr(0, path.rfind('/') + 1) + kSavingPrefix + "XXXXXX";
  auto file = CreateSaving(sibling);
  if (!file) return false;
  if (file->Write(content) && file->SyncToDisk() && rename(sibling.c_str(), path.c_str()) == 0) {
    return true;
  }
  const int error = errno;
  unlink(sibling.c_str());
  errno = error;
  return false;
}

namespace {

FaultCountdown failing_file_change;

bool FailsNow() {
  if (!failing_file_change.Fires()) return false;
  errno = EIO;
  return true;
}

}  // namespace

ScopedFailingFileChange::ScopedFailingFileChange(int nth) {
  failing_file_change.Arm(nth);
}

ScopedFailingFileChange::~ScopedFailingFileChange() {
  failing_file_change.Arm(0);
}

bool RemoveFile(const std::string& path) {
  if (FailsNow()) return false;
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

namespace {

// A claim is made before it is locked, so only an old one is known not to be a save's that is
// just beginning.
bool IsOldClaim(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  const auto made = std::chrono::system_clock::from_time_t(status.st_mtime);
  return std::chrono::system_clock::now() - made > kClaimLifetime;
}

}  // namespace

void DeleteUnfinishedSaves(const std::string& folder) {
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string path = it->path().string();
    if (!it->is_regular_file(error)) continue;
    if (name.starts_with(kSavingPrefix) || (name.starts_with(kClaimPrefix) && IsOldClaim(path))) {
      DeleteUnlockedFile(path);
    }
  }
}

ScopedNoUnnamedFiles::ScopedNoUnnamedFiles() {
  unnamed_files_refused = true;
}

ScopedNoUnnamedFiles::~ScopedNoUnnamedFiles() {
  unnamed_files_refused = false;
}

ScopedAfterSweepLock::ScopedAfterSweepLock(std::function<void()> hook) {
  after_sweep_lock = std::move(hook);
}

ScopedAfterSweepLock::~ScopedAfterSweepLock() {
  after_sweep_lock = nullptr;
}

bool MoveFile(const std::string& from, const std::string& to) {
  if (FailsNow()) return false;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // Some network and FUSE file systems do not know the flag.
  if (access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

bool DeleteUnlockedFile(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || FailsNow()) return false;
  if (!S_ISREG(status.st_mode)) return unlink(path.c_str()) == 0;
  const auto held = File::Open(path, File::Mode::kRead);
  if (!held && errno == EWOULDBLOCK) return false;
  if (after_sweep_lock) after_sweep_lock();
  // The lock was taken on what the name meant when it was opened; a save may since have renamed
  // that file and a new one taken the name.
  struct stat locked {};
  if (held && (fstat(held->descriptor(), &locked) != 0 || lstat(path.c_str(), &status) != 0 ||
               locked.st_ino != status.st_ino || locked.st_dev != status.st_dev)) {
    return false;
  }
  return unlink(path.c_str()) == 0;
}

std::uint32_t FileErrorCode(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrorAccessDenied;
    case EWOULDBLOCK:
      return kErrorSharingViolation;
    default:
      return kErrorGeneralFailure;
  }
}

namespace {

std::mutex free_bytes_mutex;
std::optional<std::uintmax_t> free_bytes_replacement;

}  // namespace

std::optional<std::uintmax_t> FreeDiskBytes(const std::string& path) {
  {
    const std::lock_guard lock(free_bytes_mutex);
    if (free_bytes_replacement) return free_bytes_replacement;
  }
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

ScopedFreeDiskBytes::ScopedFreeDiskBytes(std::uintmax_t bytes) {
  const std::lock_guard lock(free_bytes_mutex);
  previous_ = std::exchange(free_bytes_replacement, bytes);
}

ScopedFreeDiskBytes::~ScopedFreeDiskBytes() {
  const std::lock_guard lock(free_bytes_mutex);
  free_bytes_replacement = previous_;
}

}  // namespace os
