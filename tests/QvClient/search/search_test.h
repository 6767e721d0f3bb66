#pragma once

#include <string>
#include <vector>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/ui/search/search_album_box.h"
#include "tests/support/client/client_test.h"

// The whole client, searched from the box that the page shows.
class SearchTest : public test::EditionsTest {
 protected:
  // Types into the search box that is shown.
  void TypeIntoBox(const WString& text) {
    test::Click("main_search_edit");
    test::Type(text);
  }

  void Search(const WString& keyword) {
    // By its name, so that the click waits for the box to be laid out and in view.
    test::Click("main_search_edit");
    auto* edit = test::Find("main_search_edit");
    ASSERT_TRUE(edit);
    for (std::size_t i = edit->GetText().size(); i > 0; --i) test::PressKey(VK_RIGHT);
    while (!edit->GetText().empty()) test::PressKey(VK_BACK);
    test::Type(keyword);
    test::PressKey(VK_RETURN);
  }

  // The results page, once it shows.
  ui::Window* WaitForPage() const {
    ui::Window* page = nullptr;
    EXPECT_TRUE(test::WaitFor([&] {
      page = test::FindWindow(ByEdition("QvClientMixedSearchWindow", "JzClientMainSearchWindow"));
      return page && page->IsVisible();
    }));
    return page;
  }

  // The result cards of `page`, with their hits.
  static std::vector<CSearchAlbumBox*> Cards(ui::Window& page) {
    std::vector<CSearchAlbumBox*> cards;
    ui::ForEachControl(*page.GetRoot(), [&](ui::Control& control) {
      if (auto* card = dynamic_cast<CSearchAlbumBox*>(&control); card && card->IsShown()) {
        cards.push_back(card);
      }
    });
    return cards;
  }

  // What the page's empty view says, or nothing when it shows results.
  static std::string EmptyText(ui::Window& page) {
    auto* box = page.Find("empty_box");
    return box && box->IsShown() ? test::TextOf("empty_text") : "";
  }
};
