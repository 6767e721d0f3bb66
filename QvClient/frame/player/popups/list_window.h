#pragma once

#include "QvClient/frame/shell/tip_windows.h"
#include "platform/kit/label.h"

// Base of the small pop-ups that offer a column of choices. UI thread only.
class CVListWindow : public CMouseSenseBaseWindow {
 public:
  std::string GetWindowClassName() const override;

 protected:
  std::string GetSkinFolder() const override { return "frame"; }
  std::string GetSkinFile() const override { return "VListTipUI.xml"; }
  void InitWindow() override { Require("vlist_root", list_); }

  static void StyleRow(ui::Control& row);
  // Makes the window as high as its rows.
  void FitRows(int width);
  // Gives a row's text the colour of the current choice, or that of the others.
  static void ColorChoice(ui::Label& text, bool current);

  ui::Box* list_ = nullptr;
};
