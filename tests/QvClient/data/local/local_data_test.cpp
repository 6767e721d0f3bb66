/*
 * Drives the local store through its public calls, then checks the result twice: through the
 * store's own loaders and through a second SQLite connection that reads the file directly. The
 * fixture opens the singleton store before each test and closes it afterwards, and a restart in
 * mid-test is the same close and open. The signed-in user is a plain string that the store asks
 * for through a callback, so assigning it switches the owner. Later tests close the store, damage
 * the bytes of its file by page number and open it again to see which rows come back. Helpers fix
 * user 42 and season 7, so rows differ by episode unless a test says otherwise.
 */
#include "QvClient/data/local/local_data.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <map>
#include <sstream>

#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"
#include "tests/support/main/environment.h"

namespace local_data {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using channel::DownloadTask;
using channel::HistoryAlbumStruct;
using channel::HistoryList;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using enum channel::DownloadTaskState;

// Bound as a value, this comes back unchanged. Pasted into SQL, its quote would end the literal,
// and :x and ? would read as parameters. The moon lies outside the 16-bit range, so it also tests
// surrogate pairs when the text becomes a WString.
constexpr char kAwkward[] = "长夜🌙 '); DROP TABLE download; -- \" :x ?";

// An empty uid leaves the owner to the store, which fills in the current user, or "device" while
// nobody is signed in.
HistoryAlbumStruct Watched(std::string season, std::uint64_t time, std::string uid = "") {
  return {.seasonId = season, .episodeId = "5", .localTime = time, .uid = uid};
}

// Compares owner and season alone, so a test that uses it says nothing about times or positions.
auto Row(const std::string& uid, const std::string& season) {
  return AllOf(Field(&HistoryAlbumStruct::uid, uid), Field(&HistoryAlbumStruct::seasonId, season));
}

// Owner and season match what Tasks() loads. A task given another uid is invisible there and has
// to be loaded by its own owner.
DownloadTask Task(std::string episode, channel::DownloadTaskState state = kInit) {
  return {.uid = "42", .seasonId = "7", .episodeId = episode, .quality = "HD", .state = state};
}

auto Episode(const std::string& id) {
  return Field(&DownloadTask::episodeId, id);
}

// Serves the tasks posted to kThreadDb for as long as the object lives. A test that declares one
// gets delayed writes done in the background; without one they wait until the store itself writes
// them.
class DatabaseThread : public nbase::FrameworkThread {
 public:
  DatabaseThread() : FrameworkThread("db") { Start(); }
  // Stops here rather than in the base's destructor, because Cleanup is virtual and this class's
  // override can no longer be reached once the derived part is gone.
  ~DatabaseThread() override { Stop(); }

 private:
  void Init() override { nbase::ThreadManager::RegisterThread(kThreadDb); }
  void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }
};

// Runs no database thread, so a delayed write happens only when the store catches up by itself.
class LocalData : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Open()); }
  void TearDown() override { store_.Close(); }

  // The callback captures the fixture and reads user_ at each call, so a test changes the user by
  // assignment, without opening the store again. An empty answer means that nobody is signed in,
  // and entries then go to "device".
  bool Open() {
    return store_.Open({database_, search_file_, "device", [this] { return user_; }});
  }

  // Close has to write out whatever is still pending, since no other thread may be there to do it.
  // A failed ASSERT leaves this function but not the test that called it.
  void Restart() {
    store_.Close();
    ASSERT_TRUE(Open());
  }

  // Through a connection of its own; answers the first value of the result.
  std::string Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database_.c_str(), &db);
    // The store may be writing at the same moment from its own connection. Waiting up to ten
    // seconds keeps a short lock from failing the query with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 10'000);
    std::string result;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the void pointer. It runs once for each row and overwrites, so queries are written
    // to give a single row, by count, group_concat or LIMIT 1. A statement without rows leaves the
    // result empty.
    const auto keep = [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) = values[0];
      return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), keep, &result, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    return result;
  }

  CLocalData::DownloadTasks Tasks() {
    CLocalData::DownloadTasks tasks;
    EXPECT_TRUE(store_.LoadAllDownloadTasks("42", "7", tasks));
    return tasks;
  }

  // One instance serves all tests of the process, which is why TearDown closes it: what is left
  // open would reach the next test.
  CLocalData& store_ = CLocalData::GetInstance();
  // The folder has a space and non-ASCII letters, so each test also covers such a path.
  const std::string database_ = test::Home() / "my 数据" / "store.db";
  const std::string search_file_ = test::Home() / "history" / "search_history.dat";
  std::string user_;
};

TEST_F(LocalData, APositionWrittenJustBeforeExitIsThereAtTheNextStart) {
  // Ids with leading zeros must come back as text: stored as numbers, "007" and "0123" would
  // return as 7 and 123. The uid is left out, so the store has to supply it.
  HistoryAlbumStruct entry{kAwkward, "007",        "0123", 3, "c.jpg",           60'000,
                           1000,     "2025-01-02", "HD",   2, 1'700'000'000'000, true,
                           900};
  AddHistory(entry);
  entry.seekToPosition = 2000;
  AddHistory(entry);
  // With false the write is left for later, and no database thread runs here. The position of 2000
  // therefore reaches the file only if the Close inside Restart writes it.
  SaveHistory(false);
  Restart();
  entry.uid = "device";
  EXPECT_THAT(GetHistoryList(false), ElementsAre(entry));
  EXPECT_EQ(Sql("PRAGMA user_version"), "1");
}

TEST_F(LocalData, TheDatabaseThreadWritesUnasked) {
  const DatabaseThread thread;
  AddHistory(Watched("1", 10));
  // Nothing here saves or closes, so the row can come only from the background thread. The query
  // answers "0" until then and is repeated until it answers "1" or the wait runs out.
  EXPECT_TRUE(test::WaitFor([&] { return Sql("SELECT count(*) FROM play_history") == "1"; }));
}

TEST_F(LocalData, TheUsersEntriesWinOverTheDevices) {
  // Season 3 belongs to user 9 and shows up in neither list below. With user 42 signed in, the
  // lists merge to season 2 at time 30 from the device and season 1 at time 20 from the user,
  // newest first; the device's season 1 at time 10 is hidden.
  AddHistoryList({Watched("1", 10), Watched("2", 30), Watched("3", 40, "9")});
  user_ = "42";
  AddHistory(Watched("1", 20));  // Listed already, but under the device.
  EXPECT_THAT(GetHistoryList(true), ElementsAre(Row("device", "2"), Row("42", "1")));
  // Signing out brings back the device's entry for season 1, so the user's entry had hidden it and
  // not replaced it.
  user_.clear();
  EXPECT_THAT(GetHistoryList(true), ElementsAre(Row("device", "2"), Row("device", "1")));
}

