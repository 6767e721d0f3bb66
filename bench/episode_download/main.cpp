// A 200 MiB episode through the client's download engine inside this process, against curl on the
// same address, over loopback into the same folder in memory, in turns over five rounds after one
// that warms both up. Prints
// "episode_download_in_process_vs_curl:" and its "_spread:", of the rounds' ratios. Then the frames
// of the home page during a download.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "QvClient/data/local/local_data.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "bench/episode_download/episode.h"
#include "bench/support/frames.h"
#include "bench/support/rounds.h"
#include "platform/base/message_loop.h"
#include "platform/os/launcher.h"
#include "tests/support/client/client_test.h"

namespace {

namespace demo = local_service::demo;
namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;
using Clock = std::chrono::steady_clock;

constexpr int kMib = 200;
constexpr int kRounds = 5;
// The first transfer of all costs both sides more than the others.
constexpr int kWarmUp = 1;

class HostWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "DownloadBenchHost"; }
};

class EpisodeDownloadBench : public test::ClientTest {
 protected:
  EpisodeDownloadBench()
      : test::ClientTest(kEditionA, {.banner_videos = false, .download_mib = kMib}) {}
};

std::optional<DownloadTask> Find(const DownloadTask& task) {
  for (const auto state : {DownloadTaskState::kFinished}) {
    std::vector<DownloadTask> rows;
    CLocalData::GetInstance().LoadDownloadTasks(task.uid, state, rows);
    for (const auto& row : rows) {
      if (row.IsSameTask(task)) return row;
    }
  }
  return std::nullopt;
}

TEST_F(EpisodeDownloadBench, AgainstCurl) {
  StartSignedIn(demo::kVipPhone);
  // Into memory, as the download client's own benchmark does: the disk would time itself.
  bench::UseDownloadFolderFromEnvironment();
  auto* tabs = dynamic_cast<CDownloadTabsInterface*>(
      CInterfaceComponent::GetInstance().Find(CDownloadTabsInterface::kName));
  ASSERT_TRUE(tabs);
  auto* host = ui::Window::Create(std::make_unique<HostWindow>(), {.title = u"Host"});
  host->SetRect({0, 0, 1000, 700});
  host->Show();
  tabs->CreateTaskWindow(DownloadTab::kDownloading, host->GetHWND(), "Downloading");

  const std::string uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
  std::vector<double> ratios;
  for (int round = 1; round <= kWarmUp + kRounds; ++round) {
    const DownloadTask task = bench::QueuedEpisode(uid, round);
    const auto start = Clock::now();
    ASSERT_EQ(CDownloadsModel::GetInstance().Add({task}), 1);
    ASSERT_TRUE(test::WaitFor([&] { return Find(task).has_value(); }, std::chrono::minutes(2)));
    const double ours = std::chrono::duration<double>(Clock::now() - start).count();
    const DownloadTask done = *Find(task);
    ASSERT_EQ(fs::file_size(done.localPath), std::uintmax_t{kMib} << 20);

    const fs::path copy = done.localPath + ".curl";
    const auto curl_start = Clock::now();
    os::RunProgram(
        {"curl", {"--silent", "--fail", "--noproxy", "*", "--output", copy, done.downloadUrl}},
        [](std::string_view) {});
    const double curl = std::chrono::duration<double>(Clock::now() - curl_start).count();
    ASSERT_EQ(fs::file_size(copy), std::uintmax_t{kMib} << 20);
    fs::remove(copy);
    fs::remove(done.localPath);
    std::fprintf(stderr, "round %d: ours %.3f s, curl %.3f s\n", round, ours, curl);
    if (round > kWarmUp) ratios.push_back(ours / curl);
  }
  bench::PrintWithSpread("episode_download_in_process_vs_curl", ratios);
}

void Pause(std::chrono::milliseconds time) {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, time);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

// The milliseconds from a change of the scroll position to the finished frame, and in turns with
// them those of the reference.
struct Frames {
  std::vector<double> ours;
  std::vector<double> reference;
};
Frames ScrollFrames(ui::ListBox& list, const std::function<bool()>& go_on) {
  constexpr int kFrames = 400;
  constexpr int kStep = 4;
  bench::ReferenceFrame reference;
  Frames frames;
  for (int frame = 0; frame < kFrames && go_on(); ++frame) {
    const auto before = nbase::Clock::now();
    list.SetScrollPosY(frame * kStep % list.GetScrollRange().y);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    frames.ours.push_back(
        std::chrono::duration<double, std::milli>(nbase::Clock::now() - before).count());
    Pause(std::chrono::milliseconds(8));
    frames.reference.push_back(reference.Paint());
    Pause(std::chrono::milliseconds(8));
  }
  return frames;
}

// From a change of the home page's scroll position to the finished frame, while the engine takes
// in a throttled episode and reports its progress to the UI thread.
TEST_F(EpisodeDownloadBench, ScrollingTheHomePageWhileItDownloads) {
  StartSignedIn(demo::kVipPhone);
  bench::UseDownloadFolderFromEnvironment();
  auto* list = test::Find<ui::ListBox>("client");
  ASSERT_TRUE(list);
  ASSERT_TRUE(test::WaitFor([&] { return list->GetScrollRange().y > 2000; }));
  auto* tabs = dynamic_cast<CDownloadTabsInterface*>(
      CInterfaceComponent::GetInstance().Find(CDownloadTabsInterface::kName));
  ASSERT_TRUE(tabs);
  tabs->CreateTaskWindow(DownloadTab::kDownloading, main_window(), "Downloading");
  service().Inject("sized-", local_service::Fault::Throttle(40 << 20));
  const DownloadTask task =
      bench::QueuedEpisode(std::to_string(CAccountModel::GetInstance().GetUser().id), 1);
  ASSERT_EQ(CDownloadsModel::GetInstance().Add({task}), 1);
  const auto downloading = [&] {
    std::vector<DownloadTask> rows;
    CLocalData::GetInstance().LoadDownloadTasks(task.uid, DownloadTaskState::kDownloading, rows);
    return !rows.empty();
  };
  ASSERT_TRUE(test::WaitFor(downloading));

  const Frames frames = ScrollFrames(*list, downloading);
  ASSERT_GT(frames.ours.size(), 100u);
  bench::PrintFrames("download_ui_frame", frames.ours, frames.reference);
  // The same without a download, to tell the page's own cost from the engine's.
  service().ClearFaults();
  ASSERT_TRUE(test::WaitFor([&] { return !downloading(); }, std::chrono::minutes(1)));
  std::fprintf(stderr, "idle frame ms p95: %.2f\n",
               bench::P95(ScrollFrames(*list, [] { return true; }).ours));
}

}  // namespace
