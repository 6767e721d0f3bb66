#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "QvClient/data/http/reply.h"

namespace channel {

// A promotion shown over the main window.
struct PopupWindowItemStruct {
  std::int64_t id = 0;
  std::string title;
  std::string icon;      // The picture's address.
  std::string targetId;  // A deep link.
};

namespace popup_parser {

api::Reply<std::vector<PopupWindowItemStruct>> ReadPopupList(std::string_view body);

}  // namespace popup_parser
}  // namespace channel
