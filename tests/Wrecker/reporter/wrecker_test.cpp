#include <gmock/gmock.h>

#include <atomic>
#include <map>

#include "Wrecker/archive.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "platform/os/launcher.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"
#include "utility/client.h"

namespace {

namespace fs = std::filesystem;
using namespace testing;
using test::Reply;
using test::ScriptedServer;
using Transport = ScriptedServer::Transport;

// Relative path to content.
using Tree = std::map<std::string, std::string>;

constexpr char kGrant[] = R"({"code": "0000", "data": {"token": "SECRET", "fileKey": "key/1"}})";

std::optional<int> RunToEnd(const fs::path& program, std::vector<std::string> arguments) {
  return os::RunProgram({program, std::move(arguments)}, [](std::string_view) {});
}

Tree ReadTree(const fs::path& folder) {
  Tree tree;
  std::error_code missing;
  for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
    if (entry.is_regular_file())
      tree[entry.path().lexically_relative(folder)] = test::ReadFile(entry);
  }
  return tree;
}

class WreckerTest : public Test {
 protected:
  WreckerTest() {
    UseEdition("JzClient");
    UseApi(api_);
  }

  void UseEdition(const std::string& word) {
    os::SetProductWord(word);
    data_ = os::DataFolder();
    test::WriteFile(data_ / "DMP/earlier.DMP", "dump");
    test::WriteFile(data_ / "log/earlier.log", "log");
  }

  void UseApi(const ScriptedServer& api) {
    test::UseServiceConfig({{"api_base", api.Url()}, {"upload_host", storage_.Url()}});
  }

  static void RunWrecker(std::vector<std::string> switches = {}) {
    EXPECT_EQ(RunToEnd(test::BinFolder() / "Wrecker", std::move(switches)), 0);
  }

  // What the 7z tool finds in the latest upload.
  Tree Delivered() const {
    const fs::path archive = test::Home() / "delivered.7z";
    const fs::path folder = test::Home() / "delivered";
    fs::remove_all(folder);
    const auto uploads = storage_.Requests();
    test::WriteFile(archive, uploads.at(uploads.size() - 1).FormPart("file"));
    EXPECT_EQ(RunToEnd("env", {"LC_ALL=C.UTF-8", "7z", "x", "-o" + folder.string(), archive}), 0);
    return ReadTree(folder);
  }

  std::string ReporterLog() const {
    std::string log;
    for (const auto& [name, content] : ReadTree(data_ / "log")) {
      if (name.starts_with("Wrecker-INFO.log")) log += content;
    }
    return log;
  }

  void ExpectNothingLostOrLeftOver() const {
    const Tree files = ReadTree(data_);
    EXPECT_THAT(files,
                IsSupersetOf({Pair("DMP/earlier.DMP", "dump"), Pair("log/earlier.log", "log")}));
    EXPECT_THAT(files, Not(Contains(Key(EndsWith(".7z")))));
  }

  fs::path data_;
  std::atomic<int> storage_status_ = 200;
  const ScriptedServer api_{Reply::Http(200, kGrant), Transport::kTls};
  const ScriptedServer storage_{[this](const auto&) {
                                  // Another crash, after the archive was made.
                                  test::WriteFile(data_ / "DMP/late.DMP", "late");
                                  return Reply::Http(storage_status_, R"({"key":"key/1"})");
                                },
                                Transport::kTls};
};

TEST(ArchiveTest, StoresWhatWasReadOfAFileThatFallsShortOfItsSize) {
  // Its size says a page, but it holds a line: as a file that shrinks while it is archived.
  const fs::path short_file = "/sys/devices/system/cpu/online";
  const std::string content = test::ReadFile(short_file);
  if (content.empty() || content.size() >= fs::file_size(short_file)) {
    GTEST_SKIP() << "There is no such file here.";
  }
  test::WriteFile(test::Home() / "logs/whole.log", "whole");
  const fs::path archive = test::Home() / "made.7z";
  std::vector<WString> archived;
  ASSERT_TRUE(utility::archive::MakeArchive(archive.u16string(), {short_file.u16string()},
                                            {(test::Home() / "logs").u16string()}, archived));
  EXPECT_EQ(archived.size(), 2u);

  const fs::path folder = test::Home() / "made";
  ASSERT_EQ(RunToEnd("env", {"LC_ALL=C.UTF-8", "7z", "x", "-o" + folder.string(), archive}), 0);
  EXPECT_THAT(ReadTree(folder),
              UnorderedElementsAre(Pair("online", content), Pair("logs/whole.log", "whole")));
}

