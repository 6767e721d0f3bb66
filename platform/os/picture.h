#pragma once

#include <string>

// Raster pictures, recognised by their content. Needs no display. Any thread.
namespace os {

// Decodes the whole picture, so it is work for a worker thread.
bool IsDecodablePicture(const std::string& path);

// Stretches `source` to the given size and stores it as PNG. On failure `target` is untouched.
bool ResizePictureToPng(const std::string& source, const std::string& target, int width,
                        int height);

// Stores the middle square of `source` as JPEG. On failure `target` is untouched.
bool CropPictureToSquare(const std::string& source, const std::string& target);

}  // namespace os
