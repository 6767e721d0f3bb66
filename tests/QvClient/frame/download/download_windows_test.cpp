#include <gmock/gmock.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/download/downloaded_task_window.h"
#include "QvClient/frame/download/player_download_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "QvClient/ui/download/download_rows.h"
#include "QvClient/ui/episode_titles.h"
#include "platform/os/file.h"
#include "tests/support/client/client_test.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

namespace demo = local_service::demo;
namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskGroup;
using channel::DownloadTaskState;
using local_service::Fault;

constexpr int kDrama = demo::kFreeDrama;

// Stands in for the personal centre, or for the player, which host these windows.
class HostWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "DownloadHost"; }
};

class DownloadWindowsTest : public test::EditionsTest {
 protected:
  std::string Uid() const { return std::to_string(CAccountModel::GetInstance().GetUser().id); }

  HWND Host() {
    if (!host_) {
      auto* host = ui::Window::Create(std::make_unique<HostWindow>(), {.title = u"Host"});
      host->SetRect({60, 60, 1160, 860});
      host->Show(ui::Activation::kTakeFocus);
      host_ = host->GetHWND();
    }
    return host_;
  }

  CPlayerDownloadWindow& OpenPicker(int drama = kDrama) {
    auto* picker = ui::Window::Create(std::make_unique<CPlayerDownloadWindow>(nullptr),
                                      {ui::WindowKind::kPopup, Host(), u"Picker"});
    picker->LoadDrama(drama, "");
    picker->CenterWindow();
    picker->Show(ui::Activation::kTakeFocus);
    return *picker;
  }

  CDownloadTaskWindowInterface& OpenTab(DownloadTab tab) {
    auto* tabs = dynamic_cast<CDownloadTabsInterface*>(
        CInterfaceComponent::GetInstance().Find(CDownloadTabsInterface::kName));
    auto* window = tabs->CreateTaskWindow(tab, Host(), "Tab");
    ui::Window* shown = ui::Window::FromHandle(window->GetHwnd());
    shown->SetRect(ui::GetWindowRect(Host()));
    shown->Show();
    return *window;
  }

  // An episode of the long drama, queued and not yet started.
  DownloadTask LongEpisode(int number) {
    return DownloadTask{.uid = Uid(),
                        .seasonId = std::to_string(demo::kLongDrama),
                        .episodeId = std::to_string(demo::EpisodeId(demo::kLongDrama, number)),
                        .title = "云外青崖",
                        .cover = service().PosterUrl(demo::kLongDrama),
                        .quality = "HD",
                        .state = DownloadTaskState::kInit,
                        .sort = number};
  }

  // Opens the store again after a test closed it, as the client opens it at its start.
  static void ReopenStore() {
    using utility::string::ws2s;
    ASSERT_TRUE(CLocalData::GetInstance().Open(
        {.database_path = ws2s(utility::fs::FileSystem::get_history_cache_dir()) +
                          ws2s(GetEdition().database_file),
         .client_id = CQvClientEnvManager::GetInstance().GetClientId(),
         .signed_in_user = [] {
           const Account account = CAccountModel::GetInstance().Get();
           return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
         }}));
  }

  std::vector<DownloadTask> Rows(DownloadTaskState state) const {
    std::vector<DownloadTask> rows;
    CLocalData::GetInstance().LoadDownloadTasks(Uid(), state, rows);
    return rows;
  }

  // A finished episode with a file of its own.
  DownloadTask Finished(int number, const std::string& quality) {
    const fs::path folder = DataFolder() / "episodes";
    fs::create_directories(folder);
    DownloadTask task{.uid = Uid(),
                      .seasonId = std::to_string(kDrama),
                      .seasonTag = "2024 / 内地",
                      .episodeId = std::to_string(demo::EpisodeId(kDrama, number)),
                      .title = "千嶂归鸿",
                      .quality = quality,
                      .localPath = folder / (std::to_string(number) + quality + ".mp4"),
                      .state = DownloadTaskState::kFinished,
                      .sort = number,
                      .fileSize = 1 << 20};
    test::WriteFile(task.localPath, std::string(1 << 20, 'x'));
    EXPECT_TRUE(CLocalData::GetInstance().InsertDownloadTask(task));
    return task;
  }

