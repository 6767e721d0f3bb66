#pragma once

#include <functional>

#include "platform/base/text.h"

namespace ui {
class Box;
class Control;
class Label;
}  // namespace ui

// What a page shows where it could not load its content: the picture and words of a network
// error, and a retry button. Every page's skin holds it as <Include
// source="main/LoadFailure.xml"/>, and the page keeps its own content hidden while it shows, so
// that a failure never passes for an empty list or for what was shown before. UI thread only.
class CLoadFailureView {
 public:
  // Finds the view among the controls of `root` and hides its retry button. `retry` runs on a
  // click of that button, which then waits, disabled, until the next ShowFailure. False, with
  // nothing attached, when the skin lacks a part of the view.
  bool Attach(ui::Box& root, std::function<void()> retry);
  bool IsAttached() const { return view_ != nullptr; }

  // The view with the waiting picture and words.
  void ShowLoading();
  // The view with the error, and its retry button ready; with `text` in place of the words of a
  // network error when it is given.
  void ShowFailure(WStringView text = {});
  void Hide();
  bool IsShown() const;

 private:
  void SetState(const char* picture_class, WStringView text);
  void OnRetryClick();

  ui::Control* view_ = nullptr;
  ui::Control* picture_ = nullptr;
  ui::Label* tip_ = nullptr;
  ui::Control* retry_button_ = nullptr;
  std::function<void()> retry_;
};
