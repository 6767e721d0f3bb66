#include "QvClient/frame/account/qr_code_bitmap.h"

#include <qrencode.h>

#include <cstdint>
#include <memory>

#include "platform/os/file.h"

namespace {

constexpr int kModulePixels = 4;
constexpr int kPixelBytes = 3;
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;

std::string BitmapHeader(int width) {
  std::string header = "BM";
  const auto append = [&header](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header += static_cast<char>(value >> 8 * i);
  };
  append(kHeaderBytes + kPixelBytes * width * width, 4);
  append(0, 4);
  append(kHeaderBytes, 4);
  append(kInfoHeaderBytes, 4);
  append(width, 4);
  append(-width, 4);  // A negative height puts the top row first.
  append(1, 2);       // Planes.
  append(8 * kPixelBytes, 2);
  header.resize(kHeaderBytes);
  return header;
}

}  // namespace

int QrCodeBitmap::Generate(const std::string& text) {
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(text.c_str(), /*version=*/0, QR_ECLEVEL_H, QR_MODE_8,
                          /*casesensitive=*/1),
      QRcode_free);
  if (!code) return 0;

  const int width = kModulePixels * code->width;
  file_ = BitmapHeader(width);
  for (int y = 0; y < width; ++y) {
    const unsigned char* modules = code->data + y / kModulePixels * code->width;
    for (int x = 0; x < code->width; ++x) {
      file_.append(kModulePixels * kPixelBytes, modules[x] & 1 ? '\x00' : '\xFF');
    }
  }
  return width;
}

bool QrCodeBitmap::SaveToFile(const WString& path) const {
  return os::ReplaceFile(nbase::WideToUtf8(path), file_);
}
