#pragma once

#include <optional>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "QvClient/data/http/reply.h"

namespace channel {

struct FavoriteAlbumStruct {
  std::int64_t id = 0;  // The season's.
  float score = 0;
  bool finish = false;
  bool isMovie = false;
  bool favorite = false;
  int episodeAllNum = 0;
  int episodeNo = 0;
  std::string title;
  std::string cover;
  std::string upInfo;
  std::string brief;
  std::string shortBrief;
  std::string year;
  std::string cat;
  std::string area;
  std::string status;
  std::string cover3;
  std::string feeMode;
  std::string actor;
  std::string dramaType;
  std::string classify;
  std::string alias;
  std::string favoriteStatus;
  std::string horizontalUrl;
  std::string verticalUrl;
};

struct FavoritePageStruct {
  int total = 0;
  int currentPage = 0;
  bool isEnd = false;
  std::vector<FavoriteAlbumStruct> results;
};

// By drama id in decimal: whether the user holds it as a favourite.
using FavoriteStates = std::map<std::string, bool>;

namespace favorite_parser {

// A drama that is not listed is no favourite.
api::Reply<FavoriteStates> ReadFavoriteState(std::string_view body);

api::Reply<FavoritePageStruct> ReadFavoriteDramaList(std::string_view body);

}  // namespace favorite_parser
}  // namespace channel
