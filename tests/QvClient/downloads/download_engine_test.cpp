#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <future>
#include <map>
#include <set>

#include "QvClient/data/local/database.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/downloads/download_queue.h"
#include "QvClient/frame/download/downloading_task_window.h"
#include "QvClient/frame/download/player_download_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/ui/download/download_rows.h"
#include "platform/base/thread.h"
#include "platform/kit/button.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/rich_edit.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "tests/support/client/client_test.h"
#include "tools/local_service/api/state.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/crypto.h"
#include "utility/file_system.h"

namespace {

namespace demo = local_service::demo;
namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;
using local_service::Fault;

constexpr int kDrama = demo::kLongDrama;
constexpr char kAddress[] = "/app/drama/download";
constexpr char kVideo[] = "long-HD.mp4";

// Marks the file as the other edition's own for that episode, as that edition would.
void MarkAsOtherEditions(const std::string& file, const DownloadTask& task) {
  WriteEpisodeIdentity(file, task);
  constexpr char kAttribute[] = "user.download.episode";
  std::string mark(4096, '\0');
  const ssize_t size = getxattr(file.c_str(), kAttribute, mark.data(), mark.size());
  ASSERT_GT(size, 0);
  mark.resize(size);
  const std::string ours = "\"product\":\"" + os::ProductWord() + "\"";
  const std::size_t at = mark.find(ours);
  ASSERT_NE(at, std::string::npos);
  mark.replace(at, ours.size(), "\"product\":\"" + os::ProductWord() + "-other\"");
  ASSERT_EQ(setxattr(file.c_str(), kAttribute, mark.data(), mark.size(), 0), 0);
}

// Stands in for the personal centre, which hosts the tab.
class HostWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "DownloadTabHost"; }
};

class DownloadEngineTest : public test::ClientTest {
 protected:
  DownloadEngineTest() : test::ClientTest(kEditionA) {}

  void SetUp() override { StartSignedIn(demo::kVipPhone); }
  void TearDown() override {
    if (HasFailure()) std::cerr << Log();
  }

  std::string Uid() const { return std::to_string(CAccountModel::GetInstance().GetUser().id); }

  DownloadTask Episode(int number) const {
    return {.uid = Uid(),
            .seasonId = std::to_string(kDrama),
            .episodeId = std::to_string(demo::EpisodeId(kDrama, number)),
            .title = "云外青崖",
            .quality = "HD",
            .state = DownloadTaskState::kInit,
            .sort = number};
  }

  void Queue(std::vector<DownloadTask> tasks) { CDownloadsModel::GetInstance().Add(tasks); }

  CDownloadTaskWindowInterface& OpenTab(DownloadTab tab) {
    auto* tabs = dynamic_cast<CDownloadTabsInterface*>(
        CInterfaceComponent::GetInstance().Find(CDownloadTabsInterface::kName));
    EXPECT_NE(tabs, nullptr);
    auto* host = ui::Window::Create(std::make_unique<HostWindow>(), {.title = u"Host"});
    host->SetRect({100, 100, 1100, 800});
    host->Show(ui::Activation::kTakeFocus);
    auto* window = tabs->CreateTaskWindow(tab, host->GetHWND(), "Downloads");
    EXPECT_NE(window, nullptr);
    ui::Window* shown = ui::Window::FromHandle(window->GetHwnd());
    shown->SetRect(host->GetRect());
    shown->Show();
    return *window;
  }

  CDownloadingTaskWindow& OpenTab() {
    return dynamic_cast<CDownloadingTaskWindow&>(OpenTab(DownloadTab::kDownloading));
  }

  // Two episodes queued over a slow line, once the first runs.
  CDownloadingTaskWindow& RunFirstOf(const DownloadTask& first, const DownloadTask& second) {
    service().Inject(kVideo, Fault::Throttle(1 << 20));
    CDownloadingTaskWindow& tab = OpenTab();
    Queue({first, second});
    EXPECT_TRUE(WaitForState(first, DownloadTaskState::kDownloading));
    return tab;
  }

  // This account's row of `mine` goes and another account's takes its place, in `state`, as if
  // that one had downloaded the file.
  void HandToAnotherAccount(const DownloadTask& mine, DownloadTaskState state,
                            DownloadTask& theirs) const {
    const auto row = Stored(mine);
    ASSERT_TRUE(row);
    theirs = *row;
    theirs.uid = "777";
    theirs.state = state;
    ASSERT_TRUE(CLocalData::GetInstance().InsertDownloadTask(theirs));
    ASSERT_TRUE(CLocalData::GetInstance().DeleteDownloadTask(mine));
  }

  std::optional<DownloadTask> Stored(const DownloadTask& task) const {
    std::vector<DownloadTask> all;
    for (const auto state : {DownloadTaskState::kFinished}) {
      CLocalData::GetInstance().LoadDownloadTasks(Uid(), state, all);
      for (const auto& row : all) {
        if (row.IsSameTask(task)) return row;
      }
    }
    CLocalData::GetInstance().LoadDownloadTasksNotState(Uid(), DownloadTaskState::kFinished, all);
    for (const auto& row : all) {
      if (row.IsSameTask(task)) return row;
    }
    return std::nullopt;
  }

  [[nodiscard]] bool WaitForState(const DownloadTask& task, DownloadTaskState state) const {
    return test::WaitFor([&] {
      const auto row = Stored(task);
      return row && row->state == state;
    });
  }

  // What the service serves, read where it keeps it.
  static std::string Original() {
    return test::ReadFile(local_service::media::Folder() / "videos" / kVideo);
  }

  void ExpectIdentical(const DownloadTask& task) {
    const auto row = Stored(task);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->state, DownloadTaskState::kFinished);
    EXPECT_FALSE(fs::exists(row->localPath + ".jzdownload"));
    const std::string original = Original();
    const std::string stored = test::ReadFile(row->localPath);
    EXPECT_TRUE(stored == original)
        << row->localPath << " " << stored.size() << " of " << original.size();
    EXPECT_THAT(row->localPath, testing::EndsWith(".mp4"));
  }

  // Requests of the video that asked for a range.
  std::ptrdiff_t Resumes() {
    return std::ranges::count_if(service().Requests(kVideo), [](const auto& request) {
      return request.Header("range").starts_with("bytes=");
    });
  }

  static std::int64_t PartialSize(const DownloadTask& task) {
    std::error_code error;
    const auto size = fs::file_size(PartialPath(task), error);
    return error ? 0 : static_cast<std::int64_t>(size);
  }

  // Every row of the user is a finished episode whose file is the service's own, and every file in
  // the download folder is one of theirs.
  void ExpectNoMix() {
    std::vector<DownloadTask> rows;
    ASSERT_TRUE(
        CLocalData::GetInstance().LoadDownloadTasksNotState(Uid(), DownloadTaskState::kNone, rows));
    std::set<fs::path> files;
    for (const DownloadTask& row : rows) {
      SCOPED_TRACE(row.episodeId);
      ExpectIdentical(row);
      files.insert(row.localPath);
    }
    for (const auto& entry : fs::directory_iterator(DownloadFolder())) {
      EXPECT_TRUE(files.contains(entry.path())) << entry.path() << " belongs to no row";
    }
  }

  // Forgets the finished episodes, files and rows, so that the next round starts from nothing.
  void ForgetFinished() {
    CLocalData::GetInstance().CleanDownloadTasks(Uid(), DownloadTaskState::kFinished);
    for (const auto& entry : fs::directory_iterator(DownloadFolder())) fs::remove(entry.path());
  }

  // Queues the episode, whose first transfer is cut: its row then offers the retry, and a partial
  // file waits.
  [[nodiscard]] bool CutFirstTransfer(CDownloadingTaskWindow& tab, const DownloadTask& task) {
    service().Inject(kVideo, Fault::Cut(900 * 1024), 1);
    Queue({task});
    return test::WaitFor(
        [&] { return Row(tab, task) && Row(tab, task)->GetStatusText() == u"网络异常，点击重试"; });
  }

  CHDownloadingBox* Row(CDownloadingTaskWindow& tab, const DownloadTask& task) {
    auto* list = tab.Find<ui::ListBox>("vlist_root");
    if (!list) return nullptr;
    for (auto* row : list->GetItems<CHDownloadingBox>()) {
      if (row->GetTask().IsSameTask(task)) return row;
    }
    return nullptr;
  }
};

