// The panel beside the video, against the local service.

#include "QvClient/frame/sidebar/sidebar_window.h"

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/window_messages.h"
#include "tests/QvClient/frame/sidebar/panel.h"
#include "tests/support/player/player_test.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;

namespace {

// The episode tiles beside the video, or on the page of all episodes.
std::vector<ui::Button*> Tiles(std::string_view parent = "sidebar_selector_card_parent") {
  // Gathered row by row, from the top and from left to right, so front() is the first tile shown
  // and an index counts on through the rows. The call takes what is laid out at that moment; after
  // another episode plays, ask again rather than keep the pointers.
  std::vector<ui::Button*> tiles;
  for (ui::Box* row : InPanel<ui::Box>(parent)->GetItems<ui::Box>()) {
    for (ui::Button* tile : row->GetItems<ui::Button>()) tiles.push_back(tile);
  }
  return tiles;
}

// Null when the episode has no tile under that parent, which is usual beside the video, where 18
// of a long drama's episodes are laid out at most. The callers hand the result straight to Click,
// so they must name an episode that is in the rows at that time.
ui::Button* TileOf(const std::string& sid,
                   std::string_view parent = "sidebar_selector_card_parent") {
  for (ui::Button* tile : Tiles(parent)) {
    // The user data is read without a check, so every button in these rows has to carry an
    // EpisodeData.
    if (tile->GetUserData<EpisodeData>()->episode.sid == sid) return tile;
  }
  return nullptr;
}

// Only the playing tile is drawn in the accent.
std::vector<std::string> PlayingTiles() {
  // A list rather than a single sid, so that a comparison with one expected episode also fails
  // when a second tile is still lit. It is empty when the playing episode lies outside the rows
  // shown.
  std::vector<std::string> playing;
  for (ui::Button* tile : Tiles()) {
    if (tile->GetStateTextColor(ui::State::kNormal) != "white85") {
      playing.push_back(tile->GetUserData<EpisodeData>()->episode.sid);
    }
  }
  return playing;
}

int RecommendedCards() {
  return InPanel<CPlayerDetailsRecommendBox>("selectors_recommend_box")->GetCardCount();
}

// The jump puts the list at its end and Settle lets that take effect, so that the wheel then turns
// on a list with nothing left to scroll. That is how the tests bring on the next batch of
// recommendations.
void WheelToEnd(std::string_view list_name) {
  auto* list = InPanel<ui::ListBox>(list_name);
  list->SetScrollPosY(list->GetScrollRange().y);
  Settle();
  Wheel(list, -2);
}

bool LoginWindowShows() {
  return FindWindow(EditionName("LoginUI")) != nullptr;
}

// Wholly inside the panel's window, once laid out.
bool LiesInPanel(const ui::Control& control) {
  Settle();
  const ui::Rect rect = control.GetScreenRect();
  const ui::Rect panel = Panel().GetRect();
  return rect.top >= panel.top && rect.bottom <= panel.bottom;
}

using SidebarTest = EditionsTest;
// A TEST_P on SidebarTest runs once for each edition and may branch on GetParam(). The tests on
// SidebarInATest are plain TEST_F and have no parameter to ask.
FOR_BOTH_EDITIONS(SidebarTest);
using SidebarInATest = ClientTest;

TEST_P(SidebarTest, ThreeRowsOfEpisodesMarkThePlayingOneAndAClickPlaysAnother) {
  Start();
  ASSERT_TRUE(Watch(kLongListDrama));
  // Three rows of six single tiles, out of the drama's 40 episodes.
  ASSERT_TRUE(WaitFor([] { return Tiles().size() == 18; }));
  EXPECT_TRUE(Shows("more_selectors_btn"));
  EXPECT_EQ(PlayingTiles(), std::vector{EpisodeSid(kLongListDrama, 1)});
  EXPECT_EQ(TextOf("selector_update_text"), "全40集");
  ScreenshotPlayer("sidebar-episodes");

  Click(TileOf(EpisodeSid(kLongListDrama, 5)));
  // The episode changes first and the picture follows, so both are awaited before the lit tile is
  // compared.
  ASSERT_TRUE(WaitFor([] { return Episode().episode_id == EpisodeSid(kLongListDrama, 5); }));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(PlayingTiles(), std::vector{EpisodeSid(kLongListDrama, 5)});

  // The playing episode stays in the third row of three.
  Play().PlayEpisodeWithInfo(kLongListDrama, "id", EpisodeSid(kLongListDrama, 33), 0, "", {}, {});
  // The emptiness test must come first: while the rows are rebuilt no tile may be lit, and [0]
  // would then read past the end.
  ASSERT_TRUE(WaitFor([] {
    return !PlayingTiles().empty() && PlayingTiles()[0] == EpisodeSid(kLongListDrama, 33);
  }));
  ASSERT_TRUE(WaitForPlaying());
  // Episode 33 has index 32 and so lies in row 32 / 6 = 5, counted from zero. The list begins two
  // rows above, in row 3, at index 3 * 6 = 18, which is episode 19. The 18 tiles then run to
  // episode 36.
  EXPECT_EQ(Tiles().front()->GetText(), u"19");
  EXPECT_EQ(Tiles().size(), 18u);
  // What comes once for each drama stays for its other episodes.
  EXPECT_FALSE(TextOf("selector_short_desc_text").empty());
  EXPECT_TRUE(Shows("season_box"));

  Click(InPanel("more_selectors_btn"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kAllEpisodes);
  // All 40 have a tile here: six full rows and a last one of four.
  EXPECT_EQ(Tiles("full_details_selector_card_parent").size(), 40u);
  EXPECT_TRUE(Shows("full_details_selector_card_parent"));
  ScreenshotPlayer("sidebar-all-episodes");
  // The parent has to be named, because the rows beside the video now run from 19 to 36 and have
  // no tile for episode 2.
  Click(TileOf(EpisodeSid(kLongListDrama, 2), "full_details_selector_card_parent"));
  ASSERT_TRUE(WaitFor([] { return Episode().episode_id == EpisodeSid(kLongListDrama, 2); }));
  // The player shows the details again with the new episode.
  EXPECT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kSelector; }));
  EXPECT_EQ(PlayingTiles(), std::vector{EpisodeSid(kLongListDrama, 2)});
}

