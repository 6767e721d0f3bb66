#pragma once

#include <map>

#include <string>
#include <string_view>
#include <vector>
#include "QvClient/data/http/reply.h"

namespace channel {

// A comment that flies across the picture.
struct DanmuStruct {
  std::string d;  // The text.
  std::string p;  // Comma-separated properties, the first being the time in seconds.
  std::string a;
  std::string e;
  int time = 0;
};

// By whole second, so that the clock finds a second's items in one look-up.
using DanmuMap = std::map<int, std::vector<DanmuStruct>>;

// One bad item empties the whole result.
namespace danmu_parser {

DanmuMap ParseDanmu(std::string_view file);
// The service's list of the moment; a failure where its list does not read.
api::Reply<DanmuMap> ReadRealTimeDanmu(std::string_view body);

}  // namespace danmu_parser
}  // namespace channel