// Every way a transfer can be spoilt ends in the service's own bytes, one episode after the other.
TEST_F(DownloadEngineTest, FaultsEndInTheServicesOwnFile) {
  struct Case {
    const char* name;
    std::string url_text;
    Fault fault;
    int times;
    bool needs_retry;  // The row offers its retry, and the user takes it.
  };
  const Case cases[] = {
      {"plain", "/nothing", Fault::Empty(), 0, false},
      {"expired address", kVideo, Fault::Fail(403), 1, false},
      {"redirect", kVideo, Fault::Redirect(service().VideoUrl(kDrama, "HD")), 1, false},
      {"cut connection", kVideo, Fault::Cut(700 * 1024), 1, true},
      {"address refused", kAddress, Fault::Fail(500), 1, true},
      {"throttled", kVideo, Fault::Throttle(8 << 20), 1, false},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadTask task = Episode(number++);
    if (c.times > 0) service().Inject(c.url_text, c.fault, c.times);
    Queue({task});
    if (c.needs_retry) {
      ASSERT_TRUE(test::WaitFor([&] {
        CHDownloadingBox* row = Row(tab, task);
        return row && row->GetStatusText() == u"网络异常，点击重试";
      }));
      test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    }
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
    service().ClearFaults();
  }
  // The first began from nothing, the cut one went on from its partial file.
  const auto said = [&](const char* what, int number) {
    const DownloadTask task = *Stored(Episode(number));
    return " " + std::string(what) + " download task: episode " + task.episodeId + " " +
           task.localPath + "\n";
  };
  EXPECT_THAT(Log(), testing::HasSubstr(said("start", 1)));
  EXPECT_THAT(Log(), testing::HasSubstr(said("continue", 4)));
  EXPECT_THAT(
      Log(), testing::HasSubstr("OnDownloadAddress request video quality priority list failed.\n"));
}

// A resume that the server answers whole starts the file over; one whose range it refuses, though
// the file is not complete, throws the partial file away and begins again.
TEST_F(DownloadEngineTest, AResumeTheServerWillNotContinueStartsTheFileOver) {
  const std::pair<const char*, Fault> answers[] = {
      {"range ignored", Fault::IgnoreRange()},
      {"range refused", Fault::Reply("", 416)},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    const DownloadTask task = Episode(number++);
    const auto resumes = Resumes();
    ASSERT_TRUE(CutFirstTransfer(tab, task));
    service().Inject(kVideo, answer, 1);
    test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
    EXPECT_EQ(Resumes(), resumes + 1);
    service().ClearFaults();
  }
}

// A partial file that is complete on the disk is finished from a refused range, and that counts
// as a success; one damaged while it waited differs from the ETag that its first transfer was told,
// and the episode is downloaded again instead of being listed, whether the refusal names an ETag or
// not.
TEST_F(DownloadEngineTest, APartialFileIsFinishedOnlyWhenItIsTheServicesFile) {
  const std::string original = Original();
  const auto successes = [&] {
    return std::ranges::count(
        UsageEvents("UM_Event_Errors"), std::string("DOWNLOAD_SUCCEED"),
        [](const test::UsageEvent& event) { return event.at("UM_Key_ErrorsType"); });
  };
  const auto complete = [&](std::string& file) { file = original; };
  const auto padded = [&](std::string& file) { file.resize(original.size(), '\0'); };
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    bool refused_without_etag;
  };
  const Case cases[] = {
      {"complete", complete, false},
      {"padded to its size", padded, false},
      {"garbled in its middle",
       [](std::string& file) { std::fill_n(file.begin() + file.size() / 3, 64 * 1024, 'x'); },
       false},
      {"complete, refused without an ETag", complete, true},
      {"padded, refused without an ETag", padded, true},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadTask task = Episode(number++);
    ASSERT_TRUE(CutFirstTransfer(tab, task));
    const std::string partial = Stored(task)->localPath + ".jzdownload";
    std::string content = test::ReadFile(partial);
    ASSERT_GT(content.size(), 64u * 1024 * 3);
    c.damage(content);
    test::WriteFile(partial, content);
    if (c.refused_without_etag) service().Inject(kVideo, Fault::WithoutHeader("ETag"), 1);
    const auto downloads = service().Requests(kVideo).size();
    const auto succeeded = successes();
    test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
    const bool whole = content == original;
    // The resume, and for a damaged file the download from the start.
    EXPECT_EQ(service().Requests(kVideo).size(), downloads + (whole ? 1 : 2));
    EXPECT_TRUE(test::WaitFor([&] { return successes() == succeeded + 1; }));
  }
}

// Under 500 MiB free the row says so, the speed meter does not write over it and a start is
// refused with a tip; once there is room again, the episode downloads.
TEST_F(DownloadEngineTest, UnderTheFreeSpaceLimitTheRowSaysSoAndStays) {
  std::optional<os::ScopedFreeDiskBytes> full(std::in_place, kMinFreeDiskBytes - 1);
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  const auto says_so = [&] {
    CHDownloadingBox* row = Row(tab, task);
    return row && row->GetStatusText() == u"设备空间不足，请清理后再试";
  };
  Queue({task});
  ASSERT_TRUE(test::WaitFor(says_so));
  EXPECT_EQ(Row(tab, task)->Find<ui::Label>("speed")->GetStateTextColor(ui::State::kNormal),
            "download_failure");
  test::AdvanceClock(std::chrono::milliseconds(2200));  // Two readings of the speed meter.
  EXPECT_TRUE(says_so());

  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  EXPECT_TRUE(test::WaitFor(
      [&] { return tab.Find<ui::Label>("download_tip")->GetText() == u"请先清理设备存储空间"; }));
  test::AdvanceClock(std::chrono::milliseconds(1200));
  EXPECT_TRUE(says_so());
  EXPECT_TRUE(service().Requests(kVideo).empty());

  full.reset();
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
}

// Without a download folder, and none to be made, nothing starts: the next task, a row's start and
// "全部开始" say why, as the folder's dialog does, and the task stays paused until there is one.
TEST_F(DownloadEngineTest, WithoutADownloadFolderTheTaskSaysWhyAndStaysPaused) {
  std::string own = nbase::WideToUtf8(utility::fs::FileSystem::get_video_dir());
  while (own.ends_with('/')) own.pop_back();
  ASSERT_TRUE(CSettingsModel::GetInstance().Change([&](env::ClientSettingsStruct& settings) {
    settings.app.video_cache_dir = nbase::Utf8ToWide((DataFolder() / "gone").string() + "/");
  }));
  fs::remove_all(own);
  test::WriteFile(own, "");  // Where the client would make a folder of its own.
  ASSERT_EQ(DownloadFolder(), "");

  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  const WString why = u"所选目录不存在，请换个目录";
  ui::Label* tip = tab.Find<ui::Label>("download_tip");
  const auto says_why = [&] {
    CHDownloadingBox* row = Row(tab, task);
    const auto stored = Stored(task);
    return row && row->GetStatusText() == why &&
           row->Find<ui::Control>("start_download")->IsVisible() && stored &&
           stored->state == DownloadTaskState::kPaused && tip->IsVisible() && tip->GetText() == why;
  };
  Queue({task});
  ASSERT_TRUE(test::WaitFor(says_why));
  for (const auto& click : std::vector<std::function<void()>>{
           [&] { test::Click(Row(tab, task)->Find<ui::Control>("start_download")); },
           [&] { test::Click(tab.Find<ui::Control>("start_all_download")); }}) {
    test::AdvanceClock(std::chrono::milliseconds(3100));
    ASSERT_FALSE(tip->IsVisible());
    click();
    EXPECT_TRUE(test::WaitFor(says_why));
  }
  EXPECT_TRUE(service().Requests(kAddress).empty());

  fs::create_directories(DataFolder() / "gone");
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
}