// The lit tile is the play's episode from the moment it is asked for, whoever asked.
TEST_P(SidebarTest, TheLitTileFollowsThePlaysEpisode) {
  Start();
  ASSERT_TRUE(Watch(kLongListDrama));
  ASSERT_TRUE(WaitFor([] { return Tiles().size() == 18; }));
  ASSERT_TRUE(WaitForPlaying());
  // Compares the whole list, so it is true when this episode's tile is lit and no other is.
  const auto lit = [](int number) {
    return PlayingTiles() == std::vector{EpisodeSid(kLongListDrama, number)};
  };

  // The next episode after the end, with its address not yet come.
  service().Inject("/app/drama/play", Fault::Hold());
  // While the play answer is held, a tile that lights must have been lit by the request itself,
  // not by anything the service sent back.
  Play().PlayNext();
  EXPECT_TRUE(WaitFor([&] { return lit(2); }));
  // A click lights its tile as soon as the play takes it.
  Click(TileOf(EpisodeSid(kLongListDrama, 5)));
  // Checked without waiting, unlike the two plays around it: the tile has to be lit by the time
  // Click returns.
  EXPECT_TRUE(lit(5));
  // Another play overtakes it before its answer.
  Play().PlayEpisodeWithInfo(kLongListDrama, "id", EpisodeSid(kLongListDrama, 3), 0, "", {}, {});
  EXPECT_TRUE(WaitFor([&] { return lit(3); }));
  // From here answers can come again. Episodes 2 and 5 were asked for before 3, and nothing that
  // arrives for them may move the light.
  service().ClearFaults();
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_TRUE(lit(3));

  // The service refuses the clicked episode: only the play's own episode is lit.
  service().Inject("/app/drama/play", Fault::Refuse(), 1);
  // The handler is set up before the click that brings the notice, so that the notice is met
  // whenever it appears.
  bool answered = false;
  When([] { return FindText(u"该片暂无播放资源") != nullptr; },
       [&] {
         Click(u"我知道了");
         answered = true;
       });
  Click(TileOf(EpisodeSid(kLongListDrama, 7)));
  // The handler writes to a local by reference, so the test must not go on to its end before the
  // handler has run.
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_EQ(Model().state(), PlayState::kNoResource);
  // Compared with the model rather than with a fixed number: what matters is that panel and play
  // agree after a refusal, whichever episode the play then holds.
  EXPECT_EQ(PlayingTiles(), std::vector{Model().episode().episode_id});
}

TEST_P(SidebarTest, LongEpisodeTitlesTakeARowEach) {
  Start();
  ASSERT_TRUE(Watch(kTitledEpisodesDrama));
  ASSERT_TRUE(WaitFor([] { return Tiles().size() == 3; }));
  for (ui::Box* row : InPanel<ui::Box>("sidebar_selector_card_parent")->GetItems<ui::Box>()) {
    // One title too wide for a double tile gives every episode a row, even one as short as the
    // first, so each row holds a single tile.
    EXPECT_EQ(row->GetCount(), 1);
  }
  EXPECT_EQ(Tiles()[0]->GetText(), u"序章");
  Click(InPanel("more_selectors_btn"));
  // The longest title wraps on a taller row.
  ui::Button* longest = Tiles("full_details_selector_card_parent")[5];
  // Index 5 is the sixth episode, with the two-line title, and index 4 the one before it, on a row
  // of ordinary height. Comparing the two keeps the test free of pixel values.
  EXPECT_GT(longest->GetParent()->GetFixedHeight(),
            Tiles("full_details_selector_card_parent")[4]->GetParent()->GetFixedHeight());
  ScreenshotPlayer("sidebar-titled-episodes");
}

