// From a click to a picture, and what is said when there is none.

#include <sqlite3.h>

#include <functional>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/http_transport.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "platform/base/text.h"
#include "platform/kit/video_surface.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"
#include "tests/support/player/player_test.h"
#include "utility/file_system.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;
using testing::HasSubstr;

namespace {

// The two texts must not stand in for each other. The first is a verdict on the drama and is
// closed with a click; the second says that loading failed and comes with a button to ask again.
constexpr char16_t kNoResource[] = u"该片暂无播放资源";
constexpr char16_t kNetworkError[] = u"网络错误，请检查网络设置";

using OpeningInEditionsTest = EditionsTest;
FOR_BOTH_EDITIONS(OpeningInEditionsTest);
using OpeningTest = ClientTest;

// Whether the title band offers the small window.
bool OffersSmallWindow() {
  // A missing cover, a missing button and a hidden one all count as not offered, so this can be
  // asked in any state of the play.
  const ui::Window* cover = ui::Window::FromHandle(Player().GetCoverWindowHandle());
  const ui::Control* button = cover ? cover->Find("player_small_wnd_btn") : nullptr;
  return button && button->IsVisible();
}

// The long drama's second episode, up to 100 s, which its history then holds.
[[nodiscard]] bool WatchSecondEpisodeTo100Seconds() {
  // Gives up at the first step that fails, so callers have to assert the result. The 100 s lie far
  // enough in for the tests to tell a resumed play from one that began anew, for which they take
  // 50 s as the border.
  if (!Watch(kLongDrama)) return false;
  Play().PlayNext();
  if (!WaitForPlaying()) return false;
  Play().SetTime(100'000);
  return WaitForPosition(100'000);
}

TEST_P(OpeningInEditionsTest, ACardOpensThePlayerWithItsTitleAndThenThePicture) {
  Start();
  EXPECT_FALSE(PlayerWindow().IsVisible());
  // Holding the stream's request keeps the play in its opening state for as long as the checks
  // below need.
  service().Inject("?episode=", Fault::Hold());
  ASSERT_TRUE(WaitFor([&] { return FirstCard(main_frame()) != nullptr; }));
  Click(FirstCard(main_frame()));
  // Checked directly after the click, without a wait: the window and its loading box come before
  // any answer on the drama.
  EXPECT_TRUE(PlayerWindow().IsVisible());
  EXPECT_TRUE(Find("loading_parent_box"));

  ASSERT_TRUE(WaitForState(PlayState::kOpening));
  // The title is what the service gives for the drama that the card opened, and it has to appear
  // both in the band and as the title of the window.
  const std::string title = service().DramaTitle(Episode().drama_id);
  EXPECT_EQ(TextOf("caption"), title);
  EXPECT_EQ(nbase::WideToUtf8(PlayerWindow().GetTitle()), title);
  EXPECT_TRUE(Find("loading_parent_box"));
  EXPECT_FALSE(OffersSmallWindow());
  ScreenshotPlayer("loading");

  service().ClearFaults();
  ASSERT_TRUE(WaitForPlaying());
  // The playing state brings the button in edition A only; while opening, it was missing in both.
  EXPECT_EQ(OffersSmallWindow(), GetEdition().id == EditionId::kA);
  // The state says that the engine plays, not that anything was drawn, so a painted frame is
  // awaited before the loading box has to be gone.
  EXPECT_TRUE(WaitFor([] { return ui::VideoSurface::FramesPainted() > 0; }));
  EXPECT_FALSE(Find("loading_parent_box"));
  EXPECT_TRUE(Find("pause_ctrl"));
  EXPECT_TRUE(desktop().kept_awake);
  EXPECT_TRUE(WaitFor([&] { return UsageEvents("UM_Event_VideoPlayProcess").size() >= 2; }));
  // The stream's address contains this piece, so the log must not hold the address.
  EXPECT_THAT(Log(), testing::Not(HasSubstr("?episode=")));

  ClickInPlayer("close_player_btn");
  EXPECT_FALSE(PlayerWindow().IsVisible());
  EXPECT_EQ(Model().state(), PlayState::kClosed);
  EXPECT_FALSE(desktop().kept_awake);
  WaitForUsageEvent("UM_Event_VideoPlay");
}

TEST_F(OpeningTest, AWatchedEpisodeResumesAfterARestart) {
  Start();
  ASSERT_TRUE(WatchSecondEpisodeTo100Seconds());
  // After a restart the position can only come from the stored history and not from memory.
  Restart();

  service().Inject("?episode=", Fault::Hold());
  OpenDrama(kLongDrama);
  ASSERT_TRUE(WaitForState(PlayState::kOpening));
  // 100 s are 0:01:40. The last digit is left out because the play may have gone on a few seconds
  // before it was stored, so 0:01:40 to 0:01:49 all match.
  EXPECT_THAT(VisibleText(), HasSubstr("您上次播放到 0:01:4"));
  service().ClearFaults();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kLongDrama, 2));
  EXPECT_NEAR(Model().position_ms(), 100'000, 10'000);
  EXPECT_EQ(TextOf("caption"), service().DramaTitle(kLongDrama));

  // What lies before the point of resuming can still be reached.
  Play().SetTime(5000);
  ASSERT_TRUE(
      WaitFor([] { return Model().position_ms() > 5000 && Model().position_ms() < 50'000; }));
}

TEST_F(OpeningTest, TheNextStreamLoadsWithoutTheNoticesOfTheOneBefore) {
  Start();
  ASSERT_TRUE(WatchSecondEpisodeTo100Seconds());
  service().Inject("?episode=", Fault::Hold());
  OpenDrama(kLongDrama);
  ASSERT_TRUE(WaitForState(PlayState::kOpening));
  // The notice has to be up here, or its absence at the end would prove nothing.
  ASSERT_THAT(VisibleText(), HasSubstr("您上次播放到"));

  Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 1), 0, "", {}, {});
  // The state was already opening for the drama before, so only the id shows that the change has
  // taken place.
  ASSERT_TRUE(WaitFor([] {
    return Episode().episode_id == EpisodeSid(kFreeDrama, 1) &&
           Model().state() == PlayState::kOpening;
  }));
  EXPECT_TRUE(Find("loading_parent_box"));
  EXPECT_THAT(VisibleText(), testing::Not(HasSubstr("您上次播放到")));
}

// As an earlier version of the client, which wrote what an answer carried, would have left it.
void StoreEpisodeIdBehindTheClient(const std::string& season, const std::string& episode) {
  // The client has to be stopped by the caller before this touches its database. The path is
  // turned into UTF-8 because sqlite3_open expects that.
  const std::string path = nbase::WideToUtf8(utility::fs::FileSystem::get_history_cache_dir() +
                                             WString(GetEdition().database_file));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  sqlite3_stmt* update = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE play_history SET EPISODE_ID = ? WHERE SEASON_ID = ?", -1,
                               &update, nullptr),
            SQLITE_OK);
  // Parameters are counted from 1 in the order of the question marks: the new episode id first,
  // then the season that picks the row.
  sqlite3_bind_text(update, 1, episode.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(update, 2, season.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  // An update that matches no row also ends with SQLITE_DONE. Only the count shows that the season
  // had a row and that it was changed.
  EXPECT_EQ(sqlite3_changes(db), 1);
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(update);
  sqlite3_close(db);
}

// An earlier run stored an episode id that a faulty answer carried. The drama still opens, asks
// for its first episode and plays it, and the id is never sent or logged.
TEST_F(OpeningTest, AStoredEpisodeIdThatCannotBeRightIsLeftOut) {
  // Two ways for an id to be wrong: all digits but far too long, and short but with letters in it.
  const std::string huge(33'339, '7');
  int notices = 0;
  for (const std::string& bad : {huge, std::string("12ab")}) {
    // Cut to eight characters so that the long id does not flood the messages of a failing check.
    SCOPED_TRACE(bad.substr(0, 8));
    Start();
    ASSERT_TRUE(WatchSecondEpisodeTo100Seconds());
    ClickInPlayer("close_player_btn");
    // Read while the client still runs, because its season id is needed to find the row once the
    // client has stopped.
    const channel::HistoryAlbumStruct entry = HistoryOf(kLongDrama);
    ASSERT_EQ(entry.episodeId, EpisodeSid(kLongDrama, 2));
    // The client writes no such id any more, so the row is changed behind its back.
    Stop();
    StoreEpisodeIdBehindTheClient(entry.seasonId, bad);
    Start();

    // Counted before the drama opens, so the later comparison shows that the page was asked for
    // anew in this run.
    const std::size_t asked = service().Requests("/app/drama/page").size();
    // Clicks the notice away if it comes, so that it cannot block the play, and leaves the count
    // to tell.
    When([] { return FindText(kNoResource) != nullptr; },
         [&] {
           ++notices;
           Click(u"我知道了");
         });
    ASSERT_TRUE(Watch(kLongDrama));
    EXPECT_EQ(notices, 0);
    ASSERT_GT(service().Requests("/app/drama/page").size(), asked);
    for (const local_service::Request& request : service().Requests()) {
      EXPECT_THAT(request.target, testing::Not(HasSubstr(bad))) << request.path;
    }
    EXPECT_EQ(Episode().episode_id, EpisodeSid(kLongDrama, 1));
    // The stored 100 s belonged to the episode that was left out, so the first episode must not
    // start there.
    EXPECT_LT(Model().position_ms(), 50'000);
    // A piece of 100 characters also finds a log line that holds the long id in shortened form;
    // the short id is searched for whole.
    EXPECT_THAT(Log(), testing::Not(HasSubstr(bad.substr(0, 100))));
    Stop();
  }
}

TEST_F(OpeningTest, APlaylistPlaysAndResumes) {
  Start();
  ASSERT_TRUE(Watch(kHlsDrama));
  Play().SetTime(9000);
  ASSERT_TRUE(WaitForPosition(9000));
  CloseFromDesktop(Player().GetWindowHandle());
  ASSERT_TRUE(Watch(kHlsDrama));
  // A play from the start would be found near 0, one resumed at about 9'000 is well above this.
  EXPECT_GT(Model().position_ms(), 5000);
}

TEST_F(OpeningTest, ATrailerPlaysUnrecordedAndCanBeReplayed) {
  Start();
  ASSERT_TRUE(Watch(kTrailerOnlyDrama));
  EXPECT_FALSE(Episode().is_full_episode);
  // An hour goes far beyond the end, so the trailer finishes at once. It ends in kEnded, from
  // which the start button plays it again from the front.
  Play().SeekBySeconds(3600);
  ASSERT_TRUE(WaitForState(PlayState::kEnded));
  ClickInPlayer("start_ctrl");
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_LT(Model().position_ms(), 5000);
  // Still empty after the trailer has been played to its end and started a second time.
  EXPECT_TRUE(HistoryOf(kTrailerOnlyDrama).IsEmpty());
}

TEST_F(OpeningTest, ABareAddressTakesNothingOverFromTheEpisodeBeforeIt) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  Play().SetTime(100'000);
  ASSERT_TRUE(WaitForPosition(100'000));
  // This stream lasts 20 s against the long drama's 330, so a duration taken over from the episode
  // before would show in the text below.
  const std::string url = service().VideoUrl(kFreeDrama);
  Play().ShowAndPlayUrl(u"预告", url);
  ASSERT_TRUE(WaitForPosition(1000));
  EXPECT_EQ(Episode().play_url, url);
  EXPECT_EQ(TextOf("caption"), "预告");
  EXPECT_EQ(TextOf("play_duration_text"), "00:20");
  Play().Pause(PlayState::kPaused);
  // The bare address stands at about one second by now. Stored under the long drama, that would
  // have replaced the 100 s.
  EXPECT_GE(HistoryOf(kLongDrama).seekToPosition, 100'000);
}

TEST_F(OpeningTest, WhatCannotBePlayedSaysSoAndLeavesTheEngineAlone) {
  Start();
  // Each case opens something first and then calls this, which waits for the notice, clicks it
  // away and checks what is left: a play without a resource, no small window, no loading box, and
  // a start that is refused.
  const auto expect_notice = [&](const char* name) {
    SCOPED_TRACE(name);
    bool answered = false;
    When([] { return FindText(kNoResource) != nullptr; },
         [&] {
           ScreenshotPlayer(name);
           Click(u"我知道了");
           answered = true;
         });
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_EQ(Model().state(), PlayState::kNoResource);
    EXPECT_FALSE(OffersSmallWindow());
    EXPECT_FALSE(Play().Start());
    EXPECT_FALSE(Find("loading_parent_box"));
  };

  OpenDrama(kRefusedDrama);
  expect_notice("refused");
  EXPECT_TRUE(WaitFor([] { return !Find("player_client_area_box")->GetBkImage().empty(); }));
  EXPECT_EQ(WaitForUsageEvent("UM_Event_Errors")["UM_Key_ErrorsType"], "无权播放");

  // The answer counts as a success but holds neither episodes nor trailers. It is given once, so
  // the next request gets the real page.
  service().Inject("/app/drama/page",
                   Fault::Reply(R"({"code":"0000","data":{"authorityInfo":{"playRestricted":2},
                                    "watchInfo":{},"dramaInfo":{},"episodeList":null,
                                    "trailerList":[]}})"),
                   1);
  OpenDrama(kFreeDrama);
  expect_notice("no-trailers");

  // The play data comes, but its address cannot be turned into one the engine could open.
  service().Inject("/app/drama/play",
                   Fault::Reply(R"({"code":"0000","data":{"newSign":"short","sortedItems":[],
                                    "m3u8":{"url":"AAAA","subtitle":[]}}})"),
                   1);
  Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 1), 0, "", {}, {});
  expect_notice("undecryptable");
  // Covers all three cases so far: none of them may have asked for a stream.
  EXPECT_THAT(service().Requests("?episode="), testing::IsEmpty());

  // Another drama may be chosen while the notice is up.
  When([] { return FindText(kNoResource) != nullptr; }, [] { OpenDrama(kFreeDrama); });
  OpenDrama(kRefusedDrama);
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_FALSE(FindText(kNoResource));
  EXPECT_TRUE(WaitFor([] { return ui::IsWindowEnabled(Player().GetCoverWindowHandle()); }));

  // A file that is gone has nothing a small window could show.
  ASSERT_TRUE(OffersSmallWindow());
  Play().PlayLocalEpisode(u"/nowhere/film.mp4", {}, {}, {});
  EXPECT_TRUE(WaitForText(u"文件不存在"));
  EXPECT_EQ(Model().state(), PlayState::kNoResource);
  EXPECT_FALSE(OffersSmallWindow());
}

TEST_F(OpeningTest, AnEpisodeWithoutPlayDataOffersNoSubtitlesOfTheOneBefore) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  // The first episode must have subtitles, or there would be nothing that the second could wrongly
  // keep.
  ASSERT_TRUE(Episode().has_subtitles);
  service().Inject("/app/drama/play", Fault::Empty());
  Play().PlayNext();
  ASSERT_TRUE(WaitForText(kNetworkError));
  // The subtitles are held in three places, the flag, the stream's own list and the model's list,
  // and each has to be emptied.
  EXPECT_FALSE(Episode().has_subtitles);
  EXPECT_THAT(Episode().stream_subtitles, testing::IsEmpty());
  EXPECT_THAT(Model().subtitle_list(), testing::IsEmpty());
}