// A folder that the user chose and that is gone afterwards stays the user's choice: nothing lands
// in another, the episode waits paused and says why at every start, and it downloads there once the
// folder is back.
TEST_F(DownloadEngineTest, AChosenFolderThatIsGoneKeepsTheTaskPausedAndTheChoice) {
  CDownloadingTaskWindow& tab = OpenTab();
  const fs::path chosen = DataFolder() / "chosen";
  fs::create_directories(chosen);
  test::When(
      [] { return test::Find("download_path_edit") != nullptr; },
      [&] {
        test::Find<ui::RichEdit>("download_path_edit")->SetText(nbase::Utf8ToWide(chosen.string()));
        test::Click("ok");
      });
  test::Click(tab.Find<ui::Control>("setting"));
  const WString stored = nbase::Utf8ToWide(chosen.string() + "/");
  ASSERT_EQ(CSettingsModel::GetInstance().Get().app.video_cache_dir, stored);
  fs::remove_all(chosen);

  // The episode picker queues one episode.
  auto* host = ui::Window::Create(std::make_unique<HostWindow>(), {.title = u"Player"});
  host->Show(ui::Activation::kTakeFocus);
  auto* picker = ui::Window::Create(std::make_unique<CPlayerDownloadWindow>(nullptr),
                                    {ui::WindowKind::kPopup, host->GetHWND(), u"Picker"});
  picker->LoadDrama(kDrama, "");
  picker->Show(ui::Activation::kTakeFocus);
  ui::CheckBox* tile = nullptr;
  ASSERT_TRUE(test::WaitFor([&] {
    auto* tiles = test::Find<ui::Box>("sidebar_selector_card_parent");
    if (!tiles || tiles->GetCount() == 0) return false;
    const auto first = tiles->GetItems<ui::Box>().front()->GetItems<ui::CheckBox>();
    tile = first.empty() ? nullptr : first.front();
    return tile != nullptr;
  }));
  test::Click(tile);
  // The picker says so in its failure look, and queues nothing that it could call started.
  const WString why = u"所选目录不存在，请换个目录";
  bool refused = false;
  test::When([&] { return test::FindText(why) != nullptr; },
             [&] {
               refused = !test::FindText(u"已加入下载列表");
               test::AdvanceClock(std::chrono::milliseconds(2100));
             });
  test::Click("start_download");
  ASSERT_TRUE(test::WaitFor([&] { return refused && !test::FindText(why); }));
  std::vector<DownloadTask> queued;
  CLocalData::GetInstance().LoadDownloadTasksNotState(Uid(), DownloadTaskState::kFinished, queued);
  ASSERT_TRUE(queued.empty());
  picker->Close();
  const DownloadTask task = Episode(1);
  Queue({task});

  ui::Label* tip = tab.Find<ui::Label>("download_tip");
  const auto says_why = [&] {
    CHDownloadingBox* row = Row(tab, task);
    const auto row_stored = Stored(task);
    return row && row->GetStatusText() == why && row_stored &&
           row_stored->state == DownloadTaskState::kPaused && tip->IsVisible() &&
           tip->GetText() == why;
  };
  ASSERT_TRUE(test::WaitFor(says_why));
  for (const char* start : {"start_download", "start_all_download"}) {
    SCOPED_TRACE(start);
    test::AdvanceClock(std::chrono::milliseconds(3100));
    ASSERT_FALSE(tip->IsVisible());
    test::Click(std::string_view(start) == "start_download"
                    ? Row(tab, task)->Find<ui::Control>(start)
                    : tab.Find<ui::Control>(start));
    EXPECT_TRUE(test::WaitFor(says_why));
  }
  EXPECT_TRUE(service().Requests(kAddress).empty());
  EXPECT_EQ(CSettingsModel::GetInstance().Get().app.video_cache_dir, stored);
  const fs::path settings_file = DataFolder() / (std::string(GetEdition().program_word) + ".json");
  EXPECT_THAT(test::ReadFile(settings_file), testing::HasSubstr(chosen.string() + "/"));
  const fs::path own = nbase::WideToUtf8(utility::fs::FileSystem::get_video_dir());
  EXPECT_TRUE(!fs::exists(own) || fs::is_empty(own));

  fs::create_directories(chosen);
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  EXPECT_EQ(fs::path(Stored(task)->localPath).parent_path(), chosen);
}

// A file at the episode's own name, for a row that is not finished, is the episode only when the
// server's size and ETag say so: a short one is continued, one of other bytes downloaded again,
// and one beside a partial file gives way to that.
TEST_F(DownloadEngineTest, AFileAtTheFinalNameCountsOnlyWhenItIsTheServicesFile) {
  const std::string original = Original();
  struct Case {
    const char* name;
    std::string file;
    bool keep_partial;
  };
  const Case cases[] = {
      {"a short start of it", original.substr(0, original.size() / 4), false},
      {"short, of other bytes", std::string(original.size() / 4, 'x'), false},
      {"its size, of other bytes", std::string(original.size(), 'x'), false},
      {"other bytes beside a partial file", std::string(original.size(), 'x'), true},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadTask task = Episode(number++);
    ASSERT_TRUE(CutFirstTransfer(tab, task));
    const std::string final_path = Stored(task)->localPath;
    if (!c.keep_partial) fs::remove(final_path + ".jzdownload");
    test::WriteFile(final_path, c.file);
    // As the client marks every file it makes.
    WriteEpisodeIdentity(final_path, *Stored(task));
    const auto requests = service().Requests(kVideo).size();
    test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
    // Alone, the file was taken back and resumed from its end.
    const auto sent = service().Requests(kVideo);
    ASSERT_GT(sent.size(), requests);
    if (!c.keep_partial) {
      EXPECT_EQ(sent[requests].Header("range"), "bytes=" + std::to_string(c.file.size()) + "-");
    }
  }
}

// A file at the episode's name that carries no mark of ours, such as one the user put in the folder
// or one of the other edition's, is neither taken back, replaced nor deleted: the task waits.
TEST_F(DownloadEngineTest, AFileAtTheFinalNameThatIsNotOursStaysAsItIs) {
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  ASSERT_TRUE(CutFirstTransfer(tab, task));
  const std::string final_path = Stored(task)->localPath;
  const std::string users = "the user's own bytes";
  test::WriteFile(final_path, users);
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(test::WaitFor([&] {
    const auto shown = CDownloadsModel::GetInstance().Shown(task);
    return shown && shown->look == DownloadLook::kWrongFile;
  }));
  EXPECT_NE(Stored(task)->state, DownloadTaskState::kFinished);
  EXPECT_TRUE(test::ReadFile(final_path) == users);
}

