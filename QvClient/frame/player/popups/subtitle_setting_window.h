#pragma once

#include <array>

#include "QvClient/playback/play_state.h"
#include "platform/kit/button.h"
#include "platform/kit/window.h"

class CPlayerControls;
class CPlayModel;

// Turns subtitles on and off, and chooses their source and track. The choice is kept for later
// plays. UI thread only.
class CSubtitleSettingWindow : public ui::WindowImplBase {
 public:
  CSubtitleSettingWindow(CPlayerControls& player, const CPlayModel& model)
      : player_(player), model_(model) {}

  std::string GetWindowClassName() const override;

  // Shows what the player has now.
  void LoadSubtitles();

 private:
  static constexpr std::size_t kTrackOptions = 3;

  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "SubtitleSettingUI.xml"; }
  void InitWindow() override;
  void OnKillFocus(HWND) override { Hide(); }
  void OnMouseLeave() override { Hide(); }

  bool FindControls();
  void MarkTrack(int track);
  void OnTrackChosen(const ui::EventArgs& choice);
  void OnDisplayOn();
  void OnDisplayOff();
  // An empty name leaves the stored one.
  void Choose(SubtitleMode mode, int track = -1, const std::string& name = {});

  CPlayerControls& player_;
  const CPlayModel& model_;
  ui::CheckBox* display_ = nullptr;
  ui::Option* embed_ = nullptr;
  ui::Option* append_ = nullptr;
  ui::Control* track_box_ = nullptr;
  std::array<ui::Option*, kTrackOptions> tracks_{};
  std::array<ui::Control*, kTrackOptions> gaps_{};
  ui::Option* no_track_ = nullptr;  // Null unless all were found.
  int remembered_track_ = -1;
};
