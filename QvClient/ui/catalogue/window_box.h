#pragma once

#include <memory>
#include <string_view>

#include "platform/kit/box.h"
#include "platform/kit/message.h"

// Whether to move the window onto the box at once, or with the next layout pass.
enum class Relayout { kLater, kNow };

// A box that keeps a window on its rectangle. It never creates, re-parents or destroys that window,
// and ignores one that is gone. UI thread only.
class CWindowBox : public ui::VBox {
 public:
  void SetHostedWindow(HWND window, const ui::Insets& margins = {},
                       Relayout relayout = Relayout::kNow);
  HWND GetHostedWindow() const { return hosted_window_; }

  // Without taking the focus.
  virtual void ShowWindowBox(bool with_cover);
  virtual void HideWindowBox(bool with_cover);

  // Moves the windows to where the box is on the screen. Layout does so by itself; scrolling lays
  // nothing out, so the owner of a list calls this from its scroll handler.
  virtual void PlaceWindows();

  void SetPos(const ui::Rect& rect) override;

 private:
  HWND hosted_window_ = nullptr;
  ui::Insets margins_;
};

// Also keeps a transparent cover over the hosted window, such as the controls over a video.
class CWindowTransCoverBox : public CWindowBox {
 public:
  // The cover lies on the box's rectangle moved by `offset`, less `margins`.
  void SetCoverWindow(HWND cover, ui::Point offset = {}, const ui::Insets& margins = {},
                      Relayout relayout = Relayout::kNow);
  void ShowCoverWindow(bool show);

  void ShowWindowBox(bool with_cover) override;
  void HideWindowBox(bool with_cover) override;
  void PlaceWindows() override;

 private:
  HWND cover_window_ = nullptr;
  ui::Point cover_offset_;
  ui::Insets cover_margins_;
};

// For a window's CreateControl: makes the skin elements "WindowBox" and "TransCoverWindowBox", and
// answers null for any other.
std::unique_ptr<ui::Control> CreateWindowBox(std::string_view element);
