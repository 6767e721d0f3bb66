#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace test {

// Long enough for a loaded machine under the sanitizers; only a failing test waits it out.
inline constexpr std::chrono::seconds kPatience{30};

// The running test's own HOME, which holds its XDG folders and is removed when the test ends.
const std::filesystem::path& Home();

// The folder of the built programs.
std::filesystem::path BinFolder();

// Empty when the file cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Creates the parent folders too.
void WriteFile(const std::filesystem::path& path, std::string_view content);

// Waits for `condition`, running the calling thread's message loop if it has one. False when the
// time ran out.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = kPatience);

// Like WaitFor, but leaves the calling thread's loop alone meanwhile, as a thread that is busy with
// something else would: what other threads post to it waits.
[[nodiscard]] bool WaitForWhileBusy(const std::function<bool()>& condition,
                                    std::chrono::milliseconds limit = kPatience);

// Moves nbase::Clock ahead by `time`: the clock of posted tasks, window timers and frames, and of
// everything that measures how long something took (the player's watchdogs and played seconds,
// the server time). Runs on the calling thread's loop what comes due on the way, each at its own
// time: a timer of a second fires five times in five seconds. Nothing waits for the time to pass.
// Other threads' loops see the new time when they next wake. Each test starts with the clock
// where the steady clock is.
void AdvanceClock(std::chrono::milliseconds time);

}  // namespace test