TEST_F(LocalData, SavingUpdatesRowsButAddsNone) {
  AddHistory(Watched("1", 10));
  // Season 1 has a row from AddHistory, and its time moves from 10 to 20. Season 2 exists in the
  // new list alone, so saving finds no row to update; had it inserted one, group_concat would give
  // two values.
  SetHistoryList({Watched("2", 30, "device"), Watched("1", 20, "device")});
  SaveHistory(true);
  EXPECT_EQ(Sql("SELECT group_concat(LOCAL_TIME) FROM play_history"), "20");
}

TEST_F(LocalData, WhatWasUploadedIsNotSentAgainWhoeverOwnsIt) {
  AddHistoryList({Watched("1", 30), Watched("2", 20), Watched("3", 5)});
  user_ = "42";
  AddHistory(Watched("2", 10));
  HistoryList waiting;
  ASSERT_TRUE(store_.LoadNotUploadedHistory(waiting));
  // The user's own entry comes first although its time, 10, is older than the device's 30. The
  // device's entry for season 2 is left out because the user has one for the same season, so a
  // season is sent once.
  EXPECT_THAT(waiting, ElementsAre(Row("42", "2"), Row("device", "1"), Row("device", "3")));

  // Marks by season, across owners: were only the user's entry for season 2 marked, the device's
  // one would now come forward as not yet uploaded. The load also replaces what the list held
  // before.
  store_.UpdateHistoryUploadState({"1", "2"}, true);
  EXPECT_EQ(GetHistoryList(false).front().state, channel::HistoryState::kUploaded);
  ASSERT_TRUE(store_.LoadNotUploadedHistory(waiting));
  EXPECT_THAT(waiting, ElementsAre(Row("device", "3")));

  // The later change wins, though its delay is the shorter.
  store_.UpdateHistoryUploadState({"2", "3"}, true);
  // Watching season 2 again makes it due for upload once more. The load must see both changes in
  // the order they were made, even though neither needs to have reached the file by itself yet.
  AddHistory(Watched("2", 40));
  ASSERT_TRUE(store_.LoadNotUploadedHistory(waiting));
  EXPECT_THAT(waiting, ElementsAre(Row("42", "2")));
}

TEST_F(LocalData, ClearingForgetsEveryOwnerButNotWhatComesAfter) {
  AddHistoryList({Watched("1", 10), Watched("2", 20, "9")});
  ClearHistory();
  EXPECT_THAT(GetHistoryList(false), IsEmpty());
  // Added after the clear but before the restart. The clear must not be carried out late over this
  // entry, nor may the pending writes of seasons 1 and 2 follow it and bring their rows back.
  AddHistory(Watched("3", 30));
  Restart();
  EXPECT_EQ(Sql("SELECT group_concat(SEASON_ID) FROM play_history"), "3");
}

TEST_F(LocalData, PlayInfoIsKeptForEachEpisode) {
  HistoryAlbumStruct first{.seasonId = "7", .episodeId = "1", .episode = 1, .uid = "42"};
  const HistoryAlbumStruct second{.seasonId = "7", .episodeId = "2", .episode = 2, .uid = "42"};
  EXPECT_TRUE(store_.InsertPlayInfoIntoDB(first));
  EXPECT_TRUE(store_.InsertPlayInfoIntoDB(second));
  first.realPlayTime = 5000;
  // Insert adds a row and Save updates the one with the same user, season and episode. The final
  // check shows that the new play time reached episode 1 and left episode 2 as it was. The season
  // is passed as the number 7 but stored as the text "7".
  EXPECT_TRUE(store_.SavePlayInfoToDB(first));

  HistoryAlbumStruct loaded;
  EXPECT_FALSE(store_.LoadPlayInfoFromDB("9", 7, "1", loaded));
  EXPECT_TRUE(store_.LoadPlayInfoFromDB("42", 7, "2", loaded));
  EXPECT_EQ(loaded, second);
  HistoryList episodes;
  EXPECT_TRUE(store_.LoadPlayInfoFromDB("42", 7, episodes));
  EXPECT_THAT(episodes, ElementsAre(first, second));
}

// A write that no read would take back is refused, so the row that it would replace keeps its
// position; the log gives the value's size, not the value.
TEST_F(LocalData, AWriteHoldsItsRowToTheRulesOfItsReads) {
  const std::string huge(102'407, 't');
  HistoryAlbumStruct position{
      .seasonId = "7", .episodeId = "1", .seekToPosition = 100, .uid = "42"};
  ASSERT_TRUE(store_.InsertPlayInfoIntoDB(position));
  position.title = huge;
  position.seekToPosition = 200;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store_.SavePlayInfoToDB(position));
  position.episodeId = "2";
  EXPECT_FALSE(store_.InsertPlayInfoIntoDB(position));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, testing::HasSubstr("a TITLE that cannot be right, 102407 bytes"));
  // The first hundred characters are enough to catch a log line that quotes the title in part.
  EXPECT_THAT(log, testing::Not(testing::HasSubstr(huge.substr(0, 100))));

  Restart();
  HistoryList positions;
  ASSERT_TRUE(store_.LoadPlayInfoFromDB("42", 7, positions));
  ASSERT_THAT(positions, ElementsAre(Field(&HistoryAlbumStruct::seekToPosition, 100)));
}

TEST_F(LocalData, TrialsAndPopupsAge) {
  for (const char* uid : {"old", "42", "9"}) {
    EXPECT_TRUE(store_.InsertTryWatchRecord({.uid = uid, .dramaId = 7, .episodeId = "5"}));
  }
  // Ages one row by a day, far past the window of 7200 seconds. The other two stay within it and
  // come back newest first, so 9 precedes 42.
  Sql("UPDATE try4k SET TIMESTAMP = datetime(TIMESTAMP, '-1 day') WHERE UID = 'old'");
  std::vector<channel::TryWatch4KStruct> trials;
  EXPECT_TRUE(store_.LoadTryWatchDataInSeconds(trials, 7200));
  EXPECT_THAT(trials, ElementsAre(Field(&channel::TryWatch4KStruct::uid, "9"),
                                  Field(&channel::TryWatch4KStruct::uid, "42")));

  for (const int id : {1, 2}) EXPECT_TRUE(store_.InsertPopupInfoIntoDB({.id = id}));
  Sql("UPDATE popup SET TIMESTAMP = datetime(TIMESTAMP, '-1 day')");
  // Pop-up 2 already has a row from yesterday, so showing it again must succeed and count for
  // today, and must be listed once. Pop-up 1 keeps its old stamp and drops out.
  EXPECT_TRUE(store_.InsertPopupInfoIntoDB({.id = 2}));
  std::vector<channel::PopupWindowItemStruct> popups;
  EXPECT_TRUE(store_.LoadPopupsShownToday(popups));
  EXPECT_THAT(popups, ElementsAre(Field(&channel::PopupWindowItemStruct::id, 2)));
}

