#include <gmock/gmock.h>

#include <thread>

#include "QvClient/data/local/local_data.h"
#include "QvClient/model/downloads_model.h"
#include "tests/support/main/environment.h"

namespace {

using channel::DownloadTask;
using channel::DownloadTaskState;
using Change = CDownloadsModel::Change;
using testing::ElementsAre;
using testing::Field;

DownloadTask Task(const std::string& season, const std::string& episode) {
  return {.uid = "42",
          .seasonId = season,
          .episodeId = episode,
          .title = "t",
          .quality = "HD",
          .state = DownloadTaskState::kInit};
}

// Keeps what the model told, for as long as it lives.
struct Listener : nbase::SupportWeakCallback {
  explicit Listener(CDownloadsModel& model) {
    model.Subscribe(ToWeakCallback([this](const Change& change, const DownloadTask& task) {
      changes.emplace_back(change, task.episodeId);
    }));
    model.SubscribeShown(
        ToWeakCallback([this](const DownloadShown& shown) { looks.push_back(shown.look); }));
  }
  std::vector<std::pair<Change, std::string>> changes;
  std::vector<DownloadLook> looks;
};

class DownloadsModelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CLocalData::GetInstance().Open(
        {.database_path = test::Home() / "store.db", .client_id = "device"}));
  }
  void TearDown() override { CLocalData::GetInstance().Close(); }

  CDownloadsModel& model_ = CDownloadsModel::GetInstance();
};

// The picker's rows are stored once: a second click on a queued episode stores and tells nothing.
TEST_F(DownloadsModelTest, AddStoresWhatIsNewAndTellsOnce) {
  Listener listener(model_);
  EXPECT_EQ(model_.Add({Task("7", "1"), Task("7", "2")}), 2);
  EXPECT_EQ(model_.Add({Task("7", "2"), Task("7", "3")}), 1);
  EXPECT_EQ(model_.Add({Task("7", "3")}), 0);
  EXPECT_EQ(model_.Add({}), 0);
  EXPECT_THAT(listener.changes,
              ElementsAre(std::pair(Change::kAdded, "2"), std::pair(Change::kAdded, "3")));

  // Read where the picker reads it, from another thread too.
  std::jthread worker([&] {
    EXPECT_THAT(model_.LoadSeason("42", "7"), ElementsAre(Field(&DownloadTask::episodeId, "1"),
                                                          Field(&DownloadTask::episodeId, "2"),
                                                          Field(&DownloadTask::episodeId, "3")));
  });
  worker.join();
  EXPECT_TRUE(model_.LoadSeason("42", "8").empty());
  EXPECT_TRUE(model_.LoadSeason("9", "7").empty());
}

// A task's look is kept with its bytes, so that a row drawn later shows it; the rows hear only of
// what they would show differently.
TEST_F(DownloadsModelTest, KeepsEachTasksLookAndTellsOnlyOfChanges) {
  Listener listener(model_);
  DownloadTask task = Task("7", "1");
  model_.Show(task, DownloadLook::kWaiting);
  task.state = DownloadTaskState::kStarted;
  model_.Show(task, DownloadLook::kWaiting);
  model_.ShowProgress(task, 10, 100);
  model_.ShowSpeed(task, u"1 KB/s");
  model_.ShowSpeed(task, u"1 KB/s");
  model_.Show(task, DownloadLook::kRetry);
  EXPECT_THAT(listener.looks, ElementsAre(DownloadLook::kWaiting, DownloadLook::kWaiting,
                                          DownloadLook::kSpeed, DownloadLook::kRetry));

  const auto shown = model_.Shown(Task("7", "1"));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->look, DownloadLook::kRetry);
  EXPECT_EQ(shown->task.state, DownloadTaskState::kStarted);
  EXPECT_EQ(shown->done, 10);
  EXPECT_EQ(shown->total, 100);
  EXPECT_FALSE(model_.Shown(Task("7", "2")));

  model_.Forget(task);
  EXPECT_FALSE(model_.Shown(task));
}

// A store that cannot be read is an empty season, not an error for the picker to show.
TEST_F(DownloadsModelTest, AClosedStoreStoresAndListsNothing) {
  CLocalData::GetInstance().Close();
  Listener listener(model_);
  EXPECT_EQ(model_.Add({Task("7", "1")}), 0);
  EXPECT_TRUE(model_.LoadSeason("42", "7").empty());
  EXPECT_TRUE(listener.changes.empty());
}

}  // namespace