// A service that is down, stalls or answers what does not read is no word on the drama: the
// player says it could not load and asks again on a retry, and nothing is asked with an id that
// did not come.
TEST_P(OpeningInEditionsTest, WhatDidNotComeIsOfferedAgain) {
  Start();
  // Each row joins a fault with a way to open and with the button that is pressed afterwards. Both
  // retry buttons are used, since each has to bring back the play as well as the panel.
  const struct {
    const char* name;
    Fault fault;
    std::function<void()> open;
    const char* retry;  // The overlay's, or the side panel's.
  } kCases[] = {
      {"down", Fault::HangUp(), [] { OpenDrama(kFreeDrama); }, "retry"},
      {"failing", Fault::Fail(), [] { OpenDrama(kFreeDrama); }, "retry_btn"},
      {"unreadable", Fault::Reply("<html>"), [] { OpenDrama(kFreeDrama); }, "retry"},
      {"episode", Fault::HangUp(),
       [] {
         Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 2), 0, "", {}, {});
       },
       "retry"},
  };
  for (const auto& [name, fault, open, retry] : kCases) {
    SCOPED_TRACE(name);
    bool refused = false;
    // The notice is clicked away if it comes, so the case can run on to the check that reports it.
    When([] { return FindText(kNoResource) != nullptr; },
         [&] {
           refused = true;
           Click(u"我知道了");
         });
    // Requests pile up over all cases, so only those after this mark belong to the present one.
    const std::size_t asked = service().Requests().size();
    // This part of the path is common to the page and the play data, so both fail together.
    service().Inject("/app/drama/", fault);
    open();
    ASSERT_TRUE(WaitForText(kNetworkError));
    ScreenshotPlayer(std::string("unreachable-") + name);
    EXPECT_FALSE(refused);
    // The play's own answer may still come and play: what matters is that nothing says the drama
    // has no resource.
    EXPECT_NE(Model().state(), PlayState::kNoResource);
    const std::vector<local_service::Request> sent = service().Requests();
    for (auto request = sent.begin() + asked; request != sent.end(); ++request) {
      // An id still at -1 would show in the target in this form.
      EXPECT_THAT(request->target, testing::Not(HasSubstr("=-1"))) << request->target;
    }

    service().ClearFaults();
    ClickInPlayer(retry);
    ASSERT_TRUE(WaitForPlaying());
    EXPECT_FALSE(FindText(kNetworkError));
    EXPECT_EQ(TextOf("caption"), service().DramaTitle(kFreeDrama));
    EXPECT_TRUE(WaitFor([] {
      // A playing stream does not prove that the page came too; the tiles in the side panel do.
      const auto* tiles = Find<ui::Box>("sidebar_selector_card_parent");
      return tiles && tiles->GetCount() > 0;
    }));
    Play().Stop(false);
  }
}