TEST_F(LocalData, TrialsAndPopupsAgeByTheClockThatTestsMove) {
  EXPECT_TRUE(store_.InsertTryWatchRecord({.uid = "42", .dramaId = 7, .episodeId = "5"}));
  EXPECT_TRUE(store_.InsertPopupInfoIntoDB({.id = 1}));
  std::vector<channel::TryWatch4KStruct> trials;
  std::vector<channel::PopupWindowItemStruct> popups;
  EXPECT_TRUE(store_.LoadTryWatchDataInSeconds(trials, 7200));
  EXPECT_EQ(trials.size(), 1U);

  // Three hours are 10,800 seconds, beyond the window of 7200. The rows must be stamped and
  // compared by this same clock, or moving it would not age them.
  test::AdvanceClock(std::chrono::hours(3));
  trials.clear();
  EXPECT_TRUE(store_.LoadTryWatchDataInSeconds(trials, 7200));
  EXPECT_THAT(trials, IsEmpty());

  // After three hours a new day may or may not have begun, depending on when the test runs. With
  // the extra day the clock stands 27 hours ahead, which crosses midnight from any starting time.
  test::AdvanceClock(std::chrono::days(1));
  EXPECT_TRUE(store_.LoadPopupsShownToday(popups));
  EXPECT_THAT(popups, IsEmpty()) << "Yesterday's pop-up counted for today.";
  EXPECT_TRUE(store_.InsertPopupInfoIntoDB({.id = 2}));
  EXPECT_TRUE(store_.LoadPopupsShownToday(popups));
  EXPECT_THAT(popups, ElementsAre(Field(&channel::PopupWindowItemStruct::id, 2)));
}

TEST_F(LocalData, EachUpdateOfATaskWritesOnlyItsColumns) {
  DownloadTask expected = Task("5");
  expected.title = expected.cover = expected.seasonTag = kAwkward;
  ASSERT_TRUE(store_.InsertDownloadTask(expected));
  // User, season and episode are the same as in the row above, so the second insert is refused and
  // the first row stays.
  EXPECT_FALSE(store_.InsertDownloadTask(expected));
  // The store sets the time itself, so the expected value is taken from the row. Fourteen digits
  // rule out a count of seconds, which has ten, or of milliseconds, which has thirteen.
  expected.timestamp = Tasks().at(0).timestamp;
  EXPECT_EQ(std::to_string(expected.timestamp).size(), 14);

  // Differs from the stored row in every column under test, while title, cover and season tag are
  // left empty. A call that writes too much shows at once, as an "x" that comes too early or as a
  // lost title. The sizes exceed 32 bits, whose largest unsigned value is 4,294,967,295.
  DownloadTask changed = Task("5", kPaused);
  changed.fileSize = changed.downloadedSize = 5'000'000'000;
  changed.srcUrl = changed.downloadUrl = changed.etag = changed.extraData = "x";
  changed.localPath = "/x";

  // The four calls run in this order because the expected task grows with them: the state, then
  // sizes, addresses and tag, then the local path, and last the extra data. Title, cover, season
  // tag and timestamp hold their first values to the end.
  store_.UpdateDownloadTaskState(changed);
  expected.state = kPaused;
  EXPECT_THAT(Tasks(), ElementsAre(expected));
  store_.UpdateDownloadTask(changed);
  expected.fileSize = expected.downloadedSize = 5'000'000'000;
  expected.srcUrl = expected.downloadUrl = expected.etag = "x";
  EXPECT_THAT(Tasks(), ElementsAre(expected));
  store_.StartDownloadTask(changed);
  expected.localPath = "/x";
  EXPECT_THAT(Tasks(), ElementsAre(expected));
  store_.ResetDownloadTask(changed);
  expected.extraData = "x";
  EXPECT_THAT(Tasks(), ElementsAre(expected));
}

TEST_F(LocalData, AFailedWriteLogsItsCauseButNotItsValues) {
  DownloadTask task = Task("5");
  task.downloadUrl = "https://host/e.mp4?key=secret";
  ASSERT_TRUE(store_.InsertDownloadTask(task));
  // Capturing starts after the first insert, so the log holds just the failed one. SQLite's own
  // message names the broken UNIQUE constraint, while the address, whose query part may carry a
  // key, must stay out of it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store_.InsertDownloadTask(task));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              AllOf(testing::HasSubstr("UNIQUE"), testing::Not(testing::HasSubstr("secret"))));
}

TEST_F(LocalData, TasksKeepTheirOrderAndTheirOwner) {
  // Same season and episode as the first task but another owner, so both inserts succeed: the
  // owner is part of the key.
  DownloadTask foreign = Task("26");
  foreign.uid = "9";
  for (const auto& task : {Task("26"), Task("13", kFinished), Task("1"), foreign, Task("2")}) {
    ASSERT_TRUE(store_.InsertDownloadTask(task));
  }
  CLocalData::DownloadTasks tasks;
  EXPECT_TRUE(store_.LoadDownloadTasksNotState("42", kFinished, tasks));
  // The order is that of insertion. Sorted as text or as numbers, the ids would give 1, 2, 26.
  EXPECT_THAT(tasks, ElementsAre(Episode("26"), Episode("1"), Episode("2")));

  // Deletes the row of user 42 alone. The last lines of the test find episode 26 of user 9 still
  // there, after both bulk deletions as well.
  EXPECT_TRUE(store_.DeleteDownloadTask(Task("26")));
  EXPECT_THAT(Tasks(), ElementsAre(Episode("13"), Episode("1"), Episode("2")));
  EXPECT_TRUE(store_.CleanDownloadTasksNotState("42", kFinished));
  EXPECT_THAT(Tasks(), ElementsAre(Episode("13")));
  EXPECT_TRUE(store_.CleanDownloadTasks("42", kFinished));
  EXPECT_THAT(Tasks(), IsEmpty());
  EXPECT_TRUE(store_.LoadDownloadTasks("9", kInit, tasks));
  EXPECT_THAT(tasks, ElementsAre(Episode("26")));
}

