/*
 * Turns the service's JSON cards and pictures into AlbumStruct and ImageStruct by way of tables
 * that pair a member with its key and, where needed, a converter. One card table serves two
 * readers that differ only in how they fail: ReadAlbum gives a default card, ReadAlbumOrThrow
 * throws. A key added to the table therefore reaches both.
 */
#include "QvClient/data/channel/album_reader.h"

#include "QvClient/data/json/fields.h"

namespace channel {

using namespace json_util;

ImageStruct ReadImage(const Json& json) {
  using R = ImageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::url, AsAddress>("url"),
      Value<&R::width>("width"),
      Value<&R::height>("height"),
  };
  return Read(json, kFields);
}

namespace {

using R = AlbumStruct;
// episodeId, cover3Url and favorite have no entry, so a card read here keeps their defaults until
// a caller sets them. subTitle has two spellings of its key, and the Fallback entry stands after
// the one it backs up.
constexpr Field<R> kAlbumFields[] = {
    Value<&R::dramaId, AsDramaId>("dramaId"),
    Value<&R::title, AsShownText>("title"),
    Value<&R::subTitle, AsShownText>("subTitle"),
    Fallback<&R::subTitle, AsShownText>("subtitle"),
    Value<&R::shortDesc, AsShownText>("shortDesc"),
    Value<&R::coverUrl, AsAddress>("coverUrl"),
    Value<&R::dramaType, AsShortText>("dramaType"),
    Value<&R::feeMode, AsShortText>("feeMode"),
    Guarded<&R::imageList, ListOf<ReadImage>>("imageList"),
    Value<&R::vipFlag>("vipFlag"),
    Value<&R::cornerMark, AsShortText>("cornerMark"),
    Value<&R::videoPlayLink, AsAddress>("videoPlayLink"),
    Guarded<&R::year, AsYear>("year", SentTo::kEditionB),
    Guarded<&R::plotTypeList>("plotTypeList", SentTo::kEditionB),
    Guarded<&R::normalLabelList>("normalLabelList", SentTo::kEditionB),
    Value<&R::episodeCount>("episodeCount"),
    Guarded<&R::score, AsScore>("score"),
    Guarded<&R::seasonNo>("seasonNo"),
    Value<&R::icon, AsAddress>("icon"),
    Value<&R::targetType, AsShortText>("targetType"),
    Value<&R::targetId, AsShortText>("targetId"),
    Value<&R::sectionId>("sectionId"),
};

}  // namespace

AlbumStruct ReadAlbum(const Json& json) {
  return ReadOrDefault(json, kAlbumFields);
}

AlbumStruct ReadAlbumOrThrow(const Json& json) {
  return Read(json, kAlbumFields);
}

}  // namespace channel
