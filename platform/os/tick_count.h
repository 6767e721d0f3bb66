#pragma once

#include <cstdint>

namespace os {

// Milliseconds since the machine started. Unlike steady_clock it goes on counting during suspend,
// so a server time carried forward by it is still right after waking. A test that moves
// nbase::Clock ahead moves it too.
std::uint64_t GetTickCount64();

}  // namespace os
