#include "QvClient/playback/play_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/weak_callback.h"

namespace {

struct Follower : nbase::SupportWeakCallback {
  explicit Follower(const CPlayModel& model) : model(model) {
    model.Subscribe(nbase::Bind(&Follower::Hear, this));
  }
  void Hear(const PlayChange& change) {
    heard.push_back(change.facts());
    episodes.push_back(model.episode().episode_id);
  }

  const CPlayModel& model;
  std::vector<unsigned> heard;
  std::vector<std::string> episodes;  // As each change found it.
};

// Followers hear a group of writes once, after the last, with every fact that the writes named;
// an edit that wrote nothing says nothing.
TEST(PlaySessionTest, AnEditTellsTheFactsItTouchedOnceWhenItEnds) {
  PlaySession session;
  Follower follower(session);
  {
    PlaySession::Edit edit(session);
    edit.episode(PlayChange::kEpisode).episode_id = "1001";
    edit.SetQualities({{.qualityCode = "HD"}});
    edit.SetPosition(5'000, PlayChange::kProgress);
    EXPECT_TRUE(follower.heard.empty());
  }
  { PlaySession::Edit untouched(session); }
  {
    PlaySession::Edit edit(session);
    edit.SetProgress(6'000, 60'000);
    edit.Tell();
    edit.Tell();
    edit.ClearLength();
    edit.ClearLength();
  }

  const std::vector<unsigned> expected = {
      PlayChange::kEpisode | PlayChange::kQuality | PlayChange::kProgress, PlayChange::kProgress,
      PlayChange::kProgress};
  EXPECT_EQ(follower.heard, expected);
  EXPECT_EQ(follower.episodes.front(), "1001");
  EXPECT_EQ(session.length_ms(), 0);
  EXPECT_EQ(session.qualities().size(), 1u);
}

}  // namespace
