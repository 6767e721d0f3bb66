#pragma once

#include <functional>
#include <string>

#include "QvClient/frame/main/main_frame.h"
#include "tests/support/client/client_test.h"

namespace test {

// Waits for a dialog that the client opens by itself, and runs `answer`, which must end it, from
// inside the dialog's loop.
inline void AnswerDialog(const std::string& control, const std::function<void()>& answer) {
  const auto answered = std::make_shared<bool>();
  When([control] { return Find(control) != nullptr; },
       [answer, answered] {
         answer();
         *answered = true;
       });
  EXPECT_TRUE(WaitFor([&] { return *answered; })) << "no dialog with " << control;
}

inline bool IsFreeAgain(const CMainFrame& main) {
  return WaitFor(
      [&] { return main.IsEnabled() && !ui::IsWindowVisible(main.GetObscureCoverHwnd()); });
}

}  // namespace test
