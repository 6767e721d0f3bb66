// The title band's buttons, and the try-watch notices, as the play goes through its states.

#include <fstream>

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

constexpr char kSmallWindow[] = "player_small_wnd_btn";

using TitleBandInEditionsTest = EditionsTest;
FOR_BOTH_EDITIONS(TitleBandInEditionsTest);
using TitleBandTest = ClientTest;

// Edition A offers it again once each episode plays; edition B's play takes it away for good.
TEST_P(TitleBandInEditionsTest, TheSmallWindowIsOfferedAgainOnceTheNextEpisodePlays) {
  // The button's place in the band depends on the edition alone here, so one flag serves both
  // checks, in the first episode and again in the second.
  const bool offered = GetEdition().id == EditionId::kA;
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_EQ(Shows(kSmallWindow), offered);
  // The episode lasts 20 s, so this leaves about one second, after which the play goes on to
  // episode 2 by itself.
  Play().SetTime(19'000);
  ASSERT_TRUE(WaitFor([] {
    // The id alone is not enough: it is already the new one while the stream is still opening,
    // when the small window is not on offer in either edition.
    return Episode().episode_id == EpisodeSid(kFreeDrama, 2) &&
           Model().state() == PlayState::kPlaying;
  }));
  EXPECT_EQ(Shows(kSmallWindow), offered);
}

TEST_F(TitleBandTest, TheEndOfATryWatchTakesAwayTheSmallWindow) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Half a second before the five minutes of the try-watch are up. The drama itself runs to about
  // 330 s, so it is the limit that stops the play and not the end of the stream.
  Play().SetTime(299'500);
  ASSERT_TRUE(WaitForText(u"试看结束，登录可观看完整版"));
  EXPECT_FALSE(Shows(kSmallWindow));
  ScreenshotPlayer("login-end-title");

  SignIn();
  // The play goes on by itself after the sign-in; nothing here starts it again.
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_TRUE(Shows(kSmallWindow));
}

TEST_F(TitleBandTest, WithoutALoginServiceATryWatchEndsUnannounced) {
  Start();
  // Taken out before the drama opens, so the whole try-watch runs without the service.
  ASSERT_TRUE(CInterfaceComponent::GetInstance().Unregister(CLoginInterface::kName));
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(WaitForPosition(2000));
  Settle();
  // Looked for two seconds into the play, so the notice is not missing merely because nothing has
  // started.
  EXPECT_FALSE(Cover().tips().IsTipVisible(PlayerTip::kTryWatchLogin));
  Play().SetTime(299'500);
  // The limit still holds without the service; only its announcement is gone.
  EXPECT_TRUE(WaitForState(PlayState::kPausedForLoginTrial));
}

// A sign-in while nothing plays, here at the end of the last episode, takes the login notice away.
TEST_F(TitleBandTest, ASignInAtTheEndOfTheLastEpisodeTakesTheLoginNoticeAway) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 12), 0, "", {}, {});
  ASSERT_TRUE(WaitFor([] { return Episode().episode_id == EpisodeSid(kFreeDrama, 12); }));
  ASSERT_TRUE(WaitForPosition(2000));
  // The notice has to be up first, or the last check would pass with nothing taken away.
  ASSERT_TRUE(WaitFor([] { return Cover().tips().IsTipVisible(PlayerTip::kTryWatchLogin); }));
  Play().SetTime(19'500);
  ASSERT_TRUE(WaitForState(PlayState::kNoNextEpisode));

  SignIn();
  EXPECT_TRUE(WaitFor([] { return !Cover().tips().IsTipVisible(PlayerTip::kTryWatchLogin); }));
}

TEST_F(TitleBandTest, AFileThatFailsKeepsTheWindowButtons) {
  Start();
  const std::filesystem::path file = Home() / "broken.mp4";
  // The file exists but holds no film, which leads to the load failure and not to the notice for a
  // missing file.
  std::ofstream(file) << std::string(64 * 1024, 'x');
  Play().PlayLocalEpisode(file.u16string(), {}, {}, {});
  ASSERT_TRUE(WaitForText(u"加载失败"));
  WakeControls();
  // The timer is fired by hand after the controls were woken, so the checks below show that the
  // buttons outlast the hiding.
  Fire(kTimerAutoHide);
  Fire(kTimerAutoHide);
  EXPECT_TRUE(Shows("wnd_op_btn_box"));
  EXPECT_TRUE(Shows("close_player_btn"));
  ScreenshotPlayer("local-failed");
}

}  // namespace
