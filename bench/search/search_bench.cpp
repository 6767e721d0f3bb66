// Borrows the tests' fixture for its home, its service and its input events.

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/main_frame.h"
#include "bench/support/rounds.h"
#include "tests/support/client/client_test.h"
#include "utility/service_config.h"

namespace {

// Odd, so that the median is a measured round: the fifth of nine in order.
constexpr int kRounds = 9;

double Milliseconds(const std::function<void()>& work) {
  const auto start = nbase::Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
}

// Paints what is due now, as the next frame would.
void Paint() {
  test::Settle();
  // Without this the time could end with the rows in place but not yet painted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Asks the service again what the client asked it, through curl's library. A kept handle holds its
// connection from one request to the next; a cold one opens a new connection, and a new TLS
// session, for each request, as the client does.
class Curl {
 public:
  enum class Connection { kKept, kCold };

  // A cold one starts without a handle and gets one at each request.
  explicit Curl(Connection connection) : connection_(connection) {
    if (connection_ == Connection::kKept) handle_.reset(NewHandle());
  }
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;

  // The same method, address, headers and body.
  double Milliseconds(const local_service::Request& request) {
    // Replacing the handle closes the old one together with its connections. This happens before
    // the clock starts, so the making of a handle is not timed, but connecting is.
    if (connection_ == Connection::kCold) handle_.reset(NewHandle());
    CURL* handle = handle_.get();
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
      // curl derives these two from the address and the body itself. The comparison is exact, so
      // it counts on names in lower case.
      if (name == "host" || name == "content-length") continue;
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    const std::string url = request.origin + request.target;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "GET") {
      // Puts a kept handle back to a request without a body after an earlier one that had one.
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
      // curl keeps only the pointer to the body, so `request` must live until the transfer is
      // over. The explicit size lets a body contain zero bytes.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    // The leading :: is needed, as the member of the same name hides the free function. Only the
    // transfer is timed, and a failed one is recorded without leaving, so the headers are still
    // freed below.
    const double ms = ::Milliseconds(
        [&] { EXPECT_EQ(curl_easy_perform(handle), CURLE_OK) << request.method << " " << url; });
    // The handle does not copy the list. A kept one lives on, so it has to let go of the list
    // before that is freed.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return ms;
  }

 private:
  struct Cleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };

  static CURL* NewHandle() {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_CAINFO, utility::GetServiceConfig().ca_file.c_str());
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    // Makes an HTTP status of 400 or above fail the transfer, so that an error page is not timed
    // as an answer.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
    return handle;
  }

  // Has to report every byte as taken: curl treats any other count as a write error and ends the
  // transfer.
  static std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
  }

  const Connection connection_;
  std::unique_ptr<CURL, Cleanup> handle_;
};

// The client's times and curl's, one of each a round.
struct Rounds {
  std::vector<double> ours;
  std::vector<double> kept;
  std::vector<double> cold;

  // Divides medians rather than taking the median of each round's ratio: 12 ms against 8 ms prints
  // 1.50. All three lists need at least one value, since bench::Median checks for that.
  void Print(const std::string& name) const {
    bench::Print((name + "_ms").c_str(), bench::Median(ours));
    bench::Print((name + "_vs_curl").c_str(), bench::Median(ours) / bench::Median(kept));
    bench::Print((name + "_vs_curl_cold").c_str(), bench::Median(ours) / bench::Median(cold));
  }
};

ui::Window* ShownDropDown() {
  for (ui::Window* window : ui::Window::GetAll()) {
    // The window may exist while hidden, so its class name alone does not show that it is open.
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
    // The click may put the caret anywhere in the text. One step right for each UTF-16 unit brings
    // it to the end, from where backspace can reach everything.
    for (std::size_t i = edit->GetText().size(); i > 0; --i) test::PressKey(VK_RIGHT);
    while (!edit->GetText().empty()) test::PressKey(VK_BACK);
    for (ui::Window* window : ui::Window::GetAll()) {
      // Hidden by hand, so that a drop-down left from the last round cannot pass for the next
      // answer.
      if (window->GetWindowClassName() == "JzClientSearchHistoryFrame") window->Hide();
    }
    test::Settle();
  }
};

TEST_F(SearchBench, SuggestionsAndFirstPage) {
  Start();
  Curl kept(Curl::Connection::kKept);
  Curl cold(Curl::Connection::kCold);
  Rounds suggest;
  for (int round = 0; round < kRounds; ++round) {
    ClearBox();
    test::RunFor(std::chrono::milliseconds(300));
    // Counted afresh each round, because curl's repeats below reach the same service. The wait
    // then demands one more request than this, so rows from an earlier round do not end it early.
    const std::size_t asked = service().Requests("/search/lenovo").size();
    suggest.ours.push_back(Milliseconds([&] {
      test::Type(u"灯");
      ASSERT_TRUE(test::WaitFor([&] {
        ui::Window* drop_down = ShownDropDown();
        auto* rows = drop_down ? drop_down->Find<ui::Box>("lenovo_client") : nullptr;
        return rows && rows->IsShown() && rows->GetCount() > 0 &&
               service().Requests("/search/lenovo").size() > asked;
      }));
      Paint();
    }));
    // Taken before curl repeats anything, so the last request is still the client's own.
    const local_service::Request asked_last = service().Requests("/search/lenovo").back();
    // The first makes the connection, as the client's first request did before.
    if (round == 0) kept.Milliseconds(asked_last);
    suggest.kept.push_back(kept.Milliseconds(asked_last));
    suggest.cold.push_back(cold.Milliseconds(asked_last));
  }
  suggest.Print("suggest");

  Rounds page;
  for (int round = 0; round < kRounds; ++round) {
    if (test::Find("return")) test::Click("return");
    ClearBox();
    // Rounds 0, 2, 4 and so on search for one word and the odd rounds for the other, so no round
    // repeats the search just before it.
    test::Type(round % 2 ? u"悬疑" : u"灯");
    // One request at a time: the suggestions and the last page's introductions are in.
    test::RunFor(std::chrono::milliseconds(300));
    const std::size_t asked = service().Requests("/search/content").size();
    // Timed from the Enter key until the results are listed and painted; the typing is left out.
    page.ours.push_back(Milliseconds([&] {
      test::PressKey(VK_RETURN);
      ASSERT_TRUE(test::WaitFor([&] {
        ui::Window* window = test::FindWindow("JzClientMainSearchWindow");
        auto* list = window ? window->Find<ui::Box>("client") : nullptr;
        return list && list->IsShown() && list->GetCount() > 0 &&
               service().Requests("/search/content").size() > asked;
      }));
      Paint();
    }));
    const local_service::Request asked_last = service().Requests("/search/content").back();
    // This handle comes from the suggestion rounds, so no warming request is made here.
    page.kept.push_back(kept.Milliseconds(asked_last));
    page.cold.push_back(cold.Milliseconds(asked_last));
  }
  page.Print("search_page");
}

}  // namespace
