#pragma once

namespace wrecker {

// The names under which one edition of the client keeps its files and is known to the service.
struct Edition {
  const char* program;
  const char* client_type;
  const char* feedback_type;
  const char* crash_type;
};

inline constexpr Edition kEditionA{"QvClient", "win_zelk", "pc_zelk", "pc_zelk_crash"};
inline constexpr Edition kEditionB{"JzClient", "win_jz", "pc_jz", "pc_jz_crash"};

enum class Occasion { kFeedback, kCrash };

// Packs the client's dumps and logs and uploads them. They are deleted only once the storage has
// taken them, so what one run could not deliver goes with the next.
void Run(const Edition& edition, Occasion occasion);

}  // namespace wrecker
