#pragma once

#include <functional>
#include <span>
#include <string>

// The library by which a distribution partner knows this machine. There is none for this platform,
// so the query fails unless one is put in its place.
namespace os {

// Writes the device id into `answer` and returns 0, or returns an error code.
using PartnerSdk = std::function<int(const std::string& request_json, std::span<char> answer)>;

// Any thread. May block.
int CallPartnerSdk(const std::string& request_json, std::span<char> answer);

// An empty function brings the default back. Not while the client runs.
void SetPartnerSdk(PartnerSdk sdk);

}  // namespace os
