#include "QvClient/data/http/picture_upload.h"

#include "utility/image.h"

namespace picture_upload {

bool IsUploadable(const WString& path) {
  return utility::image::IsDecodablePicture(path);
}

}  // namespace picture_upload