TEST_F(WreckerTest, DeliversDumpsAndLogsAndDeletesOnlyWhatItDelivered) {
  const fs::path cache = test::Home() / "视频";
  const std::string large(200'000, 'x');
  test::WriteFile(cache / "titan/旧/加速.log", large);
  test::WriteFile(cache / "episode.mp4", "video");
  test::WriteFile(data_ / "JzClient.json",
                  R"({"app": {"video_cache_dir": ")" + cache.string() + R"("}})");
  test::WriteFile(test::Home() / "private/diary", "private");
  create_symlink(test::Home() / "private", data_ / "log/folder-link");
  create_symlink(test::Home() / "private/diary", data_ / "log/file-link");
  auto running_log = os::File::Open(data_ / "log/running.log", os::File::Mode::kAppend).value();
  running_log.Write("before");

  RunWrecker({"--mode=FEEDBACK"});

  ASSERT_EQ(storage_.Requests().size(), 1u);
  EXPECT_EQ(storage_.Requests()[0].FormPart("token"), "SECRET");
  EXPECT_EQ(storage_.Requests()[0].FormPart("key"), "key/1");
  EXPECT_THAT(Delivered(), UnorderedElementsAre(
                               Pair("DMP/earlier.DMP", "dump"), Pair("log/earlier.log", "log"),
                               Pair("log/running.log", "before"), Pair("titan/旧/加速.log", large),
                               Pair(StartsWith("log/Wrecker-INFO.log"), HasSubstr(" start."))));

  running_log.Write(" after");
  EXPECT_EQ(test::ReadFile(data_ / "log/running.log"), "before after");
  EXPECT_THAT(ReadTree(data_ / "DMP"), ElementsAre(Key("late.DMP")));
  EXPECT_THAT(ReadTree(data_), Not(Contains(Key(AnyOf("log/earlier.log", EndsWith(".7z"))))));
  EXPECT_THAT(ReadTree(cache), ElementsAre(Key("episode.mp4")));
  EXPECT_TRUE(exists(test::Home() / "private/diary"));
  EXPECT_THAT(ReporterLog(), HasSubstr("Qiniu_Io_PutFile succeed:key/1"));
}

TEST_F(WreckerTest, AsksForItsTokenInTheNameOfTheEditionAndTheOccasion) {
  const struct {
    std::vector<std::string> switches;
    std::string word;
    std::string client_type;
    std::string type;
  } cases[] = {
      {{}, "JzClient", "win_jz_", "pc_jz"},
      {{"--mode=crash"}, "JzClient", "win_jz_", "pc_jz"},
      {{"--mode=CRASH"}, "JzClient", "win_jz_", "pc_jz_crash"},
      {{"--mode=FEEDBACK", "--edition=A"}, "QvClient", "win_zelk_", "pc_zelk"},
  };
  for (const auto& [switches, word, client_type, type] : cases) {
    UseEdition(word);
    RunWrecker(switches);
    const std::string id = utility::client::ReadClientID();
    ASSERT_FALSE(id.empty());
    const auto request = api_.Requests().back();
    EXPECT_THAT(request.target,
                MatchesRegex("/qiniu/temporary/token\\?&originalFilename=([0-9]+\\.){3}[0-9]+/" +
                             id + "(\\.(0|[1-9][0-9]*)){7}\\.7z&type=" + type));
    EXPECT_THAT(
        request.fields,
        ElementsAre(Key("Host"), Key("User-Agent"), Pair("aliId", id), Pair("ct", client_type),
                    Pair("cv", MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+")), Pair("token", "")));
  }
}

TEST_F(WreckerTest, AFailedUploadKeepsEverything) {
  storage_status_ = 500;
  RunWrecker();
  EXPECT_THAT(ReporterLog(), HasSubstr("Qiniu_Io_PutFile failed:key/1"));
  ExpectNothingLostOrLeftOver();
}

TEST_F(WreckerTest, ARefusedOrUnverifiedTokenKeepsEverything) {
  const ScriptedServer refusing(
      Reply::Http(200, R"({"code": "1001", "data": {"token": "SECRET"}})"), Transport::kTls);
  const ScriptedServer impostor(Reply::Http(200, kGrant), Transport::kTlsUntrusted);
  for (const ScriptedServer* api : {&refusing, &impostor}) {
    UseApi(*api);
    RunWrecker();
  }
  EXPECT_TRUE(storage_.Requests().empty());
  EXPECT_THAT(ReporterLog(), AllOf(HasSubstr("parse json wrong code: "),
                                   HasSubstr("parse json failed: "), Not(HasSubstr("SECRET"))));
  ExpectNothingLostOrLeftOver();
}

TEST_F(WreckerTest, AnArchiveThatCannotBeFinishedIsNeitherSentNorLeftBehind) {
  // The 7z writer compresses into a temporary file.
  EXPECT_EQ(RunToEnd("env", {"TMPDIR=/missing", test::BinFolder() / "Wrecker"}), 0);
  EXPECT_TRUE(storage_.Requests().empty());
  EXPECT_THAT(ReporterLog(), HasSubstr(" make 7z failed."));
  ExpectNothingLostOrLeftOver();
}

TEST_F(WreckerTest, AFatalSignalOnAnyThreadReachesTheStorage) {
  for (const auto& [word, thread, type] :
       {std::tuple{"JzClient", "main", "pc_jz_crash"}, {"QvClient", "worker", "pc_zelk_crash"}}) {
    UseEdition(word);
    const std::size_t uploads = storage_.Requests().size();
    EXPECT_EQ(RunToEnd(test::BinFolder() / "crashing_program", {word, thread}), std::nullopt);
    ASSERT_TRUE(test::WaitFor([&] { return ReporterLog().ends_with(" exit.\n"); }));

    ASSERT_EQ(storage_.Requests().size(), uploads + 1);
    EXPECT_THAT(api_.Requests().back().target, EndsWith(type));
    EXPECT_THAT(Delivered(), Contains(Pair(MatchesRegex("DMP/.*\\.[0-9]+\\.DMP"),
                                           HasSubstr("crashing_program"))));
    EXPECT_THAT(ReadTree(data_ / "DMP"), ElementsAre(Key("late.DMP")));
  }
}

}  // namespace
