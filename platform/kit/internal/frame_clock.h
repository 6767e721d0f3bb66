#pragma once

#include <vector>

#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/internal/single.h"
#include "platform/kit/message.h"

namespace ui {

// Gives the windows that ask for a frame their Window::OnFrame, all at one time and at the pace of
// the screen. Only windows on screen are served; the others wait until a paint shows them. While
// none waits, nothing is scheduled. GUI thread.
class FrameClock : public Single<FrameClock> {
 public:
  void Request(HWND window);
  // Each paint of a surface: a waiting window may have come on screen.
  void OnPaint();

 private:
  void Arm();
  void Tick();
  nbase::Clock::duration GetInterval() const;

  std::vector<HWND> waiting_;
  nbase::Clock::time_point last_tick_;
  bool armed_ = false;
  nbase::WeakCallbackFlag tick_flag_;
};

}  // namespace ui
