// Borrows the tests' fixture for its home, its service and its input events.

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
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

// Asks the service again what the client asked it, through one handle of curl's library, which
// keeps its connection from one request to the next as the client keeps its own.
class Curl {
 public:
  Curl() : handle_(curl_easy_init()) {
    curl_easy_setopt(handle_, CURLOPT_CAINFO, utility::GetServiceConfig().ca_file.c_str());
    curl_easy_setopt(handle_, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Discard);
  }
  ~Curl() { curl_easy_cleanup(handle_); }
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;

  // The same method, address, headers and body.
  double Milliseconds(const local_service::Request& request) {
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
      if (name == "host" || name == "content-length") continue;
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    const std::string url = request.origin + request.target;
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "GET") {
      curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request.body.c_str());
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    const double ms = ::Milliseconds(
        [&] { EXPECT_EQ(curl_easy_perform(handle_), CURLE_OK) << request.method << " " << url; });
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return ms;
  }

 private:
  static std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
  }

  CURL* handle_;
};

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
  Curl curl;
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
    // The first makes the connection, as the client's first request did before.
    if (round == 0) curl.Milliseconds(service().Requests("/search/lenovo").back());
    theirs.push_back(curl.Milliseconds(service().Requests("/search/lenovo").back()));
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
    theirs.push_back(curl.Milliseconds(service().Requests("/search/content").back()));
  }
  Print("search_page_ms", Median(ours));
  Print("search_page_vs_curl", Median(ours) / Median(theirs));
}

}  // namespace
