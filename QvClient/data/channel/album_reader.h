#pragma once

#include "QvClient/data/channel/album.h"
#include "QvClient/data/json/json_util.h"

// The readers that several parsers of this folder share.
namespace channel {

// Throws for a bad picture.
ImageStruct ReadImage(const json_util::Json& json);

// A bad card reads as a default one.
AlbumStruct ReadAlbum(const json_util::Json& json);
// Throws for a bad card, for lists that a bad card spoils.
AlbumStruct ReadAlbumOrThrow(const json_util::Json& json);

}  // namespace channel