  void Screenshot(const std::string& name) {
    if (const char* folder = std::getenv("QV_SCREENSHOTS")) {
      test::SaveScreenshot(
          Host(), fs::path(folder) / (name + (GetParam() == EditionId::kA ? "-a.png" : "-b.png")));
    }
  }

  HWND host_ = nullptr;
};

std::vector<ui::CheckBox*> Tiles() {
  std::vector<ui::CheckBox*> tiles;
  if (auto* container = test::Find<ui::Box>("sidebar_selector_card_parent")) {
    for (auto* row : container->GetItems<ui::Box>()) {
      for (auto* tile : row->GetItems<ui::CheckBox>()) tiles.push_back(tile);
    }
  }
  return tiles;
}

TEST_P(DownloadWindowsTest, OnlyAMemberGetsTiles) {
  StartSignedIn(demo::kPlainPhone);
  OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return test::Find<ui::Button>("close")->IsEnabled(); }));
  EXPECT_TRUE(Tiles().empty());
}

// The rows take the quality shown at the click; what is queued is marked when the picker opens
// again, and the tip tells of it.
TEST_P(DownloadWindowsTest, StartQueuesTheCheckedEpisodesInTheChosenQuality) {
  StartSignedIn(demo::kVipPhone);
  auto& picker = OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3; }));
  for (int i = 0; i < 3; ++i) test::Click(Tiles()[i]);
  EXPECT_EQ(test::TextOf("start_download"), "开始下载(3)");
  Screenshot("picker");
  picker.OnQualityChosen("SD", u"标清");
  test::Click("start_download");
  // In any state: the personal centre's downloading tab may have downloaded them already.
  const auto rows = CDownloadsModel::GetInstance().LoadSeason(Uid(), std::to_string(kDrama));
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_EQ(row.quality, "SD");
  EXPECT_EQ(channel::parse_download_extra(rows[0].extraData).quality_desc, "标清");

  OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3; }));
  EXPECT_FALSE(Tiles()[0]->IsEnabled());
  EXPECT_TRUE(Tiles()[3]->IsEnabled());
  test::Click(Tiles()[0]);  // Queued: it cannot be checked again.
  EXPECT_EQ(test::TextOf("start_download"), "开始下载");
}

// Forty numbered episodes make four rows, which the list shows whole.
TEST_P(DownloadWindowsTest, FortyEpisodesShowWhole) {
  StartSignedIn(demo::kVipPhone);
  OpenPicker(demo::kLongListDrama);
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() == demo::kLongListEpisodes; }));
  test::Settle();
  const ui::Rect last = Tiles().back()->GetScreenRect();
  const ui::Rect view = test::Find<ui::ListBox>("episode_scroll")->GetScreenRect();
  EXPECT_LE(last.bottom, view.bottom);
  EXPECT_GE(Tiles().front()->GetScreenRect().top, view.top);
  Screenshot("picker-forty");
}

// A start that queues nothing, before the qualities have come or when the store refuses the rows,
// says so and announces nothing; the checked tiles stay checked and counted for another start.
TEST_P(DownloadWindowsTest, AStartThatQueuesNothingSaysSoAndKeepsTheChoice) {
  StartSignedIn(demo::kVipPhone);
  const auto start_and_expect_notice = [] {
    bool noticed = false;
    test::When([] { return test::FindText(u"加入下载列表失败，请稍后重试") != nullptr; },
               [&] {
                 noticed = true;
                 test::Click(WString(u"确定"));
               });
    test::Click("start_download");
    EXPECT_TRUE(noticed);
    EXPECT_EQ(test::FindText(u"已加入下载列表"), nullptr);
  };

  service().Inject("/watch/v4/priority_video_quality", Fault::Empty(), 1);
  auto& picker = OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3; }));
  test::Click(Tiles()[0]);
  test::Click(Tiles()[1]);
  start_and_expect_notice();
  EXPECT_TRUE(Rows(DownloadTaskState::kInit).empty());
  EXPECT_TRUE(Tiles()[0]->IsSelected());
  EXPECT_EQ(test::TextOf("start_download"), "开始下载(2)");
  test::Click(Tiles()[1]);
  EXPECT_EQ(test::TextOf("start_download"), "开始下载(1)");
  picker.OnQualityChosen("HD", u"高清");
  test::Click("start_download");
  const auto rows = CDownloadsModel::GetInstance().LoadSeason(Uid(), std::to_string(kDrama));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].episodeId, std::to_string(demo::EpisodeId(kDrama, 1)));

  OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3 && !Tiles()[1]->IsSelected(); }));
  test::Click(Tiles()[2]);
  test::Click(Tiles()[3]);
  CLocalData::GetInstance().Close();  // Every write fails, as on a full disk.
  start_and_expect_notice();
  // Nor can the rows be read then: the choice waits behind the retry.
  ASSERT_TRUE(test::WaitForText(u"下载记录读取失败"));
  ReopenStore();
  test::Click("retry_btn");
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3; }));
  EXPECT_TRUE(Tiles()[2]->IsSelected() && Tiles()[3]->IsSelected());
  EXPECT_EQ(test::TextOf("start_download"), "开始下载(2)");
}

