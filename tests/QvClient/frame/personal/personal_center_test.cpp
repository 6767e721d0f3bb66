#include <gmock/gmock.h>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/personal/favorite_module_window.h"
#include "QvClient/frame/personal/history_windows.h"
#include "QvClient/frame/personal/personal_center_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/main/interfaces/history_windows_interface.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "tests/support/client/client_test.h"

namespace {

namespace demo = local_service::demo;
using local_service::Fault;
using test::Click;
using test::WaitFor;
using test::WaitForText;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// As wide as the list's scroll bar is.
constexpr int kScrollBarBreadth = 10;
constexpr char kHistoryList[] = "/user/history/list";
constexpr char kHistorySave[] = "/user/history/save";
constexpr char kHistoryClear[] = "/user/history/clear-all";
constexpr char kFavorites[] = "/user/v4/subscribe/seasons";
constexpr char kDeleteFavorites[] = "/behavior/v4/favourite/cancel-season";

std::uint64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// As the player leaves an episode: half of episode 2 of that drama, watched just now.
void Watch(int drama, const std::string& title, std::uint64_t when = NowMs()) {
  channel::HistoryAlbumStruct entry;
  entry.title = title;
  entry.seasonId = std::to_string(drama);
  entry.episodeId = std::to_string(demo::EpisodeId(drama, 2));
  entry.episode = 2;
  entry.totalLen = 20'000;
  entry.seekToPosition = 10'000;
  entry.type = 2;
  entry.localTime = when;
  CWatchHistoryModel::GetInstance().Record(entry);
}

class PersonalCenterTest : public test::EditionsTest {
 protected:
  void OpenTab(PersonalCenterTab tab) {
    ASSERT_TRUE(CInterfaceComponent::GetMainInterface()->ShowPersonalCenterTab(tab));
    test::Settle();
  }

  ui::Window* Tab(std::string_view class_name) const { return test::FindWindow(class_name); }

  // Hidden controls too, which test::Find passes over.
  static bool Shown(std::string_view name) {
    const ui::Window* centre = test::FindWindow(EditionName("PersonalCenterUI"));
    const ui::Control* control = centre ? centre->Find(name) : nullptr;
    return control && control->IsVisible();
  }

  // The titles of the cards that a tab shows, in order.
  std::vector<std::string> Titles(std::string_view class_name) const {
    std::vector<std::string> titles;
    ui::Window* window = Tab(class_name);
    if (!window || !window->IsVisible()) return titles;
    ui::ForEachControl(*window->GetRoot(), [&](ui::Control& control) {
      if (control.GetName() == "title" && control.IsVisible()) {
        titles.push_back(nbase::WideToUtf8(control.GetText()));
      }
    });
    return titles;
  }
  std::vector<std::string> HistoryTitles() const { return Titles("HistoryModuleWindow"); }
  std::vector<std::string> FavoriteTitles() const { return Titles("FavoriteModuleWindow"); }

  static std::string Page(const local_service::Request& request) {
    return request.Param(request.path == kFavorites ? "page" : "pageNum");
  }
  std::vector<std::string> PagesAskedFor(const char* path) {
    std::vector<std::string> pages;
    for (const auto& request : service().Requests(path)) pages.push_back(Page(request));
    return pages;
  }

  // The picture of the notice that says that, which tells a success from a failure.
  static std::string NoticePicture(WStringView text) {
    const ui::Control* label = test::FindText(text);
    const ui::Control* box = label ? label->GetWindow()->Find("notice_box") : nullptr;
    return box ? box->GetBkImage() : "<no notice>";
  }

