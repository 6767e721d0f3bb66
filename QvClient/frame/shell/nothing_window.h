#pragma once

#include "platform/kit/window.h"

// An empty window. It passes UWM_NOTIFY_PARENT on to its own parent.
class CNothingWindow : public ui::WindowImplBase {
 public:
  enum class Kind { kPlain = 0, kObscureCover = 1 };

  explicit CNothingWindow(Kind kind) : kind_(kind) {}

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "NothingUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  const Kind kind_;
};

// A member that darkens its owner while a dialog is open over it. The cover's window is created on
// first use and kept, because the dialogs that it owns would die with it. UI thread only.
class CObscureCover : public ui::IUIMessageFilter {
 public:
  explicit CObscureCover(ui::Window& owner) : owner_(owner) {}

  void Show();
  void Hide() { ui::HideWindow(cover_); }
  bool IsVisible() const { return ui::IsWindowVisible(cover_); }
  // Null until it was first shown.
  HWND GetHwnd() const { return ui::IsWindow(cover_) ? cover_ : nullptr; }

 private:
  std::optional<LRESULT> FilterMessage(const ui::Message& message) override;

  ui::Window& owner_;
  HWND cover_ = nullptr;
};
