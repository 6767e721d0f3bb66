/*
 * Runs CHttpClient over real sockets and judges it from both ends: by the response it returns and
 * by the requests that ScriptedServer recorded. The fixture's tests run once over plain TCP and
 * once over TLS, while the TlsTest cases deal with certificates, resumed sessions and handshakes.
 * A failed call still returns a response, whose status is 0 or, for some failures of a GET over
 * TLS, the transfer stage.
 */
#include "utility/net/http_client.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/thread.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"

namespace utility::net {
namespace {

using namespace std::string_literals;
using test::Reply;
using test::ScriptedServer;
using Transport = ScriptedServer::Transport;

constexpr int kPatientMs = 30'000;
constexpr int kImpatientMs = 200;

// Passes one limit as both time-outs, so a request may last up to twice limit_ms; 0 sets no limit.
// The client is new on each call, so a session resumed between two calls was not kept in the
// client object. The last argument picks the protocol version: 11 sends HTTP/1.1.
HttpResponse Get(const std::string& url, const HeaderMap& headers = {}, int limit_ms = kPatientMs) {
  return CHttpClient().Get(url, headers, 0, limit_ms, limit_ms, 11);
}

class HttpClientTest : public testing::TestWithParam<Transport> {
 protected:
  HttpClientTest() { test::UseServiceConfig(); }

  // Only a TLS request names the step that failed.
  static int Failure(TransferStage stage) { return GetParam() == Transport::kTls ? int{stage} : 0; }

