#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/request_params.h"
#include "QvClient/data/login/user.h"
#include "platform/base/text.h"

// What the settings window and the head-picture window share about changing the user's profile.
namespace profile {

inline constexpr std::size_t kMaxNickNameLength = 15;

// Without any white space, inside as well as at the ends.
WString CleanNickName(WStringView text);

// Null when `name`, cleaned, may be sent; otherwise the tip that says why not.
std::optional<WString> CheckNickName(WStringView cleaned);

// The form of an update that keeps the user's sex and birthday; the caller fills in the rest.
UpdateUserInfoStruct FormFor(const login::PersonalInfo& user);
std::string EncodeNickName(WStringView name);

// How the service answered an update. Failures are logged after `caller`.
struct UpdateAnswer {
  bool ok = false;
  WString tip;  // Of a failure.
};
// `service_message`: a refusal shows the service's own "msg" rather than the general tip. On the
// worker. `caller` lives as long as the program.
UpdateAnswer ReadUpdateAnswer(std::string_view body, std::string_view caller, bool service_message);

// The completion of an update: `done` learns the answer, a failed transfer among the failures.
CDataCenter::Completion UpdateCompletion(std::string_view caller, bool service_message,
                                         std::function<void(const UpdateAnswer&)> done);

}  // namespace profile
