// Borrows the tests' fixture for its home, its service and its input events.

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <iomanip>
#include <iostream>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/model/watch_history_model.h"
#include "bench/support/frames.h"
#include "tests/support/client/client_test.h"

namespace {

namespace demo = local_service::demo;

constexpr int kEntries = 200;
// Odd, so that the sorted times have a middle one: index 4 of 9.
constexpr int kRounds = 9;
constexpr int kFrames = 300;
// Over 300 frames the last position is 299 * 16 = 4,784 pixels.
constexpr int kPixelsPerFrame = 16;
constexpr nbase::Milliseconds kFramePause{8};

std::uint64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = nbase::Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
}

// Paints what is due now, as the next frame would.
void Paint() {
  // Delivers the posted update requests at once rather than on the loop's next turn, so that the
  // painting falls inside the time that Milliseconds takes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Runs the message loop for the pause instead of sleeping, so that tasks and events go on being
// handled. The task may hold `over` by reference, because RunUntil keeps this frame alive until
// the task has set it.
void Pause() {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, kFramePause);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

void Print(const char* name, double value) {
  std::cout << name << ": " << std::fixed << std::setprecision(2) << value << std::endl;
}

// Seasons that the service does not know, with the pictures of those that it does, watched over
// the last week.
void RecordHistory(const test::Service& service) {
  // Read once, so that the entries lie exactly 40 minutes apart: the last, number 199, is 7,960
  // minutes old, about five and a half days.
  const std::uint64_t now = NowMs();
  for (int i = 0; i < kEntries; ++i) {
    const int drama = demo::kFreeDrama + i % demo::kReleasedDramas;
    channel::HistoryAlbumStruct entry;
    entry.title = "第" + std::to_string(i) + "部";
    // The ids run from 900000 to 900199, a season for each entry. The test counts one title per
    // entry, so they must not repeat.
    entry.seasonId = std::to_string(900000 + i);
    entry.episodeId = std::to_string(demo::EpisodeId(900000 + i, 1));
    entry.episode = 1;
    entry.totalLen = 20'000;
    // Stays below totalLen, from 0 for the first entry to 199 * 97 = 19,303 for the last.
    entry.seekToPosition = i * 97 % 20'000;
    entry.coverUrl = service.PosterUrl(drama);
    entry.localTime = now - static_cast<std::uint64_t>(i) * 40 * 60 * 1000;
    CWatchHistoryModel::GetInstance().Record(entry);
  }
}

class History : public test::ClientTest {};

TEST_F(History, OpenAndScroll) {
  Start();
  RecordHistory(service());
  ui::Window* tab = nullptr;
  std::vector<double> opening;
  for (int round = 0; round < kRounds; ++round) {
    // Each round clicks here first and lets that settle outside the measured time, so that the
    // history button is what the time covers.
    test::Click(u"精选");
    test::Settle();
    opening.push_back(Milliseconds([&] {
      test::Click("main_history_btn");
      Paint();
    }));
    tab = test::FindWindow("HistoryModuleWindow");
    ASSERT_TRUE(tab);
    int shown = 0;
    ui::ForEachControl(*tab->GetRoot(), [&](ui::Control& control) {
      // Adds one for a title that has text; a control that is still empty does not count.
      shown += control.GetName() == "title" && !control.GetText().empty();
    });
    ASSERT_EQ(shown, kEntries) << "The tab must show every entry that is measured.";
    test::Settle();
  }
  std::ranges::sort(opening);
  // The median, so that one slow round does not move the result.
  Print("history_open_ms", opening[kRounds / 2]);

  auto* list = tab->Find<ui::ListBox>("client");
  // The range must exceed 300 * 16 = 4,800 pixels, so that the measured frames have new positions
  // to scroll to all the way.
  ASSERT_TRUE(list && list->GetScrollRange().y > kFrames * kPixelsPerFrame);
  // Once through, so that the posters are on disk, as they are for a history that one returns to.
  for (int y = 0; y < list->GetScrollRange().y; y += 400) {
    list->SetScrollPosY(y);
    test::Settle();
  }
  std::vector<double> frames;
  bench::ReferenceFrame reference;
  std::vector<double> reference_frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    frames.push_back(Milliseconds([&] {
      // Frame 0 goes back to the top from where the pass above ended; the later ones move 16
      // pixels each.
      list->SetScrollPosY(frame * kPixelsPerFrame);
      Paint();
    }));
    // Work that the frame left behind runs here, outside both measurements. Taking turns with the
    // reference lets a change in the machine's load fall on both.
    Pause();
    reference_frames.push_back(reference.Paint());
    Pause();
  }
  bench::PrintFrames("history_scroll_frame", frames, reference_frames);
}

}  // namespace
