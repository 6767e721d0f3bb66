#pragma once

#include "platform/base/text.h"

// The rule for a picture that the user uploads, as the head picture or with a comment.
namespace picture_upload {

// Shown when a chosen file is not such a picture.
inline constexpr char16_t kNotAPicture[] = u"图片格式不对，请重新上传";

// Only a file that decodes whole: a picture's name or header alone proves nothing. The picture
// is decoded, which takes a moment for a large one. Any thread.
bool IsUploadable(const WString& path);

}  // namespace picture_upload