TEST_P(SidebarTest, SeasonsPlayFromTheRowAndFromTheDropDown) {
  Start();
  ASSERT_TRUE(Watch(kEightSeasonsDrama + 12));  // The second season.
  ASSERT_TRUE(WaitFor([] { return Shows("season_box"); }));
  const auto options = InPanel<ui::Box>("season_list_box")->GetItems<ui::Option>();
  // All eight options exist in the row even when some are hidden, so an index always stands for
  // the same season and visibility is tested separately.
  ASSERT_EQ(options.size(), 8u);
  // The row begins with the season before the current one.
  EXPECT_TRUE(options[0]->IsVisible());
  EXPECT_TRUE(options[1]->IsSelected());

  Click(InPanel("more_seasons_btn"));
  EXPECT_TRUE(Shows("full_seasons_box"));
  // The drop-down has its own height in each edition, and in both it must still fit between the
  // panel's top and bottom edges.
  EXPECT_EQ(InPanel("full_seasons_box")->GetFixedHeight(), ByEdition(243, 252));
  EXPECT_TRUE(LiesInPanel(*InPanel("full_seasons_box")));
  ScreenshotPlayer("sidebar-seasons");
  const auto listed = InPanel<ui::Box>("full_seasons_list_box")->GetItems<ui::Option>();
  ASSERT_EQ(listed.size(), 8u);
  Click(listed[2]);
  // Neighbouring seasons are 12 ids apart, so the option at index 2, the third season, is the
  // first id plus 24.
  ASSERT_TRUE(WaitFor([] { return Episode().drama_id == kEightSeasonsDrama + 24; }));
  EXPECT_FALSE(Shows("full_seasons_box"));
  ASSERT_TRUE(WaitForPlaying());
  // The options are fetched again on every try, since the new season's details may replace them.
  // The size is tested before the indexes are used. With the third season current, the row begins
  // at the second: index 0 is hidden and index 1 is shown.
  ASSERT_TRUE(WaitFor([] {
    const auto now = InPanel<ui::Box>("season_list_box")->GetItems<ui::Option>();
    return now.size() == 8 && now[2]->IsSelected() && !now[0]->IsVisible() && now[1]->IsVisible();
  }));

  // A watched season goes on where it was left.
  Click(InPanel<ui::Box>("season_list_box")->GetItems<ui::Option>()[1]);
  ASSERT_TRUE(WaitFor([] { return Episode().drama_id == kEightSeasonsDrama + 12; }));
}

TEST_P(SidebarTest, AnotherQualityKeepsWhatComesOnceADrama) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kEightSeasonsDrama));
  ASSERT_TRUE(WaitFor([] { return Shows("season_box"); }));
  // Recommendations come in edition A alone. In the other edition the counts taken below are zero
  // and have to stay zero, so the same comparisons serve both.
  if (GetParam() == EditionId::kA) {
    ASSERT_TRUE(WaitFor([] { return RecommendedCards() > 0; }));
  }
  // Counts the requests made up to the moment of the call. The figures are taken after the first
  // load has settled, so that anything above them was caused by a quality switch.
  const auto count = [this](std::string_view path) { return service().Requests(path).size(); };
  const std::size_t seasons = count("/drama/detail/secondary");
  const std::size_t favourites = count("/behavior/v4/existence/subscriptions/season");
  const std::size_t recommendations = count("/drama/detail/recommend");
  const int cards = RecommendedCards();

  // Each switch asks for the episode's play answer again, as a replay after a fault does.
  std::size_t plays = count("/app/drama/play");
  for (const auto& [key, label] : {std::pair{"SD", u"标清"}, std::pair{"HD", u"高清"}}) {
    ASSERT_TRUE(Play().SwitchQuality(key, label));
    // The counter starts from the play requests already made and grows before each wait, so every
    // switch must bring one of its own. With one request at the start, the two switches wait for
    // the second and the third.
    ASSERT_TRUE(WaitForRequest("/app/drama/play", ++plays));
    ASSERT_TRUE(WaitForPlaying());
  }

  EXPECT_EQ(count("/drama/detail/secondary"), seasons);
  EXPECT_EQ(count("/behavior/v4/existence/subscriptions/season"), favourites);
  EXPECT_EQ(count("/drama/detail/recommend"), recommendations);
  EXPECT_EQ(RecommendedCards(), cards);
  EXPECT_TRUE(Shows("season_box"));
  EXPECT_EQ(PlayingTiles(), std::vector{EpisodeSid(kEightSeasonsDrama, 1)});
}

