/*
 * Checks what CPageSwitcher passes to a page and in which order. A host window with a one-box skin
 * supplies the container, and a delegate with empty methods takes the channel calls. The recording
 * page comes in through create_search_page and appends each call to page_log, which the test
 * compares as one ordered list.
 */
#include "QvClient/frame/main/page_switcher.h"

#include <gmock/gmock.h>

#include "QvClient/main/interfaces/page_id.h"
#include "tests/support/ui/ui_test.h"

namespace {

using testing::ElementsAre;

// Shared by all recording pages and not cleared anywhere, so a second test that reads it would
// have to empty it first.
std::vector<std::string> page_log;

// A search page that notes what it is handed.
class RecordingPage : public ui::Window, public CMainPage {
 public:
  std::string GetWindowClassName() const override { return "RecordingPage"; }

  void OnPageArgument(const PageArgument& argument) override {
    if (const auto* query = std::get_if<SearchQuery>(&argument)) {
      page_log.push_back("search " + nbase::WideToUtf8(query->keyword) +
                         (query->add_to_history ? " kept" : ""));
    } else if (const auto* tab = std::get_if<PersonalCenterTab>(&argument)) {
      page_log.push_back("tab " + std::to_string(static_cast<int>(*tab)));
    }
  }
  void OnPageShown() override { page_log.push_back("shown"); }
};

class HostWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "HostWindow"; }

 private:
  std::string GetSkinPath() const override {
    const auto path = test::Home() / "host.xml";
    test::WriteFile(path, "<Window size='800,600'><Box name='host'/></Window>");
    return path;
  }
};

struct NoChannels : CPageSwitcher::Delegate {
  void HideChannel() override {}
  void ShowChannel(const channel::ChannelNavigatorStruct&) override {}
  void OnPageChanged(PageKey) override {}
};

using PageSwitcherTest = test::UiTest;

TEST_F(PageSwitcherTest, ThePageReceivesWhatTheSwitchCarries) {
  auto* host = ui::Window::Create(std::make_unique<HostWindow>(), {});
  host->Show();
  NoChannels delegate;
  const CatalogueIndex index;
  CPageSwitcher pages(delegate, *host->Find("host"), index,
                      {.create_search_page = MakePage<RecordingPage>});

  ASSERT_TRUE(pages.Show({kPageSearch}, SearchQuery{u"山海", SearchSource::kTopBar, true}));
  // Without an argument the page is only shown; the earlier query must not be handed over a second
  // time.
  ASSERT_TRUE(pages.Show({kPageSearch}));
  // An argument meant for another page is still passed on, and it is up to the page to pick the
  // types it knows. It is logged by its number, 3.
  ASSERT_TRUE(pages.Show({kPageSearch}, PersonalCenterTab::kDownloaded));
  EXPECT_THAT(page_log, ElementsAre("search 山海 kept", "shown", "shown", "tab 3", "shown"));
  EXPECT_FALSE(pages.Show({424242}, PersonalCenterTab::kHistory)) << "There is no such page.";
}

}  // namespace