// A retry asks again for the episode that failed, not for the one watched before it.
TEST_F(OpeningTest, ARetryAsksAgainForTheEpisodeThatFailed) {
  Start();
  StartEpisode(kFreeDrama, "id", {EpisodeSid(kFreeDrama, 2), 0}, {});
  ASSERT_TRUE(WaitForPlaying());
  // Once the history holds the second episode, a retry that went by the history would play that
  // one, and the checks below would catch it.
  ASSERT_TRUE(WaitFor([] {
    const auto watched = CWatchHistoryModel::GetInstance().FindDrama(kFreeDrama);
    return watched && watched->episode_id == EpisodeSid(kFreeDrama, 2);
  }));
  // Only one request fails, so the retry itself is answered.
  service().Inject("/app/drama/play", Fault::HangUp(), 1);
  Play().PlayEpisodeWithInfo(kFreeDrama, "id", EpisodeSid(kFreeDrama, 4), 0, "", {}, {});
  ASSERT_TRUE(WaitForText(kNetworkError));

  ClickInPlayer("retry");
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kFreeDrama, 4));
  // The last request shows what the retry asked for, apart from what the model says is playing.
  EXPECT_EQ(service().Requests("/app/drama/play").back().Param("episodeSid"),
            EpisodeSid(kFreeDrama, 4));
}

