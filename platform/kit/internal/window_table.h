#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/kit/message.h"

namespace ui {

class Window;

// Owns the live windows and knows them by handle. GUI thread, but see message.h.
namespace window_table {

HWND Add(std::unique_ptr<Window> window);
std::unique_ptr<Window> Remove(HWND handle);
Window* Find(HWND handle);
// Oldest first.
std::vector<Window*> GetAll();

// Any thread. Runs `task` on the GUI thread, in order with posted messages. False for a dead
// handle; the window may still die before the task runs.
bool PostTask(HWND handle, std::function<void()> task);

}  // namespace window_table
}  // namespace ui
