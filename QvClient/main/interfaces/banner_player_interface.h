#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/interface.h"
#include "platform/kit/message.h"

// The video behind the home banner. The engine's work is posted to the banner player's thread.
class CBannerPlayerInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "banner_player";

  // An empty address does nothing.
  virtual void Play(const std::string& url) = 0;
  virtual void Stop() = 0;
  // Opening, buffering, playing or paused.
  virtual bool IsBusy() const = 0;
  // False while the operations pop-up covers the banner.
  virtual bool CanPlay() const = 0;
  // Holds for later videos too.
  virtual void SetMute(bool mute) = 0;
  // Whether a click there belongs to the main window rather than to the top bar over it.
  virtual bool HitTest(ui::Point screen_point) const = 0;
};
