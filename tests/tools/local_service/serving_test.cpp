// The service as any HTTP client sees it.

#include <gmock/gmock.h>
#include <signal.h>

#include <future>

#include "tests/support/main/environment.h"
#include "tests/support/program/program.h"
#include "tests/support/service/service.h"
#include "tests/tools/local_service/fetch.h"
#include "utility/encrypt.h"
#include "utility/service_config.h"
#include "utility/string.h"

namespace {

using namespace local_service;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

// The closing brace is left out because tests compare just the start of a body, which goes on with
// other fields.
constexpr char kSucceeded[] = R"({"code":"0000")";

// Runs ffprobe with http_proxy unset, so that the request goes straight to the local service. The
// output has one line for each stream, then one for the format if asked for, with values separated
// by commas and no section names.
std::string Probe(const std::string& url, const std::string& entries) {
  return test::OutputOf({"env",
                         {"-u", "http_proxy", "ffprobe", "-v", "error", "-of", "csv=p=0",
                          "-show_entries", entries, url}});
}

class LocalServiceTest : public testing::Test {
 protected:
  // Returns once the service has recorded the request, while its answer may still be outstanding.
  // The count is taken before the transfer starts, so an earlier request for the same URL is not
  // mistaken for this one. The lambda copies url because it may outlive this call.
  std::future<Fetched> FetchOnceReceived(const std::string& url) {
    const std::size_t before = service_->Requests(url).size();
    auto answer = std::async(std::launch::async, [url] { return Fetch(url); });
    EXPECT_TRUE(test::WaitFor([&] { return service_->Requests(url).size() > before; }));
    return answer;
  }

