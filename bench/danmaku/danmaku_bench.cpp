// Borrows the tests' fixture for its home, its service and its input events.

#include <glog/logging.h>
#include <vlc/vlc.h>

#include <boost/json.hpp>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <limits>
#include <thread>

#include "QvClient/frame/danmaku/danmu_box.h"
#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "bench/support/playback.h"
#include "tests/support/player/player_test.h"
#include "tests/support/program/program.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kSettle = 3s;
constexpr auto kCpuSpan = 4s;
constexpr int kItemsOnScreen = 200;
// The lane rules let about eight items into a lane of a 1280-pixel window, and a 720-pixel window
// has room for sixteen lanes of the smallest font; these lanes are thinner, so that 200 fly.
constexpr int kLanes = 40;
constexpr int kLaneHeight = 8;
constexpr int kItemsPerSecond = 45;

// Many short items in every second.
std::string DenseDanmaku() {
  static constexpr const char* kTexts[] = {"好", "来了", "哈哈", "前方高能", "绝了", "好美"};
  boost::json::array items;
  for (int second = 1; second < 330; ++second) {
    for (int i = 0; i < kItemsPerSecond; ++i) {
      items.push_back({{"d", kTexts[i % std::size(kTexts)]},
                       {"p", std::to_string(second) + "." + std::to_string(i) + ",1,25,16777215"},
                       {"a", ""},
                       {"e", ""}});
    }
  }
  return boost::json::serialize(items);
}

CPlayerDanmuWindow* DanmuWindow() {
  return dynamic_cast<CPlayerDanmuWindow*>(test::FindWindow(EditionName("PlayerDanmuUI")));
}

int ItemsOnScreen() {
  int shown = 0;
  for (const auto& lane : DanmuWindow()->box()->lanes().lanes()) {
    for (const DanmuDisplayItem& item : lane) shown += item.shown ? 1 : 0;
  }
  return shown;
}

void SetDanmuMode(DanmuMode mode) {
  CPlayerCtrlBox::SetDanmuMode(mode);
  CEventHub::GetInstance().Notify(AppEvent::kDanmuMode, static_cast<int>(mode));
}

struct XServer {
  test::Display display;
};

class Danmaku : private XServer, public test::ClientTest {
 protected:
  Danmaku() { setenv("QT_QPA_PLATFORM", "xcb", 1); }
};

TEST_F(Danmaku, Cpu) {
  service().Inject("/v1/produce/danmu/EPISODE/", local_service::Fault::Reply(DenseDanmaku()));
  StartSignedIn(local_service::demo::kVipPhone);
  ASSERT_TRUE(test::Watch(local_service::demo::kLongDrama));
  ASSERT_TRUE(test::Player().SwitchQuality("AI4K", u"AI 4K"));
  ASSERT_TRUE(test::WaitForPlaying());
  main_frame().Hide();
  test::PlayerWindow().Resize({1280, 720});
  test::Controls().ShowSidePanel(false);
  test::Controls().SetDanmuFontSize(1);
  test::Controls().SetDanmuDisplayArea(4);
  bench::Idle(kSettle);

  SetDanmuMode(DanmuMode::kOff);
  bench::Idle(kSettle);
  const double without = bench::CpuSeconds([] { bench::Idle(kCpuSpan); });

  SetDanmuMode(DanmuMode::kAll);
  bench::Idle(500ms);
  // Only the measurement reaches into the lanes: the window itself never has this many.
  auto& lanes = const_cast<CDanmuBox*>(DanmuWindow()->box())->lanes();
  lanes.SetLanes(kLanes, kLaneHeight, 0);
  ASSERT_TRUE(
      nbase::MessageLoop::Current()->RunUntil([] { return ItemsOnScreen() >= kItemsOnScreen; }));
  DanmuWindow()->TakeFrameTimes();
  int least_items = std::numeric_limits<int>::max();
  const double with = bench::CpuSeconds([&] {
    bench::Idle(kCpuSpan);
    least_items = std::min(least_items, ItemsOnScreen());
  });
  std::vector<double> frames = DanmuWindow()->TakeFrameTimes();
  ASSERT_FALSE(frames.empty());
  std::ranges::sort(frames);
  const std::string url = test::Episode().play_url;
  Stop();

  bench::BarePlayer bare;
  bare.Play(url);
  std::this_thread::sleep_for(kSettle);
  const double decode = bench::CpuSeconds([] { std::this_thread::sleep_for(kCpuSpan); });

  const double span = std::chrono::duration<double>(kCpuSpan).count();
  bench::Print("danmu_cpu_cores", (with - without) / span);
  bench::Print("danmu_tick_ms_p95", frames[frames.size() * 95 / 100]);
  bench::Print("danmu_player_cpu_vs_decode", with / decode);
  bench::Print("danmu_items_on_screen", least_items);
  // The same playback with the danmaku off, for what the player costs by itself.
  bench::Print("danmu_off_player_cpu_vs_decode", without / decode);
}

}  // namespace
