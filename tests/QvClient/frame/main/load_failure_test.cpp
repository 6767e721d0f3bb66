#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "tests/support/client/client_test.h"

namespace {

namespace demo = local_service::demo;
using local_service::Fault;
using test::WaitFor;

// A page of the main window, and the request without which it has nothing to show.
struct PageCase {
  const char* name;
  const char* path;
  std::string_view window;  // The class of the window that shows the content, before EditionName.
  bool by_edition;          // Whether the class is named by edition.
  const char* content;      // A control that only an answer fills.
  bool signed_in;
  // Whether a failure to show again what the page has shown keeps that: the filters that came,
  // the day that was listed.
  bool keeps_shown;
  void (*open)();
  void (*leave)();
};

void ClickEntry(const test::Target& entry) {
  test::Click(entry);
  test::Settle();
}

void LeaveForHome() {
  ClickEntry(u"精选");
}

constexpr PageCase kPages[] = {
    {"Favourites", "/user/v4/subscribe/seasons", "FavoriteModuleWindow", false, "title", true,
     false,
     [] {
       ASSERT_TRUE(CInterfaceComponent::GetMainInterface()->ShowPersonalCenterTab(
           PersonalCenterTab::kFavorites));
       test::Settle();
     },
     LeaveForHome},
    {"RankList", "/top/drama/list", "MainRankListPageWindow", true, "title", false, false,
     [] { ClickEntry(u"热播榜"); }, LeaveForHome},
    {"Upcoming", "/schedule/play/upcoming/query", "UpcomingContentAreaWindow", true, "title", false,
     false, [] { ClickEntry(u"即将上线"); }, LeaveForHome},
    {"Calendar", "/schedule/play/date/query", "PlayDateWindowClass", true, "title", false, true,
     [] { ClickEntry(u"播出时间表"); }, LeaveForHome},
    {"CategoryFilters", "/get_drama_filter", "MainCategoryWindow", true, "title", false, true,
     [] { ClickEntry(u"全部分类"); }, LeaveForHome},
    {"CategoryGrid", "/drama_filter_search", "MainCategoryWindow", true, "title", false, false,
     [] { ClickEntry(u"全部分类"); }, LeaveForHome},
    {"Messages", "/user/message", "MessageFullWindow", false, "message_time", true, false,
     [] { ClickEntry("main_message_btn"); }, [] { ClickEntry("wnd_close"); }},
};

// What the pages say of an answer that really is empty.
constexpr WStringView kEmptyTexts[] = {u"还没有收藏的剧集",
                                       u"暂无内容，去别处看看吧",
                                       u"暂无即将上线的内容，换个条件试试吧",
                                       u"这一天没有剧集播出，看看别的日子吧",
                                       u"没有符合条件的剧集，换个条件试试",
                                       u"暂无消息"};

class LoadFailureTest : public test::ClientTest,
                        public testing::WithParamInterface<std::tuple<EditionId, PageCase>> {
 protected:
  LoadFailureTest()
      : ClientTest(std::get<0>(GetParam()) == EditionId::kA ? kEditionA : kEditionB) {}

  const PageCase& page() const { return std::get<1>(GetParam()); }

  ui::Window* Window() const {
    return test::FindWindow(page().by_edition ? EditionName(page().window)
                                              : std::string(page().window));
  }

  // The control of that name that the page's window shows.
  ui::Control* Shown(std::string_view name) const {
    ui::Window* window = Window();
    if (!window || !window->IsVisible()) return nullptr;
    ui::Control* found = nullptr;
    ui::ForEachControl(*window->GetRoot(), [&](ui::Control& control) {
      if (!found && control.GetName() == name && control.IsShown()) found = &control;
    });
    return found;
  }

  [[nodiscard]] bool WaitForFailureView() const {
    return WaitFor([&] { return Shown("load_failure") && Shown("retry_btn"); });
  }

  [[nodiscard]] bool WaitForContent() const {
    return WaitFor([&] { return !Shown("load_failure") && Shown(page().content); });
  }

  void ExpectNoEmptyText() const {
    for (WStringView text : kEmptyTexts)
      EXPECT_FALSE(test::FindText(text)) << nbase::WideToUtf8(text);
  }
};

// Stopped, failing or answering what does not read, the service leaves each page with the failure
// view, never with an empty text or a blank list; a retry, or showing the page again, asks again
// and shows the answer.
TEST_P(LoadFailureTest, APageThatCouldNotLoadSaysSoAndAsksAgain) {
  if (page().signed_in) {
    StartSignedIn(demo::kLibraryPhone);
  } else {
    Start();
  }
  // The first showing fails, and showing the page again brings it; after that the page is shown
  // again while failing, and the retry brings it.
  const struct {
    const char* what;
    Fault fault;
    bool shown_before;
  } kRounds[] = {
      {"5xx", Fault::Fail(503), false},
      {"data of the wrong kind", Fault::Reply(R"({"code":"0000","msg":"","data":"40"})"), true},
      {"stopped", Fault::HangUp(), true},
  };
  for (const auto& [what, fault, shown_before] : kRounds) {
    SCOPED_TRACE(what);
    service().Inject(page().path, fault);
    const std::size_t asked = service().Requests(page().path).size();
    if (shown_before) page().leave();
    page().open();
    ASSERT_TRUE(WaitForRequest(page().path, asked + 1));
    if (shown_before && page().keeps_shown) {
      ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
      EXPECT_FALSE(Shown("load_failure"));
      EXPECT_TRUE(Shown(page().content));
      ExpectNoEmptyText();
      service().ClearFaults();
      continue;
    }
    ASSERT_TRUE(WaitForFailureView());
    ExpectNoEmptyText();
    EXPECT_FALSE(Shown(page().content));
    if (!shown_before) Screenshot(std::string("load-failure-") + page().name);

    service().ClearFaults();
    if (shown_before) {
      test::Click(Shown("retry_btn"));
    } else {
      page().leave();
      page().open();
    }
    ASSERT_TRUE(WaitForContent());
    ExpectNoEmptyText();
  }
}

// For readable names of failed cases.
void PrintTo(const PageCase& page, std::ostream* out) {
  *out << page.name;
}

INSTANTIATE_TEST_SUITE_P(Pages, LoadFailureTest,
                         testing::Combine(testing::Values(EditionId::kA, EditionId::kB),
                                          testing::ValuesIn(kPages)),
                         [](const auto& test) {
                           return std::string(std::get<1>(test.param).name) +
                                  (std::get<0>(test.param) == EditionId::kA ? "A" : "B");
                         });

}  // namespace
