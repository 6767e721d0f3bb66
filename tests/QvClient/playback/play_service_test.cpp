#include "QvClient/playback/play_service.h"

#include <gtest/gtest.h>

#include "QvClient/playback/play_episode_info.h"
#include "player/player_messages.h"

namespace {

// The windows and the shell may ask for anything before the player's window is made: nothing
// plays, nothing breaks, and the client can still end.
TEST(PlayServiceTest, WithoutAViewNothingPlaysAndQuittingWaitsForNoEngine) {
  int quits = 0;
  CPlayService play({.quit = [&] { ++quits; }});

  EXPECT_FALSE(play.Play(7, "request", DetailMode::kPlay, {}, ContinuousKind::kFirst));
  EXPECT_FALSE(
      play.PlayEpisodeWithInfo(7, "request", "70001", 0, "HD", {}, ContinuousKind::kFirst));
  EXPECT_FALSE(play.PlayLocalEpisode(u"/tmp/film.mp4", {}, {}, {}));
  EXPECT_FALSE(play.ShowAndPlayUrl(u"film", "http://127.0.0.1:1/film.mp4"));
  for (bool (CPlayService::*command)() :
       {&CPlayService::ReplayCurrentEpisode, &CPlayService::RestartEpisode,
        &CPlayService::RetryPlay, &CPlayService::TryPlay4K, &CPlayService::Start}) {
    EXPECT_FALSE((play.*command)());
  }
  EXPECT_FALSE(play.SeekToProgress(0.5f));
  EXPECT_FALSE(play.SwitchQuality("HD", u"高清"));
  EXPECT_FALSE(play.SetPendingQuality("4K", true));
  EXPECT_FALSE(play.SelectSubtitle(SubtitleMode::kAppended, 0));
  EXPECT_FALSE(play.ShowSubtitle(true));
  play.PlayNext();
  play.Pause(PlayState::kPaused);
  play.SetTime(5'000);
  play.SeekBySeconds(5);
  play.SetRate(2);
  play.ChangeVolumeBy(10);
  play.SetSubtitleIndex(1);
  play.RefreshPreRollTip();
  play.OnEngineReport({.id = WM_PLAYER_STATE_CHANGED, .lparam = player::PlayerState_End});
  play.OnEngineReport({.id = WM_PLAYER_TIME_CHANGED, .wparam = 1'000, .lparam = 60'000});

  const CPlayModel& model = play.GetPlayModel();
  EXPECT_EQ(model.state(), PlayState::kIdle);
  EXPECT_FALSE(play.IsPlaying());
  EXPECT_EQ(model.position_ms(), 0);
  EXPECT_EQ(model.rate(), 1);
  EXPECT_EQ(model.volume(), 0);
  EXPECT_EQ(model.subtitle_track(), -1);
  EXPECT_TRUE(model.episode().episode_id.empty());

  play.Stop(false);
  EXPECT_EQ(quits, 0);
  play.StopAndQuit();
  EXPECT_EQ(quits, 1);
}

}  // namespace
