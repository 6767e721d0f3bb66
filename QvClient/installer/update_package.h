#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "QvClient/data/update/update_info.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"

// Fetching, verifying and starting the package that installs a new version. UI thread.
namespace installer {

// The check after start-up and the one in the settings keep their packages apart.
enum class UpdateKind { kAutomatic, kManual };

// A whole package whose hash is the one that its server named.
struct UpdatePackage {
  WString path;
  std::int64_t size = 0;
};

// Whether `offer` is for this kind of client and names a package.
bool IsForThisClient(const update::ManualUpdateInfo& offer);
bool IsNewerVersion(const update::ManualUpdateInfo& offer);
// Digits in the form a.b.c or a.b.c.d, which the settings' check takes from the service.
bool IsFullVersionText(std::string_view text);

// Given nothing when the package could not be had.
using PackageCompletion = nbase::WeakCallback<std::function<void(std::optional<UpdatePackage>)>>;

// Takes the package from the update cache, or downloads what is missing of it, on a worker. The
// download stops, and can be resumed, once the owner of `done` is gone.
void FetchUpdatePackage(const update::ManualUpdateInfo& offer, UpdateKind kind,
                        PackageCompletion done);

// Verifies the package once more and runs it. False when it has changed or would not start.
bool StartUpdatePackage(const WString& path);

}  // namespace installer
