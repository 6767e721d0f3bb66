#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/http/reply.h"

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

// An answer whose version does not read, or that has none, is a failure.
api::Reply<UpdateInfo> ReadUpdateInfo(std::string_view body);
api::Reply<ManualUpdateInfo> ReadManualUpdateInfo(std::string_view body);

}  // namespace parser
}  // namespace update
