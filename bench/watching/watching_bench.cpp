// Borrows the tests' fixture for its home, its service and its input events.

#include <glog/logging.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <limits>
#include <thread>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/playback/play_model.h"
#include "bench/support/playback.h"
#include "platform/kit/video_surface.h"
#include "tests/support/player/player_test.h"
#include "tests/support/program/program.h"

using namespace std::chrono_literals;

namespace {

constexpr int kRounds = 7;
constexpr auto kSettle = 3s;
constexpr auto kCpuSpan = 4s;

double Milliseconds(const std::function<void()>& work) {
  const auto start = nbase::Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
}

struct XServer {
  test::Display display;
};

// A speck of a window over the player, drawn on the same surface: its second frame after a change
// comes once the paint that showed the change is over.
class PaintProbe : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "PaintProbe"; }

  // Runs the loop until a paint that began after this call has ended.
  void WaitForPaint() {
    frames_ = 0;
    RequestFrame();
    nbase::MessageLoop::Current()->RunUntil([&] { return frames_ >= 2; });
  }

 private:
  void OnFrame(nbase::Clock::time_point) override {
    if (++frames_ < 2) RequestFrame();
  }

  int frames_ = 0;
};

class Watching : private XServer, public test::ClientTest {
 protected:
  Watching() { setenv("QT_QPA_PLATFORM", "xcb", 1); }
};

TEST_F(Watching, ClickToPicture) {
  Start();
  ui::Control* card = nullptr;
  ASSERT_TRUE(test::WaitFor([&] { return (card = test::FirstCard(main_frame())) != nullptr; }));
  bench::BarePlayer bare;
  bare.WatchPictures();
  std::vector<double> ours;
  std::vector<double> theirs;
  for (int round = 0; round < kRounds; ++round) {
    local_data::ClearHistory();
    ui::SetForegroundWindow(main_window());
    test::Hover(card);
    bench::Idle(1s);
    const std::uint64_t painted = ui::VideoSurface::FramesPainted();
    ours.push_back(Milliseconds([&] {
      test::Click(card);
      // A picture beneath the loading face is of no use to anybody.
      ASSERT_TRUE(nbase::MessageLoop::Current()->RunUntil([&] {
        return ui::VideoSurface::FramesPainted() > painted && !test::Find("loading_parent_box");
      }));
    }));
    const std::string url = test::Episode().play_url;
    test::CloseFromDesktop(test::Player().GetWindowHandle());
    bench::Idle(500ms);
    theirs.push_back(Milliseconds([&] { bare.Play(url); }));
    bare.Stop();
  }
  bench::Print("click_to_picture_ms", bench::Median(ours));
  bench::Print("click_to_picture_vs_libvlc", bench::Median(ours) / bench::Median(theirs));
}

// From a new drama in the play's model to the panel's first paint with it, as it follows: a drama
// of forty episodes, whose description and seasons the panel already has.
TEST_F(Watching, SidebarFill) {
  Start();
  ASSERT_TRUE(test::Watch(local_service::demo::kLongListDrama));
  bench::Idle(kSettle);
  ASSERT_EQ(test::Model().detail().episodeList.size(), 40u);
  auto& panel = dynamic_cast<CPlayerSidebarWindow&>(
      *ui::Window::FromHandle(test::Controls().GetSidebarWindowHandle()));
  auto* probe = ui::Window::Create(
      std::make_unique<PaintProbe>(),
      {.kind = ui::WindowKind::kCover, .parent = test::Player().GetWindowHandle()});
  probe->SetRect(ui::Rect::At(test::PlayerWindow().GetRect().TopLeft(), {1, 1}));
  probe->Show();
  probe->WaitForPaint();

  std::vector<double> fills;
  for (int round = 0; round < kRounds; ++round) {
    fills.push_back(Milliseconds([&] {
      panel.OnPlayChanged(PlayChange::kDrama | PlayChange::kEpisode);
      panel.OnDramaDetailLoaded();
      probe->WaitForPaint();
    }));
    bench::Idle(500ms);
  }
  bench::Print("sidebar_fill_ms", bench::Median(fills));
}

}  // namespace