// The tiles read the store again for a row of their drama that comes, finishes or goes, and for
// another user; not for a row that only moves on, a queue that loads again, or another drama.
TEST_P(DownloadWindowsTest, ThePickerReadsItsRowsOnlyWhenTheyMayHaveChanged) {
  using Change = CDownloadsModel::Change;
  StartSignedIn(demo::kVipPhone);
  OpenPicker();
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 6; }));
  enum class Of { kDrama, kOther, kAll };
  const struct {
    Change change;
    Of of;
    bool read;
  } cases[] = {
      {Change::kState, Of::kDrama, false},    {Change::kListed, Of::kAll, false},
      {Change::kFinished, Of::kOther, false}, {Change::kRemoved, Of::kOther, false},
      {Change::kAdded, Of::kOther, false},    {Change::kFinished, Of::kDrama, true},
      {Change::kRemoved, Of::kAll, true},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    // A row that the store holds and the tiles do not show yet.
    const DownloadTask row{.uid = Uid(),
                           .seasonId = std::to_string(kDrama),
                           .episodeId = std::to_string(demo::EpisodeId(kDrama, i + 1)),
                           .quality = "HD",
                           .state = DownloadTaskState::kInit,
                           .sort = i + 1};
    ASSERT_TRUE(CLocalData::GetInstance().InsertDownloadTask(row));
    const DownloadTask told = cases[i].of == Of::kDrama   ? row
                              : cases[i].of == Of::kOther ? LongEpisode(1)
                                                          : DownloadTask{};
    CDownloadsModel::GetInstance().Announce(cases[i].change, told);
    ASSERT_TRUE(test::WaitForThreads({kThreadDb}));
    EXPECT_EQ(Tiles()[i]->IsEnabled(), !cases[i].read) << i;
  }

  // Another member has none of these rows.
  SignIn(demo::kLifetimePhone);
  ASSERT_TRUE(test::WaitFor([] { return Tiles()[0]->IsEnabled(); }));
  EXPECT_TRUE(Tiles()[6]->IsEnabled());
}

// What is queued already is not known when the store cannot be read: nothing may be picked then.
TEST_P(DownloadWindowsTest, RowsThatCannotBeReadLeaveNothingToPick) {
  StartSignedIn(demo::kVipPhone);
  CLocalData::GetInstance().Close();
  OpenPicker();
  ASSERT_TRUE(test::WaitForText(u"下载记录读取失败"));
  EXPECT_TRUE(Tiles().empty());
  test::Click("select_all");
  EXPECT_EQ(test::TextOf("start_download"), "开始下载");
}

