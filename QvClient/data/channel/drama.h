/*
 * Holds the data of one drama for the detail page, playing, downloading and the description, and
 * declares the functions that read it from the body of an answer. DramaDetailStruct carries the
 * play data inside watchInfo, next to the drama, its episodes and its trailers, while PlayStruct
 * carries the same two parts directly. The initial values matter, since they are also what a part
 * holds when its reader fell back to a default.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/album.h"
#include "QvClient/data/http/reply.h"

namespace channel {

struct AuthorityInfoStruct {
  int playRestricted = 0;  // 1 opens the side panel on the episodes, 2 on the trailers.
  bool shareRestricted = false;
  bool commentRestricted = false;  // Danmaku too.
  bool downloadRestricted = false;
};

struct SubTitleStruct {
  std::uint32_t size = 0;
  std::uint32_t id = 0;
  // Has no key in the JSON, so it is -1 after reading.
  int track = -1;  // The player's number for it, once loaded.
  std::string path;
  std::string type;
  std::string name;
};

struct QualityStruct {
  WString qualityDescription;
  std::string qualityCode;
  bool canPlay = false;
  bool canShowVip = false;
};

struct PlayInfoStruct {
  std::string url;  // Still encrypted.
  std::string currentQuality;
  bool commentRestricted = false;
  std::string episodeSid;
  std::int64_t mediaId = 0;
  int openingLength = 0;
  std::string ptype;
  std::vector<SubTitleStruct> subtitle;
};

// If one member does not read, the other is dropped as well.
struct WatchInfoStruct {
  PlayInfoStruct m3u8;
  std::vector<QualityStruct> sortedItems;
};

// The offer of a few seconds in 4K.
struct TryWatch4KPlayInfoStruct {
  bool commentRestricted = false;
  std::int64_t mediaId = 0;
  std::string episodeSid;
  std::string url;
  std::string ptype;
  std::string currentQuality;
};

using DramaImageStruct = ImageStruct;

struct DramaInfoStruct {
  // Stays -1 when the object does not read. The card and season structs have an unsigned id
  // instead, with 0 as the empty value.
  std::int64_t dramaId = -1;
  std::string title;
  std::string subtitle;
  std::string cover;
  std::string cover3Url;
  std::string playStatus;
  int seasonNo = 0;
  float score = 0;
  int year = 0;
  std::string area;
  std::string plotType;
  std::string dramaType;
  std::string feeMode;
  bool enable = false;
  std::vector<DramaImageStruct> imageList;
  std::string cornerMark;
};

struct EpisodeStruct {
  std::int64_t id = -1;
  // Copied from dramaInfo after reading, so it can be -1 although the default is 0.
  std::int64_t dramaId = 0;
  std::string sid;  // What requests and the store call the episode id.
  int episodeNo = -1;
  std::string feeMode;
  std::string title;
  int displayClass = 0;  // How wide a tile the title needs; measured by the episode selectors.
};

struct TrailerStruct {
  std::int64_t id = 0;
  // Copied from dramaInfo, as for an episode.
  std::int64_t dramaId = 0;
  std::string videoType;
  std::string url;
  std::string cover;
  std::string duration;
  std::string title;
};

struct SeasonTitle {
  std::uint64_t dramaId = 0;
  std::string seriesName;
};

struct SeasonListStruct {
  std::uint64_t dramaId = 0;
  std::vector<SeasonTitle> dramaSeriesList;
};

struct DramaDetailStruct {
  AuthorityInfoStruct authorityInfo;
  WatchInfoStruct watchInfo;
  DramaInfoStruct dramaInfo;
  // Holds defaults when the offer does not read; the detail does not fail for it.
  TryWatch4KPlayInfoStruct tria4kPlayInfo;
  std::vector<EpisodeStruct> episodeList;
  std::vector<TrailerStruct> trailerList;
  bool privilege = false;
  std::string newSign;
};

struct PlayStruct {
  PlayInfoStruct m3u8;
  std::string newSign;
  std::vector<QualityStruct> sortedItems;
  bool privilege = false;
  TryWatch4KPlayInfoStruct tria4kPlayInfo;
};

// Where an episode can be downloaded.
struct DownloadStruct {
  std::string url;  // Still encrypted.
  std::string currentQuality;
  std::string size;
  std::int64_t mediaId = 0;
  std::string ptype;
  std::string newSign;
};

// A catalogue card with one more text, so code that takes an AlbumStruct by reference takes a
// recommendation too. Copying it into a plain AlbumStruct cuts hitTag off.
struct RecommendAlbumStruct : AlbumStruct {
  std::string hitTag;  // Without its markup.
};

struct DramaAuthorStruct {
  // Stays -1 when the answer gives something other than an object for the author.
  int id = -1;
  WString nickName;
  std::string headImgUrl;
};

struct DramaActorStruct {
  std::int64_t id = -1;
  WString chineseName;
  std::string headUrl;
  WString roleName;
  bool mainActor = false;
};

struct DramaDescStruct {
  std::int64_t dramaId = -1;
  WString intro;
  WString title;
  WString subTitle;
  int year = 0;
  WString area;
  WString plotType;
  DramaAuthorStruct author;
  std::vector<DramaActorStruct> actorList;
};

namespace drama_parser {

api::Reply<DramaDetailStruct> ReadDetail(std::string_view body);
api::Reply<PlayStruct> ReadPlay(std::string_view body);
api::Reply<std::vector<QualityStruct>> ReadQualityList(std::string_view body);
api::Reply<DownloadStruct> ReadDownloadSruct(std::string_view body);
api::Reply<SeasonListStruct> ReadSeasonList(std::string_view body);
api::Reply<std::vector<RecommendAlbumStruct>> ReadRecommendDramaList(std::string_view body);
api::Reply<DramaDescStruct> ReadDesc(std::string_view body);

}  // namespace drama_parser
}  // namespace channel
