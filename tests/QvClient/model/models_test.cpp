/*
 * Tests the shared models of the account, favourites, settings, watch history and unread messages:
 * which calls tell subscribers, and what can be read from another thread meanwhile. The models are
 * singletons, so what one test leaves in them is there for the next; the tests that sign in
 * therefore end with a reset of the account. The favourites and messages tests sign in first,
 * because a change of user empties both of those models.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "QvClient/data/login/user_message.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/model/messages_model.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/model/watch_history_model.h"
#include "tests/support/main/environment.h"

namespace {

using testing::ElementsAre;
using testing::Optional;

// The token and the picture address both carry the id, so a token that belongs to another record
// can be recognised.
Account MakeAccount(int id, bool vip = false) {
  login::PersonalInfo user{.id = id, .headImgUrl = "https://pictures.test/" + std::to_string(id)};
  user.vipInfo.valid = vip;
  return {"token-" + std::to_string(id), user};
}

// Counts the changes of a model for as long as it lives.
struct Counter : nbase::SupportWeakCallback {
  template <typename Model>
  explicit Counter(Model& model) {
    // The weak callback goes with the counter, so a model that outlives the test does not count
    // into a dead object.
    model.Subscribe(ToWeakCallback([this] { ++changes; }));
  }
  int changes = 0;
};

TEST(AccountModelTest, TellsOfEveryChangeButAQuietReset) {
  auto& model = CAccountModel::GetInstance();
  Counter counter(model);
  model.SignOut();
  EXPECT_EQ(counter.changes, 0) << "Nobody was signed in.";

  model.SetAccount(MakeAccount(7, true));
  EXPECT_EQ(counter.changes, 1);
  EXPECT_TRUE(model.IsSignedIn() && model.IsVip());
  EXPECT_EQ(model.GetToken(), "token-7");
  EXPECT_THAT(nbase::WideToUtf8(model.GetHeadImagePath()), testing::EndsWith(".header.jpg"));

  model.AnnounceHeadImage();
  model.SignOut();
  EXPECT_EQ(counter.changes, 3);
  EXPECT_FALSE(model.IsSignedIn() || model.IsVip());
  EXPECT_EQ(model.GetHeadImagePath(), u"");

  model.SetAccount(MakeAccount(8));
  model.Reset();
  // Only the sign-in of user 8 is added to the three; Reset signs out without telling.
  EXPECT_EQ(counter.changes, 4);
  EXPECT_FALSE(model.IsSignedIn());
}

TEST(AccountModelTest, AWorkerNeverReadsOneUsersTokenWithAnothersRecord) {
  auto& model = CAccountModel::GetInstance();
  std::atomic<bool> done = false;
  std::atomic<int> mixed = 0;
  std::jthread worker([&] {
    while (!done) {
      // Token and user are taken in one call and then compared: user 7 must come with "token-7".
      // Two separate calls could fall on either side of a change.
      const Account account = model.Get();
      if (account.IsSignedIn() && account.token != "token-" + std::to_string(account.user.id)) {
        ++mixed;
      }
    }
  });
  for (int i = 1; i <= 20'000; ++i) {
    if (i % 3 == 0) {
      model.SignOut();
    } else {
      model.SetAccount(MakeAccount(i));
    }
  }
  // The worker loops until it sees this, so the join would never return without it.
  done = true;
  worker.join();
  EXPECT_EQ(mixed, 0);
  model.Reset();
}

TEST(FavoritesModelTest, TellsOfNewStatesAndForgetsThemWithTheUser) {
  auto& account = CAccountModel::GetInstance();
  auto& model = CFavoritesModel::GetInstance();
  account.SetAccount(MakeAccount(1));
  using Heard = std::pair<std::int64_t, bool>;
  std::vector<Heard> heard;
  // Declared after the list that the callback fills, so it is destroyed first and the callback
  // ends before the list does.
  const nbase::WeakCallbackFlag scope;
  model.Subscribe(scope.ToWeakCallback(
      [&](std::int64_t drama, bool favorite) { heard.emplace_back(drama, favorite); }));

  EXPECT_EQ(model.Find(1001), std::nullopt);
  model.Set(1001, true);
  model.Set(1001, true);
  model.Set(1002, false);
  model.Set(1001, false);
  EXPECT_THAT(model.Find(1001), Optional(false));
  // The repeated true for 1001 is silent, while false for the unknown 1002 is news: unknown and
  // not favourite are different states.
  EXPECT_THAT(heard, ElementsAre(Heard{1001, true}, Heard{1002, false}, Heard{1001, false}));

  account.SetAccount(MakeAccount(1, true));
  EXPECT_THAT(model.Find(1001), Optional(false)) << "The same user, a new membership.";
  account.SetAccount(MakeAccount(2));
  EXPECT_EQ(model.Find(1001), std::nullopt);
  // A change of user is told as drama 0 with false.
  EXPECT_EQ(heard.back(), Heard(0, false));

  // Read while the UI thread changes it.
  std::jthread worker([&] {
    for (int i = 0; i < 10'000; ++i) model.Find(i % 50);
  });
  for (int i = 0; i < 10'000; ++i) model.Set(i % 50, i % 2 == 0);
  worker.join();
  account.Reset();
}

TEST(SettingsModelTest, TellsOfAChangeOnlyWhenThereIsOne) {
  auto& model = CSettingsModel::GetInstance();
  Counter counter(model);
  const int volume = model.Get().player.volume;
  model.Change([&](auto& settings) { settings.player.volume = volume; });
  EXPECT_EQ(counter.changes, 0);
  // Halving makes a difference only if the volume is not 0 to begin with.
  model.Change([&](auto& settings) { settings.player.volume = volume / 2; });
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(model.Get().player.volume, volume / 2);
}

TEST(WatchHistoryModelTest, FindsWhereADramaWasLeftAndTellsOfChanges) {
  auto& model = CWatchHistoryModel::GetInstance();
  Counter counter(model);
  EXPECT_EQ(model.FindDrama(7), std::nullopt);
  model.Record({.seasonId = "7", .episodeId = "71", .totalLen = 900, .seekToPosition = 500});
  model.Record({.seasonId = "7", .episodeId = "72", .totalLen = 900, .seekToPosition = 30});
  EXPECT_EQ(counter.changes, 2);
  // Both episodes belong to drama 7; the one recorded last wins, though it was left at 30 and the
  // other at 500.
  EXPECT_THAT(model.FindDrama(7), Optional(WatchedEpisode{"72", 30}));
  EXPECT_EQ(model.FindEpisodePosition("72"), 30);
  EXPECT_EQ(model.FindEpisodePosition(""), 0);

  std::jthread worker([&] { EXPECT_THAT(model.FindDrama(7), Optional(WatchedEpisode{"72", 30})); });
  worker.join();

  model.Clear();
  EXPECT_EQ(counter.changes, 3);
  EXPECT_EQ(model.FindDrama(7), std::nullopt);
}

TEST(MessagesModelTest, CountsByTabAndShowsTheTotalOnlyWhenSomethingIsNew) {
  auto& account = CAccountModel::GetInstance();
  auto& model = CMessagesModel::GetInstance();
  account.SetAccount(MakeAccount(1));
  Counter counter(model);

  model.SetCounts({.vipExtensionCount = 3,
                   .userFeedbackCount = 1,
                   .replyCount = 7,
                   .atCount = 50,
                   .fansMsgCount = -2,
                   .likeCount = 4,
                   .systemMsgCount = 60});
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kComments), 7);
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kLikes), 4);
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kFollowers), 0);
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kSystem), 3) << "Membership notices only.";
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kFeedback), 1);
  // 7 + 4 + 0 + 3 + 1 = 15. The negative follower count is taken as 0, and atCount and
  // systemMsgCount stay out.
  EXPECT_EQ(model.GetNewUnreadTotal(), 15) << "Only what the message centre shows.";

  model.MarkAllSeen();
  EXPECT_EQ(model.GetNewUnreadTotal(), 0);
  // Reading the comments empties their count but not the memory of what was seen, so the same 7
  // arriving again is not new.
  model.MarkRead(MessageKind::kComments);
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kComments), 0);
  model.SetCounts(
      {.vipExtensionCount = 3, .userFeedbackCount = 1, .replyCount = 7, .likeCount = 4});
  EXPECT_EQ(model.GetNewUnreadTotal(), 0) << "Counted again, but nothing new.";
  model.SetCounts(
      {.vipExtensionCount = 3, .userFeedbackCount = 1, .replyCount = 7, .likeCount = 5});
  // One more like makes the whole total show, 7 + 5 + 3 + 1 = 16, not just the 1 that is new.
  EXPECT_EQ(model.GetNewUnreadTotal(), 16);
  const int changes = counter.changes;
  model.SetCounts(
      {.vipExtensionCount = 3, .userFeedbackCount = 1, .replyCount = 7, .likeCount = 5});
  EXPECT_EQ(counter.changes, changes);

  account.SetAccount(MakeAccount(2));
  EXPECT_EQ(model.GetUnreadCount(MessageKind::kLikes), 0);
  EXPECT_EQ(model.GetNewUnreadTotal(), 0);
  EXPECT_EQ(counter.changes, changes + 1);
  account.Reset();
}

}  // namespace