// The id 5000000001 does not fit in 32 bits; cut to that width it would become 705032705. The
// request has to carry all its digits from the season list through the option to the page query.
TEST_F(SidebarInATest, ASeasonPlaysByItsWholeId) {
  Start();
  service().Inject("/drama/detail/secondary",
                   Fault::Reply(R"({"code":"0000","msg":"","data":{"dramaId":1001,)"
                                R"("dramaSeriesList":[{"dramaId":1001,"seriesName":"第1季"},)"
                                R"({"dramaId":5000000001,"seriesName":"第2季"}]}})"),
                   1);
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitFor([] { return Shows("season_box"); }));
  // The service knows no such drama; its answer need not come.
  service().Inject("/app/drama/page", Fault::Hold());
  // Taken before the click, so that pages + 1 can be reached by the click's own request and not by
  // the one that opened the first drama.
  const std::size_t pages = service().Requests("/app/drama/page").size();
  Click(InPanel<ui::Box>("season_list_box")->GetItems<ui::Option>()[1]);
  ASSERT_TRUE(WaitForRequest("/app/drama/page", pages + 1));
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("dramaId"), "5000000001");
  // Releases the held page request before the test ends.
  service().ClearFaults();
}

TEST_F(SidebarInATest, AnActorKeepsItsWholeId) {
  // Too large for 32 bits as well: cut short it would read 705032781, and the comparison at the
  // end would fail.
  constexpr std::int64_t kWide = 5'000'000'077;
  service().Inject(
      "/drama/detail/intro",
      Fault::Reply(R"({"code":"0000","msg":"","data":{"dramaId":)" + std::to_string(kFreeDrama) +
                   R"(,"intro":"简介","title":"剧","author":null,"actorList":[{"id":)" +
                   std::to_string(kWide) + R"(,"chineseName":"宽"}]}})"));
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitFor([] { return !TextOf("selector_short_desc_text").empty(); }));
  // The short description has text once the introduction's answer has come, so the page opened
  // here already has its cast to show.
  Click(InPanel<CCustomBaseBox>("drama_desc_top_box")->Find("selector_top_short_desc_btn"));
  ASSERT_TRUE(WaitForText(u"演职表"));
  // An actor's box keeps the actor's id in the dramaId of its album data. The walk takes in the
  // whole page, so the final comparison also proves that there is exactly one actor.
  std::vector<std::uint64_t> ids;
  ui::ForEachControl(*InPanel("short_desc_parent"), [&](ui::Control& control) {
    if (auto* actor = dynamic_cast<CVActorBox*>(&control))
      ids.push_back(actor->GetAlbumData().dramaId);
  });
  EXPECT_THAT(ids, testing::ElementsAre(static_cast<std::uint64_t>(kWide)));
}

TEST_F(SidebarInATest, RecommendationsThatDoNotComeSaySoAndAskAgainOnTheirRetry) {
  Start();
  // Two ways to get no cards: the connection drops, or the answer reports success but its content
  // is empty. Both must lead to the same failure notice, not to an empty space.
  for (const Fault& fault :
       {Fault::HangUp(), Fault::Reply(R"({"code":"0000","data":{"content":{}}})")}) {
    service().Inject("/drama/detail/recommend", fault, 1);
    ASSERT_TRUE(Watch(kFreeDrama));
    ASSERT_TRUE(WaitFor([] { return Shows("recommend_dramas_failed"); }));
    EXPECT_EQ(RecommendedCards(), 0);
    // The same drama is watched again in the next round. Closing the player makes that a new
    // opening, with its own request for recommendations.
    ClickInPlayer("close_player_btn");
  }
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitFor([] { return RecommendedCards() > 0; }));
  const int first_batch = RecommendedCards();
  EXPECT_FALSE(Shows("recommend_dramas_failed"));

  // A later batch that fails says so under the cards; its retry asks again.
  service().Inject("/drama/detail/recommend", Fault::HangUp(), 1);
  WheelToEnd("selectors_root_list_box");
  ASSERT_TRUE(WaitFor([] { return Shows("recommend_dramas_failed"); }));
  EXPECT_EQ(RecommendedCards(), first_batch);
  Click(InPanel<ui::Box>("selectors_recommend_box")->Find("recommend_dramas_retry"));
  // Exactly twice the first batch: the cards already shown stay, and the failed attempt has
  // neither skipped a batch nor added one twice.
  ASSERT_TRUE(WaitFor([&] { return RecommendedCards() == 2 * first_batch; }));
  EXPECT_FALSE(Shows("recommend_dramas_failed"));
}