  void WheelDownAtTheEnd(std::string_view class_name) {
    ui::Window* window = Tab(class_name);
    auto* list = window->Find<ui::ListBox>("client");
    test::Settle();
    list->SetScrollPos(list->GetScrollRange());
    test::Wheel(window->ClientToScreen({300, 300}), -1);
  }
};

TEST_P(PersonalCenterTest, SignedInShowsTheUserAndTheHistoryMergedOncePerSeasonAfterOneUpload) {
  Start();
  Watch(demo::kFreeDrama, "千嶂归鸿");
  Watch(demo::kHlsDrama, "上元旧约");
  OpenTab(PersonalCenterTab::kHistory);
  EXPECT_EQ(test::TextOf("nick_name"), "登录/注册");
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 2; }));

  SignIn(demo::kLibraryPhone);
  // The device's entries go up with the user's.
  ASSERT_TRUE(WaitForRequest(kHistorySave));
  EXPECT_THAT(service().Requests(kHistorySave).front().body, HasSubstr(R"("seasonId":"1016")"));
  EXPECT_TRUE(WaitForText(u"书架满满"));
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  Screenshot("personal-center-history");

  const std::vector<std::string> titles = HistoryTitles();
  // The service knows 1001 too, but watched earlier: the local entry wins, once.
  EXPECT_EQ(std::ranges::count(titles, "千嶂归鸿 第2集"), 1);
  EXPECT_EQ(
      std::ranges::count_if(titles, [](const std::string& t) { return t.starts_with("千嶂归鸿"); }),
      1);
  EXPECT_TRUE(test::FindText(u"已观看50%"));
  EXPECT_TRUE(test::FindText(u"七日内"));
  EXPECT_TRUE(test::FindText(u"两个月内"));

  // The sync marks what the service accepted, and the next merge keeps the mark.
  ASSERT_TRUE(WaitFor([] { return CWatchHistoryModel::GetInstance().GetNotUploaded().empty(); }));
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  test::Settle();
  EXPECT_THAT(CWatchHistoryModel::GetInstance().GetNotUploaded(), testing::IsEmpty());
}

TEST_P(PersonalCenterTest, TheHistoryPagesOnTheWheelAndAsksForAFailedPageAgain) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  // The first page may still be asked for again while the sign-in settles, so the fault and the
  // checks name the second page.
  const auto second_pages = [&] {
    std::vector<std::string> pages = PagesAskedFor(kHistoryList);
    std::erase(pages, "1");
    return pages;
  };
  service().Inject("pageNum=2", Fault::Refuse(), 1);
  // While a page is loading, and after the refusal until it has come back, the wheel asks for
  // nothing.
  ASSERT_TRUE(WaitFor([&] {
    WheelDownAtTheEnd("HistoryModuleWindow");
    return !second_pages().empty();
  }));
  // Nor is an answer that does not read the end of the list.
  service().Inject("pageNum=2", Fault::Reply(R"({"code":"0000","data":[]})"), 1);
  ASSERT_TRUE(WaitFor([&] {
    WheelDownAtTheEnd("HistoryModuleWindow");
    return second_pages().size() >= 2;
  }));
  ASSERT_TRUE(WaitFor([&] {
    WheelDownAtTheEnd("HistoryModuleWindow");
    return second_pages().size() >= 3;
  }));
  // The second page is the last: the wheel asks for nothing more.
  EXPECT_THAT(second_pages(), testing::ElementsAre("2", "2", "2"));
  // The 27th is older than two months, and shows nowhere.
  EXPECT_TRUE(WaitFor([&] { return HistoryTitles().size() == demo::kLibraryHistory - 1; }));
  for (int turn = 0; turn < 3; ++turn) {
    WheelDownAtTheEnd("HistoryModuleWindow");
    ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  }
  EXPECT_THAT(second_pages(), testing::ElementsAre("2", "2", "2"));
}

