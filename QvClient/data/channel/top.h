#pragma once

#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/album.h"
#include "QvClient/data/http/reply.h"

namespace channel {

// What a rank list is ordered by.
enum class SortType : int {
  kScore = 0,
  kHot = 1,
  kSearch = 2,
  kNormal = 3,
  kPopularity = 4,
  kClassics = 5,
  kMinority = 6,
};

// One tab of a group of rank lists.
struct TopTagStruct {
  int id = -1;
  std::string name;
  SortType sortType = SortType::kNormal;
  std::string showRules;
};

struct TopListStruct {
  int id = 0;
  std::string name;
  std::vector<TopTagStruct> topList;
};

// A ranked drama. `shortDesc` holds the service's "description".
struct TopAlbumStruct : AlbumStruct {
  std::string sortValue;
  SortType sortType = SortType::kNormal;
  int total = 0;
  std::string topDaysStr;
  std::string firstThreeDaysStr;
  std::vector<std::string> specialTagList;
};

namespace top_parser {

api::Reply<std::vector<TopListStruct>> ReadTopData(std::string_view body);
api::Reply<std::vector<TopAlbumStruct>> ReadTopDramaData(std::string_view body);

}  // namespace top_parser
}  // namespace channel
