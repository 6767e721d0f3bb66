/*
 * Lets a separate program crash in many ways and inspects the dump it leaves. SetUp puts the
 * probe, a channel id and a shell script as reporter into the home folder. RunProbe runs the probe
 * to its end, after which TheDump finds the single dump and Report returns what the reporter
 * noted. Tests that write the QV_DEBUG marker look at the dump's name, the others mainly at the
 * content or the reporter's arguments.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <ranges>

#include "platform/os/launcher.h"
#include "tests/support/main/environment.h"

namespace {

namespace fs = std::filesystem;
using test::Home;
using testing::ContainsRegex;
using testing::HasSubstr;

// Installs the probe in the test's home, beside the installer's values and a reporter that notes
// its arguments and the dump as it finds it.
class CrashGuard : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(test::BinFolder() / "crash_probe", Home());
    // ID42 comes back as the first part of the dump's name.
    test::WriteFile(Home() / "registry.json",
                    R"({"SOFTWARE\\JzClient\\JzClient": {"ChannelID": "ID42"}})");
    // Notes go to a draft that is renamed at the end, so a file named "report" is complete as soon
    // as it exists.
    test::WriteFile(Home() / "Wrecker",
                    "#!/bin/sh\ncd; { echo \"$@\"; find data -name *.DMP -exec cat {} +; } >draft; "
                    "mv draft report\n");
    // A freshly written file cannot be executed without this.
    fs::permissions(Home() / "Wrecker", fs::perms::owner_all);
  }

  // Returns once the probe and its reporter have ended, as they share the output pipe.
  static void RunProbe(const std::vector<std::string>& arguments, const std::string& zone = "") {
    // Going through env sets the library path and the time zone for the probe alone and leaves the
    // test's own environment as it was.
    os::Command command{"env", {"LD_LIBRARY_PATH=" + test::BinFolder().string()}};
    if (!zone.empty()) command.arguments.push_back("TZ=" + zone);
    command.arguments.push_back(Home() / "crash_probe");
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    // No exit code is expected: after the dump is written the probe must still die of a signal, as
    // it would without a guard.
    EXPECT_EQ(os::RunProgram(command, [](std::string_view) {}), std::nullopt) << "not by a signal";
  }

  static fs::path TheDump() {
    const std::vector<fs::path> dumps(fs::directory_iterator(Home() / "data/JzClient/DMP"), {});
    EXPECT_EQ(dumps.size(), 1U);
    // at throws when there is no dump, so the test fails instead of reading past the end.
    return dumps.at(0);
  }

  static std::string Report() { return test::ReadFile(Home() / "report"); }

  // How far the time in the dump's name, read as UTC, lies from the time the file was written.
  static std::time_t NamedLessWritten(const fs::path& dump) {
    std::vector<int> numbers;
    for (const auto part : std::views::split(dump.filename().string(), '.')) {
      // Parts that are no numbers, the id and "DMP", simply become 0 here. The date starts at part
      // 5 with the year and ends at part 10 with the second.
      numbers.push_back(std::atoi(std::string(part.begin(), part.end()).c_str()));
    }
    EXPECT_EQ(numbers.size(), 14u);
    if (numbers.size() != 14u) return 0;
    std::tm named{.tm_sec = numbers[10],
                  .tm_min = numbers[9],
                  .tm_hour = numbers[8],
                  .tm_mday = numbers[7],
                  .tm_mon = numbers[6] - 1,
                  .tm_year = numbers[5] - 1900};
    struct stat written {};
    EXPECT_EQ(stat(dump.c_str(), &written), 0);
    // Reading a local time as UTC leaves the zone's offset: a crash at 13:00 local time, one hour
    // ahead of UTC, gives 3600, less the time it took to write the file.
    return timegm(&named) - written.st_mtime;
  }
};

TEST_F(CrashGuard, EveryKindOfCrashLeavesAWholeDumpForTheReporter) {
  // "call" jumps to address 0, hence the instruction in the dump. An overflow is tried on both
  // threads because the handler cannot run on the exhausted stack.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"JzClient", "write"}, "signal: SIGSEGV\n"},
      {{"JzClient", "call"}, "instruction: 0x0\n"},
      {{"JzClient", "overflow"}, "signal: SIGSEGV\n"},
      {{"JzClient", "overflow", "worker"}, "signal: SIGSEGV\n"},
      {{"JzClient", "abort", "worker"}, "signal: SIGABRT\n"},
      {{"JzClient", "throw", "worker"}, "reason: out of popcorn\n"},
  };
  for (const auto& [arguments, line] : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    RunProbe(arguments);
    const std::string dump = test::ReadFile(TheDump());
    EXPECT_THAT(dump, HasSubstr(line));
    EXPECT_THAT(dump, ContainsRegex("stack:\n(0x[0-9a-f]+\n){3,}\nmodules:\n.*/crash_probe\n"));
    // The script copies the dump as it finds it, so equality shows that the dump was complete
    // before the reporter started.
    EXPECT_EQ(Report(), "--mode=CRASH\n" + dump);
    // TheDump insists on a single file, so each round has to remove its own.
    fs::remove(TheDump());
  }
}