// Two qualities of one episode are two files; deleting one keeps the other, and only the dialog's
// confirm button deletes.
TEST_P(DownloadWindowsTest, DeletingAnEpisodeTakesItsQualityOnly) {
  StartSignedIn(demo::kVipPhone);
  const DownloadTask hd = Finished(1, "HD");
  const DownloadTask sd = Finished(1, "SD");
  const DownloadTask second = Finished(2, "HD");
  OpenTab(DownloadTab::kDownloaded);
  test::Click("expand_sub_episodes");
  ASSERT_TRUE(test::WaitForText(u"共3个视频"));
  Screenshot("downloaded");
  const auto items = test::Find<ui::Box>("episode_list_box")->GetItems<CHDownloadedItem>();
  ASSERT_EQ(items.size(), 3u);
  CHDownloadedItem* sd_item = nullptr;
  for (auto* item : items) {
    if (item->GetTask().quality == "SD") sd_item = item;
  }
  ASSERT_NE(sd_item, nullptr);
  // The dialog runs its own loop, so its answer is given from there.
  bool cancelled = false;
  test::When([] { return test::FindText(u"确定删除吗") != nullptr; },
             [&] {
               test::Click(u"取消");
               cancelled = true;
             });
  test::Click(sd_item->Find<ui::Control>("delete"));
  ASSERT_TRUE(test::WaitFor([&] { return cancelled && !test::FindText(u"确定删除吗"); }));
  EXPECT_TRUE(fs::exists(sd.localPath));
  EXPECT_EQ(Rows(DownloadTaskState::kFinished).size(), 3u);

  test::ClickWhenShown(WString(u"确定"));
  test::Click(sd_item->Find<ui::Control>("delete"));
  ASSERT_TRUE(test::WaitForText(u"共2个视频"));
  EXPECT_FALSE(fs::exists(sd.localPath));
  EXPECT_TRUE(fs::exists(hd.localPath));
  EXPECT_TRUE(fs::exists(second.localPath));
  EXPECT_EQ(Rows(DownloadTaskState::kFinished).size(), 2u);
}

// Rows that could not be read are not "none": the picker says so in place of its tiles, however
// long the list, offers nothing to pick, and its retry reads them again.
TEST_P(DownloadWindowsTest, ThePickerSaysItsRowsCouldNotBeReadAndReadsThemAgain) {
  StartSignedIn(demo::kVipPhone);
  Finished(1, "HD");
  CLocalData::GetInstance().Close();
  OpenPicker();
  ASSERT_TRUE(test::WaitForText(u"下载记录读取失败"));
  // The drama's episodes and its qualities have come too, and the picker has read all that it
  // asked for.
  ASSERT_TRUE(test::WaitFor([] { return test::Find<ui::Button>("close")->IsEnabled(); }));
  ASSERT_TRUE(test::WaitForText(u"标清"));
  ASSERT_TRUE(test::WaitForThreads({kThreadNet, kThreadDb}));
  test::Settle();
  ASSERT_TRUE(test::WaitForThreads({kThreadNet, kThreadDb}));
  EXPECT_TRUE(Tiles().empty());
  EXPECT_FALSE(test::Find<ui::Control>("start_download")->IsEnabled());
  Screenshot("picker_rows_failed");

  ReopenStore();
  // The retry reads the rows again; a read that the store's opening set going may be first, and
  // is let end before the retry is looked for.
  test::Settle();
  ASSERT_TRUE(test::WaitForThreads({kThreadDb}));
  test::Settle();
  if (Tiles().empty()) test::Click("retry_btn");
  ASSERT_TRUE(test::WaitFor([] { return Tiles().size() > 3 && Tiles()[1]->IsEnabled(); }));
  EXPECT_FALSE(test::FindText(u"下载记录读取失败"));
  // The finished episode is marked as the rows say.
  EXPECT_FALSE(Tiles()[0]->IsEnabled());
  test::Click(Tiles()[1]);
  EXPECT_EQ(test::TextOf("start_download"), "开始下载(1)");
}

// A user without episodes sees that there are none, and the log says so.
TEST_P(DownloadWindowsTest, AnEmptyDownloadedListSaysSo) {
  StartSignedIn(demo::kVipPhone);
  OpenTab(DownloadTab::kDownloaded);
  ASSERT_TRUE(test::WaitForText(u"暂无已下载的视频"));
  EXPECT_THAT(Log(), testing::HasSubstr("downloaded task of " + Uid() + " is empty."));
}

// Episodes that cannot be read are not "none": either tab says that it could not load.
TEST_P(DownloadWindowsTest, AListThatCannotBeReadSaysSo) {
  StartSignedIn(demo::kVipPhone);
  Finished(1, "HD");
  ASSERT_TRUE(CLocalData::GetInstance().InsertDownloadTask(LongEpisode(1)));
  CLocalData::GetInstance().Close();
  for (const auto& [tab, none] : {std::pair{DownloadTab::kDownloading, u"暂无下载中的视频"},
                                  std::pair{DownloadTab::kDownloaded, u"暂无已下载的视频"}}) {
    const HWND window = OpenTab(tab).GetHwnd();
    ASSERT_TRUE(test::WaitForText(u"加载失败")) << static_cast<int>(tab);
    EXPECT_NE(test::FindText(u"重试"), nullptr);
    EXPECT_EQ(test::FindText(none), nullptr);
    ui::DestroyWindow(window);
  }
}

