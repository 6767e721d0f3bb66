#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/http/reply.h"

namespace config {

// The switches that the service publishes. The members carry the names of its keys.
struct GlobalConfigStruct {
  int pcShowDownloadAppBtn = 0;
  int AI4K_EXPERIENCE_CONFIG = 1;
  int AI4K_EXPERIENCE_NOT_SECOND = 0;
  int AI4K_EXPERIENCE_DURATION_MINUTE = 0;  // Held in seconds; the service sends minutes.
  int popup_frequency = 3;
  int popupWindowNumMax = 3;
  int ENABLE_PC120_CPU_DANMU = 0;
  int ENABLE_CDN_PLAY_ON_BLOCK = 1;

  bool operator==(const GlobalConfigStruct&) const = default;
};

namespace parser {

// Never a partly read record: a number that does not read fails the whole.
api::Reply<GlobalConfigStruct> ReadGlobalConfig(std::string_view body);

}  // namespace parser
}  // namespace config