// The other edition names its files alike and may share the folder. What it marked as its own is
// never taken: not at the final name, not as a partial file, and no row is given to it at the
// start.
TEST_F(DownloadEngineTest, TheOtherEditionsFilesAreNeverTaken) {
  CDownloadingTaskWindow& tab = OpenTab();
  const std::string original = Original();
  const struct {
    const char* name;
    bool partial;
  } cases[] = {{"its episode at the final name", false}, {"its partial file", true}};
  std::vector<std::pair<DownloadTask, std::string>> taken;  // Each row, and the file it met.
  int number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadTask task = Episode(number++);
    ASSERT_TRUE(CutFirstTransfer(tab, task));
    const DownloadTask stored = *Stored(task);
    const std::string theirs = c.partial ? PartialPath(stored) : stored.localPath;
    const std::string content = c.partial ? original.substr(0, original.size() / 2) : original;
    test::WriteFile(theirs, content);
    ASSERT_NO_FATAL_FAILURE(MarkAsOtherEditions(theirs, stored));
    const auto requests = service().Requests(kVideo).size();
    test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    ASSERT_TRUE(test::WaitFor([&] {
      const auto shown = CDownloadsModel::GetInstance().Shown(task);
      return shown && shown->look == DownloadLook::kWrongFile;
    }));
    EXPECT_NE(Stored(task)->state, DownloadTaskState::kFinished);
    if (c.partial) {
      EXPECT_EQ(service().Requests(kVideo).size(), requests);
      // Nor does deleting the task take it.
      ASSERT_TRUE(tab.queue().DeleteDownloadTask(task));
    }
    taken.emplace_back(stored, theirs);
  }
  for (const auto& [task, file] : taken)
    ASSERT_TRUE(CLocalData::GetInstance().DeleteDownloadTask(task));

  Restart();
  for (const auto& [task, file] : taken) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Stored(task));
    EXPECT_TRUE(
        test::ReadFile(file) ==
        (file.ends_with(kPartialSuffix) ? original.substr(0, original.size() / 2) : original));
    EXPECT_TRUE(HasEpisodeIdentity(file));
    EXPECT_FALSE(ReadEpisodeIdentity(file));
  }
}

// A partial file begun with another version of the episode, at a server that answers the resume
// with the rest of its own version instead of the whole file, is thrown away, and the whole file is
// asked for at once.
TEST_F(DownloadEngineTest, APartialOfAnotherVersionIsReplacedByTheWholeFile) {
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  ASSERT_TRUE(CutFirstTransfer(tab, task));
  const std::string partial = Stored(task)->localPath + ".jzdownload";
  const std::string other = "\"0123456789abcdef0123456789abcdef\"";
  ASSERT_EQ(setxattr(partial.c_str(), "user.download.etag", other.data(), other.size(), 0), 0);
  const auto requests = service().Requests(kVideo).size();
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
  const auto sent = service().Requests(kVideo);
  ASSERT_EQ(sent.size(), requests + 2);
  EXPECT_THAT(sent[requests].Header("range"), testing::StartsWith("bytes="));
  EXPECT_EQ(sent.back().Header("range"), "");
}

// A membership that lapses stops the queue at its next task; a renewal in the same run goes on
// with it.
TEST_F(DownloadEngineTest, ARenewedMembershipStartsTheQueueAgain) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  CAccountModel& account = CAccountModel::GetInstance();
  const auto set_member = [&](bool member) {
    Account changed = account.Get();
    changed.user.vipInfo.valid = member;
    account.SetAccount(changed);
  };
  set_member(false);
  service().ClearFaults();
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kFinished));
  ASSERT_TRUE(test::WaitFor([&] {
    return Row(tab, second) &&
           Row(tab, second)->GetStatusText() == u"VIP权益失效，请先开通VIP再继续下载";
  }));
  EXPECT_FALSE(tab.queue().IsBusy());
  set_member(true);
  ASSERT_TRUE(WaitForState(second, DownloadTaskState::kFinished));
  ExpectIdentical(second);
}

// Starting a paused row stops the one that ran in its place, which then waits, and looks it.
TEST_F(DownloadEngineTest, ARowThatGivesWayToAnotherLooksWaiting) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  test::Click(Row(tab, first)->Find<ui::Control>("pause_download"));
  ASSERT_TRUE(WaitForState(second, DownloadTaskState::kDownloading));
  test::AdvanceClock(std::chrono::milliseconds(1100));  // The second row has had its speed.
  test::Click(Row(tab, first)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kDownloading));
  test::AdvanceClock(std::chrono::milliseconds(1500));
  EXPECT_EQ(Stored(second)->state, DownloadTaskState::kWaiting);
  CHDownloadingBox& waiting = *Row(tab, second);
  EXPECT_EQ(waiting.GetStatusText(), u"等待中");
  EXPECT_TRUE(waiting.Find<ui::Control>("start_download")->IsVisible());
  EXPECT_FALSE(waiting.Find<ui::Control>("pause_download")->IsVisible());
  // Pausing all stops the one transfer; the waiting row has none to stop.
  test::Click(tab.Find<ui::Control>("pause_all_download"));
  ASSERT_TRUE(WaitForState(second, DownloadTaskState::kPaused));
  EXPECT_EQ(Stored(first)->state, DownloadTaskState::kPaused);
  EXPECT_THAT(Log(),
              testing::HasSubstr("StopDownloadTask only need stop current task network, skip."));
}

// A row drawn later, in a tab made afterwards or after a restart, shows at once what the queue
// said last of its task: its retry, and the bytes that are on the disk.
TEST_F(DownloadEngineTest, ARowDrawnLaterShowsItsTasksLookAtOnce) {
  const DownloadTask task = Episode(1);
  service().Inject(kVideo, Fault::Cut(900 * 1024), 1);
  CDownloadingTaskWindow& first = OpenTab();
  Queue({task});
  ASSERT_TRUE(test::WaitFor([&] {
    return Row(first, task) && Row(first, task)->GetStatusText() == u"网络异常，点击重试";
  }));
  const auto stored = Stored(task);
  ASSERT_TRUE(stored && stored->fileSize > 0);
  const WString sizes =
      FormatMegabytes(PartialSize(*stored)) + u"/" + FormatMegabytes(stored->fileSize);
  const auto expect_look = [&](CDownloadingTaskWindow& tab, const WString& status, bool running) {
    CHDownloadingBox* row = Row(tab, task);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetStatusText(), status);
    EXPECT_EQ(row->Find<ui::Label>("size_info")->GetText(), sizes);
    EXPECT_GT(row->Find<ui::Progress>("downloading_process_slider")->GetValue(), 0);
    EXPECT_EQ(row->Find<ui::Control>("pause_download")->IsVisible(), running);
  };

  expect_look(OpenTab(), u"网络异常，点击重试", false);
  expect_look(first, u"网络异常，点击重试", false);
  EXPECT_EQ(service().Requests(kVideo).size(), 1u);  // Nor does the new tab start it again.

  // After a restart the episode goes on, and waits for its first byte with what it has, once the
  // partial file has been measured.
  Restart();
  service().Inject(kVideo, Fault::Hold());
  SignIn(demo::kVipPhone);
  CDownloadingTaskWindow& later = OpenTab();
  ASSERT_TRUE(test::WaitFor([&] {
    return Row(later, task) && Row(later, task)->Find<ui::Label>("size_info")->GetText() == sizes;
  }));
  expect_look(later, u"等待中", true);
  service().Release();
}

// A start shows the row waiting once, and nothing else, until its first byte: through the address
// request and the transfer's start alike.
TEST_F(DownloadEngineTest, AStartLooksWaitingOnceUntilItsFirstByte) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  const DownloadTask& task = second;
  struct Looks : nbase::SupportWeakCallback {
    std::vector<DownloadLook> before_first_byte;
    bool got_bytes = false;
  } looks;
  CDownloadsModel::GetInstance().SubscribeShown(
      looks.ToWeakCallback([&](const DownloadShown& shown) {
        if (!shown.task.IsSameTask(task) || looks.got_bytes) return;
        looks.got_bytes = shown.done > 0;
        if (!looks.got_bytes) looks.before_first_byte.push_back(shown.look);
      }));
  test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(test::WaitFor([&] { return looks.got_bytes; }));
  service().ClearFaults();
  EXPECT_THAT(looks.before_first_byte, testing::ElementsAre(DownloadLook::kWaiting));
}

