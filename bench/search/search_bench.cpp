// Borrows the tests' fixture for its home, its service and its input events.

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/main_frame.h"
#include "tests/support/client/client_test.h"
#include "utility/service_config.h"

namespace {

constexpr int kRounds = 9;

double Milliseconds(const std::function<void()>& work) {
  const auto start = nbase::Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

void Print(const char* name, double value) {
  std::cout << name << ": " << std::fixed << std::setprecision(2) << value << std::endl;
}

// Paints what is due now, as the next frame would.
void Paint() {
  test::Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The last request that the service received with `path`, asked again by curl, with its headers.
double CurlMilliseconds(const local_service::Request& request) {
  std::string command = "curl --silent --fail --noproxy '*' --output /dev/null --cacert '" +
                        utility::GetServiceConfig().ca_file + "'";
  for (const auto& [name, value] : request.headers) {
    if (name == "host" || name == "content-length") continue;
    command += " -H '" + name + ": " + value + "'";
  }
  command += " '" + request.origin + request.target + "'";
  return Milliseconds([&] { EXPECT_EQ(std::system(command.c_str()), 0) << command; });
}

ui::Window* ShownDropDown() {
  for (ui::Window* window : ui::Window::GetAll()) {
    if (window->GetWindowClassName() == "JzClientSearchHistoryFrame" && window->IsVisible()) {
      return window;
    }
  }
  return nullptr;
}

class SearchBench : public test::ClientTest {
 protected:
  SearchBench() : ClientTest(kEditionB) {}

  void ClearBox() {
    auto* edit = test::Find("main_search_edit");
    ASSERT_TRUE(edit);
    test::Click(edit);
    for (std::size_t i = edit->GetText().size(); i > 0; --i) test::PressKey(VK_RIGHT);
    while (!edit->GetText().empty()) test::PressKey(VK_BACK);
    for (ui::Window* window : ui::Window::GetAll()) {
      if (window->GetWindowClassName() == "JzClientSearchHistoryFrame") window->Hide();
    }
    test::Settle();
  }
};

TEST_F(SearchBench, SuggestionsAndFirstPage) {
  Start();
  std::vector<double> ours;
  std::vector<double> theirs;
  for (int round = 0; round < kRounds; ++round) {
    ClearBox();
    test::RunFor(std::chrono::milliseconds(300));
    const std::size_t asked = service().Requests("/search/lenovo").size();
    ours.push_back(Milliseconds([&] {
      test::Type(u"灯");
      ASSERT_TRUE(test::WaitFor([&] {
        ui::Window* drop_down = ShownDropDown();
        auto* rows = drop_down ? drop_down->Find<ui::Box>("lenovo_client") : nullptr;
        return rows && rows->IsShown() && rows->GetCount() > 0 &&
               service().Requests("/search/lenovo").size() > asked;
      }));
      Paint();
    }));
    theirs.push_back(CurlMilliseconds(service().Requests("/search/lenovo").back()));
  }
  Print("suggest_ms", Median(ours));
  Print("suggest_vs_curl", Median(ours) / Median(theirs));

  ours.clear();
  theirs.clear();
  for (int round = 0; round < kRounds; ++round) {
    if (test::Find("return")) test::Click("return");
    ClearBox();
    test::Type(round % 2 ? u"悬疑" : u"灯");
    // One request at a time: the suggestions and the last page's introductions are in.
    test::RunFor(std::chrono::milliseconds(300));
    const std::size_t asked = service().Requests("/search/content").size();
    ours.push_back(Milliseconds([&] {
      test::PressKey(VK_RETURN);
      ASSERT_TRUE(test::WaitFor([&] {
        ui::Window* page = test::FindWindow("JzClientMainSearchWindow");
        auto* list = page ? page->Find<ui::Box>("client") : nullptr;
        return list && list->IsShown() && list->GetCount() > 0 &&
               service().Requests("/search/content").size() > asked;
      }));
      Paint();
    }));
    theirs.push_back(CurlMilliseconds(service().Requests("/search/content").back()));
  }
  Print("search_page_ms", Median(ours));
  Print("search_page_vs_curl", Median(ours) / Median(theirs));
}

}  // namespace