TEST_F(CrashGuard, TheDebugMarkerKeepsTheDumpFromTheReporter) {
  test::WriteFile(Home() / "data/JzClient/QV_DEBUG", "");
  RunProbe({"JzClient", "write"});
  // The id and the extension enclose twelve numbers, fourteen parts in all, as NamedLessWritten
  // expects. The numbers from the month on have no leading zeros.
  EXPECT_THAT(TheDump().filename(),
              testing::MatchesRegex(R"(ID42(\.[0-9]+){4}\.2[0-9]{3}(\.(0|[1-9][0-9]*)){7}\.DMP)"));
  EXPECT_EQ(Report(), "");
}

TEST_F(CrashGuard, NamesTheDumpAfterTheLocalTimeOfTheCrash) {
  // Summer time begins two seconds from now, after the probe has installed its guard.
  const std::time_t change = std::time(nullptr) + 2;
  std::tm start{};
  gmtime_r(&change, &start);
  // A rule in POSIX form: standard time equals UTC, summer time is an hour ahead, and the change
  // is given as a day counted from 0 and a time of day. For 10 January at 08:05:09 UTC it begins
  // "STD0DST-1,9/8:5:9". The end lies 100 days later, wrapped at the year's end.
  const std::string zone = "STD0DST-1," + std::to_string(start.tm_yday) + '/' +
                           std::to_string(start.tm_hour) + ':' + std::to_string(start.tm_min) +
                           ':' + std::to_string(start.tm_sec) + ',' +
                           std::to_string((start.tm_yday + 100) % 365);
  test::WriteFile(Home() / "data/JzClient/QV_DEBUG", "");
  RunProbe({"JzClient", "abort-once-the-clocks-change"}, zone);
  // The file may be written in the second after the one in its name, which makes the difference
  // 3599.
  EXPECT_THAT(NamedLessWritten(TheDump()), testing::AnyOf(3599, 3600));
}

TEST_F(CrashGuard, DatesTheDumpByTheClientsClock) {
  test::WriteFile(Home() / "data/JzClient/QV_DEBUG", "");
  RunProbe({"JzClient", "abort-a-day-on"}, "UTC0");
  // One day of 86,400 seconds, again less at most one second. The zone is UTC so that no offset
  // adds to it.
  EXPECT_THAT(NamedLessWritten(TheDump()), testing::AnyOf(86399, 86400));
}

TEST_F(CrashGuard, EditionATellsTheReporter) {
  RunProbe({"QvClient", "abort"});
  EXPECT_THAT(Report(), testing::StartsWith("--mode=CRASH --edition=A\n"));
}

}  // namespace
