#pragma once

namespace ui {
class WindowImplBase;
}

// The set of windows that add themselves when constructed and remove themselves when destroyed, so
// that a kept pointer to one can be tested before use. Any thread.

void AddLiveWindow(const ui::WindowImplBase* window);
void RemoveLiveWindow(const ui::WindowImplBase* window);
bool IsLiveWindow(const ui::WindowImplBase* window);
