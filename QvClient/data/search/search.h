#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/http/reply.h"
#include "platform/base/text.h"

namespace search {

// How the user came by the keyword.
enum class KeywordKind : int {
  kHistory = 0,
  kSuggestion = 1,
  kMainSearchBox = 2,
  kBannerSearchBox = 3,
};

struct SpecialTagStruct {
  int id = 0;
  WString name;
};

// One hit.
struct SearchAlbumStruct {
  std::int64_t id = 0;
  WString title;  // The matching words stand between "<em>" and "</em>".
  WString subtitle;
  WString cat;
  WString classify;
  WString area;
  std::string year;
  WString description;
  WString recommendInfo;
  std::string cover;
  std::string cover3;
  std::string cornerMark;
  std::vector<SpecialTagStruct> tag_special;
  std::vector<std::string> tagList;
  std::string searchAfter;  // The cursor of the page that follows this hit.
  bool deleted = false;
  bool isOperationRecommend = false;  // Not from the service.
};

struct VipActivityTipsStruct {
  std::string activityType;
  std::string tipsType;
  std::string activityTipsTitle;
  int vipDay = 0;
};

struct SearchResultStruct {
  std::vector<SearchAlbumStruct> searchDramaList;
  VipActivityTipsStruct activityTips;

  // Set by the main window.
  WString keyword;
  KeywordKind keywordKind = KeywordKind::kHistory;
};

struct HotSearchItem {
  std::int64_t dramaId = 0;
  int rank = 0;  // Set by the list that shows it.
  std::string title;
  std::string shortDesc;
  std::string topDaysStr;
  std::string firstThreeDaysStr;
  std::string cover;
  std::string sortValue;
  std::string markType;
  std::vector<std::string> specialTagList;
};

// A drama suggested while the user types.
struct SearchLenovoItemStruct {
  std::string id;
  std::string title;
  std::string cover;
  std::string score;
  std::string classify;
  std::string year;
  std::string cat;
};

struct SearchLenovoStruct {
  std::vector<WString> searchTips;
  std::vector<SearchLenovoItemStruct> seasonList;
};

// A series of dramas that matches the keyword, with its seasons.
struct SearchSeriesStruct {
  std::int64_t id = 0;
  WString name;
  int count = 0;  // Works in the series.
  int playCount = 0;
  bool standalone = false;
  bool deleted = false;
  std::vector<SearchAlbumStruct> seasonList;
};

// One answer of edition A's mixed search.
struct MixedSearchResultStruct {
  std::vector<SearchAlbumStruct> seasonList;       // Exact matches.
  std::vector<SearchAlbumStruct> fuzzySeasonList;  // The only list that pages.
  std::vector<SearchSeriesStruct> seriesList;
  // Series whose related dramas are offered; their seasons arrive with a request of their own.
  std::vector<SearchSeriesStruct> preciseRecommendList;
  SearchAlbumStruct preciseOperationRecommend;  // Promoted; isOperationRecommend when present.
  VipActivityTipsStruct activityTips;

  // Set by the main window.
  WString keyword;
  KeywordKind keywordKind = KeywordKind::kHistory;

  // The promotion and the tip alone make no result.
  bool IsEmpty() const {
    return seasonList.empty() && fuzzySeasonList.empty() && seriesList.empty() &&
           preciseRecommendList.empty();
  }
};

// Removes every "<em>" and "</em>" that the service puts around the matching words.
WString StripMatchMarks(WString text);

namespace search_parser {

// Each is a failure for an answer that does not read: a list that is not one, or a hit, a series or
// a row without the members that it is shown by.
api::Reply<SearchResultStruct> ReadSearchResult(std::string_view body);
api::Reply<std::vector<HotSearchItem>> ReadHotSearchList(std::string_view body);
api::Reply<SearchLenovoStruct> ReadSearchLenovo(std::string_view body);
api::Reply<MixedSearchResultStruct> ReadMixedSearchResult(std::string_view body);
api::Reply<std::vector<SearchAlbumStruct>> ReadSearchRecommendList(std::string_view body);

}  // namespace search_parser
}  // namespace search