TEST_F(LocalData, SearchHistoryKeepsTheLastTenKeywords) {
  const WString awkward = nbase::Utf8ToWide(kAwkward);
  // Eleven letters go in, so "a" has already dropped out. Adding "e" again moves it to the front
  // without making the list longer, and the awkward keyword then pushes out "b", which leaves ten.
  for (char16_t letter = u'a'; letter <= u'k'; ++letter) AddSearchHistory({letter});
  AddSearchHistory(u"e");
  AddSearchHistory(awkward);
  Restart();
  EXPECT_THAT(GetSearchHistory(),
              ElementsAre(awkward, u"e", u"k", u"j", u"i", u"h", u"g", u"f", u"d", u"c"));
  ClearSearchHistory();
  EXPECT_THAT(GetSearchHistory(), IsEmpty());
  EXPECT_FALSE(fs::exists(search_file_));

  // A number among the keywords makes the whole file unusable, so even the valid "a" is not taken
  // from it.
  test::WriteFile(search_file_, R"(["a",1])");
  Restart();
  EXPECT_THAT(GetSearchHistory(), IsEmpty());

  const std::string huge(5000, 'q');
  // The raw strings join to a list of "a", 5000 times q, and "b". Here the fault is one keyword's
  // length and not the file's form, so that keyword alone is passed over and its neighbours are
  // kept.
  test::WriteFile(search_file_, R"(["a",")" + huge + R"(","b"])");
  testing::internal::CaptureStderr();
  Restart();
  EXPECT_THAT(GetSearchHistory(), ElementsAre(u"a", u"b"));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::Not(testing::HasSubstr(huge)));
}

// Rows as an earlier, faulty run could have written them: each breaks one rule of its column, is
// passed over and stays as it is, and the log gives its size but not its value.
TEST_F(LocalData, ARowThatCannotBeRightIsNotReadBack) {
  // Digits only, so as an id it breaks the rule on length and not the one on characters.
  const std::string huge(33'339, '7');
  // The condition that finds the first of the two rows in each table. The history is keyed by
  // season in this test, the other tables by episode.
  const std::map<std::string, std::string> kRowOne = {{"play_history", "SEASON_ID = '1'"},
                                                      {"play_info", "EPISODE_ID = '1'"},
                                                      {"download", "EPISODE_ID = '1'"},
                                                      {"try4k", "EPISODE_ID = '1'"}};
  const auto read_back = [&](const std::string& table) {
    std::vector<std::string> ids;
    if (table == "play_history") {
      for (const auto& entry : GetHistoryList(false)) ids.push_back(entry.seasonId);
    } else if (table == "play_info") {
      HistoryList positions;
      EXPECT_TRUE(store_.LoadPlayInfoFromDB("42", 7, positions));
      for (const auto& position : positions) ids.push_back(position.episodeId);
    } else if (table == "download") {
      for (const auto& task : Tasks()) ids.push_back(task.episodeId);
    } else {
      std::vector<channel::TryWatch4KStruct> trials;
      EXPECT_TRUE(store_.LoadTryWatchDataInSeconds(trials, 7200));
      for (const auto& trial : trials) ids.push_back(trial.episodeId);
    }
    // The loaders differ in their order, and here only the set of ids matters.
    std::ranges::sort(ids);
    return ids;
  };
  const struct {
    std::string table, column, value;
  } kCases[] = {
      {"play_history", "EPISODE_ID", huge},
      {"play_history", "SEASON_ID", "1a"},
      {"play_history", "COVER_URL", "https://host/" + huge},
      {"play_info", "EPISODE_ID", "-1"},
      {"play_info", "TITLE", std::string(2000, 't')},
      {"download", "EPISODE_ID", huge},
      {"download", "DOWNLOAD_URL", "https://host/" + huge},
      {"try4k", "EPISODE_ID", "1 2"},
  };
  for (const auto& [table, column, value] : kCases) {
    SCOPED_TRACE(table + "." + column);
    for (const auto& [name, row] : kRowOne) Sql("DELETE FROM " + name);
    for (const std::string id : {"1", "2"}) {
      AddHistory(Watched(id, 10));
      ASSERT_TRUE(store_.InsertPlayInfoIntoDB({.seasonId = "7", .episodeId = id, .uid = "42"}));
      ASSERT_TRUE(store_.InsertDownloadTask(Task(id)));
      ASSERT_TRUE(store_.InsertTryWatchRecord({.uid = "42", .dramaId = 7, .episodeId = id}));
    }
    // Closing first puts the delayed history row into the file, where the UPDATE below has to find
    // it. The next Open then reads the changed row anew instead of relying on the list in memory.
    store_.Close();
    Sql("UPDATE " + table + " SET " + column + " = '" + value + "' WHERE " + kRowOne.at(table));

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Open());
    EXPECT_THAT(read_back(table), ElementsAre("2"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, testing::HasSubstr("skips a row of " + table + " whose " + column));
    // Short values such as "-1" could turn up in the log by chance, so only long ones are searched
    // for.
    if (value.size() > 100) {
      EXPECT_THAT(log, testing::Not(testing::HasSubstr(value.substr(0, 100))));
    }
    EXPECT_EQ(Sql("SELECT count(*) FROM " + table), "2") << "the store was changed";
    // A bad row in one table must not cost the others anything: each still gives both of its rows.
    for (const auto& [other, row] : kRowOne) {
      if (other != table) {
        EXPECT_THAT(read_back(other), ElementsAre("1", "2")) << other;
      }
    }
  }
}

TEST_F(LocalData, ASearchLeavesTheFileToTheDatabaseThread) {
  const DatabaseThread thread;
  // Declared after the thread and so destroyed before it, which releases the waiting task even if
  // the test ends early; otherwise stopping the thread would wait for that task.
  std::promise<void> busy;
  // Posted before the search, so the write of the file queues up behind it. The shared future
  // keeps the lambda copyable, which a plain future would not.
  nbase::ThreadManager::PostTask(kThreadDb, [done = busy.get_future().share()] { done.wait(); });
  AddSearchHistory(u"雨");
  EXPECT_FALSE(fs::exists(search_file_)) << "The caller waited for the disk.";
  busy.set_value();
  EXPECT_TRUE(test::WaitFor([&] { return fs::exists(search_file_); }));
  EXPECT_EQ(test::ReadFile(search_file_), R"(["雨"])");
}

TEST_F(LocalData, ACorruptDatabaseIsSetAside) {
  store_.Close();
  std::string bad_pages = test::ReadFile(database_);
  // Keeps the first page, which holds the header and the schema, and ruins the rest. The file
  // still passes for a database at first sight, unlike the other case, which has no valid header
  // at all.
  std::fill(bad_pages.begin() + 4096, bad_pages.end(), 'x');
  // Both files are set aside from the same path. The second one finds ".corrupt" taken and must
  // get a name of its own rather than overwrite the first.
  const std::pair<std::string, std::string> kCases[] = {{".corrupt", std::string(5000, 'x')},
                                                        {".corrupt2", bad_pages}};
  for (const auto& [suffix, content] : kCases) {
    test::WriteFile(database_, content);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(store_.InsertDownloadTask(Task("5")));
    store_.Close();
  }
  for (const auto& [suffix, content] : kCases) {
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(test::ReadFile(database_ + suffix) == content) << suffix;
  }
}

// One leaf of each table is overwritten: the rows on it are lost, every other row is carried over.
TEST_F(LocalData, ADamagedDatabaseKeepsEveryRowThatCanStillBeRead) {
  constexpr int kRows = 300;
  // Long titles spread the 300 rows over many pages, so the loss of one leaf takes some rows and
  // leaves others.
  const std::string padding(200, 'p');
  HistoryList history;
  for (int i = 0; i < kRows; ++i) {
    HistoryAlbumStruct watched = Watched(std::to_string(i), 1000 + i, "42");
    watched.episodeId = "1";
    watched.title = padding;
    history.push_back(watched);
    HistoryAlbumStruct position{.seasonId = "7", .episodeId = std::to_string(i), .uid = "42"};
    position.title = padding;
    position.seekToPosition = 10 * i;
    ASSERT_TRUE(store_.InsertPlayInfoIntoDB(position));
    DownloadTask task = Task(std::to_string(i), kFinished);
    task.title = padding;
    task.localPath = "/downloads/" + std::to_string(i) + ".mp4";
    ASSERT_TRUE(store_.InsertDownloadTask(task));
  }
  user_ = "42";
  AddHistoryList(history);
  SaveHistory(true);
  store_.Close();

  std::string content = test::ReadFile(database_);
  std::map<std::string, int> expected;
  for (const char* table : {"play_history", "play_info", "download"}) {
    const std::string page = "FROM dbstat WHERE name = '" + std::string(table) +
                             "' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 1";
    // Page numbers start at 1, so page n begins at byte (n - 1) * 4096. For a table's leaf, ncell
    // is the number of rows on it: with 14 cells on the lost page, 286 of 300 rows are expected
    // back.
    const int pageno = std::stoi(Sql("SELECT pageno " + page));
    expected[table] = kRows - std::stoi(Sql("SELECT ncell " + page));
    std::fill_n(content.begin() + (pageno - 1) * 4096, 4096, 'x');
  }
  test::WriteFile(database_, content);

  testing::internal::CaptureStderr();
  ASSERT_TRUE(Open());
  const std::string log = testing::internal::GetCapturedStderr();
  for (const auto& [table, rows] : expected) {
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kRows) << table << " was not damaged";
    EXPECT_EQ(Sql("SELECT count(*) FROM " + table), std::to_string(rows)) << table;
    EXPECT_THAT(log, testing::HasSubstr("kept " + std::to_string(rows) + " rows of " + table));
  }
  EXPECT_EQ(GetHistoryList(false).size(), expected["play_history"]);
  HistoryList positions;
  ASSERT_TRUE(store_.LoadPlayInfoFromDB("42", 7, positions));
  ASSERT_EQ(positions.size(), expected["play_info"]);
  for (const HistoryAlbumStruct& position : positions) {
    // Ties the value to its own row, so that episode 123 must have position 1230. Cells put
    // together from different rows would fail here even if the count were right.
    EXPECT_EQ(position.seekToPosition, 10 * std::stoi(position.episodeId));
  }
  const CLocalData::DownloadTasks tasks = Tasks();
  ASSERT_EQ(tasks.size(), expected["download"]);
  for (const DownloadTask& task : tasks) {
    EXPECT_EQ(task.localPath, "/downloads/" + task.episodeId + ".mp4");
    EXPECT_EQ(task.state, kFinished);
  }
  EXPECT_TRUE(test::ReadFile(database_ + ".corrupt") == content) << "the damaged file was changed";
}

