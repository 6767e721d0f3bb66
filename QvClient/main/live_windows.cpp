/*
 * Keeps a set of window addresses under one mutex; they are compared and not dereferenced, so
 * IsLiveWindow may be asked about a window that is already gone.
 */
#include "QvClient/main/live_windows.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex live_windows_mutex;
std::unordered_set<const ui::WindowImplBase*> live_windows;

}  // namespace

void AddLiveWindow(const ui::WindowImplBase* window) {
  std::lock_guard lock(live_windows_mutex);
  live_windows.insert(window);
}

void RemoveLiveWindow(const ui::WindowImplBase* window) {
  std::lock_guard lock(live_windows_mutex);
  live_windows.erase(window);
}

// The lock ends with the call, so the answer describes that moment.
bool IsLiveWindow(const ui::WindowImplBase* window) {
  std::lock_guard lock(live_windows_mutex);
  return live_windows.contains(window);
}
