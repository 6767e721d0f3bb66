#pragma once

#include <string>
#include <string_view>

// What the client tells the uninstaller and the service about an uninstallation.
#include "QvClient/data/http/reply.h"

namespace installer {

enum class UninstallOperation { kUninstall = 1, kCancel = 2 };

// The client and its signed-in user as they are now, as JSON.
std::string SerializeUninstallInfo(UninstallOperation operation);

// The gift for a user who stays.
struct UninstallCancelResult {
  bool flag = false;
  int days = 0;

  bool operator==(const UninstallCancelResult&) const = default;
};

api::Reply<UninstallCancelResult> ReadUninstallCancelVIPResponse(std::string_view body);

}  // namespace installer
