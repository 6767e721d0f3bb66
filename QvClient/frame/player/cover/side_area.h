#pragma once

#include "platform/kit/window.h"

class CWindowTransCoverBox;

// The right edge of the cover: the button that folds the side panel, and the area that holds the
// panel in full screen. UI thread only.
class CCoverSideArea {
 public:
  // False when the skin lacks a control.
  bool Bind(const ui::Window& cover);

  void Open(HWND panel);
  void Close(HWND panel);
  // Takes the area away and leaves the panel's window alone, which the player may have taken back.
  void Dismiss();
  bool IsOpen() const { return area_->IsVisible(); }
  bool IsPanelVisible() const;
  // What the area takes from the cover's width.
  int GetWidth() const { return IsOpen() ? area_->GetFixedWidth() : 0; }

  void SetFolded(bool folded);
  void ShowFoldBox(bool show) { fold_box_->SetVisible(show); }
  bool FoldBoxContains(ui::Point point) const {
    return fold_box_->GetVisibleRect().Contains(point);
  }

 private:
  void SetOpen(bool open);

  ui::Control* area_ = nullptr;
  CWindowTransCoverBox* host_ = nullptr;
  ui::Control* bar_gap_ = nullptr;
  ui::Control* fold_box_ = nullptr;
  ui::Control* fold_ = nullptr;
  ui::Control* unfold_ = nullptr;
};