// A sign-out lets every task wait in the store and empties the tab; the next sign-in of a member
// goes on where the queue stood.
TEST_F(DownloadEngineTest, ASignOutLetsTheTasksWaitAndTheNextSignInGoesOn) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  CInterfaceComponent::GetLoginInterface()->Logout();
  ASSERT_TRUE(test::WaitFor([&] { return !CAccountModel::GetInstance().IsSignedIn(); }));
  EXPECT_EQ(Row(tab, first), nullptr);
  EXPECT_TRUE(tab.queue().tasks().empty());
  EXPECT_FALSE(tab.queue().IsBusy());
  SignIn(demo::kVipPhone);  // The store is the user's to read.
  for (const DownloadTask& task : {first, second}) ASSERT_TRUE(Stored(task));
  EXPECT_EQ(Stored(second)->state, DownloadTaskState::kWaiting);
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kDownloading));
  EXPECT_NE(Row(tab, second), nullptr);
  service().ClearFaults();
  ASSERT_TRUE(WaitForState(second, DownloadTaskState::kFinished));
  ExpectIdentical(first);
  ExpectIdentical(second);
}

// Reports come many times a second: each must repaint its own row, not lay the tab out again.
TEST_F(DownloadEngineTest, ProgressAndSpeedRepaintOnlyTheirRow) {
  service().Inject(kAddress, Fault::Hold());
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(test::WaitFor([&] { return Row(tab, task) != nullptr; }));
  ui::ControlHost& controls = ui::Window::FromHandle(tab.GetHWND())->controls();
  controls.UpdateLayout();
  CHDownloadingBox& row = *Row(tab, task);
  for (const std::int64_t done : {std::int64_t{1} << 20, std::int64_t{12345} << 20}) {
    row.Show({.task = task,
              .look = DownloadLook::kSpeed,
              .done = done,
              .total = std::int64_t{99999} << 20,
              .speed = u"123.45 M/s"});
    EXPECT_FALSE(controls.IsLayoutPending()) << done;
  }
  service().Release();
}

// A quick pause and start, or deleting another row, leaves one transfer writing the file.
TEST_F(DownloadEngineTest, PausingAndStartingQuicklyKeepsOneTransfer) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  for (int i = 0; i < 3; ++i) {
    tab.queue().StopDownloadTask(first, true, false);
    tab.queue().StartDownloadTask(*Stored(first));
  }
  tab.queue().DeleteDownloadTask(second);
  service().ClearFaults();
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kFinished));
  ExpectIdentical(first);
  EXPECT_FALSE(Stored(second));
}

TEST_F(DownloadEngineTest, AnAddressThatIsAlwaysRefusedEndsInTheRetryLook) {
  service().Inject(kVideo, Fault::Fail(403));
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(test::WaitFor(
      [&] { return Row(tab, task) && Row(tab, task)->GetStatusText() == u"网络异常，点击重试"; }));
  test::AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(service().Requests(kAddress).size(), 1u + CDownloadEngine::kMaxRefetches);
  EXPECT_EQ(Row(tab, task)->GetStatusText(), u"网络异常，点击重试");
}

TEST_F(DownloadEngineTest, AnUnfinishedEpisodeResumesAfterARestart) {
  service().Inject(kVideo, Fault::Throttle(1 << 20));
  OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kDownloading));
  ASSERT_TRUE(test::WaitFor([&] {
    const auto row = Stored(task);
    std::error_code error;
    return row && fs::file_size(row->localPath + ".jzdownload", error) > (1 << 20);
  }));
  Restart();
  service().ClearFaults();
  const auto stored = Stored(task);
  ASSERT_TRUE(stored);
  EXPECT_GT(stored->fileSize, 0);  // So that the row shows its size before it runs again.
  SignIn(demo::kVipPhone);
  OpenTab();
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
  EXPECT_THAT(service().Requests(kVideo).back().Header("range"), testing::StartsWith("bytes="));
}

// A paused episode stays paused through a restart, and the user's start goes on from the bytes on
// the disk.
TEST_F(DownloadEngineTest, APausedEpisodeResumesAfterARestartWithARange) {
  service().Inject(kVideo, Fault::Throttle(1 << 20));
  CDownloadingTaskWindow* tab = &OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kDownloading));
  ASSERT_TRUE(test::WaitFor([&] { return PartialSize(*Stored(task)) > (1 << 20); }));
  test::Click(Row(*tab, task)->Find<ui::Control>("pause_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kPaused));
  Restart();
  service().ClearFaults();
  const auto requests = service().Requests(kVideo).size();
  SignIn(demo::kVipPhone);
  tab = &OpenTab();
  ASSERT_TRUE(test::WaitFor(
      [&] { return Row(*tab, task) && Row(*tab, task)->GetStatusText() == u"暂停中"; }));
  EXPECT_EQ(service().Requests(kVideo).size(), requests);
  const std::int64_t kept = PartialSize(*Stored(task));
  ASSERT_GT(kept, 1 << 20);

  test::Click(Row(*tab, task)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
  EXPECT_EQ(service().Requests(kVideo).back().Header("range"),
            "bytes=" + std::to_string(kept) + "-");
}

// "全部开始" asks what a row's start asks: under the free-space floor nothing starts, and the rows
// say why.
TEST_F(DownloadEngineTest, StartingAllUnderTheFreeSpaceFloorStartsNothing) {
  const DownloadTask first = Episode(1);
  const DownloadTask second = Episode(2);
  CDownloadingTaskWindow& tab = RunFirstOf(first, second);
  ASSERT_FALSE(HasFailure());
  test::Click(tab.Find<ui::Control>("pause_all_download"));
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kPaused));
  ASSERT_TRUE(WaitForState(second, DownloadTaskState::kPaused));
  const auto requests = service().Requests(kVideo).size();

  const os::ScopedFreeDiskBytes full(kMinFreeDiskBytes - 1);
  test::Click(tab.Find<ui::Control>("start_all_download"));
  ASSERT_TRUE(test::WaitFor(
      [&] { return tab.Find<ui::Label>("download_tip")->GetText() == u"请先清理设备存储空间"; }));
  test::AdvanceClock(std::chrono::milliseconds(1100));  // A reading of the speed meter.
  for (const DownloadTask& task : {first, second}) {
    EXPECT_EQ(Row(tab, task)->GetStatusText(), u"设备空间不足，请清理后再试");
    EXPECT_EQ(Stored(task)->state, DownloadTaskState::kPaused);
  }
  EXPECT_TRUE(tab.Find<ui::Control>("start_all_download")->IsVisible());
  EXPECT_EQ(service().Requests(kVideo).size(), requests);
}

// The transfer may end while the user is asked whether to delete its row. The episode is then
// finished: it stays, with its file, and nothing is written over it.
TEST_F(DownloadEngineTest, AnEpisodeThatFinishesWhileItsDeleteIsAskedStaysFinished) {
  service().Inject(kVideo, Fault::Throttle(8 << 20));
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kDownloading));
  bool answered = false;
  test::When(
      [&] {
        const auto row = Stored(task);
        return test::FindText(u"确定删除吗") && row && row->state == DownloadTaskState::kFinished;
      },
      [&] {
        test::Click(test::FindText(u"确定"));
        answered = true;
      });
  test::Click(Row(tab, task)->Find<ui::Control>("delete_download"));
  ASSERT_TRUE(test::WaitFor([&] { return answered && !test::FindText(u"确定删除吗"); }));
  ExpectIdentical(task);
  EXPECT_EQ(Row(tab, task), nullptr);
}

