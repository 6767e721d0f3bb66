#pragma once

#include <memory>
#include <string_view>

#include "platform/kit/box.h"

namespace ui {

// Builds the box that a skin file of the theme describes, such as "ctx/VAlbumUI.xml". A file is
// parsed once. `window`, unless null, makes the elements that the kit does not know. Null, and
// logged with file and line, when the file is missing or malformed. GUI thread.
std::unique_ptr<Box> BuildSkin(std::string_view file, Window* window);

}  // namespace ui
