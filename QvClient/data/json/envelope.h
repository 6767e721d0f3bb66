#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace json_util {

inline constexpr std::string_view kSuccessCode = "0000";

// What every reply of the service says about itself, whatever its "data" holds.
struct ResponseEnvelope {
  std::string code;
  std::string msg;

  bool Succeeded() const { return code == kSuccessCode; }
};

// Nothing unless `body` is a JSON object with a text "code". Logs nothing. Any thread.
std::optional<ResponseEnvelope> ParseEnvelope(std::string_view body);

// True when `body` is an envelope with the success code.
bool IsSuccessReply(std::string_view body);

}  // namespace json_util
