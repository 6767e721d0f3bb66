#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kit/message.h"

// The window in which the calling page is shown.
struct PageHost {
  HWND window = nullptr;
  std::function<void()> close;
  std::function<void()> on_page_loaded;
};

// Carries out the "qvjs://" command in a page's JSON message, and gives the JSON answer where the
// page gets one. The caller has made sure that the page is the service's. UI thread only.
std::optional<std::string> RunPageCommand(std::string_view message, const PageHost& host);
