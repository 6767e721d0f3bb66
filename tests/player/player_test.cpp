/*
 * Plays test clips through VLCPlayer in a real window and judges the outcome by the pixels shown
 * and the messages that reach the window. RenderWindow records those messages, PlayerTest joins it
 * with a clip server and a player at volume 30, and SourceTest repeats its tests for a local file,
 * an mp4 over HTTP and an m3u8 list. Playback runs beside the test, so a check usually waits for a
 * pixel, a state or a position.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "platform/kit/video_surface.h"
#include "player/vlc_player.h"
#include "tests/support/scripted_server/scripted_server.h"
#include "tests/support/ui/ui_test.h"

namespace player {
namespace {

using test::WaitFor;
using testing::Contains;
using testing::ElementsAre;

constexpr ui::Color kBlack = 0xFF000000;
constexpr ui::Color kRed = 0xFFFF0000;
constexpr ui::Color kGreen = 0xFF00FF00;
constexpr ui::Color kBlue = 0xFF0000FF;
constexpr ui::Color kOrange = 0xFFF08010;
constexpr ui::Color kWhite = 0xFFFFFFFF;
constexpr ui::Color kBackground = 0xFF804080;

// Of the clip "colours".
constexpr int kLength = 120'000;
// In milliseconds. At x = 100 the clip is red before this time and green from it on.
constexpr int kGreenFrom = 60'000;

bool IsClose(ui::Color a, ui::Color b, int tolerance) {
  // Compares blue, green and red one by one and ignores alpha. For example, 0xFFFF0000 and
  // 0xFFF80000 differ by 7 in red and pass at a tolerance of 8. The casts to int keep a negative
  // difference from wrapping.
  return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
    return std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) <=
           tolerance;
  });
}

std::filesystem::path Clip(std::string_view name) {
  return test::BinFolder() / "test_clips" / name;
}

test::Reply ServeClip(const test::ReceivedRequest& request) {
  // Drops the leading slash, so "/colours.mp4" names the clip "colours.mp4". Empty content is
  // answered with 404.
  const std::string content = test::ReadFile(Clip(request.Path().substr(1)));
  return test::Reply::Http(content.empty() ? 404 : 200, content);
}

std::string WriteSubtitle() {
  // The space, `%`, `#` and the characters outside ASCII must be escaped in a URL; a bare `#`
  // would cut the path short.
  const auto path = test::Home() / "字幕 100% #1.srt";
  // Full blocks give solid areas that a few sampled pixels can find, and the cue lasts as long as
  // the clip of two minutes.
  test::WriteFile(path, "1\n00:00:00,000 --> 00:02:00,000\n████████\n");
  return FileUrl(path);
}

class RenderWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "RenderWindow"; }

  std::vector<LPARAM> states;
  std::vector<LPARAM> volumes;
  LPARAM position = -1;
  LPARAM length = -1;

 protected:
  // Differs from the black of the bars and from the clips' colours, so one pixel tells an empty
  // window from a picture.
  void InitWindow() override { GetRoot()->SetBkColor("#FF804080"); }

  LRESULT HandleMessage(const ui::Message& message) override {
    if (message.id == WM_PLAYER_STATE_CHANGED) states.push_back(message.lparam);
    if (message.id == WM_PLAYER_VOLUME_CHANGED) volumes.push_back(message.lparam);
    if (message.id == WM_PLAYER_TIME_CHANGED) {
      // This message carries the position in wparam and the length in lparam; both fields stay -1
      // until the first one comes.
      position = static_cast<LPARAM>(message.wparam);
      length = message.lparam;
    }
    return Window::HandleMessage(message);
  }
};

class PlayerTest : public test::UiTest {
 protected:
  PlayerTest() {
    window_->Resize({400, 400});
    window_->Show();
    player_.Init(window_->GetHWND(), 30);
  }

  bool Shows(ui::Point point, ui::Color color, int tolerance = 8) {
    return IsClose(test::PixelAt(window_->GetHWND(), point), color, tolerance);
  }

  testing::AssertionResult WaitForPixel(ui::Point point, ui::Color color) {
    if (WaitFor([&] { return Shows(point, color); })) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << (testing::Message() << std::hex << test::PixelAt(window_->GetHWND(), point));
  }

  bool WaitForState(PlayerState state) {
    // Searches the whole history, so a state recorded by an earlier play satisfies it at once.
    return WaitFor([&] { return std::ranges::count(window_->states, state) > 0; });
  }

  bool PlayColours() {
    return player_.Play(FileUrl(Clip("colours.mp4"))) && WaitForPixel({100, 200}, kRed);
  }

  bool ShowsSubtitle() {
    // Tries 16 rows near the lower edge of the picture, because the exact height of the text is
    // not fixed. The wide tolerance lets softened edges count as white.
    for (int y = 280; y < 312; y += 2) {
      if (Shows({190, y}, kWhite, 60)) return true;
    }
    return false;
  }

  RenderWindow* window_ = ui::Window::Create(std::make_unique<RenderWindow>(), {});
  test::ScriptedServer server_{&ServeClip};
  // Declared last and so destroyed first, while the server it may be reading from and the window
  // it draws in still exist.
  VLCPlayer player_;
};

class SourceTest : public PlayerTest, public testing::WithParamInterface<std::string> {
 protected:
  std::string Url(const std::string& clip) {
    if (GetParam() == "file") return FileUrl(Clip(clip + ".mp4"));
    // Any other parameter is the file's ending: "m3u8" with "colours" asks for "/colours.m3u8".
    return server_.Url("/" + clip + "." + GetParam());
  }
};

TEST_P(SourceTest, ShowsThePictureBetweenBarsAndReportsProgress) {
  ASSERT_TRUE(player_.Play(Url("colours")));
  ASSERT_TRUE(WaitForPixel({100, 200}, kRed));
  EXPECT_TRUE(Shows({300, 200}, kBlue));
  // 16:9 in a square of 400 is 225 high.
  for (const int y : {85, 314}) EXPECT_TRUE(Shows({100, y}, kBlack)) << y;
  // The bars are (400 - 225) / 2 = 87.5 high, so the picture runs from 87.5 to 312.5: rows 85 and
  // 314 lie just outside, 88 and 311 just inside.
  for (const int y : {88, 311}) EXPECT_TRUE(Shows({100, y}, kRed)) << y;

  ASSERT_TRUE(WaitFor([&] { return window_->position > 0; }));
  EXPECT_NEAR(window_->length, kLength, 1000);
  EXPECT_EQ(player_.GetDuration(), window_->length);
  EXPECT_EQ(player_.GetResolution(), (ui::Size{320, 180}));
  EXPECT_THAT(window_->states, ElementsAre(PlayerState_Playing));
  EXPECT_TRUE(player_.HasVideoOutput());

  EXPECT_TRUE(player_.Stop());
  EXPECT_FALSE(player_.HasVideoOutput());
  EXPECT_TRUE(WaitForState(PlayerState_Stopped));
  EXPECT_TRUE(WaitForPixel({100, 200}, kBackground));
}

TEST_P(SourceTest, IsSharpOnceTheWindowGrowsEvenWhilePaused) {
  ASSERT_TRUE(player_.Play(Url("fine")));
  // Here the clip is shrunk from 1920 to 400 wide, so row 120 is row (120 - 87.5) * 4.8 = 156 of
  // the clip, above the fine lines checked below.
  ASSERT_TRUE(WaitForPixel({200, 120}, kOrange));
  player_.Pause();
  ASSERT_TRUE(WaitFor([&] { return player_.IsPaused(); }));

  // While paused no new picture arrives, so the one already held must be drawn again at the new
  // size.
  window_->Resize({1920, 1080});
  ASSERT_TRUE(WaitForPixel({1900, 0}, kOrange));
  // Lines of one pixel survive only if nothing scaled them, not even by the decoder's padding.
  for (const int y : {600, 900, 1078}) {
    EXPECT_TRUE(Shows({1000, y}, kBlack, 20)) << y;
    EXPECT_TRUE(Shows({1000, y + 1}, kWhite, 20)) << y;
  }
}

TEST_F(PlayerTest, ShowsTheDecodersPicturesAndConvertsOnlyWhatItMust) {
  ASSERT_TRUE(PlayColours());
  EXPECT_TRUE(WaitFor([&] { return player_.ShowsDecodedPictures(); }));

  ASSERT_TRUE(player_.Play(FileUrl(Clip("full_colour.mp4"))));
  // The clip before has blue at this point too, so the colour alone would not show that the new
  // one has output.
  ASSERT_TRUE(WaitFor([&] { return player_.HasVideoOutput() && Shows({300, 200}, kBlue); }));
  EXPECT_TRUE(Shows({100, 200}, kRed));
  EXPECT_FALSE(player_.ShowsDecodedPictures());
}

TEST_F(PlayerTest, PutsEachPixelInPlaceWhilePlayingAtFullSize) {
  window_->Resize({1920, 1080});
  ASSERT_TRUE(player_.Play(FileUrl(Clip("fine.mp4"))));
  ASSERT_TRUE(WaitForPixel({1900, 0}, kOrange));
  const auto painted = ui::VideoSurface::FramesPainted();
  // Two more frames must be painted, so the rows are read from running playback and not from the
  // first picture.
  ASSERT_TRUE(WaitFor([&] { return ui::VideoSurface::FramesPainted() > painted + 1; }));
  for (const int y : {600, 1078}) {
    EXPECT_TRUE(Shows({0, y}, kBlack, 20)) << y;
    EXPECT_TRUE(Shows({1919, y + 1}, kWhite, 20)) << y;
  }
}

TEST_P(SourceTest, HonoursPixelsThatAreNotSquare) {
  ASSERT_TRUE(player_.Play(Url("wide_pixels")));
  EXPECT_TRUE(WaitFor([&] {
    // The picture is 200 high, from row 100 to 300, and spans the full width: 2:1 once the shape
    // of its pixels is counted.
    return Shows({1, 101}, kRed) && Shows({398, 298}, kRed) && Shows({200, 98}, kBlack);
  }));
}

// The parameter also becomes part of the test's name, for which GoogleTest accepts letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, SourceTest, testing::Values("file", "mp4", "m3u8"),
                         [](const auto& info) { return info.param; });

TEST_F(PlayerTest, PausesSeeksAndChangesSpeed) {
  ASSERT_TRUE(PlayColours());
  EXPECT_TRUE(player_.Pause());
  ASSERT_TRUE(WaitFor([&] { return player_.IsPaused(); }));
  EXPECT_FALSE(player_.IsPlaying());

  player_.SetTime(kGreenFrom + 5000);
  EXPECT_TRUE(player_.Start());
  EXPECT_TRUE(WaitForPixel({100, 200}, kGreen));
  EXPECT_TRUE(WaitFor([&] { return window_->position >= kGreenFrom + 5000; }));
  EXPECT_GE(player_.GetTime(), kGreenFrom);

  // A tenth of 120 000 is 12 000 ms, back in the red part.
  EXPECT_TRUE(player_.SetPositon(0.1f));
  EXPECT_TRUE(WaitForPixel({100, 200}, kRed));
  // The last wait of this test would be met by the old position if the jump back had not been
  // reported first.
  ASSERT_TRUE(WaitFor([&] { return window_->position < kGreenFrom; }));

  // Green is further away than the test's patience at the normal speed.
  EXPECT_TRUE(player_.SetRate(16));
  EXPECT_EQ(player_.GetRate(), 16);
  // From 12 to 60 seconds is 48 seconds of clip, which take three at this speed.
  EXPECT_TRUE(WaitFor([&] { return window_->position >= kGreenFrom; }));
}

TEST_F(PlayerTest, ReportsTheVolumeThatWasSet) {
  ASSERT_TRUE(PlayColours());
  EXPECT_EQ(player_.GetVolume(), 30);
  // No other volume may be reported first, such as one that the engine starts with.
  EXPECT_THAT(window_->volumes, testing::AllOf(Contains(30), testing::Each(30)));

  for (int volume = 100; volume > 0; --volume) {
    ASSERT_TRUE(player_.SetVolume(volume));
    // Waiting for each report before the next change shows that none is skipped. The loop ends at
    // 1, the value expected after the stop.
    ASSERT_TRUE(WaitFor([&] { return window_->volumes.back() == volume; })) << volume;
  }

  // A stop has no volume of its own, and a new media player does not bring the first one back.
  player_.Stop();
  ASSERT_TRUE(WaitForState(PlayerState_Stopped));
  EXPECT_EQ(window_->volumes.back(), 1);
  EXPECT_EQ(player_.GetVolume(), 1);
  ASSERT_TRUE(player_.Play(FileUrl(Clip("colours.mp4")), true));
  EXPECT_TRUE(WaitForPixel({100, 200}, kRed));
  EXPECT_NE(player_.GetVolume(), 30);
}

TEST_F(PlayerTest, MuteHoldsFromBeforeTheFirstPlay) {
  // There is nothing to mute yet, hence false, but the wish is kept and holds once playback
  // starts.
  EXPECT_FALSE(player_.SetMute(true));
  ASSERT_TRUE(PlayColours());
  EXPECT_TRUE(player_.IsMute());
  EXPECT_TRUE(player_.SetMute(false));
  EXPECT_TRUE(WaitFor([&] { return !player_.IsMute(); }));
}

TEST_F(PlayerTest, AddsShowsAndHidesASubtitle) {
  ASSERT_TRUE(PlayColours());
  // Shows that the clip has no white of its own in these rows, so white seen later comes from the
  // subtitle.
  EXPECT_FALSE(ShowsSubtitle());
  ASSERT_TRUE(player_.AddSubTitle(WriteSubtitle(), true));
  ASSERT_TRUE(WaitForState(PlayerState_SubtitleChanged));
  EXPECT_TRUE(WaitFor([&] { return ShowsSubtitle(); }));

  const std::vector<Subtitle> subtitles = player_.GetSubtitleList();
  // The list opens with an entry of id -1, which stands for no subtitle, so one added file makes
  // two.
  ASSERT_EQ(subtitles.size(), 2u);
  EXPECT_EQ(subtitles[0].id, -1);
  EXPECT_EQ(player_.GetSubtitle(), subtitles[1].id);

  EXPECT_TRUE(player_.SetSubtitle(-1));
  EXPECT_TRUE(WaitFor([&] { return !ShowsSubtitle(); }));
}

TEST_F(PlayerTest, PlaysOnWhenOneSubtitleIsRefused) {
  const OnlineMedia media{server_.Url("/colours.mp4"), {WriteSubtitle(), ""}};
  // The empty address is the refused one. The result names that failure although the clip plays
  // and the first subtitle shows.
  EXPECT_EQ(player_.Play(media), PLAYER_ERROR_SUBTITLE_FAILED);
  EXPECT_TRUE(WaitFor([&] { return ShowsSubtitle(); }));
}

TEST_F(PlayerTest, CropsStretchesAndScales) {
  ASSERT_TRUE(PlayColours());
  const struct {
    const char* crop;
    const char* ratio;
    float scale;
    std::array<ui::Color, 3> column;  // At x = 150, y = 2, 95 and 200.
  } cases[] = {
      {"1:1", "", 0, {kRed, kRed, kRed}},
      {"100x100+200+0", "", 0, {kBlue, kBlue, kBlue}},
      {"nonsense", "", 0, {kBlack, kRed, kRed}},
      {"160+50+0+50", "", 0, {kBlack, kBlack, kBlue}},
      {"9x9+999+999", "1:1", 0, {kRed, kRed, kRed}},
      {"", "1:0", 1, {kBlack, kBlack, kRed}},
      {"", "", 1000, {kRed, kRed, kRed}},
  };
  // The clip is 320 by 180, red left of 160 and blue right of it. "100x100+200+0" starts at 200,
  // so it is blue throughout. "160+50+0+50" cuts 160 from the left and 50 from top and bottom; the
  // remaining 160 by 80 becomes 400 by 200, with bars down to row 100. A crop that cannot be used
  // leaves the picture whole.
  for (const auto& [crop, ratio, scale, column] : cases) {
    player_.SetCropGeometry(crop);
    player_.SetRatio(ratio);
    // Scale 0 fits the window. At 1 the picture keeps its 180 rows, from 110 to 290, so row 95 is
    // black. At 1000 the window shows a speck around the centre, and x = 150 still falls just left
    // of it, in the red.
    player_.SetScale(scale);
    EXPECT_TRUE(WaitFor([&] {
      return Shows({150, 2}, column[0]) && Shows({150, 95}, column[1]) &&
             Shows({150, 200}, column[2]);
    })) << crop
        << " " << ratio << " " << scale;
  }
}

TEST_F(PlayerTest, ReportsEachEventOnceWhenReusedAndKeepsThePictureAtTheEnd) {
  ASSERT_TRUE(PlayColours());
  ASSERT_TRUE(player_.Play(FileUrl(Clip("short.mp4"))));
  ASSERT_TRUE(WaitForState(PlayerState_End));
  // One for each of the two plays; the clip that was replaced must not report an end of its own.
  EXPECT_EQ(std::ranges::count(window_->states, PlayerState_Playing), 2);
  EXPECT_EQ(std::ranges::count(window_->states, PlayerState_End), 1);
  EXPECT_TRUE(player_.IsIdle());
  EXPECT_TRUE(player_.HasVideoOutput());
}

TEST_F(PlayerTest, ReportsABadAddressAndRecovers) {
  // Play succeeds because the address is not fetched yet; the 404 shows up later as a state.
  EXPECT_TRUE(player_.Play(server_.Url("/missing.mp4")));
  EXPECT_TRUE(WaitForState(PlayerState_EncounteredError));
  EXPECT_FALSE(player_.HasVideoOutput());
  EXPECT_TRUE(PlayColours());
}

TEST_F(PlayerTest, AnEmptyAddressTouchesNothing) {
  ASSERT_TRUE(PlayColours());
  EXPECT_FALSE(player_.Play(""));
  EXPECT_FALSE(player_.Play("", true));
  EXPECT_EQ(player_.Play(OnlineMedia{}), PLAYER_ERROR_EMPTY_URL);
  EXPECT_TRUE(player_.IsPlaying());
}

TEST_F(PlayerTest, AnswersItsDefaultsWithoutAnEngine) {
  // Init is not called on this one, so each request has to be turned down without an engine behind
  // it.
  VLCPlayer idle;
  const std::string url = FileUrl(Clip("short.mp4"));
  EXPECT_FALSE(idle.Play(url));
  EXPECT_EQ(idle.Play(OnlineMedia{url}), PLAYER_ERROR_PREPARE_FAILED);
  EXPECT_FALSE(idle.Start() || idle.Pause() || idle.Stop() || idle.SetVolume(5) ||
               idle.SetRate(2) || idle.IsPlayable() || idle.AddSubTitle(url, true));
  EXPECT_TRUE(idle.IsIdle() && idle.IsPaused());
  EXPECT_EQ(idle.GetRate(), 1);
  EXPECT_EQ(idle.GetFullScreen(), -1);
}

TEST_F(PlayerTest, StopsWhileTheServerStaysSilent) {
  const test::ScriptedServer silent(test::Reply::Silence());
  // Play runs on another thread because it may wait for the server. The future of std::async waits
  // for its task when destroyed, and it goes before `silent`, so the server outlasts the call.
  auto playing = std::async(std::launch::async, [&] { player_.Play(silent.Url("/a.mp4")); });
  // Once the request has arrived, Play is known to be under way, so Stop meets it in the middle
  // and not before its start.
  ASSERT_TRUE(WaitFor([&] { return !silent.Requests().empty(); }));
  EXPECT_FALSE(player_.IsPlayable());
  EXPECT_TRUE(player_.Stop());
  EXPECT_TRUE(player_.IsIdle());
}

TEST_F(PlayerTest, SurvivesAnyOrderOfPlayStopAndDestruction) {
  const std::string urls[] = {FileUrl(Clip("colours.mp4")), server_.Url("/colours.m3u8")};
  const HWND handle = window_->GetHWND();
  // The fixed seed gives the same numbers in every run. One worker at a time draws from it, since
  // each round joins its thread before the next begins.
  std::mt19937 random(1);
  for (int round = 0; round < 4; ++round) {
    VLCPlayer player(handle);
    std::atomic<bool> done = false;
    // Declared after `player` and `done`, so it is joined before either is destroyed.
    const std::jthread worker([&] {
      for (int step = 0; step < 6; ++step) {
        // Two steps in three play one of the addresses, by either way of playing, and the third
        // stops.
        random() % 3 ? player.Play(urls[random() % 2], random() % 2) : player.Stop();
      }
      done = true;
    });
    if (round == 2) {
      EXPECT_TRUE(WaitFor([&] { return done || player.HasVideoOutput(); }));
      // The window goes while the worker may still be playing into it, and the last round then
      // starts with a handle whose window no longer exists.
      window_->Destroy();
    }
    // The condition itself is the load: while the worker plays and stops, this thread keeps asking
    // and setting until the six steps are done.
    ASSERT_TRUE(WaitFor([&] {
      player.GetTime();
      player.GetSubtitleList();
      player.GetResolution();
      player.SetVolume(player.GetVolume());
      player.SetCropGeometry("4:3");
      return done.load();
    }));
  }
}

}  // namespace
}  // namespace player