TEST_P(PersonalCenterTest, ClearingDropsALateAnswerAndSurvivesARestart) {
  StartSignedIn(demo::kLibraryPhone);
  service().Inject(kHistoryList, Fault::Hold(), 1);
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitForRequest(kHistoryList));

  test::ClickWhenShown(WString(u"确定"));
  Click("clear_history");
  ASSERT_TRUE(WaitForRequest(kHistoryClear));
  service().Release();
  test::Settle();
  EXPECT_TRUE(WaitForText(u"暂无观看记录"));
  EXPECT_THAT(HistoryTitles(), testing::IsEmpty());
  EXPECT_THAT(CWatchHistoryModel::GetInstance().GetList(), testing::IsEmpty());

  Restart();
  SignIn(demo::kLibraryPhone);
  const std::size_t asked = service().Requests(kHistoryList).size();
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitForRequest(kHistoryList, asked + 1));
  test::Settle();
  EXPECT_THAT(HistoryTitles(), testing::IsEmpty());
}

// The history of a saved sign-in is asked with its token, once the sign-in has come: asked before,
// the service would refuse it as from somebody signed out.
TEST_P(PersonalCenterTest, TheHistoryWaitsForTheSavedSignIn) {
  constexpr char kUserInfo[] = "/client/user/info";
  const auto signed_out_asks = [&] {
    return std::ranges::count_if(service().Requests(kHistoryList), [](const auto& request) {
      return request.Header("token").empty();
    });
  };
  StartSignedIn(demo::kLibraryPhone);
  service().Inject(kUserInfo, Fault::Hold(), 1);
  const auto before = signed_out_asks();
  const std::size_t users = service().Requests(kUserInfo).size();
  Restart();
  ASSERT_TRUE(WaitForRequest(kUserInfo, users + 1));
  test::Settle();
  const std::size_t asked = service().Requests(kHistoryList).size();

  service().Release();
  ASSERT_TRUE(WaitFor([] { return IsUserSignedIn(); }));
  ASSERT_TRUE(WaitForRequest(kHistoryList, asked + 1));
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  EXPECT_EQ(signed_out_asks(), before);
}

// A signed-in user's history that could not be had is no empty history: the tab says that it
// could not load, and its retry brings the history.
TEST_P(PersonalCenterTest, AHistoryThatCouldNotLoadIsNotShownAsNone) {
  service().Inject(kHistoryList, Fault::Refuse());
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kHistory);
  const WString failure = ByEdition(u"网络加载失败", u"网络错误，请检查网络设置");
  ASSERT_TRUE(WaitForText(failure));
  EXPECT_FALSE(test::FindText(u"暂无观看记录"));
  EXPECT_THAT(HistoryTitles(), testing::IsEmpty());

  service().ClearFaults();
  Click("retry_btn");
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  EXPECT_FALSE(test::FindText(failure));
}

// While the favourites are on their way, the tab claims none: not those of the list before, and
// not that there are none.
TEST_P(PersonalCenterTest, FavouritesOnTheirWayAreNotShownAsNone) {
  StartSignedIn();
  OpenTab(PersonalCenterTab::kFavorites);
  ASSERT_TRUE(WaitForText(u"还没有收藏的剧集"));
  const std::size_t asked = service().Requests(kFavorites).size();
  service().Inject(kFavorites, Fault::Hold(), 1);
  OpenTab(PersonalCenterTab::kHistory);
  OpenTab(PersonalCenterTab::kFavorites);
  ASSERT_TRUE(WaitForRequest(kFavorites, asked + 1));
  test::Settle();
  EXPECT_FALSE(test::FindText(u"还没有收藏的剧集"));
  service().Release();
  EXPECT_TRUE(WaitForText(u"还没有收藏的剧集"));
}

// Over the failure view there is nothing to edit; showing the centre again asks again.
TEST_P(PersonalCenterTest, FavouritesThatCouldNotLoadOfferNoEditingAndComeBackWithTheCentre) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kFavorites);
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == 40; }));
  const auto shown = [](const char* name) { return test::Find(name) != nullptr; };
  Click("edit_favor");
  ASSERT_TRUE(shown("select_all_favor"));

  service().Inject(kFavorites, Fault::Fail());
  Click("by_update_time");
  ASSERT_TRUE(WaitForText(ByEdition(u"网络加载失败", u"网络错误，请检查网络设置")));
  for (const char* name : {"edit_favor", "edit_box", "select_all_favor"}) {
    EXPECT_FALSE(shown(name)) << name;
  }

  service().ClearFaults();
  main_frame().ShowChannelPage(1);
  main_frame().ShowPreviousPage();
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == 40; }));
  EXPECT_TRUE(shown("edit_favor"));
  EXPECT_FALSE(shown("edit_box"));
}

