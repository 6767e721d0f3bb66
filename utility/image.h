#pragma once

#include <cstdint>

#include "platform/base/text.h"

// Needs no display. Any thread.
namespace utility::image {

// Stretches a picture to the given size and stores it as PNG, whatever the target's extension, so
// `quality` has no effect. On failure nothing is written.
bool ResizeAndCompress(const WString& source, const WString& target, int width, int height,
                       std::uint32_t quality);

// Tells a picture from an error page or a broken download, by decoding it.
bool IsDecodablePicture(const WString& path);

}  // namespace utility::image
