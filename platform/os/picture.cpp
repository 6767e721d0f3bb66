/*
 * Decodes raster pictures and writes changed copies of them as PNG or JPEG. Each public function
 * goes through Decode, whose null image stands for every kind of refusal, and the two that write
 * finish in Store.
 */
#include "platform/os/picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "platform/os/file.h"

namespace os {
namespace {

// The decoder would paint the missing part of such a file grey and report success.
bool IsCutJpeg(const std::string& path) {
  constexpr std::string_view kStartOfScan = "\xFF\xDA";
  constexpr std::string_view kEndOfImage = "\xFF\xD9";
  const std::string bytes = ReadWholeFile(path).value_or("");
  // Searches from the last scan, because an embedded thumbnail may have an end marker of its own
  // further up. A file with no scan, or one that cannot be read, counts as cut.
  return bytes.find(kEndOfImage, bytes.rfind(kStartOfScan)) == std::string::npos;
}

QImage Decode(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  reader.setDecideFormatFromContent(true);
  // Drawing these needs fonts, and so a display; an error page may pass for one, too.
  const QByteArray format = reader.format();
  if (format.startsWith("svg") || format == "pdf") return {};
  if (format == "jpeg" && IsCutJpeg(path)) return {};
  return reader.read();
}

bool Store(const QImage& picture, const char* format, const std::string& path) {
  // Encodes into memory first, so a failed encoding leaves the target alone.
  QBuffer file;
  return picture.save(&file, format) &&
         ReplaceFile(path, std::string_view(file.data().constData(), file.data().size()));
}

}  // namespace

bool IsDecodablePicture(const std::string& path) {
  return !Decode(path).isNull();
}

bool ResizePictureToPng(const std::string& source, const std::string& target, int width,
                        int height) {
  if (width <= 0 || height <= 0) return false;
  const QImage picture = Decode(source);
  if (picture.isNull()) return false;
  const QImage resized =
      picture.convertToFormat(QImage::Format_ARGB32)
          .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return Store(resized, "PNG", target);
}

bool CropPictureToSquare(const std::string& source, const std::string& target) {
  const QImage picture = Decode(source);
  if (picture.isNull()) return false;
  // A picture of 5 by 3 gives side 3, taken from x = (5 - 3) / 2 = 1 and y = 0.
  const int side = std::min(picture.width(), picture.height());
  return Store(
      picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side), "JPEG",
      target);
}

}  // namespace os
