#pragma once

#include <cstdint>

#include "QvClient/frame/sidebar/sidebar_page.h"
#include "platform/base/text.h"

// What the comments tab and its parts ask of the panel that holds them.
class CCommentsTabHost {
 public:
  virtual bool ShowPage(SidebarPage page) = 0;
  virtual SidebarPage GetPage() const = 0;
  virtual SidebarPage GetPreviousPage() const = 0;
  // Shows a short text for two seconds.
  virtual void ShowTip(const WString& text) = 0;
  // The drama on show, whose comments the tab lists.
  virtual std::int64_t GetDramaId() const = 0;

 protected:
  ~CCommentsTabHost() = default;
};
