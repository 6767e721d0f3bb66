#pragma once

#include <string>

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

// Any failure gives the defaults, never a partly read record.
GlobalConfigStruct ParseGlobalConfig(const std::string& body);

}  // namespace parser
}  // namespace config