// Until the service has forgotten the history, both windows keep it, and say why.
TEST_P(PersonalCenterTest, AClearThatTheServiceRefusesKeepsTheHistory) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  std::vector<std::string> notices;
  const auto note_refusal = [&] {
    test::When([] { return test::FindText(kHistoryClearRefused) != nullptr; },
               [&] {
                 notices.push_back("refused");
                 Click("msg_box_btn_ok");
               });
  };

  service().Inject(kHistoryClear, Fault::Refuse(), 1);
  test::ClickWhenShown(WString(u"确定"));
  note_refusal();
  Click("clear_history");
  ASSERT_TRUE(WaitFor([&] { return notices.size() == 1; }));
  EXPECT_EQ(HistoryTitles().size(), 20u);
  EXPECT_FALSE(CWatchHistoryModel::GetInstance().GetList().empty());

  service().Inject(kHistoryClear, Fault::Refuse(), 1);
  CInterfaceComponent::GetMainInterface()->ShowFullHistoryWindow();
  ASSERT_TRUE(test::WaitForControl("clear_all"));
  note_refusal();
  Click("clear_all");
  ASSERT_TRUE(WaitFor([&] { return notices.size() == 2; }));
  EXPECT_TRUE(test::Find("clear_all"));
  EXPECT_FALSE(CWatchHistoryModel::GetInstance().GetList().empty());
  EXPECT_EQ(service().Requests(kHistoryClear).size(), 2u);
}

// Every card of the grid stays clear of the scroll bar, which lies over the list's right edge, and
// every span wraps at the same count.
TEST_P(PersonalCenterTest, TheHistoryGridKeepsClearOfTheScrollBar) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  ASSERT_TRUE(WaitFor([&] {
    WheelDownAtTheEnd("HistoryModuleWindow");
    return HistoryTitles().size() == demo::kLibraryHistory - 1;
  }));
  const auto* list = Tab("HistoryModuleWindow")->Find<ui::ListBox>("client");
  ASSERT_GT(list->GetScrollRange().y, 0) << "No scroll bar to keep clear of.";
  const CardGrid grid = ComputeHistoryGrid(list->GetWidth());
  std::size_t full_rows = 0;
  for (auto* card : list->GetItems<CHistoryModuleCardBox>()) {
    for (auto* row : card->Find<ui::Box>("container")->GetItems<CHCategoryCardBox>()) {
      EXPECT_LE(row->GetCount(), grid.columns);
      if (row->GetCount() < grid.columns) continue;
      ++full_rows;
      const ui::Control* last = row->GetItemAt(row->GetCount() - 1);
      EXPECT_LE(last->GetPos().right, list->GetPos().right - kScrollBarBreadth)
          << nbase::WideToUtf8(card->GetKey());
    }
  }
  EXPECT_GT(full_rows, 0u);
}