TEST_F(SidebarInATest, SignedOutTheHeartOfARecommendedDramaAsksTheCoverForTheLogin) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitFor([] { return RecommendedCards() > 0; }));
  Click(InPanel<ui::Box>("selectors_recommend_box")->Find("favor_btn"));
  ASSERT_TRUE(WaitFor(LoginWindowShows));
  // The login window must belong to the cover window over the video, although the click was made
  // in the panel.
  EXPECT_EQ(FindWindow(EditionName("LoginUI"))->GetParent(), Player().GetCoverWindowHandle());
  EXPECT_TRUE(service().Requests("/behavior/v4/focus/season").empty());
}

TEST_P(SidebarTest, TheIntroductionShowsOverviewAndCastOfThisDramaOnly) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitFor([] { return !TextOf("selector_short_desc_text").empty(); }));
  Click(InPanel<CCustomBaseBox>("drama_desc_top_box")->Find("selector_top_short_desc_btn"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kIntroduction);
  ASSERT_TRUE(WaitForText(u"演职表"));
  EXPECT_TRUE(FindText(u"概述"));
  std::vector<CVActorBox*> actors;
  // The actor boxes may lie at any depth below the page, so the whole tree is walked and each
  // control is tested by its type.
  ui::ForEachControl(*InPanel("short_desc_parent"), [&](ui::Control& control) {
    if (auto* actor = dynamic_cast<CVActorBox*>(&control)) actors.push_back(actor);
  });
  EXPECT_EQ(actors.size(), 5u);
  ScreenshotPlayer("sidebar-introduction");
  Click(InPanel("player_short_desc_close"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kSelector);

  // Without an answer for the next drama, its introduction is empty rather than the last one's.
  service().Inject("/drama/detail/intro", Fault::Fail());
  // The player stays open between the two dramas, so the panel still holds the first one's
  // introduction when the second begins. A count of zero below means that those controls were
  // removed, not merely hidden.
  ASSERT_TRUE(Watch(kLongDrama));
  Click(InPanel<CCustomBaseBox>("drama_desc_top_box")->Find("selector_top_short_desc_btn"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kIntroduction);
  EXPECT_EQ(InPanel<ui::Box>("short_desc_parent")->GetCount(), 0);
  EXPECT_FALSE(FindText(u"演职表"));
}

TEST_P(SidebarTest, AFavouriteAsksForASignInThenChangesWithTheServiceAndATip) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  Click(InPanel("detail_favor_btn"));
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  EXPECT_TRUE(service().Requests("/behavior/v4/focus/season").empty());
  FindWindow(EditionName("LoginUI"))->Close();
  ASSERT_TRUE(WaitFor([] { return !LoginWindowShows(); }));

  SignIn();
  // After the sign-in the panel asks whether this drama is already a favourite. The click waits
  // for that request, so that it is made as the signed-in user.
  ASSERT_TRUE(WaitForRequest("/behavior/v4/existence/subscriptions/season?&idString=1001"));
  Click(InPanel("detail_favor_btn"));
  ASSERT_TRUE(WaitForText(u"收藏成功"));
  EXPECT_TRUE(Shows("detail_favored_btn"));
  EXPECT_FALSE(Shows("detail_favor_btn"));
  // The tip goes after two seconds.
  AdvanceClock(std::chrono::milliseconds(1500));
  // The clock moves only as the test advances it: the tip is still there at 1500 ms and gone at
  // 1500 + 500 = 2000 ms.
  EXPECT_TRUE(Shows("sidebar_tip"));
  AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_FALSE(Shows("sidebar_tip"));

  Click(InPanel("detail_favored_btn"));
  ASSERT_TRUE(WaitForText(u"已取消收藏"));
  EXPECT_TRUE(Shows("detail_favor_btn"));

  // A favourite that the service already has counts as made.
  service().Inject("/behavior/v4/focus/season",
                   Fault::Reply(R"({"code":"3001","msg":"已经收藏过了","data":null})"), 1);
  Click(InPanel("detail_favor_btn"));
  ASSERT_TRUE(WaitForText(u"收藏成功"));
  EXPECT_TRUE(Shows("detail_favored_btn"));
  // Another code changes nothing.
  service().Inject("/behavior/v4/focus/cancel-season", Fault::Refuse(), 1);
  Click(InPanel("detail_favored_btn"));
  ASSERT_TRUE(WaitForRequest("/behavior/v4/focus/cancel-season"));
  // The log line shows that the refusal has been dealt with. The request alone would not be
  // enough: the button could be checked before the answer came, and the test would pass whatever
  // the answer did.
  ASSERT_TRUE(
      WaitFor([this] { return Log().find("delete favorite failed") != std::string::npos; }));
  EXPECT_TRUE(Shows("detail_favored_btn"));

  CInterfaceComponent::GetLoginInterface()->Logout();
  // Signing out takes the heart back to its unmarked state, although the service still has the
  // favourite.
  EXPECT_TRUE(WaitFor([] { return Shows("detail_favor_btn"); }));
  EXPECT_TRUE(Shows("vip_box"));
}

TEST_P(SidebarTest, AFavouriteThatFailsOrIsRefusedSaysSoInTheFailureLook) {
  Start();
  SignIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(WaitForRequest("/behavior/v4/existence/subscriptions/season?&idString=1001"));
  auto* tip = InPanel<ui::Label>("sidebar_tip");
  // No answer, then the service's refusal.
  for (const Fault& fault : {Fault::Fail(), Fault::Refuse()}) {
    service().Inject("/behavior/v4/focus/season", fault, 1);
    Click(InPanel("detail_favor_btn"));
    EXPECT_TRUE(WaitFor([] { return Shows("sidebar_tip"); }));
    EXPECT_EQ(TextOf("sidebar_tip"), "收藏失败，请稍后重试");
    EXPECT_EQ(tip->GetIcon(), "warning");
    EXPECT_TRUE(Shows("detail_favor_btn"));
    // Lets the tip run out before the next round. Otherwise the wait for it would be met by the
    // tip of the round before.
    AdvanceClock(std::chrono::milliseconds(2000));
  }

  // A success that follows wears no warning.
  Click(InPanel("detail_favor_btn"));
  ASSERT_TRUE(WaitForText(u"收藏成功"));
  EXPECT_EQ(tip->GetIcon(), "");
  service().Inject("/behavior/v4/focus/cancel-season", Fault::Fail(), 1);
  Click(InPanel("detail_favored_btn"));
  EXPECT_TRUE(WaitForText(u"取消收藏失败，请稍后重试"));
  // A removal that fails must leave the drama marked, just as a failed favourite above leaves it
  // unmarked.
  EXPECT_TRUE(Shows("detail_favored_btn"));
}

TEST_F(SidebarInATest, WhileADramaLoadsItsButtonsOnlySayWhy) {
  // A signed-in member, so that neither the login nor membership can be what stops the buttons.
  // The one reason left is that the drama has not loaded.
  StartSignedIn(kVipPhone);
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_FALSE(Shows("vip_box"));
  service().Inject("/app/drama/page", Fault::Hold());
  OpenDrama(kLongDrama);
  // The first page request was for the drama already playing; the second is for the new one, and
  // its answer is held while the buttons are tried.
  ASSERT_TRUE(WaitForRequest("/app/drama/page?", 2));
  Click(InPanel("detail_favor_btn"));
  EXPECT_TRUE(WaitForText(u"该视频暂无法收藏"));
  Click(InPanel("download_btn"));
  EXPECT_TRUE(WaitForText(u"该视频暂无法下载"));
  EXPECT_TRUE(service().Requests("/behavior/v4/focus/season").empty());
  EXPECT_FALSE(FindWindow("PlayerDownloadWindow"));
  service().ClearFaults();

  // Once the drama has come, the picker opens.
  ASSERT_TRUE(WaitForPlaying());
  bool opened = false;
  // Prepared before the click, because the picker opens within it. Escape closes the picker again,
  // so that the test can go on.
  When([] { return FindWindow("PlayerDownloadWindow") != nullptr; },
       [&] {
         opened = true;
         PressKey(VK_ESCAPE);
       });
  Click(InPanel("download_btn"));
  EXPECT_TRUE(WaitFor([&] { return opened; }));
}

TEST_F(SidebarInATest, DownloadsAreForMembers) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  Click(InPanel("download_btn"));
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  FindWindow(EditionName("LoginUI"))->Close();
  ASSERT_TRUE(WaitFor([] { return !LoginWindowShows(); }));

  SignIn(kPlainPhone);
  // The click is answered at once: the picker would have opened within it.
  Click(InPanel("download_btn"));
  Settle();
  // Without membership neither window opens: the picker is refused, and a login would be of no use
  // to someone already signed in. The membership box stays in view instead.
  EXPECT_FALSE(FindWindow("PlayerDownloadWindow"));
  EXPECT_FALSE(LoginWindowShows());
  EXPECT_TRUE(Shows("vip_box"));
}