// The drama's page fails while its episode plays: the panel says so, and a retry fills it.
TEST_F(OpeningTest, APanelWithoutItsPageOffersToAskAgain) {
  Start();
  // Only the page fails. The play data comes, so the picture and the panel can be in different
  // states.
  service().Inject("/app/drama/page", Fault::HangUp(), 1);
  StartEpisode(kFreeDrama, "id", {EpisodeSid(kFreeDrama, 2), 0}, {});
  ASSERT_TRUE(WaitForPlaying());
  ASSERT_TRUE(WaitFor([] { return Find("load_failure") && Find("retry_btn"); }));
  EXPECT_FALSE(Find("selector_side_bar_box"));
  ScreenshotPlayer("panel-without-page");

  // Until the page lists the episode, what it costs is not known; once it does, the try-watch
  // notice is the one for that cost.
  EXPECT_EQ(Episode().fee_mode, "vip");
  Click("retry_btn");
  ASSERT_TRUE(WaitFor([] { return Find("selector_side_bar_box") != nullptr; }));
  EXPECT_FALSE(Find("load_failure"));
  EXPECT_EQ(TextOf("caption"), service().DramaTitle(kFreeDrama));
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kFreeDrama, 2));
  // Filling the panel must leave the running play alone: same episode, still playing.
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
  EXPECT_EQ(Episode().fee_mode, "free");
  EXPECT_TRUE(WaitFor([] { return Cover().tips().IsTipVisible(PlayerTip::kTryWatchLogin); }));
  EXPECT_FALSE(Cover().tips().IsTipVisible(PlayerTip::kTryWatchVip));
}

