/*
 * Hands out counter values as window handles and delivers messages to the windows behind them. A
 * posted message becomes a task on the message loop, and the task calls SendMessage, which looks
 * the handle up again, so a message whose window has gone by then is dropped. One mutex guards the
 * table; it is held for a lookup or while a task is queued, but not while a window handles a
 * message.
 */
#include "platform/kit/internal/window_table.h"

#include <map>
#include <mutex>

#include "platform/base/message_loop.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

struct Table {
  std::mutex mutex;
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::uintptr_t last_id = 0;
  nbase::MessageLoop* loop = nullptr;  // Outlives every window.
};

// Never destroyed: another thread may still test a handle while the process exits.
Table& GetTable() {
  static auto* table = new Table;
  return *table;
}

}  // namespace

HWND window_table::Add(std::unique_ptr<Window> window) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  // Counting up from 1 leaves null free to mean no window, and a dead handle is not given to a
  // later window. It also makes the map's order the order of creation.
  const auto handle = reinterpret_cast<HWND>(++table.last_id);
  table.windows.emplace(handle, std::move(window));
  table.loop = nbase::MessageLoop::Current();
  return handle;
}

// The handle must still be in the table. The caller gets the window itself, so its destructor runs
// after the lock is released and may use the table.
std::unique_ptr<Window> window_table::Remove(HWND handle) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  return std::move(table.windows.extract(handle).mapped());
}

Window* window_table::Find(HWND handle) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  const auto found = table.windows.find(handle);
  return found == table.windows.end() ? nullptr : found->second.get();
}

std::vector<Window*> window_table::GetAll() {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  std::vector<Window*> windows;
  for (const auto& [handle, window] : table.windows) windows.push_back(window.get());
  return windows;
}

bool window_table::PostTask(HWND handle, std::function<void()> task) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  if (!table.windows.contains(handle)) return false;
  table.loop->PostTask(std::move(task));
  return true;
}

bool IsWindow(HWND window) {
  return window_table::Find(window) != nullptr;
}

bool PostMessage(HWND window, Message message) {
  return window_table::PostTask(
      window, [window, message = std::move(message)] { SendMessage(window, message); });
}

bool PostMessage(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  return PostMessage(window, {id, wparam, lparam});
}

LRESULT SendMessage(HWND window, const Message& message) {
  Window* receiver = window_table::Find(window);
  if (!receiver) return 0;
  // Find has released the mutex, so the handler may add, find or remove windows without a
  // deadlock.
  const Reaper::Hold hold;
  return receiver->Deliver(message);
}

LRESULT SendMessage(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  return SendMessage(window, {id, wparam, lparam});
}

}  // namespace ui
