// Borrows the tests' fixture for its home, its service, its X server and its input events.
//
// QV_BENCH_CLIP names the video that every episode plays.

#include <glog/logging.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <thread>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/danmaku/danmu_box.h"
#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "bench/support/playback.h"
#include "tests/support/main/environment.h"
#include "tests/support/player/player_test.h"
#include "tests/support/program/program.h"

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 3;
constexpr auto kSettle = 3s;
constexpr auto kCpuSpan = 8s;
// By then the first items have crossed the window, and it is as full as it gets.
constexpr int kSpanStartMs = 17'000;
// The lane rules let about eight items into a lane of a 1280-pixel window, and a 720-pixel window
// has room for sixteen lanes of the smallest font; these lanes are thinner, so that more fly.
constexpr int kLanes = 40;
constexpr int kLaneHeight = 8;
constexpr int kFontLevel = 1;
constexpr int kFontPixels = 12;
// The window takes each second's items at once, and a lane is free again some two seconds after it
// took one: half of the lanes in each second, less the longest texts'.
constexpr int kItemsPerSecond = 18;
constexpr int kSeconds = 40;

constexpr const char16_t* kTexts[] = {u"好", u"来了", u"哈哈", u"前方高能", u"绝了", u"好美"};

CPlayerDanmuWindow* DanmuWindow() {
  return dynamic_cast<CPlayerDanmuWindow*>(test::FindWindow(EditionName("PlayerDanmuUI")));
}

DanmuLanes& Lanes() {
  // Only the measurement reaches into the lanes: the window itself never has this many.
  return const_cast<CDanmuBox*>(DanmuWindow()->box())->lanes();
}

const char16_t* TextOf(int second, int i) {
  return kTexts[(second + i) % std::size(kTexts)];
}

std::string DenseDanmaku() {
  boost::json::array items;
  for (int second = 1; second < kSeconds; ++second) {
    for (int i = 0; i < kItemsPerSecond; ++i) {
      char time[16];
      std::snprintf(time, sizeof time, "%.3f", second + static_cast<double>(i) / kItemsPerSecond);
      items.push_back({{"d", nbase::WideToUtf8(TextOf(second, i))},
                       {"p", std::string(time) + ",1,25,16777215"},
                       {"a", ""},
                       {"e", ""}});
    }
  }
  return boost::json::serialize(items);
}

int ItemsOnScreen() {
  int shown = 0;
  for (const auto& lane : Lanes().lanes()) {
    for (const DanmuDisplayItem& item : lane) shown += item.shown ? 1 : 0;
  }
  return shown;
}

std::map<WString, int> WidthsOnScreen() {
  std::map<WString, int> widths;
  for (const auto& lane : Lanes().lanes()) {
    for (const DanmuDisplayItem& item : lane) {
      if (item.width > 0) widths[item.text] = item.width;
    }
  }
  return widths;
}

struct Placed {
  double enter_ms;
  int lane;
  int width;
  WString text;
};

// The items as the window places them: each second's together, into the first free lanes of the
// live window's size and speed, with the widths that it measured. Those that find no lane are lost.
std::vector<Placed> PlaceAsTheWindowDoes(const DanmuLanes& live,
                                         const std::map<WString, int>& widths) {
  DanmuLanes lanes(live.spacing());
  lanes.SetBoxRect(live.box());
  lanes.SetLanes(live.lane_count(), live.lane_height(), 0);
  lanes.SetSpeed(live.speed(), 0);
  const auto measure = [&](DanmuDisplayItem& item) -> std::optional<ui::Size> {
    return ui::Size{widths.at(item.text), live.lane_height()};
  };
  std::vector<Placed> placed;
  int second = 1;
  for (double now = 0; second < kSeconds; now += 1000.0 / 60) {
    if (now >= second * 1000) {
      for (int i = 0; i < kItemsPerSecond; ++i) {
        DanmuDisplayItem item;
        item.text = TextOf(second, i);
        const int lane = lanes.FindFreeLane();
        if (lanes.AddDanmu(std::move(item))) {
          placed.push_back({now, lane, widths.at(TextOf(second, i)), TextOf(second, i)});
        }
      }
      ++second;
    }
    lanes.Advance(now, measure);
  }
  return placed;
}

std::string AssTime(double ms) {
  const int centiseconds = static_cast<int>(ms / 10);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%02d", centiseconds / 360000,
                centiseconds / 6000 % 60, centiseconds / 100 % 60, centiseconds % 100);
  return text;
}

// The same items as moving lines of a subtitle file for a 1280 x 720 picture: from the right edge
// to past the left one at the window's speed, in its lanes, at its font size. Answers how many are
// on the screen at `at_ms`.
int WriteAss(const std::filesystem::path& file, const std::vector<Placed>& items,
             const DanmuLanes& live, double at_ms) {
  std::ofstream out(file);
  out << "[Script Info]\nScriptType: v4.00+\nPlayResX: 1280\nPlayResY: 720\nWrapStyle: 2\n\n"
         "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
         "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
         "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
         "Style: Danmu,Noto Sans CJK SC,"
      << kFontPixels
      << ",&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,0,0,7,0,0,0,1\n\n"
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
         "Text\n";
  const int right = live.box().right;
  int on_screen = 0;
  for (const Placed& item : items) {
    const int left = -item.width - live.spacing().exit_room;
    const double end_ms = item.enter_ms + (right - left) / live.speed();
    DanmuDisplayItem in_lane;
    in_lane.lane = item.lane;
    const int top = live.ItemRect(in_lane).top;
    out << "Dialogue: 0," << AssTime(item.enter_ms) << "," << AssTime(end_ms) << ",Danmu,,0,0,0,,"
        << "{\\move(" << right << "," << top << "," << left << "," << top << ")}"
        << nbase::WideToUtf8(item.text) << "\n";
    on_screen += item.enter_ms <= at_ms && at_ms < end_ms;
  }
  return on_screen;
}

