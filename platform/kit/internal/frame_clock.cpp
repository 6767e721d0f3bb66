#include "platform/kit/internal/frame_clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/kit/window.h"

namespace ui {
namespace {

constexpr qreal kUsualRefreshRate = 60;
// Beyond those, a screen's answer is taken for a mistake.
constexpr qreal kSlowestRefreshRate = 20;
constexpr qreal kFastestRefreshRate = 240;

bool IsOnScreen(HWND handle) {
  const Window* window = Window::FromHandle(handle);
  return window && window->IsOnScreen();
}

}  // namespace

void FrameClock::Request(HWND window) {
  if (std::ranges::find(waiting_, window) == waiting_.end()) waiting_.push_back(window);
  Arm();
}

void FrameClock::OnPaint() {
  if (!armed_ && !waiting_.empty()) Arm();
}

void FrameClock::Arm() {
  std::erase_if(waiting_, [](HWND window) { return !Window::FromHandle(window); });
  if (armed_ || std::ranges::none_of(waiting_, &IsOnScreen)) return;
  armed_ = true;
  // A tick that came late does not make the next one early.
  const auto due = std::max(nbase::Clock::now(), last_tick_ + GetInterval());
  nbase::MessageLoop::Current()->PostTask(
      tick_flag_.ToWeakCallback([this] { Tick(); }),
      std::chrono::ceil<nbase::Milliseconds>(due - nbase::Clock::now()));
}

void FrameClock::Tick() {
  armed_ = false;
  last_tick_ = nbase::Clock::now();
  std::vector<HWND> due;
  std::erase_if(waiting_, [&due](HWND window) {
    if (!IsOnScreen(window)) return false;
    due.push_back(window);
    return true;
  });
  // A window may ask again, or destroy another, from its OnFrame.
  for (HWND handle : due) {
    if (Window* window = Window::FromHandle(handle)) window->OnFrame(last_tick_);
  }
  if (!waiting_.empty()) Arm();
}

nbase::Clock::duration FrameClock::GetInterval() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  qreal rate = screen ? screen->refreshRate() : kUsualRefreshRate;
  if (rate < kSlowestRefreshRate || rate > kFastestRefreshRate) rate = kUsualRefreshRate;
  return std::chrono::duration_cast<nbase::Clock::duration>(std::chrono::duration<qreal>(1 / rate));
}

}  // namespace ui
