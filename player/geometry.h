#pragma once

#include <string_view>

#include "platform/kit/video_view.h"

// libvlc's texts for crop and aspect, which it does not apply to frames taken by callback.
namespace player {

// "16:9"; 0 for anything else.
double ParseRatio(std::string_view text);

// "16:9", "640x360+10+20" or "left+top+right+bottom"; no crop for anything else.
ui::VideoView::Crop ParseCrop(std::string_view text);

}  // namespace player