// Under the tab row, the history grid keeps the margins of the favourites' list: it starts where
// their cards start, and its full rows end where theirs may.
TEST_P(PersonalCenterTest, TheHistoryGridLinesUpWithTheFavourites) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kFavorites);
  ASSERT_TRUE(WaitFor([&] { return !FavoriteTitles().empty(); }));
  const ui::Window* favourites = Tab("FavoriteModuleWindow");
  const auto* shelf = favourites->Find<ui::ListBox>("client");
  const ui::Rect inside = shelf->GetPos().Deflated(shelf->GetPadding());
  const int left = favourites->ClientToScreen(inside.TopLeft()).x;
  const int right = left + inside.Width();

  OpenTab(PersonalCenterTab::kHistory);
  ASSERT_TRUE(WaitFor([&] { return HistoryTitles().size() == 20; }));
  const ui::Window* history = Tab("HistoryModuleWindow");
  const auto* list = history->Find<ui::ListBox>("client");
  const CardGrid grid = ComputeHistoryGrid(list->GetWidth());
  std::size_t full_rows = 0;
  for (auto* card : list->GetItems<CHistoryModuleCardBox>()) {
    SCOPED_TRACE(nbase::WideToUtf8(card->GetKey()));
    for (auto* row : card->Find<ui::Box>("container")->GetItems<CHCategoryCardBox>()) {
      EXPECT_EQ(history->ClientToScreen(row->GetItemAt(0)->GetPos().TopLeft()).x, left);
      if (row->GetCount() < grid.columns) continue;
      ++full_rows;
      const ui::Control* last = row->GetItemAt(row->GetCount() - 1);
      EXPECT_LE(history->ClientToScreen(last->GetPos().TopLeft()).x + last->GetWidth(), right);
    }
  }
  EXPECT_GT(full_rows, 0u);
}

TEST_P(PersonalCenterTest, TheMembershipLineFollowsTheAccount) {
  struct Case {
    const char* phone;
    bool renews;
    WStringView line_b;
  };
  const Case cases[] = {
      {demo::kPlainPhone, false, u"减少广告 下载提速 最高4K"},
      {demo::kVipPhone, true, u"有效期至"},
      {demo::kLapsedPhone, GetParam() == EditionId::kB, u"减少广告 下载提速 最高4K"},
      {demo::kLifetimePhone, true, u"永久会员"}};
  Start();
  OpenTab(PersonalCenterTab::kHistory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone);
    SignIn(c.phone);
    ASSERT_TRUE(WaitFor([&] { return Shown("setting"); }));
    EXPECT_EQ(Shown("continue_vip"), c.renews);
    EXPECT_NE(Shown("open_vip"), c.renews);
    if (GetParam() == EditionId::kB) {
      EXPECT_THAT(test::TextOf("vip_tip_text"), HasSubstr(nbase::WideToUtf8(WString(c.line_b))));
    } else {
      EXPECT_EQ(Shown("expired_date"), std::string(c.phone) != demo::kPlainPhone &&
                                           std::string(c.phone) != demo::kLapsedPhone);
    }
    // Only the confirm button signs out: the box dismissed leaves the user signed in.
    test::When([] { return test::FindWindow(EditionName("MessageBoxFrame")) != nullptr; },
               [] { test::PressKey(VK_ESCAPE); });
    Click("logout");
    test::Settle();
    ASSERT_TRUE(IsUserSignedIn());
    test::ClickWhenShown(WString(u"确定"));
    Click("logout");
    ASSERT_TRUE(WaitFor([] { return !IsUserSignedIn(); }));
    ASSERT_TRUE(WaitForText(u"登录/注册"));
  }
  Click("nick_name");
  EXPECT_TRUE(WaitFor([] { return test::FindWindow(EditionName("LoginUI")) != nullptr; }));
}