// A page that was on its way when an episode of another drama was asked for is not that drama's:
// the panel offers to ask for the right one.
TEST_F(OpeningTest, APageOfTheDramaLeftIsNotTakenForTheOneThatPlays) {
  Start();
  // Holds the first drama's page, and only that, so its answer can be let go after the other drama
  // has been asked for.
  service().Inject("/app/drama/page", Fault::Hold(), 1);
  OpenDrama(kFreeDrama);
  // The request has to be with the service before the change, or the page held back could be the
  // other drama's.
  ASSERT_TRUE(WaitFor([&] { return !service().Requests("/app/drama/page").empty(); }));
  Play().PlayEpisodeWithInfo(kLongDrama, "id", EpisodeSid(kLongDrama, 1), 0, "", {}, {});
  service().Release();
  ASSERT_TRUE(WaitForPlaying());
  ASSERT_TRUE(WaitFor([] { return Find("load_failure") && Find("retry_btn"); }));
  // Neither the title nor the episode list may come from the late page. The list stays empty until
  // the right one has been asked for.
  EXPECT_NE(TextOf("caption"), service().DramaTitle(kFreeDrama));
  EXPECT_TRUE(Model().detail().episodeList.empty());

  Click("retry_btn");
  ASSERT_TRUE(WaitFor([] { return Find("selector_side_bar_box") != nullptr; }));
  EXPECT_EQ(TextOf("caption"), service().DramaTitle(kLongDrama));
  EXPECT_EQ(Model().detail().dramaInfo.dramaId, kLongDrama);
  EXPECT_EQ(Episode().episode_id, EpisodeSid(kLongDrama, 1));
}