// The log holds rows that the damaged file does not: the check must not write them into it.
TEST_F(LocalData, ADamagedDatabaseIsSetAsideAsItWasAndReadOnly) {
  const std::string padding(200, 'p');
  for (int i = 0; i < 100; ++i) {
    DownloadTask task = Task(std::to_string(i));
    task.title = padding;
    ASSERT_TRUE(store_.InsertDownloadTask(task));
  }
  // The close moves the hundred rows from the write-ahead log into the main file, so the page
  // chosen below exists there.
  Restart();
  const int pageno =
      std::stoi(Sql("SELECT pageno FROM dbstat WHERE name = 'download' AND pagetype = 'leaf' "
                    "ORDER BY pageno LIMIT 1 OFFSET 1"));
  ASSERT_TRUE(store_.InsertDownloadTask(Task("1000")));
  // Both files are copied while the store is open, when row 1000 is still in the log. Closing the
  // last connection would move the log into the database and remove it, and the situation to be
  // tested would be gone.
  std::string content = test::ReadFile(database_);
  const std::string log = test::ReadFile(database_ + "-wal");
  ASSERT_FALSE(log.empty());
  store_.Close();
  std::fill_n(content.begin() + (pageno - 1) * 4096, 4096, 'x');
  test::WriteFile(database_, content);
  // Puts the old log back beside the damaged file, as a killed process would leave the pair. An
  // ordinary connection would take up this log and could write its pages into the database.
  test::WriteFile(database_ + "-wal", log);

  ASSERT_TRUE(Open());
  EXPECT_TRUE(test::ReadFile(database_ + ".corrupt") == content) << "the damaged file was changed";
  // The log keeps the name that SQLite derives from the database's new one, path plus "-wal", so
  // the pair can still be opened together.
  EXPECT_TRUE(test::ReadFile(database_ + ".corrupt-wal") == log) << "its log was changed";
  for (const char* suffix : {".corrupt", ".corrupt-wal"}) {
    EXPECT_EQ(fs::status(database_ + suffix).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
        << suffix;
  }
  // This row was in the log alone, so the recovery has to read the log as well as the damaged
  // file.
  EXPECT_THAT(Tasks(), testing::Contains(Episode("1000")));
}

// Finished downloads of user 42, season 7, episodes `first` to `last`, each on a leaf with others.
void FillDownloads(const std::function<std::string(const std::string&)>& sql, int last,
                   int first = 1) {
  // The recursive query counts from `first` to `last`, and the precision in '%.200c' repeats the
  // letter 200 times. State 6 reads back as kFinished, and each path contains its own episode,
  // which lets a test check that the two still belong together.
  sql("INSERT INTO download (UID, SEASON_ID, EPISODE_ID, TITLE, QUALITY, STATE, LOCAL_PATH, "
      "FILESIZE, DOWNLOADED_SIZE, TIMESTAMP) WITH RECURSIVE n(i) AS (SELECT " +
      std::to_string(first) + " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(last) +
      ") SELECT '42', '7', i, printf('%.200c', 'p'), 'HD', 6, '/downloads/' || i || '.mp4', "
      "'1000', '1000', datetime('now', 'localtime') FROM n");
}

// Positions of user 42 in `table`, one for each of the seasons or episodes `first` to `last`, each
// titled after its table.
void FillWatched(const std::function<std::string(const std::string&)>& sql,
                 const std::string& table, int last, int first) {
  // Decides which half of the key varies: the season for play_history, with episode 1, or the
  // episode for play_info, within season 7. The title's prefix and the position of ten times the
  // number later show whether a row landed in the right table with its own values.
  const bool by_season = table == "play_history";
  sql("INSERT INTO " + table + " (UID, SEASON_ID, EPISODE_ID, TITLE, SEEK_TO_POSITION) WITH " +
      "RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
      " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(last) + ") SELECT '42', " +
      (by_season ? "i, '1'" : "'7', i") + ", '" + table +
      "' || printf('%.200c', 'p'), 10 * i FROM n");
}

