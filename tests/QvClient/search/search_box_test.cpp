#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/search_history_window.h"
#include "QvClient/ui/catalogue/album_box.h"
#include "platform/os/file.h"
#include "tests/QvClient/search/search_test.h"

namespace {

using local_service::Fault;
using test::WaitFor;
using testing::ElementsAre;

constexpr char kSuggestions[] = "/search/lenovo";

// The drop-downs share the class name; the one that is shown.
ui::Window* ShownDropDown() {
  for (ui::Window* window : ui::Window::GetAll()) {
    if (window->GetWindowClassName() == "JzClientSearchHistoryFrame" && window->IsVisible()) {
      return window;
    }
  }
  return nullptr;
}

std::vector<WString> Texts(ui::Window& window, std::string_view box) {
  std::vector<WString> texts;
  auto* root = window.Find<ui::Box>(box);
  if (!root) return texts;
  ui::ForEachControl(*root, [&](ui::Control& control) {
    if (dynamic_cast<ui::Button*>(&control) && control.IsShown() && !control.GetText().empty()) {
      texts.push_back(control.GetText());
    }
  });
  return texts;
}

// The history as the shown drop-down lists it.
std::vector<WString> ShownHistory() {
  ui::Window* window = ShownDropDown();
  if (!window) return {};
  return Texts(*window, "history_words_box");
}

// The suggestion drop-down, once it shows.
ui::Window* WaitForSuggestions() {
  ui::Window* drop_down = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    drop_down = ShownDropDown();
    return drop_down && drop_down->Find("lenovo_client") &&
           drop_down->Find("lenovo_client")->IsShown();
  }));
  return drop_down;
}

using SearchBoxTest = SearchTest;

TEST_P(SearchBoxTest, SuggestionsMarkWhatIsTypedWhileTheBoxKeepsTheKeyboard) {
  StartSignedIn();
  TypeIntoBox(u"灯");
  ui::Window* drop_down = WaitForSuggestions();
  ASSERT_TRUE(drop_down);
  Screenshot("search-suggestions");
  auto* rows = drop_down->Find<ui::Box>("lenovo_client");
  ASSERT_GT(rows->GetCount(), 2);
  const auto* second = dynamic_cast<ui::Label*>(rows->GetItemAt(1));
  ASSERT_TRUE(second);
  // "千灯照夜阑": the typed word alone in the match colour.
  ASSERT_EQ(second->GetTextSegments().size(), 3u);
  EXPECT_EQ(second->GetTextSegments()[1].text, u"灯");
  EXPECT_NE(second->GetTextSegments()[1].color, second->GetTextSegments()[0].color);
  EXPECT_TRUE(drop_down->Find("search_lenovo_album_box")->IsShown());

  // The keys go on into the box, also the ones that delete.
  test::Type(u"塔");
  EXPECT_EQ(test::Find("main_search_edit")->GetText(), u"灯塔");
  test::PressKey(VK_BACK);
  EXPECT_EQ(test::Find("main_search_edit")->GetText(), u"灯");
  ASSERT_TRUE(WaitForRequest(kSuggestions, 3));
  EXPECT_EQ(service().Requests(kSuggestions).back().Param("keywords"), "灯");

  // A click on a suggested word searches it, and leaves nothing open.
  // The answer for "灯" again, with more words than that for "灯塔".
  ASSERT_TRUE(WaitFor([&] { return ShownDropDown() == drop_down && rows->GetCount() > 2; }));
  test::Click(rows->GetItemAt(0));
  ASSERT_TRUE(WaitForPage());
  EXPECT_FALSE(ShownDropDown());
  EXPECT_EQ(test::Find("main_search_edit")->GetText(), u"灯塔以南");
}

TEST_P(SearchBoxTest, SuggestionsThatComeAfterEnterStayClosed) {
  StartSignedIn();
  service().Inject(kSuggestions, Fault::Hold(), 1);
  TypeIntoBox(u"灯");
  ASSERT_TRUE(WaitForRequest(kSuggestions));
  test::PressKey(VK_RETURN);
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  service().Release();
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_FALSE(ShownDropDown());
  // The page's return button is not covered.
  test::Click("return");
  EXPECT_TRUE(WaitFor([&] { return !page->IsVisible(); }));
}

// The suggested drama's id is kept whole, however wide.
TEST_P(SearchBoxTest, TheSuggestedDramaKeepsAWideId) {
  const std::string id = std::to_string(local_service::demo::kWideIdDrama);
  service().Inject(kSuggestions,
                   Fault::Reply(R"({"code":"0000","msg":"","data":{"searchTips":["灯塔以南"],)"
                                R"("seasonList":[{"id":")" +
                                id +
                                R"(","title":"灯塔以南","cover":"","score":"9.0",)"
                                R"("classify":"电视剧","year":"2024","cat":"悬疑"}]}})"));
  StartSignedIn();
  TypeIntoBox(u"灯");
  ui::Window* drop_down = WaitForSuggestions();
  ASSERT_TRUE(drop_down);
  auto* holder = drop_down->Find<ui::Box>("search_lenovo_album_box");
  ASSERT_TRUE(WaitFor([&] { return holder->IsShown() && holder->GetCount() > 0; }));
  const auto* card = dynamic_cast<CAlbumBox*>(holder->GetItemAt(0));
  ASSERT_TRUE(card);
  EXPECT_EQ(std::to_string(card->GetAlbumData().dramaId), id);
}