void SetDanmuMode(DanmuMode mode) {
  CPlayerCtrlBox::SetDanmuMode(mode);
  CEventHub::GetInstance().Notify(AppEvent::kDanmuMode, static_cast<int>(mode));
}

struct XServer {
  test::Display display;
};

local_service::Scenario WithTheClip() {
  const char* clip = std::getenv("QV_BENCH_CLIP");
  CHECK(clip) << "QV_BENCH_CLIP must name the video to play.";
  return {.banner_videos = false, .episode_video = clip};
}

class Danmaku : private XServer, public test::ClientTest {
 protected:
  Danmaku() : ClientTest(kEditionA, WithTheClip()) { setenv("QT_QPA_PLATFORM", "xcb", 1); }
};

// The whole client over the clip with its danmaku flying, beside the same seconds without them, and
// beside mpv showing the same items as subtitles over those seconds, in turns.
TEST_F(Danmaku, Cpu) {
  service().Inject("/v1/produce/danmu/EPISODE/", local_service::Fault::Reply(DenseDanmaku()));
  StartSignedIn(local_service::demo::kVipPhone);
  main_frame().Hide();
  const double span = std::chrono::duration<double>(kCpuSpan).count();
  std::vector<double> frames;
  int least_items = std::numeric_limits<int>::max();
  int ass_items = 0;
  const std::filesystem::path ass = test::Home() / "danmaku.ass";

  // The episode from its start, and the processor seconds of the span in it.
  const auto play = [&](DanmuMode mode) {
    local_data::ClearHistory();
    EXPECT_TRUE(test::Watch(local_service::demo::kLongDrama));
    test::PlayerWindow().Resize({1280, 720});
    test::Controls().ShowSidePanel(false);
    test::Controls().SetDanmuFontSize(kFontLevel);
    test::Controls().SetDanmuDisplayArea(4);
    SetDanmuMode(mode);
    bench::Idle(100ms);
    // The danmaku window is there only while they are on.
    const bool on = mode != DanmuMode::kOff;
    if (on) Lanes().SetLanes(kLanes, kLaneHeight, 0);
    EXPECT_TRUE(nbase::MessageLoop::Current()->RunUntil(
        [] { return test::Model().position_ms() >= kSpanStartMs; }));
    if (on) DanmuWindow()->TakeFrameTimes();
    const double seconds = bench::CpuSecondsOver(getpid(), [&] {
      bench::Idle(kCpuSpan);
      if (on) least_items = std::min(least_items, ItemsOnScreen());
    });
    if (on) {
      std::ranges::copy(DanmuWindow()->TakeFrameTimes(), std::back_inserter(frames));
      if (ass_items == 0) {
        ass_items = WriteAss(ass, PlaceAsTheWindowDoes(Lanes(), WidthsOnScreen()), Lanes(),
                             kSpanStartMs + span * 500);
      }
    }
    test::CloseFromDesktop(test::Player().GetWindowHandle());
    bench::Idle(500ms);
    return seconds;
  };

  std::vector<double> cores;
  std::vector<double> against_mpv;
  for (int round = 0; round < kRounds; ++round) {
    const double with = play(DanmuMode::kAll);
    cores.push_back((with - play(DanmuMode::kOff)) / span);
    // The same seconds of the clip, after the same settle time.
    const auto start = std::chrono::duration<double>(std::chrono::milliseconds(kSpanStartMs) -
                                                     std::chrono::milliseconds(kSettle));
    const test::Program mpv({"mpv",
                             {"--no-config", "--vo=x11", "--hwdec=no", "--really-quiet",
                              "--geometry=1280x720+0+0", "--start=" + std::to_string(start.count()),
                              "--sub-file=" + ass.string(), std::getenv("QV_BENCH_CLIP")}});
    std::this_thread::sleep_for(kSettle);
    against_mpv.push_back(
        with / bench::CpuSecondsOver(mpv.pid(), [] { std::this_thread::sleep_for(kCpuSpan); }));
  }
  ASSERT_FALSE(frames.empty());
  std::ranges::sort(frames);

  bench::PrintWithSpread("danmu_cpu_vs_mpv_ass", against_mpv);
  bench::Print("danmu_cpu_cores", bench::Median(cores), 3);
  bench::Print("danmu_items_on_screen", least_items, 0);
  bench::Print("danmu_ass_items_on_screen", ass_items, 0);
  bench::Print("danmu_tick_ms_p95", frames[frames.size() * 95 / 100]);
}

}  // namespace
