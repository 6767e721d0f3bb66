#pragma once

#include <filesystem>
#include <string>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/settings_model.h"
#include "tests/support/client/client_test.h"

namespace test {

// Waits for a dialog that a click will open, and answers it from inside the dialog's loop with a
// click on `answer` once `control` is shown.
inline void AnswerWith(const std::string& control, const WString& answer) {
  When([control] { return Find(control) != nullptr; }, [answer] { Click(answer); });
}

class SettingsTest : public EditionsTest {
 protected:
  explicit SettingsTest(local_service::Scenario scenario = {.banner_videos = false})
      : EditionsTest(std::move(scenario)) {}

  ui::Window* OpenSettings() {
    Click("main_setting_btn");
    EXPECT_TRUE(WaitForControl("more_check_update"));
    return FindWindow("SettingsWindow");
  }

  bool IsCoverUp() const { return ui::IsWindowVisible(main_frame().GetObscureCoverHwnd()); }

  static std::string NickName() {
    return nbase::WideToUtf8(CAccountModel::GetInstance().GetUser().nickName);
  }
};

}  // namespace test
