#include "utility/image.h"

#include "platform/os/picture.h"
#include "utility/string.h"

namespace utility::image {

using string::ws2s;

bool ResizeAndCompress(const WString& source, const WString& target, int width, int height,
                       std::uint32_t /*quality*/) {
  return os::ResizePictureToPng(ws2s(source), ws2s(target), width, height);
}

bool IsDecodablePicture(const WString& path) {
  return os::IsDecodablePicture(ws2s(path));
}

}  // namespace utility::image
