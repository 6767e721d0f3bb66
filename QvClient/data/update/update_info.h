#pragma once

#include <string>
#include <string_view>

namespace update {

// The newest version, as the settings window asks for it.
struct ManualUpdateInfo {
  std::string clientVersion;
  std::string clientType;
  std::string downloadUrl;  // Empty when there is nothing to offer.
};

// The newest version, as the check after start-up learns it.
struct UpdateInfo : ManualUpdateInfo {
  bool needForceUpdate = false;
  std::string updateNotice;
};

namespace parser {

UpdateInfo ParseUpdateInfo(std::string_view body);
ManualUpdateInfo ParseManualUpdateInfo(std::string_view body);

}  // namespace parser
}  // namespace update