// An episode whose file cannot be deleted keeps its row and stays listed: a file without a row
// would stay on the disk for ever.
TEST_P(DownloadWindowsTest, ADeletedEpisodeWhoseFileStaysKeepsItsRow) {
  StartSignedIn(demo::kVipPhone);
  const DownloadTask first = Finished(1, "HD");
  const DownloadTask second = Finished(2, "HD");
  OpenTab(DownloadTab::kDownloaded);
  test::Click("expand_sub_episodes");
  ASSERT_TRUE(test::WaitForText(u"共2个视频"));
  const auto item = [](const DownloadTask& task) -> CHDownloadedItem* {
    for (auto* item : test::Find<ui::Box>("episode_list_box")->GetItems<CHDownloadedItem>()) {
      if (item->GetTask().episodeId == task.episodeId) return item;
    }
    return nullptr;
  };
  {
    const os::ScopedFailingFileChange failing(1);
    bool confirmed = false;
    test::When([] { return test::FindText(u"确定删除吗") != nullptr; },
               [&] {
                 test::Click(u"确定");
                 confirmed = true;
               });
    test::Click(item(first)->Find<ui::Control>("delete"));
    ASSERT_TRUE(test::WaitFor([&] { return confirmed && !test::FindText(u"确定删除吗"); }));
    // Only the first file delete fails.
    test::ClickWhenShown(WString(u"确定"));
    test::Click(item(second)->Find<ui::Control>("delete"));
    ASSERT_TRUE(test::WaitForText(u"共1个视频"));
  }
  EXPECT_TRUE(fs::exists(first.localPath));
  EXPECT_FALSE(fs::exists(second.localPath));
  ASSERT_EQ(Rows(DownloadTaskState::kFinished).size(), 1u);
  EXPECT_EQ(Rows(DownloadTaskState::kFinished)[0].episodeId, first.episodeId);
  EXPECT_NE(item(first), nullptr);
  EXPECT_EQ(item(second), nullptr);
}

// One row runs at a time with its speed; pausing it starts the next, and "全部开始" appears.
TEST_P(DownloadWindowsTest, PausingTheRunningRowStartsTheNext) {
  StartSignedIn(demo::kVipPhone);
  service().Inject("long-HD.mp4", Fault::Throttle(1 << 20));
  CDownloadsModel::GetInstance().Add({LongEpisode(1), LongEpisode(2)});
  OpenTab(DownloadTab::kDownloading);
  const auto rows = [] {
    return test::Find<ui::ListBox>("vlist_root")->GetItems<CHDownloadingBox>();
  };
  ASSERT_TRUE(test::WaitFor([&] {
    // The speed meter's reading, such as "1024 KB/s", not the skin's "0KB/s".
    const WString speed = rows().size() == 2 ? rows()[0]->GetStatusText() : u"";
    return speed.ends_with(u" KB/s") && speed != u"0 KB/s" &&
           !rows()[0]->Find<ui::Control>("poster")->GetBkImage().empty();
  }));
  EXPECT_EQ(rows()[1]->GetStatusText(), u"0KB/s");
  Screenshot("downloading");
  test::Click(rows()[0]->Find<ui::Control>("pause_download"));
  ASSERT_TRUE(test::WaitFor([&] { return rows()[0]->GetStatusText() == u"暂停中"; }));
  ASSERT_TRUE(test::WaitFor([&] {
    std::vector<DownloadTask> running;
    CLocalData::GetInstance().LoadDownloadTasks(Uid(), DownloadTaskState::kDownloading, running);
    return running.size() == 1 && running[0].IsSameTask(LongEpisode(2));
  }));
  EXPECT_TRUE(test::Find<ui::Control>("start_all_download")->IsVisible());
}

