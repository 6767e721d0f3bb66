// The real-time danmaku list and the user's own danmaku.

#include <boost/json/parse.hpp>

#include "tools/local_service/api/call.h"
#include "tools/local_service/site/danmu.h"

namespace local_service {
namespace {

json::value RealTimeList(const Call& call) {
  if (call.request.Param("type") != "EPISODE") throw Refusal{kBadRequest, "类型错误"};
  call.Number("dramaId");
  std::string episode = call.request.Param("typeId");
  json::value list = json::parse(danmu::RealTimeListOf(episode));
  if (call.request.Param("choiceDanmu") == "1") {
    json::array selected;
    for (std::size_t i = 0; i < list.as_array().size(); i += danmu::kSelectedEvery)
      selected.push_back(list.as_array()[i]);
    list = std::move(selected);
  }
  return json::object{{"danmuList", std::move(list)}};
}

// What is sent arrives as the query of an empty form; the texts are checked as the service would.
json::value Add(const Call& call) {
  for (const char* key :
       {"content", "timeline", "type", "typeId", "codeColor", "displayType", "fontColor"}) {
    if (call.request.Param(key).empty()) throw Refusal{kBadRequest, std::string("缺少 ") + key};
  }
  call.Number("timeline");
  return json::object{{"id", 1}};
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/danmu/5.1-version/realTimeList", RealTimeList},
    {"POST", "/danmu/add", Add, Needs::kAccount},
};

}  // namespace

std::span<const Endpoint> DanmuEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