// The user went on to a channel while the service kept silent: its late answers leave the
// channel where it is, with nothing over it.
TEST_P(SearchBoxTest, AnswersForASearchThatWasLeftChangeNothing) {
  StartSignedIn();
  service().Inject(kSuggestions, Fault::Hold());
  service().Inject("/search/co", Fault::Hold());  // The results of either edition.
  TypeIntoBox(u"灯");
  ASSERT_TRUE(WaitForRequest(kSuggestions));
  test::PressKey(VK_RETURN);
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  test::Click(u"动漫");
  ASSERT_TRUE(WaitFor([&] { return !page->IsVisible(); }));

  service().Release();
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  test::Settle();
  EXPECT_FALSE(page->IsVisible());
  EXPECT_FALSE(ShownDropDown());
  EXPECT_TRUE(test::WaitForText(u"新番推荐"));
}

// Of four suggestions every row shows, and none needs scrolling.
TEST_P(SearchBoxTest, TheSuggestionsFitTheirRows) {
  StartSignedIn();
  TypeIntoBox(u"灯");
  ui::Window* drop_down = WaitForSuggestions();
  ASSERT_TRUE(drop_down);
  test::Settle();
  auto* rows = drop_down->Find<ui::ListBox>("lenovo_client");
  ASSERT_GE(rows->GetCount(), 4);
  EXPECT_EQ(rows->GetScrollRange().y, 0);
  const ui::Rect view = rows->GetPos();
  for (int i = 0; i < rows->GetCount(); ++i) {
    const ui::Rect row = rows->GetItemAt(i)->GetPos();
    EXPECT_GE(row.top, view.top) << i;
    EXPECT_LE(row.bottom, view.bottom) << i;
  }
}

TEST_P(SearchBoxTest, HistorySurvivesARestartAndClearingEmptiesBothBoxes) {
  Start();
  // Nothing to show yet.
  test::Click("main_search_edit");
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_FALSE(ShownDropDown());

  Search(u"悬疑");
  ASSERT_TRUE(WaitForPage());
  Search(u"  雨  ");
  ASSERT_TRUE(WaitFor([&] { return local_data::GetSearchHistory().size() == 2; }));
  EXPECT_THAT(local_data::GetSearchHistory(), ElementsAre(u"雨", u"悬疑"));

  Restart();
  test::Click("main_search_edit");
  ASSERT_TRUE(WaitFor([&] { return ShownHistory() == std::vector<WString>{u"雨", u"悬疑"}; }));
  Screenshot("search-history");

  // A history word searches, and is not written again.
  test::Click(u"悬疑");
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  EXPECT_THAT(local_data::GetSearchHistory(), ElementsAre(u"雨", u"悬疑"));

  // The results page has the main window's own box.
  test::Click("main_search_edit");
  ASSERT_TRUE(WaitFor([&] { return ShownDropDown() != nullptr; }));
  test::Click(test::Find("clear_history_btn"));
  EXPECT_TRUE(local_data::GetSearchHistory().empty());
  EXPECT_FALSE(ShownDropDown());
  test::Click("return");
  test::Click("main_search_edit");
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_FALSE(ShownDropDown());
}

FOR_BOTH_EDITIONS(SearchBoxTest);

// Words whose file could not be deleted would come back at the next start: they stay, and the
// user is told.
TEST_P(SearchBoxTest, AHistoryThatCannotBeDeletedStaysAndSaysSo) {
  Start();
  local_data::AddSearchHistory(u"悬疑");
  test::Click("main_search_edit");
  ASSERT_TRUE(WaitFor([&] { return ShownHistory() == std::vector<WString>{u"悬疑"}; }));
  {
    const os::ScopedFailingFileChange failing(1);
    test::Click(test::Find("clear_history_btn"));
  }
  EXPECT_TRUE(test::WaitForText(u"清除失败，请稍后重试"));
  EXPECT_THAT(local_data::GetSearchHistory(), ElementsAre(u"悬疑"));

  Restart();
  EXPECT_THAT(local_data::GetSearchHistory(), ElementsAre(u"悬疑"));
}

TEST(MarkInput, ColoursEveryOccurrenceOfTheInput) {
  constexpr ui::Color kPlain = 1;
  constexpr ui::Color kMatch = 2;
  const struct {
    WString word;
    WString input;
    std::vector<ui::TextSegment> segments;
  } kCases[] = {
      {u"abcab", u"ab", {{u"ab", kMatch}, {u"c", kPlain}, {u"ab", kMatch}}},
      {u"ab", u"ab", {{u"ab", kMatch}}},
      {u"xyz", u"ab", {{u"xyz", kPlain}}},
      {u"aaa", u"aa", {{u"aa", kMatch}, {u"a", kPlain}}},
      {u"Ab", u"ab", {{u"Ab", kPlain}}},
  };
  for (const auto& expected : kCases) {
    EXPECT_EQ(MarkInput(expected.word, expected.input, kPlain, kMatch), expected.segments)
        << nbase::WideToUtf8(expected.word);
  }
}

}  // namespace
