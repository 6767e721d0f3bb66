#pragma once

#include <string>

namespace api {

// Whether nobody on the way can read or change what travels to and from `url`: it is an "https"
// address, or never leaves this machine.
bool IsSecureUrl(const std::string& url);

}  // namespace api