  // The optional lets a test stop the service and start another within one test. It is declared
  // first because the two strings below are read from it; they keep the first service's addresses
  // after a restart.
  std::optional<test::Service> service_{std::in_place};
  const std::string poster_ = service_->PosterUrl(demo::kFreeDrama);
  const std::string navigator_ = service_->api_base() + "/client/navigator";
};

TEST_F(LocalServiceTest, AcceptsOnlyTheSignatureOfTheVeryRequest) {
  // Made with the openssl tool, over a text that ends "?dramaId=1001&episodeSid&quality=H%44".
  const std::string sign = "x-ca-sign: ja4Fie8gfcq5f3w498RGwxXsyP+N6yFDotXFqRfMPq8=";
  // The signed text differs from this query in one place: "episodeSid=" loses its equals sign as
  // its value is empty. "%44" stays encoded in both, so the signature covers the value as sent and
  // not its decoded "D".
  const std::string url =
      service_->api_base() + "/app/drama/page?&dramaId=1001&episodeSid=&quality=H%44";
  EXPECT_THAT(Fetch(url, {"aliId: A1", "ct: C1", "cv: V1", "t: 99", sign}).body,
              StartsWith(kSucceeded));

  // Each request breaks one thing: the signature is missing, the signed time is 98 and not 99, or
  // a parameter was added after signing.
  for (const Fetched& refused :
       {Fetch(url, {"aliId: A1", "ct: C1", "cv: V1", "t: 99"}),
        Fetch(url, {"aliId: A1", "ct: C1", "cv: V1", "t: 98", sign}),
        Fetch(url + "&tria4k=1", {"aliId: A1", "ct: C1", "cv: V1", "t: 99", sign})}) {
    EXPECT_THAT(refused.body, StartsWith(R"({"code":"1002")"));
  }
}

TEST_F(LocalServiceTest, RefusesBadRequestsAndServesNothingOutsideItsMedia) {
  const std::string api = service_->api_base();
  // Among the targets are page 0, a page number that overflows 64 bits once multiplied by the page
  // size, an id too large for 64 bits, a malformed escape with a null byte, a 30th of February,
  // user data without a token and an unknown path.
  for (const char* target : {"/top/drama/list?&topId=1019&pageNum=1&pageSize=5",
                             "/top/drama/list?&topId=1010&pageNum=0&pageSize=5",
                             "/top/drama/list?&topId=1010&pageNum=9223372036854775807&pageSize=5",
                             "/drama/detail/intro?&dramaId=99999999999999999999",
                             "/v3plus/index/channel?&position=%zz%00",
                             "/schedule/play/date/query?&playShowDate=2025-02-30&page=1&rows=5",
                             "/client/user/info", "/no/such/request"}) {
    // The prefix stops after "100", so it accepts any refusal code in that range but not the
    // success code "0000".
    EXPECT_THAT(Fetch(api + target).body, StartsWith(R"({"code":"100)")) << target;
  }
  EXPECT_THAT(Fetch(api + "/drama/app/drama_filter_search", {}, "POST").body,
              StartsWith(R"({"code":"1003")"));

  // The dots reach the service as written because Fetch turns off libcurl's path clean-up. The
  // other targets try a doubled slash, an excessive width and an API path on the media address.
  for (const char* target :
       {"/pictures/../videos/long-SD.mp4", "/videos/..", "/pictures//etc/passwd",
        "/pictures/poster-1001.jpg-w99999jpg", "/client/navigator"}) {
    EXPECT_EQ(Fetch(service_->media_base() + target).status, 404) << target;
  }
}

TEST_F(LocalServiceTest, ServesRangesUnderTheStoragesETag) {
  // Above 4 MiB, where the hash has two levels.
  const std::string video = service_->VideoUrl(demo::kLongDrama);
  for (const std::string& url : {poster_, video}) {
    Fetched whole = Fetch(url);
    // The shift binds tighter than the comparison, so the limit is 4 << 20 = 4194304 bytes. Only
    // the video may exceed it, which ensures that the loop covers both forms of the hash.
    ASSERT_EQ(whole.body.size() > 4 << 20, url == video);
    test::WriteFile(test::Home() / "file", whole.body);
    std::string hash =
        utility::encrypt::etag::GetETag(utility::string::s2ws((test::Home() / "file").string()));
    // The hash function writes '/' and '+', while the header carries the URL alphabet.
    std::ranges::replace(hash, '/', '_');
    std::ranges::replace(hash, '+', '-');
    EXPECT_EQ(whole.headers["ETag"], '"' + hash + '"');
  }

  const std::string content = Fetch(poster_).body;
  const std::string size = std::to_string(content.size());
  // Range ends are inclusive, so "10-19" is ten bytes. An end past the file is cut to its size,
  // "-5" means the last five bytes, a start at the size itself gives 416, and the reversed "9-1"
  // is ignored, which sends the whole file with 200.
  const struct {
    std::string range;
    int status;
    std::string body;
  } cases[] = {{"10-19", 206, content.substr(10, 10)},
               {"10-", 206, content.substr(10)},
               {"10-99999999", 206, content.substr(10)},
               {"-5", 206, content.substr(content.size() - 5)},
               {size + "-", 416, ""},
               {"9-1", 200, content}};
  for (const auto& [range, status, body] : cases) {
    Fetched part = Fetch(poster_, {"Range: bytes=" + range});
    EXPECT_EQ(part.status, status) << range;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the picture's bytes.
    EXPECT_TRUE(part.body == body) << range;
    // Both 206 and 416 must name the full size, and 200 must not. A missing header reads as an
    // empty string here, which does not end in the size.
    EXPECT_EQ(part.headers["Content-Range"].ends_with("/" + size), status != 200) << range;
  }
}

TEST_F(LocalServiceTest, PicturesAndVideosAreWhatTheyClaim) {
  const std::string banner = service_->media_base() + "/pictures/banner-1001.jpg";
  // The poster is 600 by 800, so a width of 400 gives 800 * 400 / 600 = 533 after rounding down.
  // The next line asks for 1200 and gets 600 by 800: pictures are not enlarged.
  EXPECT_EQ(Probe(poster_ + "-w400jpg", "stream=width,height"), "400,533");
  EXPECT_EQ(Probe(poster_ + "-w1200jpg", "stream=width,height"), "600,800");
  EXPECT_EQ(Probe(banner + "-w2400jpg", "stream=width,height"), "2400,960");

  // The video line has codec and height, the audio line just a codec, and the last line the
  // duration. The expected texts end at the decimal point, which leaves the fraction open.
  const std::string entries = "stream=codec_name,height:format=duration";
  EXPECT_THAT(Probe(service_->VideoUrl(demo::kLongDrama, "SD"), entries),
              StartsWith("h264,360\naac\n330."));
  EXPECT_THAT(Probe(service_->VideoUrl(demo::kFreeDrama, "AI4K"), entries),
              StartsWith("h264,1080\naac\n20."));
  EXPECT_THAT(Probe(service_->VideoUrl(demo::kHlsDrama), "format=format_name,duration"),
              StartsWith("hls,20."));
}

TEST_F(LocalServiceTest, AFaultSpoilsOnlyTheChosenRequests) {
  const std::string right = Fetch(navigator_).body;
  // A cut body is shorter than announced, so libcurl reports a partial file yet keeps the seven
  // bytes. A hang-up leaves the status at 0. The redirect shows as 302 because Fetch does not
  // follow it.
  const struct {
    Fault fault;
    CURLcode result;
    int status;
    std::string body;
  } cases[] = {{Fault::Cut(7), CURLE_PARTIAL_FILE, 200, right.substr(0, 7)},
               {Fault::HangUp(), CURLE_GOT_NOTHING, 0, ""},
               {Fault::Empty(), CURLE_OK, 200, ""},
               {Fault::Redirect(poster_), CURLE_OK, 302, ""},
               {Fault::Reply("no", 503), CURLE_OK, 503, "no"}};
  for (const auto& [fault, result, status, body] : cases) {
    // The count of 1 limits the fault to one request. The poster fetched in between must neither
    // suffer from it nor use it up, and the second navigator request must be whole again.
    service_->Inject("/client/navigator", fault, 1);
    EXPECT_EQ(Fetch(poster_).status, 200);
    const Fetched spoilt = Fetch(navigator_);
    EXPECT_EQ(std::tie(spoilt.result, spoilt.status, spoilt.body), std::tie(result, status, body));
    EXPECT_EQ(Fetch(navigator_).body, right);
  }
}

TEST_F(LocalServiceTest, HeldAnswersWaitForReleaseAndNeverKeepTheServiceFromStopping) {
  const std::string right = Fetch(navigator_).body;
  for (const Fault& fault : {Fault::Hold(), Fault::Stall(7)}) {
    service_->Inject(navigator_, fault, 1);
    // Waiting until this request is recorded matters: otherwise the next Fetch could draw the
    // single fault and hang in its place.
    auto held = FetchOnceReceived(navigator_);
    EXPECT_EQ(Fetch(navigator_).body, right) << "a later request overtakes";
    EXPECT_EQ(held.wait_for(50ms), std::future_status::timeout);
    service_->Release();
    EXPECT_EQ(held.get().body, right);
  }

  service_->Inject(navigator_, Fault::Hold());
  service_->Inject(poster_, Fault::Slow(1h));
  auto held = FetchOnceReceived(navigator_);
  auto slow = FetchOnceReceived(poster_);
  EXPECT_EQ(slow.wait_for(50ms), std::future_status::timeout);
  // Destroying the service must not wait for the hour or for a release. The future slow also
  // blocks in its destructor until its own transfer has ended.
  service_.reset();
  EXPECT_THAT(held.get().result, testing::AnyOf(CURLE_GOT_NOTHING, CURLE_RECV_ERROR));
}

TEST_F(LocalServiceTest, ARestartKeepsAccountsAndCertificateButNeverReplacesDamagedAccounts) {
  const std::string token = "token: " + service_->SignIn("10000000099");
  // The subscription's answer is not checked here; it is proved by the state read after the
  // restart.
  Fetch(service_->api_base() + "/behavior/v4/focus/season?&seasonId=1002", {token}, "POST");
  const std::string authority = test::ReadFile(service_->ca_path());

  // emplace destroys the old service before it builds the new one, so the two do not share the
  // folder at the same time.
  service_.emplace();
  EXPECT_EQ(test::ReadFile(service_->ca_path()), authority);
  // The address is built again from the new service, and "%2C" is the encoded comma between the
  // two ids.
  const std::string states =
      service_->api_base() + "/behavior/v4/existence/subscriptions/season?&idString=1001%2C1002";
  EXPECT_THAT(Fetch(states, {token}).body, HasSubstr(R"({"1001":false,"1002":true})"));
  EXPECT_THAT(Fetch(states, {"token: " + service_->SignIn(demo::kVipPhone)}).body,
              HasSubstr(R"("1002":false)"));

  // The service is stopped first, so that it cannot write the accounts over the damaged text. A
  // throwing emplace leaves the optional empty.
  service_.reset();
  test::WriteFile(test::Home() / "service/accounts.json", "{cut");
  EXPECT_THROW(service_.emplace(), std::runtime_error);
  EXPECT_EQ(test::ReadFile(test::Home() / "service/accounts.json"), "{cut");
}

TEST(LocalServiceProgram, WritesTheSettingsWhenReadyAndEndsOnASignal) {
  const auto config = test::Home() / "service/service.json";
  test::Program program({test::BinFolder() / "local_service", {"--dir", config.parent_path()}});
  // The settings file doubles as the sign of readiness, so the test waits for it before it asks
  // for anything.
  ASSERT_TRUE(test::WaitFor([&] { return exists(config); }));
  // The variable must be set before the settings are read, since the request below takes its
  // address from them.
  setenv("QV_SERVICE_CONFIG", config.c_str(), 1);
  EXPECT_TRUE(Fetch(utility::GetServiceConfig().api_base + "/ip/change")
                  .headers.contains("ServerTimeStamp"));
  program.Signal(SIGTERM);
  // Exit code 0 shows that the program handled the signal and ended by itself.
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