  const CHttpClient client_{};
};

// The names follow the index, not the transport, so kPlain must stay first.
INSTANTIATE_TEST_SUITE_P(, HttpClientTest, testing::Values(Transport::kPlain, Transport::kTls),
                         [](const auto& info) { return info.index == 0 ? "Plain" : "Tls"; });

TEST_P(HttpClientTest, SendsExactlyTheseBytesAndReturnsErrorBodiesToo) {
  // The map keeps one value per name: the later Set-Cookie wins, trimmed to "b".
  const ScriptedServer server(Reply::Http(500, "sorry", {"Set-Cookie: a", "Set-Cookie:  b "}),
                              GetParam());
  const HttpResponse response = Get(server.Url("/a?&b=1#c"), {{"token", ""}, {"ct", " x\t"}});
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.headers, (HeaderMap{{"Content-Length", "5"}, {"Set-Cookie", "b"}}));
  EXPECT_EQ(response.body, "sorry");
  // The client works out Content-Length from the body, so the caller's 9 goes out as 0, while the
  // caller's Host replaces the default.
  EXPECT_EQ(
      client_.Post(server.Url("/p"), {{"Host", "h"}, {"Content-Length", "9"}}, "", 0, 0, 0, 11)
          .body,
      "sorry");
  EXPECT_EQ(client_.Delete(server.Url("/d"), {}, 0, 0, 0, 10).body, "sorry");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string agent = "User-Agent: Boost.Beast/351\r\n";
  // The fragment stays in the target, Host has no port, the value of ct is trimmed to "x", and ct
  // precedes token although the caller listed it second.
  EXPECT_EQ(requests[0].head,
            "GET /a?&b=1#c HTTP/1.1\r\nHost: 127.0.0.1\r\n" + agent + "ct: x\r\ntoken: \r\n\r\n");
  EXPECT_EQ(requests[1].head,
            "POST /p HTTP/1.1\r\n" + agent + "Host: h\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(requests[2].head, "DELETE /d HTTP/1.0\r\nHost: 127.0.0.1\r\n" + agent + "\r\n");
}

TEST(Ipv6Test, ReachesABracketedAddress) {
  const ScriptedServer server(Reply::Http(200, "here"), Transport::kPlain,
                              ScriptedServer::Address::kIpv6);
  const std::string url = server.Url("/x");
  ASSERT_TRUE(url.starts_with("http://[::1]:"));
  EXPECT_EQ(Get("HTTP" + url.substr(4)).body, "here");
  EXPECT_EQ(server.Requests().at(0).Field("Host"), "[::1]");
}

TEST_P(HttpClientTest, CarriesLargeBodiesBothWays) {
  const ScriptedServer echo([](const auto& request) { return Reply::Http(200, request.body); },
                            GetParam());
  // 8 << 20 is 8,388,608 bytes, the largest body a reply may have; the next test adds one byte and
  // expects a failure.
  const std::string body(8 << 20, 'x');
  EXPECT_TRUE(client_.Post(echo.Url("/"), {}, body, 0, kPatientMs, kPatientMs, 11).body == body);
}

TEST_P(HttpClientTest, ABrokenOrOversizedReplyIsAFailure) {
  const std::string too_large((8 << 20) + 1, 'x');
  // In turn: no bytes, another protocol, 5 of 9 promised bytes, a header field that is too long,
  // and a body one byte over the limit, first with a stated length and then ended by the close.
  for (const Reply& reply :
       {Reply{""}, Reply{"SSH-2.0\r\n\r\n"},
        Reply{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort"},
        Reply::Http(200, "", {"X: " + std::string(8192, 'x')}), Reply::Http(200, too_large),
        Reply{"HTTP/1.1 200 OK\r\n\r\n" + too_large}}) {
    const HttpResponse response = Get(ScriptedServer(reply, GetParam()).Url("/"));
    EXPECT_EQ(response.status, Failure(DOWNLOAD_STAGE_READ)) << reply.bytes.substr(0, 50);
    EXPECT_TRUE(response.body.empty());
  }
  EXPECT_EQ(Get((GetParam() == Transport::kTls ? "https"s : "http"s) + "://127.0.0.1:1/").status,
            Failure(DOWNLOAD_STAGE_CONNECT));
}

TEST_P(HttpClientTest, EveryOperationGivesUpOnASilentPeer) {
  const ScriptedServer server(Reply::Silence(), GetParam());
  // On a busy machine the short limit may already end the handshake.
  EXPECT_THAT(Get(server.Url("/"), {}, kImpatientMs).status,
              testing::AnyOf(0, Failure(DOWNLOAD_STAGE_READ)));
  EXPECT_EQ(client_.Post(server.Url("/"), {}, "", 0, kImpatientMs, kImpatientMs, 11).status, 0);
  EXPECT_EQ(client_.Delete(server.Url("/"), {}, 0, kImpatientMs, kImpatientMs, 11).status, 0);
}

TEST_P(HttpClientTest, AHeadThatTricklesInMustArriveWithinTheTimeOut) {
  // The padding field alone has 51 bytes; at 50 ms each they take over 2.5 seconds, while the
  // pause between two bytes stays well below the limit of 200 ms.
  Reply trickle = Reply::Http(200, "body", {"X-Padding: " + std::string(40, 'x')});
  trickle.piece_size = 1;
  trickle.pause = std::chrono::milliseconds(kImpatientMs / 4);
  const ScriptedServer server(trickle, GetParam());
  EXPECT_THAT(Get(server.Url("/"), {}, kImpatientMs).status,
              testing::AnyOf(0, Failure(DOWNLOAD_STAGE_READ)));
}

TEST_P(HttpClientTest, ABodyThatDripsInMustArriveWithinBothTimeOuts) {
  // Each byte comes well within the receive time-out, and the whole body would take four times
  // what both time-outs allow together.
  constexpr int kLimitMs = 500;
  // This makes 4 * 2 * 500 / 20 = 200 bytes, which take 4 seconds against the 1 second allowed.
  // The head's 19 bytes need about 380 ms, so it fits into the first limit and the body is what
  // runs out of time.
  Reply drip{"HTTP/1.1 200 OK\r\n\r\n" + std::string(4 * 2 * kLimitMs / 20, 'x')};
  drip.piece_size = 1;
  drip.pause = std::chrono::milliseconds(20);
  const ScriptedServer server(drip, GetParam());
  const HttpResponse response = Get(server.Url("/"), {}, kLimitMs);
  EXPECT_EQ(response.status, Failure(DOWNLOAD_STAGE_READ));
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(client_.Post(server.Url("/"), {}, "", 0, kLimitMs, kLimitMs, 11).status, 0);
}

TEST_P(HttpClientTest, StoppingTheThreadEndsARequestThatHasNoLimit) {
  const ScriptedServer server(Reply::Silence(), GetParam());
  struct Worker : nbase::FrameworkThread {
    using FrameworkThread::FrameworkThread;
    // Stop has to run here: once the base destructor is reached, a virtual call no longer gets to
    // this Cleanup.
    ~Worker() override { Stop(); }
    void Init() override { nbase::ThreadManager::RegisterThread(1); }
    void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }
  } worker("worker");
  ASSERT_TRUE(worker.Start());
  int status = -1;
  nbase::ThreadManager::PostTask(1, [&] { status = Get(server.Url("/"), {}, 0).status; });
  // Waits until the server has the request, so that the stop meets a Get already waiting for its
  // answer.
  ASSERT_TRUE(test::WaitFor([&] { return !server.Requests().empty(); }));

  worker.RequestStop();
  worker.Stop();
  EXPECT_EQ(status, Failure(DOWNLOAD_STAGE_READ));
}

TEST_P(HttpClientTest, RefusesToSendWhatCouldInjectAField) {
  const ScriptedServer server(Reply::Http(200, ""), GetParam());
  EXPECT_EQ(Get(server.Url("/ HTTP/1.1\r\nX: y")).status, 0);
  // The suffix s keeps the bytes after the NUL; a plain literal would shorten that value to "a"
  // and leave nothing to refuse.
  for (const HeaderMap& headers :
       {HeaderMap{{"token", "a\r\nX: y"}}, HeaderMap{{"a\nX", "y"}}, HeaderMap{{"token", "a\0b"s}},
        HeaderMap{{"token", std::string(65534, 'x')}}}) {
    EXPECT_EQ(Get(server.Url("/"), headers).status, 0);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(SendTimeoutTest, EndsAWriteToAPeerThatNeverReads) {
  // Nobody accepts on this socket: the kernel completes the connection from the backlog, and the
  // 64 MiB body then overfills the socket buffers, so the write blocks until the send limit ends
  // it.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  ASSERT_TRUE(bind(listener, generic, size) == 0 && listen(listener, 1) == 0 &&
              getsockname(listener, generic, &size) == 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  // Without a receive limit, nothing else can end the call.
  EXPECT_EQ(CHttpClient().Post(url, {}, std::string(64 << 20, 'x'), 0, kImpatientMs, 0, 11).body,
            "");
  close(listener);
}

TEST(TlsTest, SendsNothingToAPeerThatItCannotVerify) {
  test::UseServiceConfig();
  for (const Transport transport : {Transport::kTlsUntrusted, Transport::kTlsWrongName,
                                    Transport::kTlsExpired, Transport::kTls13Only}) {
    const ScriptedServer server(Reply::Http(200, ""), transport);
    EXPECT_EQ(Get(server.Url("/")).status, 0) << static_cast<int>(transport);
    EXPECT_TRUE(server.Requests().empty());
  }

  const ScriptedServer sound(Reply::Http(200, ""), Transport::kTls);
  const std::string by_name = "https://localhost" + sound.Url("/").substr(sound.Url().rfind(':'));
  EXPECT_EQ(Get(by_name).status, 200);
  test::UseServiceConfig({{"ca_file", ""}});
  EXPECT_EQ(Get(by_name).status, 0);
}

std::vector<bool> ResumedSessions(const ScriptedServer& server) {
  std::vector<bool> resumed;
  for (const auto& request : server.Requests()) resumed.push_back(request.resumed_session);
  return resumed;
}

TEST(TlsTest, ANewConnectionResumesTheLastSessionWithTheSameHostAndPortOnly) {
  test::UseServiceConfig();
  const ScriptedServer server(Reply::Http(200, ""), Transport::kTls);
  const ScriptedServer other(Reply::Http(200, ""), Transport::kTls);
  const std::string by_name = "https://localhost" + server.Url("/").substr(server.Url().rfind(':'));
  // Sessions are kept by host and port. The first server sees a new session, a resumed one, a new
  // one as localhost, a resumed one, and last a resumed one by number, so the localhost session
  // did not displace the older one. The other server differs only in its port and starts afresh.
  for (const std::string& url :
       {server.Url("/"), server.Url("/"), other.Url("/"), by_name, by_name, server.Url("/")}) {
    EXPECT_EQ(Get(url).status, 200) << url;
  }
  EXPECT_THAT(ResumedSessions(server), testing::ElementsAre(false, true, false, true, true));
  EXPECT_THAT(ResumedSessions(other), testing::ElementsAre(false));

  // Trusting other certificates starts over, so a session does not outlive the trust it had.
  const ScriptedServer untrusted(Reply::Http(200, ""), Transport::kTlsUntrusted);
  EXPECT_EQ(Get(untrusted.Url("/")).status, 0);
  test::UseServiceConfig({{"ca_file", ""}});
  // A resumed TLS handshake need not check the certificate again, so a session kept from the old
  // settings would let this request through.
  EXPECT_EQ(Get(server.Url("/")).status, 0);
  EXPECT_EQ(server.Requests().size(), 5U);
}

TEST(TlsTest, GivesUpOnASilentHandshake) {
  const ScriptedServer server(Reply(), Transport::kTlsSilentHandshake);
  EXPECT_EQ(Get(server.Url("/"), {}, kImpatientMs).status, 0);
}

// Each byte comes well within the receive time-out; the whole request still ends once both
// time-outs together have passed.
TEST(TlsTest, AHandshakeThatDripsInCountsTowardsTheWholeRequest) {
  const ScriptedServer server(Reply(), Transport::kTlsDrippingHandshake);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get(server.Url("/"), {}, kImpatientMs).status, 0);
  // The two limits add up to 400 ms; the 5 seconds leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace utility::net