// Whichever store operation or file change fails, in a download from its queueing to its file,
// the store and the download folder afterwards hold no mixture, and the next run finishes it.
TEST_F(DownloadEngineTest, AFailureAnywhereLeavesNoMixAndTheNextRunFinishes) {
  const DownloadTask task = Episode(1);
  CDownloadingTaskWindow* tab = &OpenTab();
  const auto download = [&] {
    Queue({task});
    // Without reading the store, which would count as an operation.
    return test::WaitFor([&] { return !tab->queue().IsBusy() && !tab->queue().Find(task); },
                         std::chrono::seconds(10));
  };
  int operations = 0;
  {
    const local_data::ScopedFailingRun none(0);
    ASSERT_TRUE(download());
    operations = local_data::ScopedFailingRun::Count();
  }
  ASSERT_GT(operations, 3);
  ExpectNoMix();
  ForgetFinished();

  const auto round = [&](const std::string& what, int nth, const auto& arm) {
    SCOPED_TRACE(what + " " + std::to_string(nth));
    {
      const auto armed = arm(nth);
      download();
    }
    Restart();
    SignIn(demo::kVipPhone);
    tab = &OpenTab();
    ASSERT_TRUE(
        test::WaitFor([&] { return !tab->queue().IsBusy() && tab->queue().tasks().empty(); }));
    ExpectNoMix();
    ForgetFinished();
  };
  for (int nth = 1; nth <= operations + 1 && !HasFailure(); ++nth) {
    round("store operation", nth,
          [](int n) { return std::make_unique<local_data::ScopedFailingRun>(n); });
  }
  for (int nth = 1; nth <= 3 && !HasFailure(); ++nth) {
    round("file change", nth,
          [](int n) { return std::make_unique<os::ScopedFailingFileChange>(n); });
  }
}

// A finished episode stays listed where its file is, whatever folder is chosen afterwards, and
// across a restart.
TEST_F(DownloadEngineTest, AFinishedEpisodeStaysListedWhereItIsAfterAnotherFolderIsChosen) {
  OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  const std::string file = Stored(task)->localPath;
  const fs::path other = DataFolder() / "elsewhere";
  fs::create_directories(other);
  ASSERT_TRUE(CSettingsModel::GetInstance().Change([&](env::ClientSettingsStruct& settings) {
    settings.app.video_cache_dir = nbase::Utf8ToWide(other.string() + "/");
  }));
  Restart();
  ASSERT_EQ(DownloadFolder(), other.string() + "/");
  SignIn(demo::kVipPhone);
  OpenTab(DownloadTab::kDownloaded);
  test::Click("expand_sub_episodes");
  ASSERT_TRUE(test::WaitForText(u"共1个视频"));
  const auto items = test::Find<ui::Box>("episode_list_box")->GetItems<CHDownloadedItem>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->GetTask().localPath, file);
  EXPECT_EQ(items[0]->Find<ui::Label>("size_info")->GetText(),
            FormatMegabytes(static_cast<std::int64_t>(fs::file_size(file))));
  ExpectIdentical(task);
}

// Deleting a paused episode whose partial file cannot be deleted keeps its row: a file without a
// row would stay on the disk for ever.
TEST_F(DownloadEngineTest, ADeleteWhoseFileStaysKeepsItsRow) {
  service().Inject(kVideo, Fault::Throttle(1 << 20));
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kDownloading));
  ASSERT_TRUE(test::WaitFor([&] { return PartialSize(*Stored(task)) > 0; }));
  test::Click(Row(tab, task)->Find<ui::Control>("pause_download"));
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kPaused));
  const std::string partial = PartialPath(*Stored(task));
  {
    const os::ScopedFailingFileChange failing(1);
    EXPECT_FALSE(tab.queue().DeleteDownloadTask(task));
  }
  EXPECT_TRUE(Stored(task));
  EXPECT_TRUE(fs::exists(partial));
  EXPECT_NE(Row(tab, task), nullptr);

  EXPECT_TRUE(tab.queue().DeleteDownloadTask(task));
  EXPECT_FALSE(Stored(task));
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(Row(tab, task), nullptr);
}

// What a damaged store loses: the rows of a finished and of a running episode, and of episodes
// whose files were spoilt since. Their marks say which episodes they hold, not that the files are
// whole: each row comes back waiting, and the transfer checks its size and content. A file that
// bears no mark of this edition is not provably its own, and nothing else in the folder is touched.
TEST_F(DownloadEngineTest, EpisodeFilesWhoseRowsWereLostGetThemBackToBeChecked) {
  OpenTab();
  const DownloadTask finished = Episode(1);
  Queue({finished});
  ASSERT_TRUE(WaitForState(finished, DownloadTaskState::kFinished));
  service().Inject(kVideo, Fault::Throttle(1 << 20));
  const DownloadTask running = Episode(2);
  Queue({running});
  ASSERT_TRUE(WaitForState(running, DownloadTaskState::kDownloading));
  ASSERT_TRUE(test::WaitFor([&] { return PartialSize(*Stored(running)) > (1 << 20); }));
  const std::string folder = DownloadFolder();
  const std::string original = Original();
  // Marked files of other episodes, spoilt on the disk.
  const std::pair<DownloadTask, std::string> spoilt[] = {
      {Episode(3), original.substr(0, original.size() / 4)},
      {Episode(4), original.substr(0, original.size() / 3) + std::string(1 << 20, '\0') +
                       original.substr(original.size() / 3 + (1 << 20))},
      {Episode(5), original.substr(0, 9100)},
  };
  for (const auto& [task, content] : spoilt) {
    const std::string file = folder + DownloadFileName(task, "http://h/a.mp4?x");
    test::WriteFile(file, content);
    WriteEpisodeIdentity(file, task);
  }
  const std::string unmarked[] = {folder + "0123456789ABCDEF0123456789ABCDEF.mp4",
                                  folder + "FEDCBA9876543210FEDCBA9876543210.mp4.jzdownload",
                                  folder + "notes.txt",
                                  folder + "0123456789abcdef0123456789abcdef"};
  for (const std::string& file : unmarked) test::WriteFile(file, "mine");
  const std::string finished_file = Stored(finished)->localPath;
  for (const DownloadTask& task : {finished, running}) {
    ASSERT_TRUE(CLocalData::GetInstance().DeleteDownloadTask(task));
  }

  Restart();
  service().ClearFaults();
  const auto restored = Stored(finished);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->state, DownloadTaskState::kWaiting);
  EXPECT_EQ(restored->localPath, finished_file);
  EXPECT_EQ(restored->title, finished.title);
  EXPECT_EQ(restored->sort, 1);
  for (const DownloadTask& task : {running, spoilt[0].first, spoilt[1].first, spoilt[2].first}) {
    ASSERT_TRUE(Stored(task)) << task.episodeId;
    EXPECT_EQ(Stored(task)->state, DownloadTaskState::kWaiting) << task.episodeId;
  }
  for (const std::string& file : unmarked) EXPECT_EQ(test::ReadFile(file), "mine") << file;
  for (const std::string& file : unmarked) fs::remove(file);

  SignIn(demo::kVipPhone);
  OpenTab();
  for (const DownloadTask& task :
       {finished, running, spoilt[0].first, spoilt[1].first, spoilt[2].first}) {
    SCOPED_TRACE(task.episodeId);
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
  }
  EXPECT_EQ(Stored(finished)->localPath, finished_file);
}

// Two accounts share an episode's file name. Another account's finished file is never taken over:
// a row of this one for the same episode shares it once it is the service's file, and deleting
// that row leaves the file to the other.
TEST_F(DownloadEngineTest, AnotherAccountsFileIsSharedAndNeverTakenOver) {
  OpenTab();
  const DownloadTask mine = Episode(1);
  Queue({mine});
  ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
  // The file becomes another account's, as if that one had downloaded it.
  DownloadTask theirs;
  ASSERT_NO_FATAL_FAILURE(HandToAnotherAccount(mine, DownloadTaskState::kFinished, theirs));
  const auto before = fs::last_write_time(theirs.localPath);

  const auto downloads = service().Requests(kVideo).size();
  Queue({mine});
  ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
  EXPECT_EQ(Stored(mine)->localPath, theirs.localPath);
  EXPECT_EQ(service().Requests(kVideo).size(), downloads);
  EXPECT_THAT(Log(), testing::HasSubstr(" complete download task: episode " + mine.episodeId + " " +
                                        theirs.localPath + "\n"));
  EXPECT_EQ(fs::last_write_time(theirs.localPath), before);
  EXPECT_FALSE(fs::exists(theirs.localPath + ".jzdownload"));

  ASSERT_TRUE(CDownloadsModel::GetInstance().DeleteFinished(*Stored(mine)));
  EXPECT_FALSE(Stored(mine));
  EXPECT_TRUE(test::ReadFile(theirs.localPath) == Original());
}

