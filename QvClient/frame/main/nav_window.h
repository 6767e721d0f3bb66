#pragma once

#include <optional>

#include "QvClient/frame/main/navigator_list.h"
#include "platform/kit/window.h"

// The main window's left column. It is a window of its own, so that it can lie over the banner's
// video and cover. UI thread only.
class CNavWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  CNavigatorList& list() { return *list_; }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "MainNavUI.xml"; }
  void InitWindow() override { list_.emplace(*GetRoot()); }

  std::optional<CNavigatorList> list_;
};