// SQL finds no row of a table whose interior pages are lost, though every leaf is intact; nor
// any row of a file that lost its end, where the b-trees' roots lie. The two tables of positions
// have the same columns: their keys' indexes tell whose a leaf is.
TEST_F(LocalData, RowsOnIntactLeavesComeBackWhereNothingLeadsToThem) {
  constexpr int kRows = 3000;
  constexpr const char* kTables[] = {"download", "play_history", "play_info"};
  store_.Close();
  const auto sql = [this](const std::string& text) { return Sql(text); };
  // In turns, so that the cut takes some leaves of each table.
  constexpr int kTurn = 300;
  // Ten turns of 300 rows, starting at 1, 301 and so on up to 2701, which make 3000 for each
  // table.
  for (int first = 1; first < kRows; first += kTurn) {
    FillDownloads(sql, first + kTurn - 1, first);
    FillWatched(sql, "play_history", first + kTurn - 1, first);
    FillWatched(sql, "play_info", first + kTurn - 1, first);
  }
  const std::string whole = test::ReadFile(database_);
  // dbstat lists the pages of one b-tree by its name, so asking for a table leaves out the pages
  // of its key's index. The numbers come back as one comma-separated text, because Sql keeps a
  // single value.
  const auto pages = [&](const std::string& table, const std::string& condition) {
    std::vector<int> numbers;
    std::stringstream list(Sql("SELECT group_concat(pageno) FROM dbstat WHERE name = '" + table +
                               "' AND " + condition));
    for (std::string number; std::getline(list, number, ',');) numbers.push_back(std::stoi(number));
    return numbers;
  };

  std::string interior_lost = whole;
  for (const char* table : kTables) {
    for (const int page : pages(table, "pagetype = 'internal'")) {
      std::fill_n(interior_lost.begin() + (page - 1) * 4096, 4096, 'x');
    }
  }
  const std::string cut = whole.substr(0, whole.size() * 6 / 10);
  // The cut may fall inside a page. The division rounds down, so a page that is partly there does
  // not count as kept.
  const int last_page = static_cast<int>(cut.size() / 4096);
  std::map<std::string, int> on_kept_leaves;
  for (const char* table : kTables) {
    for (const int page : pages(table, "pagetype = 'leaf'")) {
      if (page <= last_page) {
        // Asks the file on disk, which is still whole at this point; the damaged contents replace
        // it only in the loop below. These sums are the most that the cut file can give back.
        on_kept_leaves[table] +=
            std::stoi(Sql("SELECT ncell FROM dbstat WHERE pageno = " + std::to_string(page)));
      }
    }
  }
  for (const char* table : kTables) {
    ASSERT_GT(on_kept_leaves[table], 0) << table;
    ASSERT_LT(on_kept_leaves[table], kRows) << table;
  }

  for (const bool is_cut : {false, true}) {
    fs::remove(database_);
    test::WriteFile(database_, is_cut ? cut : interior_lost);
    ASSERT_TRUE(Open());
    const CLocalData::DownloadTasks tasks = Tasks();
    EXPECT_EQ(tasks.size(), is_cut ? on_kept_leaves["download"] : kRows);
    for (const DownloadTask& task : tasks) {
      EXPECT_EQ(task.localPath, "/downloads/" + task.episodeId + ".mp4");
      EXPECT_EQ(task.state, kFinished);
      EXPECT_EQ(task.fileSize, 1000);
    }
    for (const std::string table : {"play_history", "play_info"}) {
      const int rows = std::stoi(Sql("SELECT count(*) FROM " + table));
      // Where the cut took a key's index too, a leaf of either table belongs to neither.
      if (is_cut) {
        EXPECT_LE(rows, on_kept_leaves[table]) << table;
      } else {
        EXPECT_EQ(rows, kRows) << table;
      }
      // Counts the rows that are wrong for their table: a title with another table's prefix, or a
      // position that is not ten times the id, such as anything but 12340 for 1234.
      EXPECT_EQ(Sql("SELECT count(*) FROM " + table + " WHERE TITLE NOT LIKE '" + table +
                    "%' OR SEEK_TO_POSITION <> 10 * CAST(" +
                    (table == "play_history" ? "SEASON_ID" : "EPISODE_ID") + " AS INT)"),
                "0")
          << table;
    }
    store_.Close();
  }
}