TEST_F(OpeningTest, ALocalFileWithAnOddNamePlaysFolded) {
  // The characters #, % and ? have a meaning in an address, so a path handled as one would be cut
  // short or decoded into another name.
  const std::string name = "第1集 #100%?.mp4";
  const std::filesystem::path file = Home() / name;
  std::int64_t size = 0;
  ASSERT_TRUE(CHttpTransport::GetInstance().Download(service().VideoUrl(kFreeDrama, "SD"),
                                                     file.u16string(), size));
  // The file is given on the command line, so the client comes up with the play and no call to
  // Start is made. The player has to be registered before anything below can reach it.
  Launch({"--mode=fsopen", "--file=" + file.string()});
  ASSERT_TRUE(WaitFor([] { return CInterfaceComponent::GetPlayerInterface() != nullptr; }));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_TRUE(Player().IsSidePanelFolded());
  EXPECT_EQ(nbase::WideToUtf8(PlayerWindow().GetTitle()), name);

  // A seek leaves a pause in force.
  Play().Pause(PlayState::kPaused);
  // Leaves the last tenth to play, so the end is soon reached once the pause is lifted.
  Play().SeekToProgress(0.9f);
  EXPECT_TRUE(WaitFor([] { return !Play().IsPlaying(); }));
  Play().Start();
  ASSERT_TRUE(WaitForState(PlayState::kEnded));
  // Starting after the end begins at the front again, although the last seek went to 0.9.
  Play().Start();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_LT(Model().position_ms(), 5000);

  Player().EnterFullScreen();
  Play().PlayLocalEpisode(u"/nowhere/film.mp4", {}, {}, {});
  // A file that is gone also ends the full screen, so its message appears in the ordinary window.
  EXPECT_FALSE(PlayerWindow().IsFullScreen());
  EXPECT_TRUE(WaitForText(u"文件不存在"));
  EXPECT_FALSE(Play().IsPlaying());

  // With the main window hidden, closing the player would leave nothing on the desktop, so the
  // close has to bring the main window back.
  main_frame().Hide();
  ClickInPlayer("close_player_btn");
  EXPECT_TRUE(ui::IsWindowVisible(main_window()));
}

}  // namespace
