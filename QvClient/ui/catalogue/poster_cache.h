#pragma once

#include <string>
#include <string_view>

#include "platform/base/text.h"

// The names of cached pictures. Any thread.

// Appended to a picture's URL, these make the image service scale it to a width.
inline constexpr char kPosterW100[] = "-w100jpg";
inline constexpr char kPosterW200[] = "-w200jpg";
inline constexpr char kPosterW400[] = "-w400jpg";
inline constexpr char kPosterW1200[] = "-w1200jpg";
inline constexpr char kPosterW2400[] = "-w2400jpg";

// Salts of the cache names of comment pictures and their authors' heads. The side panel's comments
// and the message centre's followers share their files; the message centre's replies and likes
// keep theirs apart.
inline constexpr char kCommentPictureKey[] = "simplifiedcmtbox";
inline constexpr char kMessagePictureKey[] = "cmtmsgbox";

// The text from its last dot on, query and all. The service chooses that text, so it is empty when
// it could be more than the end of a file name: with separators, quotes or control characters, or
// longer than 64 bytes.
std::string GetCacheExtension(std::string_view url);

// `folder`, the MD5 of the URL followed by `salt`, and the URL's extension. Empty for a URL without
// a dot, which names no picture.
WString GetPosterCachePath(const WString& folder, std::string_view url, std::string_view salt = {});

// The same in the album folder.
WString GetAlbumCachePath(std::string_view url, std::string_view salt = {});
