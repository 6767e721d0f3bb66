#pragma once

#include <functional>
#include <memory>
#include <string>

class CPlayerControls;
class CPlayModel;
struct PlayEpisodeSnapshot;
namespace ui {
class Control;
}

// The pop-ups of the control bar. One opens above its button when the pointer comes onto that, and
// goes when the pointer is on neither, or another opens. They are windows, so the player's cover
// makes them and hands the bar a maker. UI thread only.
class CCtrlPopups {
 public:
  enum class Kind { kSpeed, kQuality, kVolume, kSubtitle };

  // `on_subtitle_choice` runs after each click in the subtitle pop-up.
  using Maker = std::unique_ptr<CCtrlPopups> (*)(const ui::Control& bar, CPlayerControls& player,
                                                 const CPlayModel& model,
                                                 std::function<void()> on_subtitle_choice);

  virtual ~CCtrlPopups() = default;

  virtual void Attach(ui::Control& button, Kind kind) = 0;
  virtual void Hide() = 0;
  virtual bool IsUnderPointer() const = 0;
  // Has an open quality pop-up follow the play.
  virtual void RefreshQualities(const PlayEpisodeSnapshot& play) = 0;
};

// The code of the quality that is on the screen, which during a 4K trial is not the chosen one.
const std::string& GetShownQuality(const PlayEpisodeSnapshot& play);
