#pragma once

#include <string>

namespace utility::uuid {

// A random version-4 UUID in lower case. Throws std::runtime_error when the system has no entropy.
std::string GenerateGUID();

}  // namespace utility::uuid