TEST_P(SidebarTest, ADramaWithOnlyTrailersShowsThemWithItsReservations) {
  Start();
  ASSERT_TRUE(Watch(kTrailerOnlyDrama));
  // The page and its reservation box are awaited together, since the page may be up before the
  // details that fill the box.
  ASSERT_TRUE(WaitFor(
      [] { return Panel().GetPage() == SidebarPage::kTrailers && Shows("subscribe_box"); }));
  const auto cards = InPanel<ui::Box>("sidebar_trailer_parent")->GetItems<CHSmallAlbumBox>();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]->GetAlbumData().episodeId, Episode().episode_id);
  EXPECT_TRUE(Shows("sidebar_trailer_title_box"));
  EXPECT_FALSE(Shows("player_sidebar_tab_box"));
  // The number of people comes first in the text and is left open; the unit and the word after it
  // tell the two states apart.
  EXPECT_THAT(TextOf("trailer_subscribe"), testing::EndsWith("万人     预约"));
  EXPECT_FALSE(TextOf("trailer_online_time").empty());
  ScreenshotPlayer("sidebar-trailers");

  Click(InPanel("trailer_subscribe"));
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  FindWindow(EditionName("LoginUI"))->Close();
  ASSERT_TRUE(WaitFor([] { return !LoginWindowShows(); }));
  SignIn();
  Click(InPanel("trailer_subscribe"));
  // A reservation is confirmed with the same tip as a favourite, so the button that replaces this
  // one is what shows the difference.
  ASSERT_TRUE(WaitForText(u"收藏成功"));
  EXPECT_TRUE(Shows("trailer_un_subscribe"));
  EXPECT_THAT(TextOf("trailer_un_subscribe"), testing::EndsWith("万人     已预约"));
}

