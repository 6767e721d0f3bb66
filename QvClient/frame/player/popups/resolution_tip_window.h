#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/frame/player/popups/list_window.h"

class CPlayerControls;

// The quality that a row stands for.
struct PlayerCtrlResolutionStruct : ui::UserDataBase {
  explicit PlayerCtrlResolutionStruct(const channel::QualityStruct& quality)
      : code(quality.qualityCode),
        description(quality.qualityDescription),
        needs_vip(quality.canShowVip) {}

  std::string code;
  WString description;
  bool needs_vip;
};

// Lets the user choose a quality. UI thread only.
class CResolutionTipWindow : public CVListWindow {
 public:
  explicit CResolutionTipWindow(CPlayerControls& player) : player_(player) {}

  // These two take effect at the next LoadResolutionList.
  void SetResolutionList(std::vector<channel::QualityStruct> list) { qualities_ = std::move(list); }
  void SetCurrentResolution(std::string code) { current_ = std::move(code); }

  // Builds the rows, and sizes the window for them.
  void LoadResolutionList();

 protected:
  // This one switches the player's quality. The sender carries a PlayerCtrlResolutionStruct.
  virtual void OnItemClick(const ui::EventArgs& click);

 private:
  ui::Control& AddRow(const channel::QualityStruct& quality);

  CPlayerControls& player_;
  std::vector<channel::QualityStruct> qualities_;
  std::string current_ = "SD";
};