// In the personal centre: the picker's rows run in the downloading tab, and the finished ones are
// listed in the downloaded tab.
TEST_P(DownloadWindowsTest, ThePersonalCentreHostsBothTabs) {
  StartSignedIn(demo::kVipPhone);
  service().Inject("long-HD.mp4", Fault::Throttle(2 << 20));
  CDownloadsModel::GetInstance().Add({LongEpisode(1), LongEpisode(2)});
  CEventHub::GetInstance().Notify(AppEvent::kDownloadAdded);
  ASSERT_TRUE(CInterfaceComponent::GetMainInterface()->ShowPersonalCenterTab(
      PersonalCenterTab::kDownloading));
  ASSERT_TRUE(test::WaitFor([] {
    for (ui::Control* control : test::FindAll("speed")) {
      if (const std::string speed = nbase::WideToUtf8(control->GetText());
          speed.ends_with(" M/s") || (speed.ends_with(" KB/s") && speed != "0 KB/s")) {
        return true;
      }
    }
    return false;
  }));
  ClientTest::Screenshot("centre-downloading");
  service().ClearFaults();
  ASSERT_TRUE(test::WaitFor(
      [&] {
        std::vector<DownloadTask> done;
        CLocalData::GetInstance().LoadDownloadTasks(Uid(), DownloadTaskState::kFinished, done);
        return done.size() == 2;
      },
      std::chrono::seconds(30)));
  ASSERT_TRUE(CInterfaceComponent::GetMainInterface()->ShowPersonalCenterTab(
      PersonalCenterTab::kDownloaded));
  ASSERT_TRUE(test::WaitForText(u"共2个视频"));
  ClientTest::Screenshot("centre-downloaded");
}

// Both lists' "setting" button opens the download-folder dialog over the list.
TEST_P(DownloadWindowsTest, TheSettingButtonOpensTheDownloadFolder) {
  StartSignedIn(demo::kVipPhone);
  for (const PersonalCenterTab tab :
       {PersonalCenterTab::kDownloading, PersonalCenterTab::kDownloaded}) {
    ASSERT_TRUE(CInterfaceComponent::GetMainInterface()->ShowPersonalCenterTab(tab));
    bool shown = false;
    test::When([] { return test::Find("download_path_edit") != nullptr; },
               [&] {
                 shown = true;
                 test::PressKey(VK_ESCAPE);
               });
    test::Click("setting");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(test::Find("download_path_edit"));
  }
}

FOR_BOTH_EDITIONS(DownloadWindowsTest);

TEST(DownloadGroupsTest, SeasonsComeByTheirFirstEpisodeAndEpisodesInOrder) {
  const auto task = [](std::string season, int sort, std::uint64_t timestamp) {
    return DownloadTask{.seasonId = season,
                        .episodeId = season + std::to_string(sort),
                        .title = season + std::to_string(timestamp),
                        .quality = "HD",
                        .sort = sort,
                        .timestamp = timestamp};
  };
  // A's episode 1 was queued first, B's only one after it, though A got another one last.
  const auto groups =
      GroupDownloadedTasks({task("A", 3, 1), task("A", 1, 2), task("B", 1, 3), task("A", 2, 4)});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].seasonId, "B");
  EXPECT_EQ(groups[1].title, "A1");  // From the oldest row.
  std::vector<int> order;
  for (const auto& episode : groups[1].tasks) order.push_back(episode.sort);
  EXPECT_THAT(order, testing::ElementsAre(1, 2, 3));
}

TEST(TileStateTest, TheNewestRowOfTheEpisodeDecides) {
  const std::vector<DownloadTask> rows = {
      {.episodeId = "1", .quality = "HD", .state = DownloadTaskState::kFinished},
      {.episodeId = "1", .quality = "SD", .state = DownloadTaskState::kPaused},
      {.episodeId = "2", .quality = "HD", .state = DownloadTaskState::kFinished}};
  EXPECT_EQ(TileState(rows, "1", false), EpisodeItemState::kQueued);
  EXPECT_EQ(TileState(rows, "2", true), EpisodeItemState::kDownloadedPlaying);
  EXPECT_EQ(TileState(rows, "3", true), EpisodeItemState::kAvailablePlaying);
  const EpisodeTitleWidths picker = {48, 104, 200, 250};
  EXPECT_EQ(ClassOfTitleWidth(48, picker), kEpisodeNarrow);
  EXPECT_EQ(ClassOfTitleWidth(49, picker), kEpisodeShort);
  EXPECT_EQ(ClassOfTitleWidth(201, picker), kEpisodeLong);
  EXPECT_EQ(ClassOfTitleWidth(251, picker), kEpisodeTwoLine);
}

}  // namespace
