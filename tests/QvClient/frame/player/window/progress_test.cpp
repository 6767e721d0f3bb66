// Going from episode to episode, what is remembered of it, and what the account allows.

#include <algorithm>
#include <functional>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/player/player_views.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/playback/player_trials.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "player/player_messages.h"
#include "tests/support/player/player_test.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;
using testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

constexpr char kSaveHistory[] = "/user/history/save";
constexpr char kPlayData[] = "/app/drama/play";

using ProgressTest = ClientTest;

// Reads the row of whoever owns the local data at this moment, so the answer changes with the
// account. A missing row gives -1, which can't be confused with a stored position of 0.
int StoredPosition(int drama, int episode) {
  channel::HistoryAlbumStruct info;
  auto& store = CLocalData::GetInstance();
  const bool found =
      store.LoadPlayInfoFromDB(store.GetOwnerId(), drama, EpisodeSid(drama, episode), info);
  return found ? info.seekToPosition : -1;
}

// A guest's play runs from one episode into the next by itself, here with the window minimized,
// and comes to rest only after the last one.
TEST_F(ProgressTest, TheNextEpisodeFollowsUntilTheLast) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  Player().Minimize();
  // So near the end that the episode runs out on its own: nothing here calls PlayNext.
  Play().SetTime(19'000);
  ASSERT_TRUE(WaitFor([] { return HistoryOf(kFreeDrama).episode == 2; }));
  EXPECT_EQ(Episode().continuous_count, 1);
  // The record is one for the drama and now names episode 2. A position under 10 s shows that the
  // 19 s reached in episode 1 were not carried over to it.
  EXPECT_LT(HistoryOf(kFreeDrama).seekToPosition, 10'000);
  EXPECT_TRUE(PlayerWindow().IsMinimized());
  // Nobody is signed in, so the progress stays in the local store and no upload may go out.
  EXPECT_THAT(service().Requests(kSaveHistory), testing::IsEmpty());

  // The last episode is taken from the loaded list, so that the test doesn't depend on how many
  // there are. Starting at 18 s brings its end within moments.
  const std::string last = Model().detail().episodeList.back().sid;
  Play().PlayEpisodeWithInfo(kFreeDrama, "id", last, 18'000, "", {}, {});
  ASSERT_TRUE(WaitForState(PlayState::kNoNextEpisode));
  EXPECT_FALSE(Find("skip_ctrl")->IsEnabled());
  // After the last episode, the space key plays that same episode from its beginning, not from the
  // 18 s at which it was started above.
  PressKey(VK_SPACE);
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().episode_id, last);
  EXPECT_LT(Model().position_ms(), 10'000);
}

TEST_F(ProgressTest, AnEpisodeWatchedToItsEndBeginsAgain) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  const std::string last = Model().detail().episodeList.back().sid;
  const std::function<void()> starts[] = {
      [&] { Play().PlayEpisodeWithInfo(kFreeDrama, "id", last, 0, "", {}, {}); },
      // As a card does, with the position that the history holds.
      [] { OpenDrama(kFreeDrama); },
  };
  // The start under test leaves the episode playing from its beginning, so each round first has to
  // bring the history back to the end.
  for (const auto& start : starts) {
    StartEpisode(kFreeDrama, "id", {last, 18'000}, {});
    ASSERT_TRUE(WaitForPlaying());
    Play().SetTime(18'000);
    ASSERT_TRUE(WaitForState(PlayState::kNoNextEpisode));
    Play().Stop(false);
    // Makes sure that the history really stands within the last second, at 19'000 or later if the
    // length were 20'000. Otherwise a position that was never stored would also make the episode
    // begin at 0, and the checks below would prove nothing.
    ASSERT_GE(HistoryOf(kFreeDrama).seekToPosition, HistoryOf(kFreeDrama).totalLen - 1000);

    start();
    ASSERT_TRUE(WaitForPlaying());
    EXPECT_EQ(Episode().episode_id, last);
    // Tells a fresh beginning from a resumed one: going on from the stored position would land
    // beyond 18 s.
    EXPECT_LT(Model().position_ms(), 5000);
    EXPECT_FALSE(Episode().resumed);
  }
}

TEST_F(ProgressTest, PlayedTimeCountsTheSecondsInWhichThePositionMoved) {
  Start();
  // The count begins with the play.
  ASSERT_TRUE(Watch(kLongDrama));
  constexpr int kSeconds = 8;
  for (int second = 0; second < kSeconds; ++second) {
    // A second counts only if the position moved in it, so the clock may go on only after the
    // stream has really advanced.
    ASSERT_TRUE(WaitForPosition(Model().position_ms() + 1));
    AdvanceClock(1s);
  }
  Play().Pause(PlayState::kPaused);
  // A minute passes in the pause. Starting and pausing once more gives the count an occasion to
  // take that minute in; had it done so, the total would reach 60'000 and break the upper bound
  // below.
  AdvanceClock(60s);
  Play().Start();
  Play().Pause(PlayState::kPaused);
  // The first second falls a moment short, and parts of a second are dropped.
  EXPECT_GE(HistoryOf(kLongDrama).realPlayTime, (kSeconds - 1) * 1000);
  EXPECT_LT(HistoryOf(kLongDrama).realPlayTime, 60'000);
}

// Whoever signs in mid-episode starts from nothing: the seconds before belong to the one who
// watched them, and stay that one's.
TEST_F(ProgressTest, PlayedTimeStartsAgainForAnotherAccount) {
  StartSignedIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  // Reports a failure through its result, because the fatal ASSERT macros can only be used in
  // functions that return void. The caller asserts on it.
  const auto play_seconds = [](int seconds) {
    for (int second = 0; second < seconds; ++second) {
      if (!WaitForPosition(Model().position_ms() + 1)) return false;
      AdvanceClock(1s);
    }
    return true;
  };
  ASSERT_TRUE(play_seconds(8));
  // Owner and episode are noted before the account changes, since GetOwnerId answers for whoever
  // is signed in when it is called.
  const std::string first = CLocalData::GetInstance().GetOwnerId();
  const std::string episode = Episode().episode_id;

  // The play isn't stopped for this: the account changes under a running episode, which is the
  // case where seconds could pass from one to the other.
  SignIn(kLapsedPhone);
  const std::string second = CLocalData::GetInstance().GetOwnerId();
  ASSERT_NE(second, first);
  ASSERT_TRUE(play_seconds(2));
  Play().Pause(PlayState::kPaused);

  // Takes the owner as an argument, so the first account's row can still be read while the second
  // is signed in. A missing row gives -1, which fails the lower bound for the first.
  const auto played = [&](const std::string& owner) {
    channel::HistoryAlbumStruct info;
    const bool found =
        CLocalData::GetInstance().LoadPlayInfoFromDB(owner, kLongDrama, episode, info);
    return found ? info.realPlayTime : -1;
  };
  // Eight seconds less the one that may fall short make 7000 for the first account. Two seconds
  // and one to spare make 3000 for the second; a count that ran on would show about 10'000 there.
  EXPECT_GE(played(first), 7000);
  EXPECT_LE(played(second), 3000);
  EXPECT_LE(CWatchHistoryModel::GetInstance().GetPlayedMs(second, kLongDrama), 3000);
}

// An upload that is refused leaves its record waiting in the local store, and a later upload takes
// along what has gathered there.
TEST_F(ProgressTest, ProgressIsUploadedAndKeptWhenTheServiceRefusesIt) {
  StartSignedIn();
  const auto waiting = [] {
    channel::HistoryList history;
    CLocalData::GetInstance().LoadNotUploadedHistory(history);
    return history.size();
  };
  // Stays in force for both dramas below, until ClearFaults. Each of them therefore leaves one
  // record waiting, which makes the two.
  service().Inject(kSaveHistory, Fault::Refuse());
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitForRequest(kSaveHistory));
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(WaitFor([&] { return waiting() == 2; }));

  service().ClearFaults();
  Play().Pause(PlayState::kPaused);
  EXPECT_TRUE(WaitFor([&] { return waiting() == 0; }));
  // The last upload has to name both episodes: the record refused earlier travels with the current
  // one, not in a request of its own.
  EXPECT_THAT(
      service().Requests(kSaveHistory).back().body,
      testing::AllOf(HasSubstr(EpisodeSid(kFreeDrama, 1)), HasSubstr(EpisodeSid(kLongDrama, 1))));
}

// Between two episodes the model already names the new one while messages of the old one may still
// arrive. Their position must not be stored for the new episode.
TEST_F(ProgressTest, APositionNeverLandsUnderAnotherEpisode) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  Play().SetTime(200'000);
  ASSERT_TRUE(WaitForPosition(200'000));

  // Set before the click, so that the play data of episode 2 can't arrive until ClearFaults. That
  // keeps the moment between the two episodes open for the messages below.
  service().Inject(kPlayData, Fault::Hold());
  ClickInPlayer("skip_ctrl");
  // As if the engine had posted them just before it was stopped.
  const HWND surface = Player().GetVideoWindowHandle();
  // 329 s of 330 s: taken for episode 2, this would leave it stored as nearly watched before it
  // had begun.
  ui::SendMessage(surface, WM_PLAYER_TIME_CHANGED, 329'000, 330'000);
  ui::SendMessage(surface, WM_PLAYER_STATE_CHANGED, 0, player::PlayerState_End);
  Play().Pause(PlayState::kPaused);
  // The pause is an occasion to store a position. -1 means that there is no row at all for episode
  // 2, not even one with 0.
  EXPECT_EQ(StoredPosition(kLongDrama, 2), -1);

  service().ClearFaults();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kLongDrama, 2));
  EXPECT_LT(StoredPosition(kLongDrama, 2), 30'000);
  // Episode 1 keeps what was really watched, between 170'000 and 230'000. The late 329'000 lies
  // outside of that and would show here too.
  EXPECT_NEAR(StoredPosition(kLongDrama, 1), 200'000, 30'000);
}

TEST_F(ProgressTest, ClosingOrQuittingWhileLoadingIsFinal) {
  Start();
  // One round for each request that opening may be waiting for: the drama's page, the play data of
  // an episode and the stream.
  for (const char* step : {"/app/drama/page", kPlayData, "?episode="}) {
    SCOPED_TRACE(step);
    // The service keeps the requests of earlier rounds, so the wait below asks for one more than
    // were there before.
    const std::size_t seen = service().Requests(step).size();
    service().Inject(step, Fault::Hold());
    OpenDrama(kFreeDrama);
    // Opening a drama doesn't ask for play data by itself, so another episode is chosen to bring
    // that request about. The comparison is of addresses, which holds because the list contains
    // this very array.
    if (step == kPlayData) {
      Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 2), 0, "", {}, {});
    }
    ASSERT_TRUE(WaitForRequest(step, seen + 1));
    // Closed while the request is still held. Only then does ClearFaults let the answer through,
    // so it finds a window that is gone.
    CloseFromDesktop(Player().GetWindowHandle());
    service().ClearFaults();
    // The late answer, and the play that it would have handed to the engine.
    ASSERT_TRUE(WaitForThreads({kThreadNet, kThreadPlayer}));
    EXPECT_FALSE(PlayerWindow().IsVisible());
    EXPECT_EQ(Model().state(), PlayState::kClosed);
  }
  // No round came as far as playing, so no history may have been written.
  EXPECT_TRUE(HistoryOf(kFreeDrama).IsEmpty());

  // Opened without waiting in between: whatever the first two still have under way, the last one
  // asked for must be the one that plays.
  for (const int drama : {kHlsDrama, kRefusedDrama, kLongDrama}) OpenDrama(drama);
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().drama_id, kLongDrama);

  service().Inject("?episode=", Fault::Hold());
  Play().PlayNext();
  ASSERT_TRUE(WaitForState(PlayState::kOpening));
  // No expectation follows. The point is that the client comes down while the stream is still
  // held.
  Stop();
}

TEST_F(ProgressTest, TryWatchEndsForAGuestAndGoesOnAfterSigningIn) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(WaitFor([] { return VisibleText().find("试看5分钟") != std::string::npos; }));
  Player().EnterFullScreen();
  // Half a second before the limit of five minutes, 5 * 60'000 = 300'000, so that the play reaches
  // it by itself.
  Play().SetTime(299'500);
  ASSERT_TRUE(WaitForText(u"试看结束，登录可观看完整版"));
  EXPECT_EQ(TextOf("media_title"), service().DramaTitle(kLongDrama));
  EXPECT_FALSE(Player().IsFullScreen());
  // The key that otherwise resumes a paused play must not get past the limit.
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPausedForLoginTrial);
  ScreenshotPlayer("login-end");

  SignIn();
  // Signing in is enough to go on: nothing here starts the play again.
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_FALSE(FindText(u"试看结束，登录可观看完整版"));
  // The time watched from here on still counts.
  const int watched = HistoryOf(kLongDrama).realPlayTime;
  // Whole seconds are counted and the rest is dropped, so the position moves by three to be sure
  // that the total grows.
  ASSERT_TRUE(WaitForPosition(Model().position_ms() + 3000));
  Play().Pause(PlayState::kPaused);
  EXPECT_GT(HistoryOf(kLongDrama).realPlayTime, watched);
}

TEST_F(ProgressTest, TheMemberOverlayWaitsForTheSmallWindowToBeLeft) {
  constexpr char16_t kMessage[] = u"试看结束，开通VIP可观看完整版";
  StartSignedIn();
  ASSERT_TRUE(Watch(kVipDrama));
  ClickInPlayer("player_small_wnd_btn");
  Play().SetTime(299'500);
  // The state is awaited first. The text missing below then means that the overlay is held back,
  // not that the limit is still to come.
  ASSERT_TRUE(WaitForState(PlayState::kPausedForVip));
  EXPECT_FALSE(FindText(kMessage));

  ClickInPlayer("exit_small_window");
  ASSERT_TRUE(WaitForText(kMessage));
  EXPECT_EQ(TextOf("media_title"), service().DramaTitle(kVipDrama));
  ScreenshotPlayer("member-end");
  ClickInPlayer("retry");
  ASSERT_TRUE(WaitForPlaying());
  // Retry begins the episode anew; going on at 299'500 would run into the limit again at once.
  EXPECT_LT(Model().position_ms(), 30'000);
  EXPECT_TRUE(Find("pause_ctrl"));
}

TEST_F(ProgressTest, OthersSitThroughThePreRoll) {
  Start();
  ASSERT_TRUE(Watch(kPrerollDrama));
  // The whole text has to match, so the tip must show a number from 10 to 14: the countdown is
  // running and has not got far.
  EXPECT_THAT(TextOf("pre_roll_ads_vip_tip_text"), testing::MatchesRegex("1[0-4]"));
  ScreenshotPlayer("pre-roll");
  // Leaves only the last moment of the pre-roll to play, after which the tip has to go.
  Play().SetTime(14'500);
  EXPECT_TRUE(WaitFor([] { return !Find("pre_roll_ads_vip_tip"); }));
}

TEST_F(ProgressTest, AMemberHasNoPreRollNoLimitAnd4KUntilSigningOut) {
  StartSignedIn(kVipPhone);
  ASSERT_TRUE(WaitFor(IsUserVip));
  ASSERT_TRUE(Watch(kPrerollDrama));
  // No seek was made, so a position beyond 14 s this early shows that a member starts after the
  // pre-roll.
  EXPECT_GT(Model().position_ms(), 14'000);
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("tria4k"), "0");

  ASSERT_TRUE(Watch(kVipDrama));
  // Beyond the 300'000 at which others are stopped. Waiting for another half second shows that the
  // stream moves on there and was not merely placed there.
  Play().SetTime(301'000);
  ASSERT_TRUE(WaitForPosition(301'500));
  EXPECT_EQ(Model().state(), PlayState::kPlaying);

  // Back within the first five minutes, since the account is about to lose its membership: at 301
  // s the try-watch limit would apply as well and hide the change of quality.
  Play().SetTime(10'000);
  ASSERT_TRUE(Play().SwitchQuality("AI4K", u"AI 4K"));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_TRUE(Episode().quality_is_vip);
  // Signing out during the play has to bring the running episode itself down to HD, without it
  // being opened again.
  CInterfaceComponent::GetLoginInterface()->Logout();
  EXPECT_TRUE(WaitFor([] { return Episode().quality == "HD"; }));

  // The next account asks for no quality that the one before chose.
  SignIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("quality"), "HD");
  EXPECT_EQ(Episode().quality, "HD");
}

// Nor when the member's stream was paused or stopped as the account went: nothing switched it then.
TEST_F(ProgressTest, AQualityAMemberChoseStaysWithTheMemberWhateverThePlayWasDoing) {
  // The ways to leave the member's stream before signing out. Each is followed by the same check
  // on the next account.
  const std::function<void()> leave_off[] = {
      [] { Play().Pause(PlayState::kPaused); },
      [] { Play().Stop(false); },
  };
  StartSignedIn(kVipPhone);
  ASSERT_TRUE(WaitFor(IsUserVip));
  for (const auto& leave : leave_off) {
    ASSERT_TRUE(Watch(kVipDrama));
    ASSERT_TRUE(Play().SwitchQuality("AI4K", u"AI 4K"));
    ASSERT_TRUE(WaitForPlaying());
    leave();
    CInterfaceComponent::GetLoginInterface()->Logout();
    // The sign-out completes later than the call, so the next account signs in only once this one
    // is gone.
    ASSERT_TRUE(WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));

    SignIn();
    ASSERT_TRUE(Watch(kFreeDrama));
    // Looks at all requests, not just the last. The service still holds those in which the member
    // rightly asked for AI4K, so only the ones with the present account's token are judged.
    for (const auto& request : service().Requests()) {
      if (request.Header("token") != CAccountModel::GetInstance().GetToken()) continue;
      EXPECT_NE(request.Param("quality"), "AI4K") << request.path;
    }
    EXPECT_EQ(Episode().quality, "HD");
    CInterfaceComponent::GetLoginInterface()->Logout();
    ASSERT_TRUE(WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));
    // Each round starts from a signed-in member, so the account is put back for the next.
    SignIn(kVipPhone);
    ASSERT_TRUE(WaitFor(IsUserVip));
  }
}

// What the account watched last is sent with its token, before that is given up.
TEST_F(ProgressTest, SigningOutSendsTheAccountsLastPositionFirst) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kLongDrama));
  // Together with the wait below, this puts the position to be sent a little beyond 140 s, which
  // the pattern at the end relies on.
  Play().SetTime(139'000);
  ASSERT_TRUE(WaitForPosition(140'000));
  // Read before signing out, because the account no longer has it afterwards.
  const std::string token = CAccountModel::GetInstance().GetToken();
  CInterfaceComponent::GetLoginInterface()->Logout();
  ASSERT_TRUE(WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));

  // One copy for all searches below: their iterators have to belong to the same list.
  const std::vector<local_service::Request> sent = service().Requests();
  const auto to = [](std::string_view path) {
    return [path](const local_service::Request& request) {
      return request.path.find(path) != std::string::npos;
    };
  };
  const auto logout = std::ranges::find_if(sent, to("/client/logout"));
  ASSERT_NE(logout, sent.end());
  // Searches backwards from the sign-out. The reversed iterator starts at the request just before
  // it, so a save that came after the sign-out is never found.
  const auto last_save =
      std::find_if(std::make_reverse_iterator(logout), sent.rend(), to(kSaveHistory));
  ASSERT_NE(last_save, sent.rend());
  EXPECT_EQ(last_save->Header("token"), token);
  // Accepts 140'000 to 159'999: 141500 matches, while 139000, the place of the seek, does not.
  EXPECT_THAT(last_save->body, testing::ContainsRegex(R"("seekToPosition":1[45][0-9]{4})"));
}

TEST_F(ProgressTest, The4KTrialIsOfferedRunsAndIsUsedUp) {
  service().SetScenario(
      {.banner_videos = false, .global_config = {{"AI4K_EXPERIENCE_NOT_SECOND", "3600"}}});
  Start();
  // The trial's length has to be known before the episode is opened, as the offer depends on it.
  ASSERT_TRUE(WaitFor([] { return CPlayerTrials::GetTry4KSeconds() > 0; }));
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(Episode().try4k_ready);
  // A loaded machine may start too slowly to be offered the trial.
  ASSERT_TRUE(WaitFor([] { return Episode().try4k_offered || Episode().startup_cost_ms > 2500; }));
  if (Episode().try4k_offered) {
    EXPECT_THAT(VisibleText(), HasSubstr("AI 4K"));
  }
  ScreenshotPlayer("4k-offer");

  // Changing to the trial's stream must keep the place, give or take 5 s.
  const int position = Model().position_ms();
  Play().TryPlay4K();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().play_url, Episode().try4k_url);
  EXPECT_NEAR(Model().position_ms(), position, 5000);
  // Leaving 4K uses the trial up: it is no longer ready, and the play data is asked for without
  // it.
  ASSERT_TRUE(Play().SwitchQuality("HD", u"高清"));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_FALSE(Episode().try4k_ready);
  EXPECT_EQ(service().Requests(kPlayData).back().Param("tria4k"), "0");
}

TEST_F(ProgressTest, ThePlayReturnsToTheRegularStreamBeyondThe4KTrial) {
  StartSignedIn();
  ASSERT_TRUE(WaitFor([] { return CPlayerTrials::GetTry4KSeconds() > 0; }));
  ASSERT_TRUE(Watch(kLongDrama));
  Play().TryPlay4K();
  ASSERT_TRUE(WaitForPlaying());
  ASSERT_TRUE(Episode().try4k_playing);

  // Holds the regular stream, so that the play stays at the switch while its message is looked
  // for.
  service().Inject("?episode=", Fault::Hold());
  Play().SeekToProgress(0.75f);
  EXPECT_TRUE(WaitForText(u"体验结束，已切换至高清"));
  service().ClearFaults();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_FALSE(Episode().try4k_playing);
  // The long drama lasts about 330 s, and 0.75 of that is some 247 s. The new stream has to start
  // where the seek pointed, not where the trial left off.
  EXPECT_NEAR(Model().position_ms(), 247'000, 10'000);

  // Watched to its end, the trial counts down first.
  Play().PlayNext();
  ASSERT_TRUE(WaitForPlaying());
  Play().TryPlay4K();
  ASSERT_TRUE(WaitForPlaying());
  service().Inject(kPlayData, Fault::Hold());
  // About three seconds before the end, for the countdown to appear.
  Play().SetTime(327'000);
  EXPECT_TRUE(WaitFor([] { return VisibleText().find("s后结束") != std::string::npos; }));
  ASSERT_TRUE(WaitForState(PlayState::kRequesting));
  // With the play data held, the state stays at the request. It still concerns episode 2: the end
  // of the trial fetches the same episode again and doesn't move on to the next.
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kLongDrama, 2));
}

}  // namespace
