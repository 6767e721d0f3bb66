#pragma once

#include "platform/kit/label.h"
#include "platform/kit/window.h"

// Lies over the upcoming page's preview: its sound button and its length. A click opens the drama
// and the wheel sets the volume. Others show it; it hides when the pointer leaves. UI thread only.
class CUpcomingPlayerCoverWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  void SetDurationText(const WString& text);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "UpcomingPlayerCoverUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnMouseLeave() override { Hide(); }

  void SetMute(bool mute);

  ui::Control* mute_button_ = nullptr;
  ui::Control* unmute_button_ = nullptr;
  ui::Label* duration_ = nullptr;
};