// A task whose file another account's row holds waits for that row, and is not paused: it goes on
// by itself once that row has finished, after a restart, and once that row is deleted.
TEST_F(DownloadEngineTest, ATaskHeldByAnotherRowGoesOnOnceThatRowFinishesOrGoes) {
  OpenTab();
  const std::string original = Original();
  struct Case {
    const char* name;
    DownloadTaskState state;  // The other row's.
    std::string file;         // What lies at the name.
    DownloadLook look;        // How the held row looks.
  };
  const Case cases[] = {
      {"it downloads the file", DownloadTaskState::kDownloading, "", DownloadLook::kStopped},
      {"its file is not the episode", DownloadTaskState::kFinished,
       std::string(original.size(), 'x'), DownloadLook::kWrongFile},
  };
  std::vector<std::pair<DownloadTask, DownloadTask>> held;  // Mine, and the row that holds it.
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadTask mine = Episode(number++);
    Queue({mine});
    ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
    DownloadTask theirs;
    ASSERT_NO_FATAL_FAILURE(HandToAnotherAccount(mine, c.state, theirs));
    fs::remove(theirs.localPath);
    if (!c.file.empty()) {
      test::WriteFile(theirs.localPath, c.file);
      WriteEpisodeIdentity(theirs.localPath, theirs);
    }

    const auto downloads = service().Requests(kVideo).size();
    Queue({mine});
    ASSERT_TRUE(test::WaitFor([&] {
      const auto shown = CDownloadsModel::GetInstance().Shown(mine);
      return shown && shown->look == c.look;
    }));
    EXPECT_EQ(Stored(mine)->state, DownloadTaskState::kWaiting);
    EXPECT_EQ(service().Requests(kVideo).size(), downloads);
    held.emplace_back(mine, theirs);
  }

  // The other account's transfer ends while this one is away.
  DownloadTask& downloading = held[0].second;
  downloading.state = DownloadTaskState::kFinished;
  downloading.downloadedSize = std::ssize(original);
  CLocalData::GetInstance().UpdateDownloadTask(downloading);
  test::WriteFile(downloading.localPath, original);
  Restart();
  SignIn(demo::kVipPhone);
  OpenTab();
  ASSERT_TRUE(WaitForState(held[0].first, DownloadTaskState::kFinished));
  EXPECT_EQ(Stored(held[0].first)->localPath, downloading.localPath);
  EXPECT_TRUE(test::ReadFile(downloading.localPath) == original);

  // The row whose file is not the episode goes; what it leaves is taken back and checked.
  ASSERT_TRUE(test::WaitFor([&] {
    const auto shown = CDownloadsModel::GetInstance().Shown(held[1].first);
    return shown && shown->look == DownloadLook::kWrongFile;
  }));
  const DownloadTask& spoilt = held[1].second;
  ASSERT_TRUE(CLocalData::GetInstance().DeleteDownloadTask(spoilt));
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, spoilt);
  ASSERT_TRUE(WaitForState(held[1].first, DownloadTaskState::kFinished));
  ExpectIdentical(held[1].first);
}

// The row that holds a task's file goes while that file is being compared: the task does not stay
// held for a row that is no more, but is taken up again and checked afresh.
TEST_F(DownloadEngineTest, ATaskWhoseHolderGoesDuringTheComparisonIsTakenUpAgain) {
  OpenTab();
  const DownloadTask mine = Episode(1);
  Queue({mine});
  ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
  DownloadTask theirs;
  ASSERT_NO_FATAL_FAILURE(HandToAnotherAccount(mine, DownloadTaskState::kFinished, theirs));
  test::WriteFile(theirs.localPath, std::string(Original().size(), 'x'));
  WriteEpisodeIdentity(theirs.localPath, theirs);

  // The comparison runs on the download thread, which waits here until the holder has gone.
  std::promise<void> compare;
  nbase::ThreadManager::PostTask(kThreadVideoDownload,
                                 [go = compare.get_future().share()] { go.wait(); });
  Queue({mine});
  const bool comparing = test::WaitFor(
      [&] { return Log().find("compares the file that another row names") != std::string::npos; });
  ASSERT_TRUE(CLocalData::GetInstance().DeleteDownloadTask(theirs));
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, theirs);
  compare.set_value();
  ASSERT_TRUE(comparing);
  ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
  ExpectIdentical(mine);
}

// Whether another row names a task's file is read on the database thread. No transfer begins before
// the answer, and starts that come meanwhile begin the transfer once.
TEST_F(DownloadEngineTest, ATransferBeginsOnceTheStoreSaysNoOtherRowHoldsItsFile) {
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask task = Episode(1);
  std::promise<void> read;
  nbase::ThreadManager::PostTask(kThreadDb, [go = read.get_future().share()] { go.wait(); });
  Queue({task});
  const bool addressed = test::WaitFor([&] {
    const auto row = Stored(task);
    return row && row->state != DownloadTaskState::kInit;
  });
  const auto row = Stored(task);
  const bool waited = row && row->state == DownloadTaskState::kWaiting &&
                      service().Requests(kVideo).empty() && tab.queue().IsBusy();
  tab.queue().StartDownloadTask(*row);
  tab.queue().ContinueDownloadTask();
  tab.queue().StartByUser(*row);
  read.set_value();
  ASSERT_TRUE(addressed);
  EXPECT_TRUE(waited) << "the transfer began before the store answered";
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  EXPECT_EQ(service().Requests(kVideo).size(), 1u);
  ExpectIdentical(task);
}

// Another account's finished file comes to lie at the final name while a transfer runs. It is never
// replaced: the row shares it when it is the episode, and otherwise says that its file is not the
// service's. Its own partial file goes either way.
TEST_F(DownloadEngineTest, ATransferThatEndsBesideAnotherRowsFileLeavesThatFileAlone) {
  const std::string original = Original();
  const std::pair<const char*, std::string> files[] = {
      {"the episode", original},
      {"other bytes of its size", std::string(original.size(), 'x')},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    const DownloadTask mine = Episode(number++);
    service().Inject(kVideo, Fault::Throttle(4 << 20), 1);
    Queue({mine});
    ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kDownloading));
    DownloadTask theirs = *Stored(mine);
    theirs.uid = "777";
    theirs.state = DownloadTaskState::kFinished;
    theirs.downloadedSize = std::ssize(content);
    test::WriteFile(theirs.localPath, content);
    ASSERT_TRUE(CLocalData::GetInstance().InsertDownloadTask(theirs));
    struct stat before {};
    ASSERT_EQ(stat(theirs.localPath.c_str(), &before), 0);

    if (content == original) {
      ASSERT_TRUE(WaitForState(mine, DownloadTaskState::kFinished));
      EXPECT_EQ(Stored(mine)->localPath, theirs.localPath);
    } else {
      ASSERT_TRUE(test::WaitFor([&] {
        return Row(tab, mine) && Row(tab, mine)->GetStatusText() == u"文件校验失败，点击重试";
      }));
      EXPECT_NE(Stored(mine)->state, DownloadTaskState::kFinished);
    }
    struct stat after {};
    ASSERT_EQ(stat(theirs.localPath.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(test::ReadFile(theirs.localPath) == content);
    EXPECT_TRUE(test::WaitFor([&] { return !fs::exists(PartialPath(theirs)); }));
  }
}

