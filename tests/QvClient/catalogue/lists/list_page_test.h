/*
 * Drives the running client from a click in the navigator to a list page of a chosen size, and
 * reads back what that page shows and reports. A test starts the client, calls Open, which sets
 * the window that the other page helpers use, and then waits for entries before it looks at cards
 * or posters. Prepared answers have to be injected before the action that sends their request.
 */
#pragma once

#include <algorithm>
#include <set>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "tests/support/client/client_test.h"

// The whole client, with one of the catalogue's list pages open.
class ListPageTest : public test::ClientTest {
 protected:
  using ClientTest::ClientTest;

  // Opens the page that the navigator's entry names, and gives it that size.
  void Open(const WString& entry, std::string_view class_name, ui::Size size = {1136, 656}) {
    test::Click(entry);
    // The search assigns page_ on each try, so it stays null until the window is there.
    ASSERT_TRUE(test::WaitFor([&] { return page_ = test::FindWindow(EditionName(class_name)); }));
    ResizePage(size);
  }

  // Resizes the main frame by the difference the page lacks: a page 1000 wide that shall be 1136
  // widens the frame by 136.
  void ResizePage(ui::Size size) {
    const ui::Size frame = main_frame().GetSize();
    main_frame().Resize({frame.width + size.width - page_->GetSize().width,
                         frame.height + size.height - page_->GetSize().height});
    ASSERT_TRUE(test::WaitFor([&] { return page_->GetSize() == size; }));
    test::Settle();
  }

  ui::ListBox& list() const { return *page_->Find<ui::ListBox>("client"); }

  template <typename Box = CAlbumBox>
  std::vector<Box*> Cards() const {
    std::vector<Box*> cards;
    ui::ForEachControl(list(), [&](ui::Control& control) {
      if (auto* card = dynamic_cast<Box*>(&control)) cards.push_back(card);
    });
    return cards;
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    // Reads whatever is named "title" inside the list, so it works for each kind of card.
    ui::ForEachControl(list(), [&](ui::Control& control) {
      if (control.GetName() == "title") titles.push_back(nbase::WideToUtf8(control.GetText()));
    });
    return titles;
  }

  [[nodiscard]] bool WaitForEntries(std::size_t count) const {
    return test::WaitFor([&] { return Titles().size() == count; });
  }

  // Holds at once when no poster is in view, so wait for the entries first.
  [[nodiscard]] bool WaitForPostersInView() const {
    return test::WaitFor([&] {
      return std::ranges::none_of(test::FindAll("poster"), [&](const ui::Control* poster) {
        return poster->GetWindow() == page_ && !poster->GetVisibleRect().IsEmpty() &&
               poster->GetBkImage().empty();
      });
    });
  }

  std::vector<int> RowLengths() const {
    std::vector<int> lengths;
    for (const auto* row : list().GetItems<CHCategoryCardBox>()) lengths.push_back(row->GetCount());
    return lengths;
  }

  // The point is in the page's client area; positive notches turn the wheel up.
  void Wheel(int notches) const { test::Wheel(page_->ClientToScreen({400, 400}), notches); }
  void ScrollToEnd() const {
    test::Settle();
    list().SetScrollPos(list().GetScrollRange());
  }

  // The names of the dramas that were reported as seen on that page.
  std::multiset<std::string> Exposed(std::string_view page) const {
    // A multiset keeps repeats, so a drama reported twice shows up twice.
    std::multiset<std::string> names;
    for (test::UsageEvent& event : UsageEvents("UM_Event_ContentExposure")) {
      if (event["UM_Key_ExposurePage"] == page) names.insert(event["UM_Key_ContentName"]);
    }
    return names;
  }

  // Answers the next such request with a success that has this data.
  void Answer(std::string request, const std::string& data) {
    // The data goes into the envelope as it is and must be valid JSON.
    service().Inject(std::move(request),
                     local_service::Fault::Reply(R"({"code":"0000","data":)" + data + "}"), 1);
  }

  ui::Window* page_ = nullptr;
};

class ListPageEditionsTest : public ListPageTest, public testing::WithParamInterface<EditionId> {
 protected:
  ListPageEditionsTest() : ListPageTest(GetParam() == EditionId::kA ? kEditionA : kEditionB) {}
};
