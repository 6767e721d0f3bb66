#pragma once

#include <string>

namespace installer {

// The id that the distribution partner's library gives this machine; empty when it has none.
// Blocks the calling thread.
std::string QueryPartnerDeviceId();

}  // namespace installer
