#pragma once

#include <string>

#include "platform/base/text.h"

// A text as a QR code in a 24-bit BMP file: four pixels to a module, and no quiet zone.
class QrCodeBitmap {
 public:
  // The width in pixels. 0, with nothing changed, when no symbol can hold the text.
  int Generate(const std::string& text);

  bool SaveToFile(const WString& path) const;

 private:
  std::string file_;
};
