#pragma once

#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/album.h"
#include "QvClient/data/http/reply.h"

namespace channel {

struct DramaFilterItemStruct {
  std::string filterType;  // That of its row.
  std::string displayName;
  std::string value;
};

// One row of options on the category page.
struct DramaFilterStruct {
  std::string filterType;
  std::vector<DramaFilterItemStruct> dramaFilterItemList;
};

// The chosen options. The names are for the page's summary and are not sent.
struct DramaFilterQueryStruct {
  std::string sort;
  std::string sortName;
  std::string dramaType;
  std::string dramaTypeName;
  std::string plotType;
  std::string plotTypeName;
  std::string area;
  std::string areaName;
  std::string year;
  std::string yearName;
  std::string contentLabel;
  int page = 0;
  int rows = 0;
};

namespace drama_filter_parser {

api::Reply<std::vector<DramaFilterStruct>> ReadFilter(std::string_view body);
api::Reply<std::vector<AlbumStruct>> ReadFilteredDrama(std::string_view body);
std::string SerializeFilterQuery(const DramaFilterQueryStruct& query);

}  // namespace drama_filter_parser
}  // namespace channel
