#include "utility/crash_dump.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/clock.h"
#include "platform/os/folders.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/system.h"
#include "utility/version.h"

namespace utility::system {
namespace {

namespace chrono = std::chrono;
using fs::FileSystem;
using string::ws2s;

constexpr std::string_view kEditionAWord = "QvClient";
constexpr char kDumpExtension[] = ".DMP";

// For the date, the time, the two ids and the extension.
constexpr std::size_t kPathEndingRoom = 128;

// The UTC offsets of the coming years, each from the second at which it begins. They are worked
// out in advance because the C library's local time takes a lock, which the crashed thread may
// hold.
class UtcOffsets {
 public:
  UtcOffsets() {
    constexpr std::time_t kDay = 24 * 60 * 60;
    constexpr std::time_t kSpan = 2 * 366 * kDay;
    const std::time_t start = chrono::system_clock::to_time_t(nbase::Clock::WallTime());
    changes_.push_back({std::numeric_limits<std::time_t>::min(), OffsetAt(start)});
    // No zone changes its offset twice in a day.
    for (std::time_t day = start + kDay; day <= start + kSpan; day += kDay) {
      if (OffsetAt(day) == changes_.back().offset) continue;
      std::time_t before = day - kDay;
      std::time_t after = day;
      while (after - before > 1) {
        const std::time_t middle = before + (after - before) / 2;
        (OffsetAt(middle) == changes_.back().offset ? before : after) = middle;
      }
      changes_.push_back({after, OffsetAt(after)});
    }
  }

  // Neither allocates nor locks. After the last change that it knows, that change holds.
  chrono::seconds At(std::time_t when) const {
    long offset = 0;
    for (const Change& change : changes_) {
      if (change.from <= when) offset = change.offset;
    }
    return chrono::seconds(offset);
  }

 private:
  struct Change {
    std::time_t from;
    long offset;
  };

  static long OffsetAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_gmtoff;
  }

  std::vector<Change> changes_;
};

// Everything that needs memory or a lock, worked out while the process is still sound.
class DumpPlan {
 public:
  DumpPlan(std::string_view client_id, const DumpPlan* previous)
      : path_(ws2s(FileSystem::get_dump_dir()).append(client_id) + '.' +
              client::GetClientVersion().ToString()),
        stem_size_(path_.size()),
        previous_(previous) {
    path_.resize(stem_size_ + kPathEndingRoom);
    reporter_arguments_.push_back(reporter_.program.c_str());
    for (const std::string& argument : reporter_.arguments) {
      reporter_arguments_.push_back(argument.c_str());
    }
    reporter_arguments_.push_back(nullptr);
  }

  void CarryOut(const os::Crash& crash) {
    os::WriteCrashDump(CompletePath(), crash);
    if (access(debug_marker_.c_str(), F_OK) != 0) os::LaunchAfterCrash(reporter_arguments_.data());
  }

 private:
  const char* CompletePath() {
    // The client's calendar, as everything else that it dates; reading it takes no lock.
    const auto utc = chrono::floor<chrono::seconds>(nbase::Clock::WallTime());
    const auto now = utc + utc_offsets_.At(chrono::system_clock::to_time_t(utc));
    const auto midnight = chrono::floor<chrono::days>(now);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(now - midnight);
    const std::int64_t numbers[] = {int{date.year()},
                                    unsigned{date.month()},
                                    unsigned{date.day()},
                                    clock.hours().count(),
                                    clock.minutes().count(),
                                    clock.seconds().count(),
                                    getpid(),
                                    gettid()};
    char* next = path_.data() + stem_size_;
    for (const std::int64_t number : numbers) {
      *next++ = '.';
      next = std::to_chars(next, path_.data() + path_.size(), number).ptr;
    }
    std::ranges::copy(kDumpExtension, next);
    return path_.c_str();
  }

  std::string path_;
  const std::size_t stem_size_;
  const UtcOffsets utc_offsets_;
  const std::string debug_marker_ = ws2s(FileSystem::get_appdata_dir().append(kDebugMarker));
  const os::Command reporter_ = ReporterCommand("CRASH");
  std::vector<const char*> reporter_arguments_;
  // Kept, because a crashing thread may be using it.
  const std::unique_ptr<const DumpPlan> previous_;
};

// Never freed: a crash during exit needs its plan too.
std::atomic<DumpPlan*> current_plan = nullptr;

void Plan(std::string_view client_id) {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  current_plan = new DumpPlan(client_id, current_plan);
}

}  // namespace

void InstallCrashGuard() {
  Plan(client::ReadClientID());
  os::InstallCrashHandler(WriteDumpFile);
}

void WriteDumpFile(const os::Crash& crash) {
  if (DumpPlan* plan = current_plan) plan->CarryOut(crash);
}

os::Command ReporterCommand(std::string_view mode) {
  os::Command command{os::ProgramFolder() + "Wrecker", {std::string("--mode=").append(mode)}};
  if (os::ProductWord() == kEditionAWord) command.arguments.push_back("--edition=A");
  return command;
}

void SetDumpClientID(std::string_view id) {
  if (current_plan) Plan(id);
}

}  // namespace utility::system
