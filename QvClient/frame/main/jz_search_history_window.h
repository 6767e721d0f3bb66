#pragma once

#include <vector>

#include "platform/base/text.h"
#include "platform/kit/window.h"

// Edition B's history drop-down: the last keywords as chips that wrap into rows, and a button
// that clears them. Its owner makes a new one for each showing. It takes no focus, so the search
// box keeps the keyboard. UI thread only.
class CJzSearchHistoryWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "JzClientSearchHistoryFrame"; }

  void SetHistoryWords(std::vector<WString> words) { words_ = std::move(words); }
  // Builds the chips and sets the window's height. False when there is nothing to show.
  bool RefreshHistoryWords();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "JzSearchHistoryUI.xml"; }
  void InitWindow() override;
  void OnKillFocus(HWND gainer) override;
  void OnMouseLeave() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void OnChipClick(const ui::EventArgs& event);
  void OnClearClick();

  std::vector<WString> words_;
  bool mouse_tracking_ = false;
  ui::Box* rows_ = nullptr;
  ui::Control* clear_button_ = nullptr;
};
