#include "QvClient/data/config/global_config.h"

#include <glog/logging.h>

#include <boost/json/parse.hpp>
#include <stdexcept>
#include <utility>

#include "QvClient/data/json/reply.h"

namespace config::parser {
namespace {

constexpr std::string_view kParser = "config::parser::ParseGlobalConfig";

int AsIs(int number) {
  return number;
}

int ToSwitch(int number) {
  return number != 0;
}

int MinutesToSeconds(int minutes) {
  const std::int64_t seconds = std::int64_t{minutes} * 60;
  if (!std::in_range<int>(seconds)) throw std::out_of_range("too many minutes");
  return static_cast<int>(seconds);
}

using R = GlobalConfigStruct;

constexpr struct {
  std::string_view key;
  int R::*member;
  int (*convert)(int) = AsIs;
} kKeys[] = {
    {"pcShowDownloadAppBtn", &R::pcShowDownloadAppBtn},
    {"AI4K_EXPERIENCE_DURATION_MINUTE", &R::AI4K_EXPERIENCE_DURATION_MINUTE, MinutesToSeconds},
    {"AI4K_EXPERIENCE_NOT_SECOND", &R::AI4K_EXPERIENCE_NOT_SECOND},
    {"AI4K_EXPERIENCE_CONFIG", &R::AI4K_EXPERIENCE_CONFIG},
    {"popup_frequency", &R::popup_frequency},
    {"popupWindowNumMax", &R::popupWindowNumMax},
    {"ENABLE_PC120_CPU_DANMU", &R::ENABLE_PC120_CPU_DANMU, ToSwitch},
    {"ENABLE_CDN_PLAY_ON_BLOCK", &R::ENABLE_CDN_PLAY_ON_BLOCK, ToSwitch},
};

// The numbers come as texts, and an empty one keeps the default.
GlobalConfigStruct ReadConfig(const json_util::Json& data) {
  GlobalConfigStruct config;
  for (const auto& [key, member, convert] : kKeys) {
    std::string text;
    json_util::GetValue(data.as_object(), key, text);
    if (!text.empty()) config.*member = convert(std::stoi(text));
  }
  return config;
}

}  // namespace

api::Reply<GlobalConfigStruct> ReadGlobalConfig(std::string_view body) {
  boost::json::error_code error;
  boost::json::parse(body, error);
  LOG_IF(ERROR, error) << kParser << " parse json failed: " << body;

  return json_util::ReadReply({.parser = kParser,
                               .data = json_util::Shape::kObject,
                               .refusal = {"parse json wrong code: "},
                               .refusal_has_msg = false},
                              body, ReadConfig);
}

}  // namespace config::parser