// A stale file of this client's own, which no row holds, comes to lie at the final name while a
// transfer runs: the finished transfer takes its place, and the episode is fetched once.
TEST_F(DownloadEngineTest, AFinishedTransferReplacesAStaleFileOfItsOwnAtTheFinalName) {
  OpenTab();
  const DownloadTask task = Episode(1);
  service().Inject(kVideo, Fault::Throttle(4 << 20), 1);
  Queue({task});
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kDownloading));
  const std::string final_path = Stored(task)->localPath;
  test::WriteFile(final_path, std::string(Original().size(), 'x'));
  WriteEpisodeIdentity(final_path, task);
  ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
  ExpectIdentical(task);
  EXPECT_EQ(service().Requests(kVideo).size(), 1u);
}

// The speed meter reads what reached the disk each second, not the transfer's reports, which come
// every 200 KiB: a slow line shows its own speed, and one above 500 KiB/s never counts as slow.
TEST_F(DownloadEngineTest, TheSpeedIsWhatReachedTheDiskEachSecond) {
  nbase::SupportWeakCallback scope;
  std::map<std::string, std::vector<int>> kilobytes;  // What each task's row said, in turn.
  CDownloadsModel::GetInstance().SubscribeShown(
      scope.ToWeakCallback([&](const DownloadShown& shown) {
        const std::string text = nbase::WideToUtf8(shown.speed);
        double value = 0;
        if (shown.look == DownloadLook::kSpeed && std::sscanf(text.c_str(), "%lf", &value) == 1) {
          kilobytes[shown.task.episodeId].push_back(
              static_cast<int>(text.ends_with("M/s") ? value * 1024 : value));
        }
      }));
  const struct {
    std::size_t line;  // Bytes a second.
    int low;           // What each second must show, in KB/s.
    int high;
  } lines[] = {{100 << 10, 1, 199}, {550 << 10, 500, 2000}};
  int number = 1;
  for (const auto& line : lines) {
    SCOPED_TRACE(line.line);
    // Each line in a client of its own, whose download thread no earlier transfer keeps.
    if (number > 1) {
      Restart();
      SignIn(demo::kVipPhone);
    }
    CDownloadingTaskWindow& tab = OpenTab();
    const DownloadTask task = Episode(number++);
    service().Inject(kVideo, Fault::Throttle(line.line), 1);
    Queue({task});
    ASSERT_TRUE(test::WaitFor([&] {
      const auto row = Stored(task);
      return row && !row->localPath.empty() &&
             PartialSize(*row) > static_cast<std::int64_t>(line.line * 9 / 2);
    }));
    const std::vector<int>& shown = kilobytes[task.episodeId];
    ASSERT_GE(shown.size(), 3u);
    for (const int second : shown) {
      EXPECT_GE(second, line.low);
      EXPECT_LE(second, line.high);
    }
    test::Click(Row(tab, task)->Find<ui::Control>("pause_download"));
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kPaused));
  }
}

// A reply that is not the file that the address answer named, by its size or by the content hash
// that its tag names, finishes nothing: the row says so, and no file is left of it.
TEST_F(DownloadEngineTest, AReplyThatIsNotTheFileIsAFailureTheRowSays) {
  const std::string original = Original();
  const std::pair<const char*, Fault> replies[] = {
      {"half the file", Fault::Reply(original.substr(0, original.size() / 2))},
      {"a proxy's page", Fault::Reply("<html><body>Access denied</body></html>")},
      {"padded past its size", Fault::Reply(original + std::string(1 << 20, '\0'))},
      {"every 997th byte changed", Fault::Tamper(997)},
  };
  CDownloadingTaskWindow& tab = OpenTab();
  int number = 1;
  for (const auto& [name, fault] : replies) {
    SCOPED_TRACE(name);
    const DownloadTask task = Episode(number++);
    service().Inject(kVideo, fault, 1);
    Queue({task});
    ASSERT_TRUE(test::WaitFor([&] {
      return Row(tab, task) && Row(tab, task)->GetStatusText() == u"文件校验失败，点击重试";
    }));
    EXPECT_NE(Stored(task)->state, DownloadTaskState::kFinished);
    EXPECT_FALSE(fs::exists(Stored(task)->localPath));
    EXPECT_TRUE(test::WaitFor([&] { return !fs::exists(PartialPath(*Stored(task))); }));
    test::Click(Row(tab, task)->Find<ui::Control>("start_download"));
    ASSERT_TRUE(WaitForState(task, DownloadTaskState::kFinished));
    ExpectIdentical(task);
  }
}

// An address that can never work is never stored: the row offers its retry, which asks for a new
// one. A row that kept such an address from before asks for a new one too.
TEST_F(DownloadEngineTest, AnAddressThatCanNeverWorkIsAskedForAgain) {
  const std::string sign(32, 'a');
  const std::string answer =
      R"({"code":"0000","msg":"","data":{"m3u8":{"url":")" +
      local_service::Encrypt("file:///etc/passwd", sign.substr(4, 16), local_service::kStreamIv) +
      R"(","currentQuality":"HD","size":"9100","mediaId":1,"ptype":"mp4"},"newSign":")" + sign +
      R"("}})";
  CDownloadingTaskWindow& tab = OpenTab();
  const DownloadTask first = Episode(1);
  service().Inject(kAddress, Fault::Reply(answer), 1);
  Queue({first});
  ASSERT_TRUE(test::WaitFor([&] {
    return Row(tab, first) && Row(tab, first)->GetStatusText() == u"网络异常，点击重试";
  }));
  EXPECT_EQ(Stored(first)->downloadUrl, "");
  test::Click(Row(tab, first)->Find<ui::Control>("start_download"));
  ASSERT_TRUE(WaitForState(first, DownloadTaskState::kFinished));
  EXPECT_EQ(service().Requests(kAddress).size(), 2u);

  DownloadTask kept = Episode(2);
  kept.state = DownloadTaskState::kWaiting;
  kept.downloadUrl = kept.srcUrl = "file:///etc/passwd";
  kept.localPath = DownloadFolder() + "kept.mp4";
  ASSERT_TRUE(CLocalData::GetInstance().InsertDownloadTask(kept));
  Restart();
  SignIn(demo::kVipPhone);
  OpenTab();
  ASSERT_TRUE(WaitForState(kept, DownloadTaskState::kFinished));
  EXPECT_EQ(service().Requests(kAddress).size(), 3u);
  EXPECT_THAT(Stored(kept)->downloadUrl, testing::StartsWith("http"));
}

// Only a web address that names a host can ever be fetched; any other is not stored.
TEST(DownloadAddressTest, OnlyAWebAddressWithAHostIsTaken) {
  const std::pair<const char*, bool> addresses[] = {
      {"http://h/a.mp4?x=1", true},   {"HTTPS://127.0.0.1:8/a", true},
      {"https://u@h/a", true},        {"file:///etc/passwd", false},
      {"file://h/etc/passwd", false}, {"ftp://h/a.mp4", false},
      {"http:///a.mp4", false},       {"http://:80/a", false},
      {"http://h/a b", false},        {"h/a.mp4", false},
  };
  for (const auto& [address, taken] : addresses)
    EXPECT_EQ(IsDownloadAddress(address), taken) << address;
}

TEST(DownloadFileNameTest, TakesOnlyAPlainExtension) {
  const DownloadTask task{.seasonId = "1", .episodeId = "2", .title = "t", .quality = "HD"};
  const std::string digest = DownloadFileName(task, "http://h/x");
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(DownloadFileName(task, "http://h/a.mp4?x=1"), digest + ".mp4");
  EXPECT_EQ(DownloadFileName(task, "http://h/a.mp4"), digest);
  EXPECT_EQ(DownloadFileName(task, "http://h/a.b/../../c?x"), digest);
  EXPECT_EQ(DownloadFileName(task, "http://h/a.x\\..\\c?x"), digest);
}

}  // namespace