// The two tables of positions have the same columns, and their keys' indexes alone tell whose a
// leaf is: entries of three values against four, wherever those entries now lie. A leaf that no
// index names is nobody's, and a row that a whole index leaves out is no row of its table.
TEST_F(LocalData, TheKeysIndexesTellWhoseALeafIsAndWhichRowsAreTrue) {
  constexpr int kRows = 3000;
  store_.Close();
  const auto sql = [this](const std::string& text) { return Sql(text); };
  constexpr int kTurn = 300;
  for (int first = 1; first < kRows; first += kTurn) {
    FillWatched(sql, "play_history", first + kTurn - 1, first);
    FillWatched(sql, "play_info", first + kTurn - 1, first);
  }
  const std::string whole = test::ReadFile(database_);
  const auto root = [&](const std::string& table) {
    return std::stoi(Sql("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'"));
  };
  const auto interior_of = [&](const std::string& table) {
    return std::stoi(Sql("SELECT pageno FROM dbstat WHERE name = '" + table +
                         "' AND pagetype = 'internal' LIMIT 1"));
  };
  const auto wipe = [](std::string& content, int page) {
    std::fill_n(content.begin() + (page - 1) * 4096, 4096, 'x');
  };

  std::string schema_lost = whole;
  // SQLite keeps the file header and the schema's root on page 1, so without it neither the
  // tables' names nor their roots can be looked up.
  wipe(schema_lost, 1);
  std::string roots_lost = whole;
  // All 3000 rows of both tables are still expected, so none of these four pages may be a leaf
  // that holds rows.
  for (int page = 2; page <= 5; ++page) wipe(roots_lost, page);
  // The root of one table reads as an empty leaf, and the other table lost a page: the first
  // one's leaves must not go to the second for want of another owner.
  std::string root_as_leaf = whole;
  wipe(root_as_leaf, interior_of("play_history"));
  const int info_root = root("play_info");
  std::fill_n(root_as_leaf.begin() + (info_root - 1) * 4096, 4096, '\0');
  // In SQLite's file format 0x0D marks a leaf of a table, and the zeros after it give a cell count
  // of 0. SQL thus finds play_info readable and empty, without an error, although its 3000 rows
  // still lie on their leaves.
  root_as_leaf[(info_root - 1) * 4096] = 0x0D;
  // A key changed on a leaf that SQL still reads: episode 1234 now says 9234.
  std::string key_changed = whole;
  wipe(key_changed, interior_of("play_history"));
  // A row's values lie side by side on the leaf: user 42, season 7, episode 1234, then the title.
  // The title's start in the pattern keeps the search from matching the index entry for the same
  // key.
  const std::size_t changed = key_changed.find("4271234play_info");
  ASSERT_NE(changed, std::string::npos);
  // Skips "427" and changes the first digit of the episode. The index still says 1234, and no row
  // among the 3000 had 9234, so the index vouches for neither and play_info comes back one row
  // short.
  key_changed[changed + 3] = '9';

  const struct {
    const char* name;
    const std::string& content;
    int history, info;
  } kCases[] = {
      {"schema lost", schema_lost, kRows, kRows},
      {"roots lost", roots_lost, kRows, kRows},
      {"root as a leaf", root_as_leaf, kRows, kRows},
      {"key changed", key_changed, kRows, kRows - 1},
  };
  for (const auto& [name, content, history, info] : kCases) {
    SCOPED_TRACE(name);
    fs::remove(database_);
    // Each case starts with the name free, instead of meeting the file that the case before it set
    // aside.
    fs::remove(database_ + ".corrupt");
    test::WriteFile(database_, content);
    ASSERT_TRUE(Open());
    store_.Close();
    for (const auto& [table, rows] : {std::pair{"play_history", history}, {"play_info", info}}) {
      EXPECT_EQ(Sql("SELECT count(*) FROM "s + table), std::to_string(rows)) << table;
      EXPECT_EQ(Sql("SELECT count(*) FROM "s + table + " WHERE TITLE NOT LIKE '" + table +
                    "%' OR SEEK_TO_POSITION <> 10 * CAST(" +
                    (table == "play_history"s ? "SEASON_ID" : "EPISODE_ID") + " AS INT)"),
                "0")
          << table;
    }
  }
}

// Values that the client never writes: what was read from a damaged page, or a page of another
// kind read as a leaf.
TEST_F(LocalData, ASalvagedRowThatHoldsWhatItsColumnsCannotIsDropped) {
  store_.Close();
  const auto sql = [this](const std::string& text) { return Sql(text); };
  FillDownloads(sql, 200);
  struct Case {
    std::string values;  // UID, EPISODE_ID, STATE, LOCAL_PATH, FILESIZE, ETAG
    std::string fault;
  };
  // Each row but the second breaks one rule and is otherwise acceptable, so the logged cause can
  // be matched to it. The second has a NUL in three columns, and FILESIZE is the one reported.
  const Case kCases[] = {
      {"'42', '1001', 6, '/d/' || char(0) || char(0), '10', ''", "LOCAL_PATH holds a NUL"},
      {"'42', '1011', 6, char(0), char(0), char(0)", "FILESIZE holds a NUL"},
      {"'42', '1002', 6, '', '1000', ''", "it is finished without a file"},
      {"'42', 'x1003', 1, '', '0', ''", "EPISODE_ID is out of its range"},
      {"'42', '1004', 99, '', '0', ''", "STATE is out of its range"},
      {"'42', '1005', 5, '/d/5.mp4', '12ab', ''", "FILESIZE is out of its range"},
      {"'4 2', '1006', 1, '', '0', ''", "UID is out of its range"},
      {"'42', '1007', 'six', '/d/7.mp4', '10', ''", "STATE is no integer"},
      {"'42', '1008', 6, '/d/' || char(10) || '8.mp4', '10', ''", "LOCAL_PATH is out of its range"},
      {"'42', '1009', 6, '/d/9.mp4', '10', 'a b'", "ETAG is out of its range"},
  };
  for (const Case& bad : kCases) {
    Sql("INSERT INTO download (UID, EPISODE_ID, STATE, LOCAL_PATH, FILESIZE, ETAG, SEASON_ID, "
        "QUALITY) VALUES (" +
        bad.values + ", '7', 'HD')");
  }
  // The counterpart that must survive: its tag has the quotation marks that HTTP entity tags
  // carry, and they are no fault.
  Sql("INSERT INTO download (UID, EPISODE_ID, STATE, LOCAL_PATH, FILESIZE, ETAG, SEASON_ID, "
      "QUALITY) VALUES ('42', '1010', 6, '/d/10.mp4', '10', '\"abc\"', '7', 'HD')");
  std::string content = test::ReadFile(database_);
  const int leaf = std::stoi(
      Sql("SELECT pageno FROM dbstat WHERE name = 'download' AND pagetype = 'leaf' LIMIT 1"));
  const int lost =
      std::stoi(Sql("SELECT ncell FROM dbstat WHERE pageno = " + std::to_string(leaf)));
  // Only a damaged file goes through the salvage, so one leaf is given up to force it. The count
  // expected below relies on that leaf holding none but rows of FillDownloads: with 15 lost, 200 -
  // 15 + 1 gives 186.
  std::fill_n(content.begin() + (leaf - 1) * 4096, 4096, 'x');
  fs::remove(database_);
  test::WriteFile(database_, content);

  testing::internal::CaptureStderr();
  ASSERT_TRUE(Open());
  const std::string log = testing::internal::GetCapturedStderr();
  const CLocalData::DownloadTasks tasks = Tasks();
  EXPECT_EQ(tasks.size(), 200 - lost + 1);
  EXPECT_THAT(tasks, testing::Contains(Episode("1010")));
  for (const DownloadTask& task : tasks) {
    EXPECT_EQ(task.localPath.find('\0'), std::string::npos);
    EXPECT_LT(std::stoi(task.episodeId), 1010 + 1);
    // Besides the filled episodes up to 200 only 1010 may be there. An id such as "x1003" would
    // already make stoi throw.
    EXPECT_TRUE(std::stoi(task.episodeId) <= 200 || task.episodeId == "1010")
        << task.episodeId << " " << task.localPath.size() << " " << task.fileSize;
  }
  for (const Case& bad : kCases) EXPECT_THAT(log, testing::HasSubstr(bad.fault));
}