TEST_P(SidebarTest, AComingSeasonShowsEveryTrailerWholeAndLeadsBackToTheOthers) {
  Start();
  // The last season, by the same step of 12 ids: with eight seasons it is the first id plus 12 * 7
  // = 84.
  ASSERT_TRUE(Watch(kEightSeasonsDrama + 12 * (kSeasonsOfSeries - 1)));
  ASSERT_TRUE(WaitFor(
      [] { return Panel().GetPage() == SidebarPage::kTrailers && Shows("trailer_season_box"); }));
  Settle();
  const ui::Control& list = *InPanel("sidebar_trailer_parent");
  const auto cards = InPanel<ui::Box>("sidebar_trailer_parent")->GetItems<CHSmallAlbumBox>();
  ASSERT_EQ(cards.size(), static_cast<std::size_t>(kUpcomingTrailers));
  for (const CHSmallAlbumBox* card : cards) {
    // Top and bottom are compared with the list's own edges, so a card that is cut off or needs
    // scrolling fails the test.
    EXPECT_GE(card->GetPos().top, list.GetPos().top);
    EXPECT_LE(card->GetPos().bottom, list.GetPos().bottom);
  }
  const auto options = InPanel<ui::Box>("trailer_season_list_box")->GetItems<ui::Option>();
  ASSERT_EQ(options.size(), static_cast<std::size_t>(kSeasonsOfSeries));
  EXPECT_TRUE(options.back()->IsSelected());
  // The season before the current one is in view here too, at index 6 of 0 to 7 when there are
  // eight.
  EXPECT_TRUE(options[kSeasonsOfSeries - 2]->IsVisible());
  ScreenshotPlayer("sidebar-coming-season");

  Click(InPanel("trailer_more_seasons_btn"));
  EXPECT_TRUE(Shows("full_seasons_box"));
  EXPECT_TRUE(LiesInPanel(*InPanel("full_seasons_box")));
  Click(InPanel<ui::Box>("full_seasons_list_box")->GetItems<ui::Option>().front());
  ASSERT_TRUE(WaitFor([] { return Episode().drama_id == kEightSeasonsDrama; }));
  EXPECT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kSelector; }));
  EXPECT_TRUE(WaitFor([] { return Shows("season_box"); }));
}

TEST_P(SidebarTest, EditionAAppendsRecommendationsAtTheEndAndEditionBHasNone) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  if (GetParam() == EditionId::kB) {
    WheelToEnd("selectors_root_list_box");
    WheelToEnd("selectors_root_list_box");
    // Requests go out in order: once a later one has come, an earlier one would have too.
    Click(InPanel("detail_favor_btn"));
    ASSERT_TRUE(WaitForRequest("/behavior/v4/focus/season"));
    EXPECT_TRUE(service().Requests("/drama/detail/recommend").empty());
    EXPECT_EQ(RecommendedCards(), 0);
    // The rest of the test is about cards, which this edition does not have.
    return;
  }
  ASSERT_TRUE(WaitFor([] { return RecommendedCards() > 0; }));
  const int first_batch = RecommendedCards();
  WheelToEnd("selectors_root_list_box");
  ASSERT_TRUE(WaitForRequest("/drama/detail/recommend", 2));
  // The second batch is added below the first and is of the same size, so the total doubles.
  ASSERT_TRUE(WaitFor([&] { return RecommendedCards() == 2 * first_batch; }));
  ScreenshotPlayer("sidebar-recommendations");

  // A card's favourite is told by the panel's tip.
  CDetailsRecomAlbumBox* card = nullptr;
  ui::ForEachControl(*InPanel("selectors_recommend_box"), [&](ui::Control& control) {
    // Keeps the first card met. The cast gives null for every other kind of control, so the search
    // goes on until a card is found.
    if (!card) card = dynamic_cast<CDetailsRecomAlbumBox*>(&control);
  });
  ASSERT_TRUE(card);
  // The list was left at its end, with the first card far above, so the card is scrolled into view
  // before its button is clicked.
  InPanel<ui::ListBox>("selectors_root_list_box")->EnsureVisible(*card);
  Click(card->Find("favor_btn"));
  ASSERT_TRUE(WaitForText(u"收藏成功"));
  EXPECT_TRUE(card->Find("favored_btn")->IsVisible());
}

