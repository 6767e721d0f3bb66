// The subtitles that the cover draws: which cue shows when, and where the text stands.

#include "QvClient/frame/player/cover/cover_subtitles.h"
#include "QvClient/playback/subtitle_cues.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;

namespace {

using Lines = std::vector<WString>;

Lines LinesAt(const SubtitleCues& cues, int position_ms) {
  Lines lines;
  for (const std::size_t index : cues.At(position_ms)) {
    const Lines& cue = cues.cues()[index].lines;
    lines.insert(lines.end(), cue.begin(), cue.end());
  }
  return lines;
}

TEST(SubtitleCues, ShowEachCueFromItsStartToItsEndWhereverThePlayJumps) {
  // Out of order, overlapping, one inside another, and two that can never show.
  const SubtitleCues cues({{.start_ms = 5000, .end_ms = 6000, .lines = {u"c"}},
                           {.start_ms = 1000, .end_ms = 3000, .lines = {u"a"}},
                           {.start_ms = 2000, .end_ms = 9000, .lines = {u"b1", u"b2"}},
                           {.start_ms = 7000, .end_ms = 7000, .lines = {u"never"}},
                           {.start_ms = 7500, .end_ms = 8000, .lines = {u""}}});
  ASSERT_EQ(cues.cues().size(), 3u);
  const struct {
    int position_ms;
    Lines lines;
    std::optional<int> next;
  } steps[] = {
      {0, {}, 1000},
      {1000, {u"a"}, 2000},
      {2999, {u"a", u"b1", u"b2"}, 3000},
      {8999, {u"b1", u"b2"}, 9000},
      // Seeks back: the long cue still shows beneath the short one.
      {5500, {u"b1", u"b2", u"c"}, 6000},
      {3000, {u"b1", u"b2"}, 5000},
      {9000, {}, std::nullopt},
      {500, {}, 1000},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(LinesAt(cues, step.position_ms), step.lines) << step.position_ms;
    EXPECT_EQ(cues.NextChange(step.position_ms), step.next) << step.position_ms;
  }
}

TEST(SubtitleCues, ReadAnSrtFileWithItsMarkupAndLineEnds) {
  const SubtitleCues cues = SubtitleCues::FromSrt(
      "\xEF\xBB\xBF"
      "1\r\n00:00:01.500 --> 00:00:02.250\r\n<i>Hello</i> {\\an8}there\r\n  second  \r\n\r\n"
      "2\n00:01:00.000 --> 01:00:00.001\nwith braces {not a tag}\n\n"
      "3\n00:02:00,000 --> 00:02:01,000\na comma before the milliseconds\n\n"
      "4\n00:00:05.000 --> 00:00:99.000\nbad end\n\n"
      "5\n00:00:06.000 --> 00:00:07.000\n<b></b>\n\n");
  EXPECT_EQ(cues.cues(),
            (std::vector<SubtitleCue>{
                {.start_ms = 1500, .end_ms = 2250, .lines = {u"Hello there", u"second"}},
                {.start_ms = 60'000, .end_ms = 3'600'001, .lines = {u"with braces {not a tag}"}},
            }));
  EXPECT_TRUE(SubtitleCues::FromSrt("\xFF not text").empty());
}

TEST(SubtitlePlacement, TheTextStandsClearOfTheControlsInEveryLayoutAndScale) {
  // The theme's gaps above the bar and the small window's band.
  constexpr int kGap = 16;
  constexpr int kSmallGap = 4;
  // Logical pixels: a screen of 3840 by 2160 at scale 2 is one of 1920 by 1080.
  const struct {
    const char* layout;
    SubtitleStage stage;
    SubtitlePlacement place;
  } rows[] = {
      // The bar lies below the picture, and the text at the picture's foot.
      {"normal", {{0, 56, 1030, 634}, 634, kGap}, {32, 515, 634 - 28, 927}},
      {"normal, least", {{0, 56, 704, 490}, 490, kGap}, {24, 352, 490 - 21, 633}},
      {"folded, bar up", {{0, 0, 1280, 720}, 634, kGap}, {40, 640, 634 - kGap, 1152}},
      {"folded, bar away", {{0, 0, 1280, 720}, std::nullopt}, {40, 640, 720 - 36, 1152}},
      {"full screen, bar up", {{0, 0, 1920, 1080}, 994, kGap}, {60, 960, 994 - kGap, 1728}},
      {"full screen, bar away", {{0, 0, 1920, 1080}, std::nullopt}, {60, 960, 1080 - 54, 1728}},
      {"full screen, side panel", {{0, 0, 1600, 1080}, 994, kGap}, {60, 800, 994 - kGap, 1440}},
      {"full screen on 1366 by 768", {{0, 0, 1366, 768}, 682, kGap}, {42, 683, 682 - kGap, 1229}},
      {"small, band up", {{0, 0, 355, 200}, 144, kSmallGap}, {14, 177, 144 - kSmallGap, 319}},
      {"small, band away", {{0, 0, 355, 200}, std::nullopt}, {14, 177, 200 - 12, 319}},
      {"small, largest", {{0, 0, 952, 536}, 480, kSmallGap}, {29, 476, 480 - kSmallGap, 856}},
  };
  for (const auto& row : rows) {
    const SubtitlePlacement place = PlaceSubtitles(row.stage);
    EXPECT_EQ(place, row.place) << row.layout;
    if (row.stage.controls_top) {
      EXPECT_LE(place.bottom, *row.stage.controls_top - row.stage.controls_gap) << row.layout;
    }
    EXPECT_LT(place.bottom, row.stage.video.bottom) << row.layout;
  }
}

TEST(SubtitlePlacement, ALongLineBreaksAfterASpaceOrBetweenCharacters) {
  // Ten pixels a unit.
  const auto measure = [](WStringView text) { return static_cast<int>(text.size()) * 10; };
  const struct {
    const char16_t* line;
    int width;
    Lines lines;
  } rows[] = {
      {u"  fits  ", 100, {u"fits"}},
      {u"the wind has dropped", 100, {u"the wind", u"has", u"dropped"}},
      {u"风停了，我们出发吧。", 50, {u"风停了，我", u"们出发吧。"}},
      {u"ab", 5, {u"a", u"b"}},
      // A character beyond the basic plane is never cut in two.
      {u"\U0001F600\U0001F600", 15, {u"\U0001F600", u"\U0001F600"}},
      {u"", 100, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BreakSubtitleLine(row.line, row.width, measure), row.lines)
        << nbase::WideToUtf8(row.line);
  }
}

using CoverSubtitlesTest = ClientTest;

CCoverSubtitles& Subtitles() {
  return Cover().subtitles();
}

// The name of the file whose track the player reports on show; empty for none.
std::string ShownSubtitle() {
  for (const channel::SubTitleStruct& entry : Model().subtitles()) {
    if (entry.track == Model().subtitle_track()) return entry.name;
  }
  return {};
}

TEST_F(CoverSubtitlesTest, TheChosenFileIsDrawnAlongThePlayClock) {
  Start();
  ASSERT_TRUE(WatchPaused());
  ASSERT_TRUE(WaitFor([] { return ShownSubtitle() == "简体中文"; }));
  EXPECT_TRUE(Subtitles().IsShowing());

  // The local service's cues run from 0.2 s to 3.9 s of every four seconds. Paused, a seek shows
  // the cue of its position at once, and nothing is due until the play goes on.
  const struct {
    int position_ms;
    Lines lines;
  } seeks[] = {{10'000, {u"记得，跟着光走就好。"}},
               {12'000, {}},
               {13'000, {u"那就别回头。"}},
               {1'000, {u"风停了，我们出发吧。"}}};
  for (const auto& seek : seeks) {
    Play().SetTime(seek.position_ms);
    EXPECT_TRUE(WaitFor([&] { return Subtitles().GetShownLines() == seek.lines; }))
        << seek.position_ms;
    EXPECT_FALSE(Subtitles().HasPendingWake());
  }

  // Playing, the end of the cue is due; the next cue follows in its turn.
  Play().Start();
  ASSERT_TRUE(WaitFor([] { return Subtitles().HasPendingWake(); }));
  EXPECT_TRUE(
      WaitFor([] { return Subtitles().GetShownLines() == Lines{u"你还记得回去的路吗？"}; }));

  // Another file, and then none: the pop-up's choice stays what is drawn.
  const std::vector<channel::SubTitleStruct> files = Model().subtitles();
  ASSERT_EQ(files.size(), 3u);
  Play().SetSubtitleIndex(files[2].track);
  EXPECT_EQ(ShownSubtitle(), "English");
  EXPECT_TRUE(WaitFor([] {
    const Lines lines = Subtitles().GetShownLines();
    return !lines.empty() && lines.front().find(u' ') != WString::npos;
  }));
  Play().SelectSubtitle(SubtitleMode::kOff, -1);
  EXPECT_FALSE(Subtitles().IsShowing());
  EXPECT_EQ(Model().subtitle_track(), -1);
  EXPECT_FALSE(Subtitles().HasPendingWake());
}

TEST_F(CoverSubtitlesTest, AnotherDramaStartsWithoutTheSubtitlesOfTheOneBefore) {
  Start();
  ASSERT_TRUE(WatchPaused());
  ASSERT_TRUE(WaitFor([] { return ShownSubtitle() == "简体中文"; }));
  ASSERT_FALSE(Model().subtitle_list().empty());

  // While the next drama's page is on its way, nothing is known of its subtitles.
  service().Inject("/app/drama/page", Fault::Hold(), 1);
  OpenDrama(kFreeDrama);
  ASSERT_TRUE(WaitFor([] { return Model().episode().drama_id == kFreeDrama; }));
  EXPECT_THAT(Model().subtitle_list(), testing::IsEmpty());
  EXPECT_THAT(Model().subtitles(), testing::IsEmpty());
  EXPECT_EQ(Model().subtitle_track(), -1);
}

TEST_F(CoverSubtitlesTest, AFileThatTheCoverCannotReadIsLeftToTheEngine) {
  service().Inject("/zh.srt",
                   Fault::Reply("1\n00:00:00,200 --> 00:59:00,000\n风停了，我们出发吧。\n\n"));
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  EXPECT_TRUE(WaitFor([] { return ShownSubtitle() == "简体中文"; }));
  EXPECT_FALSE(Subtitles().IsShowing());
  // The next choice is one that the cover reads.
  Play().SetSubtitleIndex(Model().subtitles()[2].track);
  EXPECT_EQ(ShownSubtitle(), "English");
  EXPECT_TRUE(Subtitles().IsShowing());
}

TEST_F(CoverSubtitlesTest, TheTextRisesAboveTheControlsWhileTheyShow) {
  Start();
  ASSERT_TRUE(WatchPaused());
  const auto bar_top = [] { return Cover().Find("player_ctr_box")->GetPos().top; };
  const auto stage = [] {
    Settle();
    return Subtitles().GetStage();
  };

  // The normal layout keeps the bar beneath the picture.
  EXPECT_EQ(stage().controls_top, bar_top());
  EXPECT_EQ(stage().video.bottom, bar_top());

  ClickInPlayer("fullscreen_ctrl");
  ASSERT_TRUE(PlayerWindow().IsFullScreen());
  WakeControls();
  EXPECT_EQ(stage().controls_top, bar_top());
  EXPECT_EQ(stage().video, ui::Rect::At({}, Cover().GetSize()));
  Fire(kTimerAutoHide);
  ASSERT_FALSE(Shows("player_ctr_box"));
  EXPECT_EQ(stage().controls_top, std::nullopt);
  PressKey(VK_ESCAPE);

  ClickInPlayer("player_small_wnd_btn");
  WakeControls();
  ASSERT_TRUE(Shows("small_window_ctrl_band"));
  // The play button in the middle is the highest of the small window's controls.
  const ui::Control* button =
      Cover().Find(Shows("small_window_start") ? "small_window_start" : "small_window_pause");
  ASSERT_TRUE(button->IsShown());
  ASSERT_LT(button->GetPos().top, Cover().Find("small_window_ctrl_band")->GetPos().top);
  EXPECT_EQ(stage().controls_top, button->GetPos().top);
  EXPECT_LE(PlaceSubtitles(stage()).bottom, button->GetPos().top);
  EXPECT_EQ(stage().video, ui::Rect::At({}, Cover().GetSize()));
  MoveMouseAway();
  ASSERT_FALSE(Shows("small_window_ctrl_band"));
  EXPECT_EQ(stage().controls_top, std::nullopt);
}

}  // namespace