TEST_P(PersonalCenterTest, FavouritesPageAndDeleteTheTickedCards) {
  StartSignedIn(demo::kLibraryPhone);
  OpenTab(PersonalCenterTab::kFavorites);
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == 40; }));
  WheelDownAtTheEnd("FavoriteModuleWindow");
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == demo::kLibraryFavorites; }));
  const std::vector<std::string> all = FavoriteTitles();

  // The other order starts again from its first page.
  Click("by_update_time");
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == 40 && FavoriteTitles() != all; }));
  EXPECT_EQ(service().Requests(kFavorites).back().Param("sort"), "seasonCreateTime");
  EXPECT_EQ(service().Requests(kFavorites).back().Param("page"), "1");
  Click("by_favor_time");
  ASSERT_TRUE(WaitFor([&] { return FavoriteTitles().size() == 40; }));
  const std::vector<std::string> first_page = FavoriteTitles();

  // The buttons keep within the line under the tabs.
  const ui::Rect tab_line = test::Find("tab_line")->GetScreenRect();
  EXPECT_LE(test::Find("edit_favor")->GetScreenRect().right, tab_line.right);
  Click("edit_favor");
  EXPECT_LE(test::Find("cancel_edit_favor")->GetScreenRect().right, tab_line.right);
  const std::vector<ui::Control*> ticks = test::FindAll("select_it");
  Click(ticks[0]);
  Click(ticks[1]);
  EXPECT_EQ(test::TextOf("delete_favor"), "删除(2)");
  Screenshot("favourites-edit");

  // A deletion that the service refuses or never answers deletes nothing: the cards come back to
  // their places, the edit mode stays, and the user is told.
  const Fault kFailures[] = {Fault::Refuse(), Fault::HangUp()};
  for (std::size_t i = 0; i < std::size(kFailures); ++i) {
    SCOPED_TRACE(i);
    const std::size_t pages = service().Requests(kFavorites).size();
    service().Inject(kDeleteFavorites, kFailures[i], 1);
    if (i > 0) {
      // The last failure's notice goes first, so that the one awaited below is this one's.
      test::AdvanceClock(std::chrono::seconds(5));
      ASSERT_TRUE(WaitFor([] { return !test::FindText(u"删除失败，请稍后重试"); }));
      Click(test::FindAll("select_it")[0]);
      Click(test::FindAll("select_it")[1]);
    }
    Click("delete_favor");
    ASSERT_TRUE(WaitForRequest(kDeleteFavorites, i + 1));
    EXPECT_TRUE(WaitForText(u"删除失败，请稍后重试"));
    EXPECT_EQ(NoticePicture(u"删除失败，请稍后重试"), "login/notice_failed_bg.png");
    if (i == 0) Screenshot("favourites-delete-failed");
    EXPECT_EQ(FavoriteTitles(), first_page);
    EXPECT_EQ(test::TextOf("delete_favor"), "删除");
    EXPECT_EQ(test::FindAll("select_it").size(), 40u);
    EXPECT_EQ(service().Requests(kFavorites).size(), pages);
  }

  Click(test::FindAll("select_it")[0]);
  Click(test::FindAll("select_it")[1]);
  Click("delete_favor");
  EXPECT_TRUE(WaitForText(u"已删除"));
  EXPECT_EQ(NoticePicture(u"已删除"), "login/login_succeed_bg.png");
  ASSERT_TRUE(WaitForRequest(kDeleteFavorites, 3));
  EXPECT_EQ(service().Requests(kDeleteFavorites).back().Param("seasonIdStr"),
            service().Requests(kDeleteFavorites).front().Param("seasonIdStr"));
  ASSERT_TRUE(WaitFor([&] { return !FavoriteTitles().empty() && FavoriteTitles()[0] == all[2]; }));
  EXPECT_THAT(FavoriteTitles(), Not(Contains(all[0])));
}

TEST_P(PersonalCenterTest, TheFullWindowAndTheDropDownShowTheLocalHistory) {
  Start();
  Watch(demo::kFreeDrama, "千嶂归鸿");
  auto* history = dynamic_cast<CHistoryWindowsInterface*>(
      CInterfaceComponent::GetInstance().Find(CHistoryWindowsInterface::kName));
  ASSERT_TRUE(history);

  CInterfaceComponent::GetMainInterface()->ShowFullHistoryWindow();
  ASSERT_TRUE(WaitFor([&] { return test::FindWindow("HistoryFullWindow"); }));
  EXPECT_TRUE(WaitForText(u"千嶂归鸿 第2集"));
  Screenshot("full-history");
  Click("wnd_close");
  EXPECT_TRUE(WaitFor([&] { return !test::FindWindow("HistoryFullWindow"); }));

  ASSERT_TRUE(history->ShowHistoryTip(main_window(), {600, 60, 640, 100}));
  ui::Window* tip = test::FindWindow("HistoryTipWindow");
  ASSERT_TRUE(tip && tip->IsVisible());
  Screenshot("history-drop-down");
  Click(u"查看更多");
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_TRUE(
      WaitFor([&] { return HistoryTitles() == std::vector<std::string>{"千嶂归鸿 第2集"}; }));
}

