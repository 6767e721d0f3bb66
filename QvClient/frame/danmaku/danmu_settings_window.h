#pragma once

#include <string>
#include <vector>

#include "QvClient/frame/shell/tip_windows.h"

class CPlayerControls;
namespace ui {
class Box;
class Button;
class Control;
class Label;
class RichEdit;
class Slider;
}  // namespace ui

// The pop-up in which the user sets how danmaku look: the area they fly over, their opacity, speed
// and size, and up to ten filter words. Each change applies at once and is saved with the
// settings. The player's cover makes a new one for each opening and calls OnBeforeShow. UI thread
// only.
class CDanmuSettingsWindow : public CTipBaseWindow {
 public:
  static constexpr std::size_t kMaxFilterWords = 10;

  explicit CDanmuSettingsWindow(CPlayerControls& player) : player_(player) {}

  std::string GetWindowClassName() const override { return "DanmuSettingsWindow"; }
  void OnBeforeShow() override;
  void SetShown(bool shown) override;

  // Levels from a slider's value, as the thumb snaps to them.
  static int DisplayAreaLevelOf(double value);
  static int StepLevelOf(double value);
  static int OpacityOf(double value);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "DanmuSettingsUI.xml"; }
  void InitWindow() override;
  void OnMouseLeave() override;

  void ShowDisplayArea(int level);
  void ShowOpacity(int percent);
  void ShowSpeed(int level);
  void ShowFontSize(int level);
  void OnDisplayAreaChanged();
  void OnTransparencyChanged();
  void OnSpeedChanged();
  void OnFontSizeChanged();
  void LayoutMarks(ui::Slider* slider, const std::vector<ui::Control*>& marks);

  void OnFilterWordReturn();
  void AddFilterWord(const std::string& word);
  void AddFilterWordChip(const WString& word);
  void OnChipCloseClick(const std::string& word);
  void RemoveFilterWord(const std::string& word);
  void RebuildFilterWordChips();
  void ShowWordCount(std::size_t count);
  void FitChipRows();
  bool IsEditing() const;

  CPlayerControls& player_;
  bool bound_ = false;
  ui::Box* root_list_ = nullptr;
  ui::RichEdit* edit_ = nullptr;
  ui::Box* chip_rows_ = nullptr;
  ui::Button* tip_ = nullptr;
  ui::Label* word_count_ = nullptr;
  ui::Control* display_area_box_ = nullptr;
  ui::Slider* area_slider_ = nullptr;
  ui::Label* area_label_ = nullptr;
  ui::Slider* opacity_slider_ = nullptr;
  ui::Label* opacity_label_ = nullptr;
  ui::Slider* speed_slider_ = nullptr;
  ui::Label* speed_label_ = nullptr;
  ui::Slider* font_slider_ = nullptr;
  ui::Label* font_label_ = nullptr;
  std::vector<ui::Control*> area_marks_;
  std::vector<ui::Control*> speed_marks_;
  std::vector<ui::Control*> font_marks_;
};