TEST_P(SidebarTest, ThePanelFollowsThePlayerWindowInEveryLayout) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  // The panel is a window of its own, laid over an empty place kept for it in the player. It is
  // aligned when it is visible and its rectangle equals that place on the screen. Settle comes
  // first, so that moves and layouts still under way are finished.
  const auto aligned = [] {
    Settle();
    const HWND panel = Controls().GetSidebarWindowHandle();
    const ui::Rect host = PlayerWindow().Find("side_bar_client")->GetScreenRect();
    return ui::IsWindowVisible(panel) && ui::GetWindowRect(panel) == host;
  };
  EXPECT_TRUE(aligned());
  PlayerWindow().Move(PlayerWindow().GetRect().TopLeft() + ui::Point{40, 30});
  EXPECT_TRUE(aligned());
  const ui::Size size = PlayerWindow().GetSize();
  PlayerWindow().Resize({size.width + 100, size.height + 80});
  EXPECT_TRUE(aligned());

  ClickInPlayer("player_fold");
  EXPECT_FALSE(ui::IsWindowVisible(Controls().GetSidebarWindowHandle()));
  ClickInPlayer("player_unfold");
  EXPECT_TRUE(aligned());

  ClickInPlayer("fullscreen_ctrl");
  ClickInPlayer("selector_ctrl");
  Settle();
  const ui::Window& cover = *ui::Window::FromHandle(Player().GetCoverWindowHandle());
  // In full screen the place to fill belongs to the cover window, no longer to the player window,
  // so the lambda above cannot be used here.
  EXPECT_EQ(ui::GetWindowRect(Controls().GetSidebarWindowHandle()),
            cover.Find("fullscreen_side_bar_client")->GetScreenRect());
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kSelector);
  EXPECT_TRUE(Shows("sidebar_selector_card_parent"));
  ScreenshotPlayer("sidebar-full-screen");
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(aligned());

  EnterSmallWindow();
  // The small window has no room for the panel, which must be hidden and then come back to its
  // place on restoring.
  EXPECT_FALSE(ui::IsWindowVisible(Controls().GetSidebarWindowHandle()));
  ClickInPlayer("small_window_restore");
  EXPECT_TRUE(aligned());
}

TEST_F(SidebarInATest, PagesOverOthersGoBackToThem) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  CPlayerSidebarWindow& panel = Panel();
  ASSERT_TRUE(panel.ShowPage(SidebarPage::kComments));
  EXPECT_TRUE(Shows("player_comment_box"));
  ASSERT_TRUE(panel.ShowPage(SidebarPage::kCommentImage));
  // The picture lies over the comments.
  EXPECT_TRUE(Shows("player_comment_img_box"));
  EXPECT_TRUE(Shows("player_comment_box"));
  Click(InPanel("player_comment_img_close"));
  // Closing returns to the page that lay beneath, not to the episodes.
  EXPECT_EQ(panel.GetPage(), SidebarPage::kComments);
  EXPECT_FALSE(Shows("player_comment_img_box"));

  ASSERT_TRUE(panel.ShowPage(SidebarPage::kCommentWriting));
  EXPECT_FALSE(Shows("player_selector_cmt_parent_box"));
  Click(InPanel("player_comment_writing_close"));
  EXPECT_EQ(panel.GetPage(), SidebarPage::kComments);

  // A page that does not exist is only noted.
  ASSERT_TRUE(panel.ShowPage(static_cast<SidebarPage>(12)));
  // The number is taken over as the current page, but no control changes, so the comments shown
  // before it are still there.
  EXPECT_EQ(panel.GetPage(), static_cast<SidebarPage>(12));
  EXPECT_TRUE(Shows("player_comment_box"));

  // Only a favourite's two answers have a tip.
  ASSERT_TRUE(panel.ShowPage(SidebarPage::kSelector));
  // SendMessage returns after the window has handled the message, so the tip can be checked at
  // once. The value 2 matches neither answer and shows nothing, while 0 stands for a favourite
  // that was removed.
  ui::SendMessage(panel.GetHWND(), {UWM_FAVORITE_STATE_CHANGED, 2});
  EXPECT_FALSE(Shows("sidebar_tip"));
  ui::SendMessage(panel.GetHWND(), {UWM_FAVORITE_STATE_CHANGED, 0});
  EXPECT_EQ(TextOf("sidebar_tip"), "已取消收藏");
}

}  // namespace