// Stands in for the downloads feature: its windows only count what they are told.
class FakeTaskWindow : public ui::WindowImplBase, public CDownloadTaskWindowInterface {
 public:
  std::string GetWindowClassName() const override { return "FakeTaskWindow"; }
  HWND GetHwnd() const override { return GetHWND(); }
  void ReloadTasks() override {}
  void ClearTasks() override {}

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "NothingUI.xml"; }
};

class FakeDownloadTabs : public CDownloadTabsInterface {
 public:
  FakeDownloadTabs() { registration_.Register<CDownloadTabsInterface>(this); }

  CDownloadTaskWindowInterface* CreateTaskWindow(DownloadTab tab, HWND parent,
                                                 const std::string& title) override {
    made.emplace_back(tab, title);
    windows.push_back(ui::Window::Create(std::make_unique<FakeTaskWindow>(),
                                         {.kind = ui::WindowKind::kChild, .parent = parent}));
    return windows.back();
  }

  std::vector<std::pair<DownloadTab, std::string>> made;
  std::vector<FakeTaskWindow*> windows;

 private:
  CInterfaceRegistration registration_;
};

// The mark under the chosen tab is a state of the skin; the kit drops what it does not read.
TEST_P(PersonalCenterTest, TheChosenTabWearsTheMark) {
  Start();
  OpenTab(PersonalCenterTab::kHistory);
  for (const char* name : {"watch_history", "favorited"}) {
    const auto* tab = test::Find<ui::Option>(name);
    ASSERT_NE(tab, nullptr) << name;
    EXPECT_THAT(tab->GetStateImage(ui::State::kSelected), HasSubstr("personal_center_tab_mark"))
        << name;
    EXPECT_EQ(tab->GetStateImage(ui::State::kNormal), "") << name;
  }
}

TEST_P(PersonalCenterTest, DownloadTabsAreMadeForTheQueueAndOpenOnlyForAVip) {
  FakeDownloadTabs tabs;
  Start();
  CEventHub::GetInstance().Notify(AppEvent::kDownloadAdded);
  CEventHub::GetInstance().Notify(AppEvent::kDownloadAdded);
  ASSERT_EQ(tabs.made.size(), 1u);
  EXPECT_EQ(tabs.made[0].first, DownloadTab::kDownloading);
  EXPECT_EQ(tabs.made[0].second, nbase::WideToUtf8(EditionName(u"DownloadingWindow")));
  EXPECT_FALSE(tabs.windows[0]->IsVisible());

  // Signed out, without a saved user, the tab stays closed and the login window opens.
  OpenTab(PersonalCenterTab::kHistory);
  Click(u"已下载");
  EXPECT_TRUE(WaitFor([] { return test::FindWindow(EditionName("LoginUI")) != nullptr; }));
  EXPECT_TRUE(test::Find<ui::Option>("watch_history")->IsSelected());
  EXPECT_EQ(tabs.made.size(), 1u);
  Click("login_close");
  EXPECT_TRUE(WaitFor([] { return test::FindWindow(EditionName("LoginUI")) == nullptr; }));

  SignIn(demo::kVipPhone);
  Click(u"已下载");
  ASSERT_TRUE(WaitFor([&] { return tabs.made.size() == 2; }));
  EXPECT_EQ(tabs.made[1].first, DownloadTab::kDownloaded);
  EXPECT_TRUE(WaitFor([&] { return tabs.windows[1]->IsVisible(); }));
}

FOR_BOTH_EDITIONS(PersonalCenterTest);

}  // namespace
