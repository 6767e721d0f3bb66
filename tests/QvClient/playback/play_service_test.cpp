#include "QvClient/playback/play_service.h"

#include <gtest/gtest.h>

#include "QvClient/playback/play_episode_info.h"

namespace {

// The shell may ask for a local file and may quit before the player's window is made: nothing
// plays, nothing breaks, and the client can still end. Everything else needs the attached play,
// which there is none of without a view.
TEST(PlayServiceTest, WithoutAViewNothingPlaysAndQuittingWaitsForNoEngine) {
  int quits = 0;
  CPlayService play({.quit = [&] { ++quits; }});

  EXPECT_FALSE(play.PlayLocalEpisode(u"/tmp/film.mp4"));

  const CPlayModel& model = play.GetPlayModel();
  EXPECT_EQ(model.state(), PlayState::kIdle);
  EXPECT_FALSE(model.engine_started());
  EXPECT_EQ(model.position_ms(), 0);
  EXPECT_EQ(model.volume(), 0);
  EXPECT_TRUE(model.episode.episode_id.empty());

  play.StopAndQuit();
  EXPECT_EQ(quits, 1);
}

}  // namespace
