/*
 * Checks the system queries against the running machine and RunChildProcess against real commands.
 * Its table pairs each command with the verdict and the exact text collected in the stream.
 */
#include "utility/system.h"

#include <gmock/gmock.h>

#include "tests/support/main/environment.h"

namespace utility::system {
namespace {

TEST(System, MarkersAreLookedUpAtEveryCall) {
  EXPECT_FALSE(IsTest());
  // The marker is a folder here, so its existence is enough.
  std::filesystem::create_directories(test::Home() / "data/JzClient/QV_TEST");
  EXPECT_TRUE(IsTest());
  EXPECT_FALSE(IsDebug());
}

TEST(System, KnowsItsKernelAndItsProcesses) {
  // The kernel's release may carry a suffix, so the numbers are compared as its beginning.
  EXPECT_THAT(test::ReadFile("/proc/sys/kernel/osrelease"),
              testing::StartsWith(GetSystemNumbers()));
  EXPECT_THAT(GetSystemNumbers(), testing::MatchesRegex(R"([0-9]+\.[0-9]+\.[0-9]+)"));
  // The name is compared in any case but as a whole, so the shorter one finds nothing.
  EXPECT_TRUE(GetProcessHandleByName(u"UTILITY_TESTS"));
  EXPECT_FALSE(GetProcessHandleByName(u"UTILITY_TEST"));
}

TEST(System, CollectsAChildsLinesUpToTheFirstEmptyOne) {
  // Lines come out percent-encoded, and the last one gets a line end if it lacks one. The child
  // still has to end well after the empty line although it goes on to write more than a pipe
  // holds. "$HOME;" stays literal because no shell is involved.
  const struct {
    const char* command;
    bool succeeds;
    const char* output;
  } cases[] = {
      {R"(sh -c "echo a b; echo; seq 200000")", true, "a%20b\n"},
      {R"(sh -c "printf last; exit 3")", false, "last\n"},
      {"echo $HOME;", true, "%24HOME%3B\n"},
      {"/no/such/program", false, ""},
      {" ", false, ""},
  };
  for (const auto& [command, succeeds, expected] : cases) {
    std::stringstream output;
    EXPECT_EQ(RunChildProcess(command, output), succeeds) << command;
    EXPECT_EQ(output.str(), expected);
  }
}

}  // namespace
}  // namespace utility::system
