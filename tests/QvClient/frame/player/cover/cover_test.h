#pragma once

#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "tests/support/player/player_test.h"

namespace test {

inline CPlayerSimplifiedCoverWindow& Cover() {
  return static_cast<CPlayerSimplifiedCoverWindow&>(
      *ui::Window::FromHandle(Player().GetCoverWindowHandle()));
}

inline CCoverTips& Tips() {
  return Cover().tips();
}

// Whether the cover shows that control.
inline bool Shows(std::string_view name) {
  Settle();
  return Cover().Find(name)->IsShown();
}

// Spares the test the wait for a timer that is running.
inline void Fire(CoverTimer timer) {
  ASSERT_TRUE(Cover().HasTimer(timer));
  ui::SendMessage(Cover().GetHWND(), WM_TIMER, timer);
  Settle();
}

// Plays a drama and pauses it, so that the play itself changes nothing while the test looks.
[[nodiscard]] inline bool WatchPaused(int drama = local_service::demo::kLongDrama) {
  if (!Watch(drama) || !WaitForWholeBar()) return false;
  Play().Pause(PlayState::kPaused);
  const bool paused = WaitFor([] { return !Play().IsPlaying(); });
  Settle();
  Cover().SetFocus();
  WakeControls();
  return paused;
}

}  // namespace test