// A column's rule is the same whether its row is read from a whole store or carried out of a
// damaged one: no row is read that the salvage would drop, and none salvaged that reads pass over.
TEST_F(LocalData, ReadsAndTheSalvageHoldARowToTheSameRules) {
  store_.Close();
  const auto sql = [this](const std::string& text) { return Sql(text); };
  FillDownloads(sql, 200);
  // The values are SQL expressions and go into the statement without added quotes. The title of
  // 2000 letters is too long, while the 200 letters of FillDownloads pass.
  const struct {
    std::string column, value;
  } kCases[] = {
      {"SRC_URL", "'https://host/a b'"},
      {"STATE", "99"},
      {"LOCAL_PATH", "'/d/' || char(9) || '1.mp4'"},
      {"FILESIZE", "'12ab'"},
      {"ETAG", "'a b'"},
      {"TITLE", "printf('%.2000c', 't')"},
  };
  int episode = 1000;
  for (const auto& [column, value] : kCases) {
    Sql("INSERT INTO download (UID, SEASON_ID, EPISODE_ID, QUALITY, STATE, LOCAL_PATH) VALUES "
        "('42', '7', '" +
        std::to_string(++episode) + "', 'HD', 6, '/d/1.mp4')");
    // The row is first inserted in a valid form and then spoilt in one column, so nothing else can
    // be the reason for skipping it. The episodes run from 1001 to 1006.
    Sql("UPDATE download SET " + column + " = " + value + " WHERE EPISODE_ID = '" +
        std::to_string(episode) + "'");
  }
  const auto only_the_filled = [this] {
    const CLocalData::DownloadTasks tasks = Tasks();
    return std::ranges::all_of(
        tasks, [](const DownloadTask& task) { return std::stoi(task.episodeId) <= 200; });
  };

  testing::internal::CaptureStderr();
  // The file is whole at this first opening, so the bad rows stay in it and it is the reads that
  // pass over them.
  ASSERT_TRUE(Open());
  EXPECT_TRUE(only_the_filled());
  store_.Close();
  std::string log = testing::internal::GetCapturedStderr();
  for (const auto& [column, value] : kCases) {
    EXPECT_THAT(log, testing::HasSubstr("skips a row of download whose " + column)) << column;
  }

  std::string content = test::ReadFile(database_);
  const int leaf = std::stoi(
      Sql("SELECT pageno FROM dbstat WHERE name = 'download' AND pagetype = 'leaf' LIMIT 1"));
  // Now the same bad rows meet the salvage, since a lost leaf makes the file a damaged one. The
  // log must name the same columns as before, in the salvage's own words.
  std::fill_n(content.begin() + (leaf - 1) * 4096, 4096, 'x');
  fs::remove(database_);
  test::WriteFile(database_, content);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Open());
  log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(only_the_filled());
  for (const auto& [column, value] : kCases) {
    EXPECT_THAT(log, testing::HasSubstr(column + " is out of its range")) << column;
  }
  EXPECT_THAT(log, testing::Not(testing::HasSubstr("skips a row"))) << "a salvaged row is not read";
}

// Servers' tags are not all short: a long one that a server may send is kept, and the row with it
// reads back after a restart.
TEST_F(LocalData, ADownloadWithALongTagIsReadBack) {
  DownloadTask task = Task("5");
  // A weak tag of 109 characters: three for the prefix and opening quote, 64, a hyphen, 40 and the
  // closing quote. The rule for ETAG has to leave room for this length.
  task.etag = "W/\"" + std::string(64, 'f') + "-" + std::string(40, '0') + "\"";
  ASSERT_TRUE(store_.InsertDownloadTask(task));
  store_.Close();
  ASSERT_TRUE(Open());
  const CLocalData::DownloadTasks tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks.front().etag, task.etag);
}

// Folders were once stored as they were typed: the episodes in a relative one stay listed.
TEST_F(LocalData, ADownloadInAFolderTypedRelativeIsReadBack) {
  DownloadTask task = Task("5");
  // Has no leading slash, so the rule for LOCAL_PATH must not ask for an absolute path.
  task.localPath = "dl/0A5526867F2ED21A09D36B39E2C669A4.mp4";
  ASSERT_TRUE(store_.InsertDownloadTask(task));
  store_.Close();
  ASSERT_TRUE(Open());
  const CLocalData::DownloadTasks tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks.front().localPath, task.localPath);
}

TEST_F(LocalData, ADatabaseThatCannotBeOpenedFailsEveryWrite) {
  store_.Close();
  fs::remove(database_);
  // A directory at the database's path cannot be opened as a file. It is no damaged database
  // either, so it has to stay where it is and not be set aside.
  fs::create_directory(database_);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(store_.InsertDownloadTask(Task("5")));
  EXPECT_TRUE(fs::is_directory(database_));
  AddHistory(Watched("1", 10));
  EXPECT_EQ(GetHistoryList(true).size(), 1) << "the history still lives in memory";
}

TEST_F(LocalData, AProcessKilledWhileWritingLeavesAWholeDatabase) {
  constexpr int kSeasons = 50;
  // Closed before the fork, because an SQLite connection must not be carried into a child process.
  // Each process opens its own.
  store_.Close();
  int progress[2];
  ASSERT_EQ(pipe(progress), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(progress[0]);
    Open();
    for (std::uint64_t round = 1;; ++round) {
      HistoryList entries;
      // All fifty entries of a round carry the round's number as their time, so a store that mixes
      // two rounds can be recognised afterwards.
      for (int i = 0; i < kSeasons; ++i) entries.push_back(Watched(std::to_string(i), round));
      AddHistoryList(entries);
      SaveHistory(true);
      // Signals once, after ten complete rounds, and then keeps writing, so that the kill is
      // likely to land in the middle of a round. The child leaves through _exit, which skips the
      // exit handlers and buffers it inherited from the test program.
      if (round == 10 && write(progress[1], "!", 1) != 1) _exit(1);
    }
  }
  // With the parent's copy of the write end closed, read returns 0 if the child dies early,
  // instead of blocking for good.
  close(progress[1]);
  char mark = 0;
  EXPECT_EQ(read(progress[0], &mark, 1), 1);
  close(progress[0]);
  // SIGKILL cannot be caught, so the child gets no chance to close its store. Waiting for it makes
  // sure that it is gone, and its file locks with it, before the parent opens the database.
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);

  ASSERT_TRUE(Open());
  const HistoryList history = GetHistoryList(false);
  ASSERT_EQ(history.size(), kSeasons);
  EXPECT_GE(history.back().localTime, 10);
  // The list runs from newest to oldest, so equal times at both ends mean that all fifty entries
  // come from one round. The time of at least 10 shows that the rounds finished before the signal
  // were kept.
  EXPECT_EQ(history.front().localTime, history.back().localTime) << "half a round was stored";
}

}  // namespace
}  // namespace local_data
