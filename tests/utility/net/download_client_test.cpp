/*
 * Runs CDownloadClient against local scripted servers and checks its verdict, its reports and the
 * bytes on disk together. The fixture's Download passes a callback that records each report and
 * returns answer_, so a test steers a transfer by setting answer_ beforehand. Reports are cleared
 * at each call, but the file at path_ stays, so one call's leftovers are the next call's starting
 * point. The parameterised tests run over plain HTTP and over TLS, and those named
 * DownloadFaultTest pick their own transport.
 */
#include "utility/net/download_client.h"

#include <gmock/gmock.h>

#include <atomic>
#include <limits>
#include <random>

#include "platform/os/file.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"

namespace utility::net {
namespace {

using test::ReceivedRequest;
using test::Reply;
using test::ScriptedServer;
using testing::ElementsAre;
using testing::FieldsAre;
using Ending = Reply::Ending;
using Transport = ScriptedServer::Transport;

// Two chunks, of 4 and 6 bytes, decode to "0123456789". The extension "x=y" and the trailer field
// must not reach the file.
constexpr char kChunked[] =
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    "4;x=y\r\n0123\r\n6\r\n456789\r\n0\r\nTrailer: t\r\n\r\n";

// The matchers below list the fields in this order. The length and the downloaded count refer to
// this reply and not to the whole file: a resume at 4 that receives 2 bytes reports 2.
struct Report {
  DownloadState state;
  std::int64_t offset;
  std::int64_t content_length;
  std::int64_t downloaded;
  std::uint32_t error;
  int status;
};

// The generator starts from its default seed, so equal sizes give equal bytes in every run, and a
// block written to the wrong place shows up.
std::string RandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::ranges::generate(bytes, std::minstd_rand());
  return bytes;
}

class DownloadTest : public testing::TestWithParam<Transport> {
 protected:
  DownloadTest() { test::UseServiceConfig(); }

  bool Download(const std::string& url, std::int64_t offset = 0, const std::string& referer = "") {
    reports_.clear();
    const DownloadCallback record = [&](const auto& reached, const auto& requested, const auto&,
                                        auto state, auto from, auto length, auto downloaded,
                                        const auto& etag, auto error, auto status) {
      // Reports keep naming the address the caller asked for, even after a redirect. The address
      // finally reached comes separately.
      EXPECT_EQ(requested, url);
      reached_ = reached;
      etag_ = etag;
      reports_.push_back({state, from, length, downloaded, error, status});
      return answer_;
    };
    return client_.Download(url, path_.u16string(), offset, record, referer);
  }

  bool DownloadReply(const Reply& reply, std::int64_t offset = 0) {
    // The temporary server lives until the end of the full expression, which is after the download
    // has returned.
    return Download(ScriptedServer(reply, GetParam()).Url("/f"), offset);
  }

  // Without any report the index wraps around and at throws, so the test fails instead of reading
  // stray memory.
  Report Last() const { return reports_.at(reports_.size() - 1); }
  std::string File() const { return test::ReadFile(path_); }

  const CDownloadClient client_{};
  std::filesystem::path path_ = test::Home() / "第1集.part";
  DownloadCallbackState answer_ = DOWNLOAD_CALLBACK_CONTINUE;
  std::vector<Report> reports_;
  std::string reached_;
  std::string etag_;
};

INSTANTIATE_TEST_SUITE_P(, DownloadTest, testing::Values(Transport::kPlain, Transport::kTls),
                         [](const auto& info) { return info.index == 0 ? "Plain" : "Tls"; });

// Some megabytes: the rest then takes more than one read, even where a read takes a megabyte.
TEST_P(DownloadTest, StopsOnRequestAndResumesToAnIdenticalFile) {
  const std::string source = RandomBytes(3'000'000);
  const ScriptedServer server(
      [&](const ReceivedRequest& request) {
        const std::string range = request.Field("Range");
        // No range means a first attempt and gets the whole body. Otherwise the number behind
        // "bytes=" is where the rest begins.
        if (range.empty()) return Reply::Http(200, source);
        const auto from = std::stoul(range.substr(range.find('=') + 1));
        return Reply::Http(
            206, source.substr(from),
            {"Content-Range: bytes " + std::to_string(from) + "-2999999/3000000", "etag: \"abc\""});
      },
      GetParam());

  answer_ = DOWNLOAD_CALLBACK_STOP_AND_DELETE;
  EXPECT_FALSE(Download(server.Url("/f")));
  EXPECT_FALSE(exists(path_));

  answer_ = DOWNLOAD_CALLBACK_STOP;
  EXPECT_FALSE(Download(server.Url("/f")));
  // How much arrives before the stop is up to the network, so the size is measured. The single
  // report must name exactly what is on disk.
  const std::int64_t kept = std::ssize(File());
  EXPECT_THAT(reports_,
              ElementsAre(FieldsAre(DOWNLOAD_STATE_DOWNLOADING, 0, 3'000'000, kept, 0, 200)));

  answer_ = DOWNLOAD_CALLBACK_CONTINUE;
  EXPECT_TRUE(Download(server.Url("/f"), kept, "from-here"));
  EXPECT_TRUE(File() == source);
  // If 1,000,000 bytes were kept, the resumed transfer reports offset 1,000,000 and 2,000,000 for
  // both its length and its count.
  const std::int64_t rest = 3'000'000 - kept;
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FINISHED, kept, rest, rest, 0, 206));
  // The tag is reported without its quotes.
  EXPECT_EQ(etag_, "abc");
  ASSERT_GE(reports_.size(), 3u);
  // Consecutive reports lie at least 204,800 bytes apart, so the callback is not called for every
  // small read.
  EXPECT_GE(reports_[1].downloaded - reports_[0].downloaded, 204'800);
  // The complete request is compared. It carries no If-Range, since the first reply named no ETag
  // that could be put there.
  EXPECT_EQ(server.Requests().back().head,
            "GET /f HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Boost.Beast/351\r\nRange: bytes=" +
                std::to_string(kept) + "-\r\nReferer: from-here\r\n\r\n");
}

// Long enough for the file to be synced beside the transfer many times, and paused while it is.
TEST_P(DownloadTest, ABodyOfManySyncStepsPausesAndResumesWhole) {
  const std::string source = RandomBytes(40 << 20);
  const std::string total = std::to_string(source.size());
  const ScriptedServer server(
      [&](const ReceivedRequest& request) {
        const std::string range = request.Field("Range");
        if (range.empty()) return Reply::Http(200, source);
        const auto from = std::stoul(range.substr(range.find('=') + 1));
        return Reply::Http(206, source.substr(from),
                           {"Content-Range: bytes " + std::to_string(from) + "-" +
                            std::to_string(source.size() - 1) + "/" + total});
      },
      GetParam());
  // Makes a callback that stops the transfer once this reply has delivered the given number of
  // bytes. These calls go to the client directly, so reports_ is not involved.
  const auto pause_after = [](std::int64_t bytes) -> DownloadCallback {
    return [bytes](const auto&, const auto&, const auto&, auto, auto, auto, auto downloaded,
                   const auto&, auto, auto) {
      return downloaded >= bytes ? DOWNLOAD_CALLBACK_STOP : DOWNLOAD_CALLBACK_CONTINUE;
    };
  };

  EXPECT_FALSE(client_.Download(server.Url("/f"), path_.u16string(), 0, pause_after(20 << 20), ""));
  const std::string kept = File();
  ASSERT_GE(kept.size(), std::size_t{20} << 20);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of random bytes.
  EXPECT_TRUE(kept == source.substr(0, kept.size()));
  // The largest possible threshold is out of reach, so this second part runs to the end.
  EXPECT_TRUE(client_.Download(server.Url("/f"), path_.u16string(), std::ssize(kept),
                               pause_after(std::numeric_limits<std::int64_t>::max()), ""));
  EXPECT_TRUE(File() == source);
}

TEST_P(DownloadTest, AFileThatChangedSinceItWasMeasuredNeverEndsUpWrong) {
  const Reply rest = Reply::Http(206, "456789", {"Content-Range: bytes 4-9/10"});
  // The file holds six bytes although the caller measured four. The reply starts at byte 4, so the
  // surplus "45" has to give way: "0123" + "456789".
  test::WriteFile(path_, "012345");
  EXPECT_TRUE(DownloadReply(rest, 4));
  EXPECT_EQ(File(), "0123456789");

  // Now the file is shorter than the offset. Writing at byte 4 would leave a gap at bytes 2 and 3,
  // so the transfer fails and the file stays as it is.
  test::WriteFile(path_, "01");
  EXPECT_FALSE(DownloadReply(rest, 4));
  EXPECT_EQ(Last().error, DOWNLOAD_ERROR_INCOMPLETE);
  EXPECT_EQ(File(), "01");
}

TEST_P(DownloadTest, EveryFramingReplacesThePartialFileWhenTheRangeIsIgnored) {
  // Where the connection stalls after the body, the client must know by length or last chunk that
  // it is done. Surplus bytes are cut off at the length, "X-Content-Length" must not pass for the
  // real field, and a body without a length ends with the connection.
  const Reply replies[] = {
      {"HTTP/1.1 200 OK\r\ncontent-length:10\r\n\r\n0123456789", Ending::kStall},
      {"HTTP/1.1 200\r\nContent-Length: 10\r\n\r\n0123456789surplus"},
      {"HTTP/1.0 200 OK\r\nX-Content-Length: 3\r\n\r\n0123456789"},
      {kChunked, Ending::kStall},
  };
  for (Reply reply : replies) {
    // With a piece size of 1 the bytes arrive one at a time, a millisecond apart, so every token
    // is split across reads.
    for (const std::size_t piece_size : {0, 1}) {
      SCOPED_TRACE(reply.bytes);
      reply.piece_size = piece_size;
      reply.pause = std::chrono::milliseconds(piece_size);
      test::WriteFile(path_, "old");
      // Asks to go on at byte 3, but a 200 brings the file from its beginning. So "old" is
      // replaced and the report gives offset 0.
      EXPECT_TRUE(DownloadReply(reply, 3));
      EXPECT_EQ(File(), "0123456789");
      EXPECT_THAT(reports_, ElementsAre(FieldsAre(DOWNLOAD_STATE_FINISHED, 0, 10, 10, 0, 200)));
    }
  }
  // An empty body is complete at once, although the connection stays open.
  EXPECT_TRUE(DownloadReply({Reply::Http(200, "").bytes, Ending::kStall}));
  EXPECT_EQ(File(), "");
}

TEST_P(DownloadTest, ARefusedReplyIsReportedAndLeavesTheFileAlone) {
  // A 206 must start at the requested byte and say so in Content-Range. A redirect needs a usable
  // Location that leads elsewhere, and Content-Location does not count. Failures without a usable
  // head carry 1024 or 1025 in place of an HTTP status. For a 416 the resource's full size is
  // reported, here one that does not fit in 32 bits.
  const struct {
    Reply reply;
    DownloadError error;
    int status;
    std::int64_t length = 0;
  } cases[] = {
      {Reply::Http(304, "", {"Location: http://127.0.0.1:1/"}), DOWNLOAD_ERROR_BAD_STATUS, 304},
      {Reply::Http(403, "expired"), DOWNLOAD_ERROR_BAD_STATUS, 403},
      {Reply::Http(500, "sorry"), DOWNLOAD_ERROR_BAD_STATUS, 500},
      {{"ICY 200 OK\r\n\r\nnoise"}, DOWNLOAD_ERROR_BAD_STATUS, 200},
      {Reply::Http(206, "89", {"Content-Range: bytes 8-9/10"}), DOWNLOAD_ERROR_BAD_STATUS, 206},
      {Reply::Http(206, "3456789"), DOWNLOAD_ERROR_BAD_STATUS, 206},
      {Reply::Http(302, "", {"Content-Location: http://h/"}), DOWNLOAD_ERROR_NO_LOCATION, 302},
      {Reply::Http(307, "", {"Location: /itself"}), DOWNLOAD_ERROR_NO_LOCATION, 307},
      {Reply::Http(302, "", {"Location: hpts:["}), DOWNLOAD_ERROR_NO_LOCATION, 302},
      {Reply::Http(302, "", {"Location: http://127.0.0.1:1/"}), DOWNLOAD_ERROR_CONNECT, 1024},
      {Reply::Http(416, "", {"Content-Range: bytes */5000000000"}),
       DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE, 416, 5'000'000'000},
      {Reply::Http(200, "x", {"X: " + std::string(65536, 'x')}), DOWNLOAD_ERROR_READ_HEAD, 1025},
      {{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nx"}, DOWNLOAD_ERROR_READ_HEAD, 1025},
  };
  test::WriteFile(path_, "old");
  for (const auto& [reply, error, status, length] : cases) {
    for (const int offset : {0, 3}) {
      // Cut to 60 characters because one of the replies has a header of 65,536.
      SCOPED_TRACE(reply.bytes.substr(0, 60));
      // Offset 0 would normally start the file afresh and offset 3 would continue it. In both
      // cases a refused reply must leave the three bytes of "old" alone.
      EXPECT_FALSE(DownloadReply(reply, offset));
      EXPECT_THAT(reports_,
                  ElementsAre(FieldsAre(DOWNLOAD_STATE_FAILED, offset, length, 0, error, status)));
      EXPECT_EQ(File(), "old");
    }
  }
}

TEST_P(DownloadTest, ACutAtAnyByteIsAFailureThatKeepsOnlyTrueBytes) {
  for (const std::string& whole : {Reply::Http(200, "0123456789").bytes, std::string(kChunked)}) {
    const ScriptedServer server(
        [&](const ReceivedRequest& request) {
          // The path tells how many bytes of the reply to send: "/17" gives the first 17 and, as
          // 17 % 3 is 2, a reset at the end.
          const auto size = std::stoul(request.target.substr(1));
          constexpr Ending kEndings[] = {Ending::kClose, Ending::kCut, Ending::kReset};
          return Reply{whole.substr(0, size), kEndings[size % 3]};
        },
        GetParam());
    // Stops short of the full size, so every round is a real cut. That includes cuts in the
    // chunked trailer, after all ten bytes of content have come.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE(whole.substr(0, size));
      EXPECT_FALSE(Download(server.Url("/" + std::to_string(size))));
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(Last().state, DOWNLOAD_STATE_FAILED);
      // The file may hold less than the body but nothing else, so no header or chunk size may slip
      // into it.
      EXPECT_THAT("0123456789", testing::StartsWith(File()));
    }
  }
}

TEST_P(DownloadTest, TellsAShortBodyFromAStall) {
  const std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123";
  EXPECT_FALSE(DownloadReply({start}));
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FAILED, 0, 10, 4, DOWNLOAD_ERROR_INCOMPLETE, 200));

  // Goes on from the "0123" that the first call left. The reply is whole by its own length of 2,
  // but bytes 4-5 of 10 do not reach the end of the resource, so the file still counts as
  // incomplete.
  EXPECT_FALSE(DownloadReply(Reply::Http(206, "45", {"Content-Range: bytes 4-5/10"}), 4));
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FAILED, 4, 2, 2, DOWNLOAD_ERROR_INCOMPLETE, 206));
  EXPECT_EQ(File(), "012345");

  // The same bytes as in the first case, but the connection stays open: waiting in vain is a
  // transfer error and not a short body.
  EXPECT_FALSE(DownloadReply({start, Ending::kStall}));
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FAILED, 0, 10, 4, DOWNLOAD_ERROR_TRANSFER, 200));
}

TEST_P(DownloadTest, FollowsALimitedNumberOfRedirects) {
  // "/n" is n redirects away from the file, by every kind of redirect, and every other one names
  // its target relative to itself.
  const ScriptedServer server(
      [&server](const ReceivedRequest& request) {
        const int hops = std::stoi(request.target.substr(1));
        if (hops == 0) return Reply::Http(200, "file");
        constexpr int kRedirects[] = {302, 301, 303, 307, 308};
        const std::string next = std::to_string(hops - 1);
        // For "/3" this is status 307 with the relative target "2", and for "/2" status 303 with a
        // full address.
        return Reply::Http(kRedirects[hops % 5], "",
                           {"location: " + (hops % 2 == 1 ? next : server.Url("/" + next))});
      },
      GetParam());

  EXPECT_TRUE(Download(server.Url("/1")));
  EXPECT_EQ(reached_, server.Url("/0"));
  // The form with a callback follows one redirect. "/2" leads to "/1", whose 301 would be the
  // second, so that status is reported.
  EXPECT_FALSE(Download(server.Url("/2")));
  EXPECT_THAT(reports_, ElementsAre(FieldsAre(DOWNLOAD_STATE_FAILED, 0, 0, 0,
                                              DOWNLOAD_ERROR_NO_LOCATION, 301)));

  std::int64_t size = -1;
  // The form that hands out a size follows ten redirects and gives up at the eleventh. The file
  // from the successful call survives the failure.
  EXPECT_TRUE(client_.Download(server.Url("/10"), path_.u16string(), size, ""));
  EXPECT_EQ(size, 4);
  EXPECT_FALSE(client_.Download(server.Url("/11"), path_.u16string(), size, ""));
  EXPECT_EQ(File(), "file");
}

TEST_P(DownloadTest, AResourceThatChangedIsNeverSplicedFromTwoVersions) {
  const std::string first = RandomBytes(600'000);
  // The second version is the first one reversed. The sizes are equal, so nothing but the tag or
  // the bytes can tell them apart.
  const std::string versions[] = {first, {first.rbegin(), first.rend()}};
  std::atomic<int> current = 0;
  std::atomic<bool> honours_if_range = true;
  const ScriptedServer server(
      [&](const ReceivedRequest& request) {
        const std::string etag = "\"v" + std::to_string(current) + '"';
        const std::string& body = versions[current];
        const std::string range = request.Field("Range");
        const std::string if_range = request.Field("If-Range");
        // A condition naming another version turns the request into one for the whole body, as
        // HTTP lays down for If-Range.
        if (range.empty() || (honours_if_range && !if_range.empty() && if_range != etag)) {
          return Reply::Http(200, body, {"ETag: " + etag});
        }
        const auto from = std::stoul(range.substr(range.find('=') + 1));
        return Reply::Http(
            206, body.substr(from),
            {"ETag: " + etag, "Content-Range: bytes " + std::to_string(from) + "-599999/600000"});
      },
      GetParam());

  answer_ = DOWNLOAD_CALLBACK_STOP;
  EXPECT_FALSE(Download(server.Url("/f")));
  const std::string partial = File();
  current = 1;

  // The rest of the new version is refused from a server that ignores the condition.
  honours_if_range = false;
  // The client sent "v0" and gets a 206 tagged "v1". Appending it would join two versions, so it
  // is refused and the partial file stays.
  EXPECT_FALSE(Download(server.Url("/f"), std::ssize(partial)));
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FAILED, std::ssize(partial), 0, 0,
                                DOWNLOAD_ERROR_BAD_STATUS, 206));
  EXPECT_EQ(server.Requests().back().Field("If-Range"), "\"v0\"");
  EXPECT_TRUE(File() == partial);

  honours_if_range = true;
  answer_ = DOWNLOAD_CALLBACK_CONTINUE;
  // Now the server answers the same request with a 200, so the file is begun anew and the offset
  // reported is 0 despite the one passed in.
  EXPECT_TRUE(Download(server.Url("/f"), std::ssize(partial)));
  EXPECT_THAT(Last(), FieldsAre(DOWNLOAD_STATE_FINISHED, 0, 600'000, 600'000, 0, 200));
  EXPECT_TRUE(File() == versions[1]);

  // A file begun anew continues the new version.
  answer_ = DOWNLOAD_CALLBACK_STOP;
  EXPECT_FALSE(Download(server.Url("/f")));
  answer_ = DOWNLOAD_CALLBACK_CONTINUE;
  // The stopped download in between was of the new version, so the condition sent now must name
  // "v1", and a 206 completes the file.
  EXPECT_TRUE(Download(server.Url("/f"), std::ssize(File())));
  EXPECT_EQ(server.Requests().back().Field("If-Range"), "\"v1\"");
  EXPECT_EQ(Last().status, 206);
  EXPECT_TRUE(File() == versions[1]);
}

TEST_P(DownloadTest, NothingThrownInsideEndsTheCallersThread) {
  const ScriptedServer server(Reply::Http(200, RandomBytes(300'000)), GetParam());
  // An ordinary exception, a failed allocation and a plain number: the last two show that handling
  // runtime errors alone, or just std::exception, would not do.
  const std::function<void()> throwers[] = {
      [] { throw std::runtime_error("the caller's own fault"); },
      [] { throw std::bad_alloc(); },
      [] { throw 7; },
  };
  for (const auto& thrower : throwers) {
    const DownloadCallback callback = [&](auto&&...) -> DownloadCallbackState {
      thrower();
      return DOWNLOAD_CALLBACK_CONTINUE;
    };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client_.Download(server.Url("/f"), path_.u16string(), 0, callback, ""));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("Error: "));
    // Nothing holds the file any longer.
    EXPECT_TRUE(os::File::Open(path_, os::File::Mode::kAppend));
  }
}

TEST_P(DownloadTest, ReportsWhyTheFileCannotBeWritten) {
  test::WriteFile(path_, "theirs");
  const auto other_writer = os::File::Open(path_, os::File::Mode::kAppend);
  EXPECT_FALSE(DownloadReply(Reply::Http(200, "ours")));
  // The cause reported is the lock itself, translated by FileErrorCode, and the other writer's
  // content is not touched.
  EXPECT_EQ(Last().error, os::FileErrorCode(EWOULDBLOCK));
  EXPECT_EQ(File(), "theirs");
}

TEST_P(DownloadTest, TheProbeNamesTheFirstTargetOfA302) {
  const auto probe = [&](const Reply& reply) {
    // The start value shows whether the probe wrote to the variable at all.
    std::string location = "unchanged";
    const bool redirects = client_.Check302(ScriptedServer(reply, GetParam()).Url("/"), location);
    return std::pair(redirects, location);
  };
  // The first Location field counts, in any case and without its leading spaces. Its value is
  // returned as it stands and not resolved against the address.
  EXPECT_THAT(probe(Reply::Http(302, "", {"Content-Location: x", "location:  a", "Location: b"})),
              FieldsAre(true, "a"));
  // A 302 without a target still gives true and leaves the variable alone, so a caller cannot take
  // true as proof of a new address. A 301 or no reply at all gives false.
  EXPECT_THAT(probe(Reply::Http(302, "")), FieldsAre(true, "unchanged"));
  EXPECT_THAT(probe(Reply::Http(301, "", {"Location: a"})), FieldsAre(false, "unchanged"));
  EXPECT_THAT(probe(Reply::Silence()), FieldsAre(false, "unchanged"));
}

// The tests below choose their own transport.
using DownloadFaultTest = DownloadTest;

TEST_F(DownloadFaultTest, ReportsAFullDisk) {
  // Every write to this device fails for lack of space. The link makes the client's own path lead
  // there.
  create_symlink("/dev/full", path_);
  EXPECT_FALSE(Download(ScriptedServer(Reply::Http(200, "data")).Url("/")));
  // The length of 4 is known from the head, but none of it counts as downloaded since nothing
  // could be stored.
  EXPECT_THAT(reports_, ElementsAre(FieldsAre(DOWNLOAD_STATE_FAILED, 0, 4, 0, 112, 200)));
}

TEST_F(DownloadFaultTest, ReportsARequestThatCannotBeSent) {
  const ScriptedServer untrusted(Reply::Http(200, "data"), Transport::kTlsUntrusted);
  const ScriptedServer plain(Reply::Http(200, "data"));
  // An address that cannot be parsed, a port that is no number, a TLS server the client does not
  // accept, and a referer whose line break would add a header. All four end before a request is
  // sent and look the same to the caller.
  for (const auto& [url, referer] : {std::pair<std::string, std::string>{"no address", ""},
                                     {"http://127.0.0.1:no-port/", ""},
                                     {untrusted.Url("/"), ""},
                                     {plain.Url("/"), "a\r\nX: y"}}) {
    EXPECT_FALSE(Download(url, 0, referer)) << url;
    EXPECT_THAT(reports_, ElementsAre(FieldsAre(DOWNLOAD_STATE_FAILED, 0, 0, 0,
                                                DOWNLOAD_ERROR_CONNECT, 1024)));
  }
  EXPECT_FALSE(exists(path_));
}

TEST_F(DownloadFaultTest, AHeadThatTricklesInMustArriveWithinTheTimeOut) {
  Reply trickle = Reply::Http(200, "body", {"X-Padding: " + std::string(40, 'x')});
  // Each byte comes well in time, but the padding line alone is over 50 bytes and so takes more
  // than five seconds. The limit therefore has to cover the head as a whole and not each read.
  trickle.piece_size = 1;
  trickle.pause = std::chrono::milliseconds(100);
  EXPECT_FALSE(Download(ScriptedServer(trickle).Url("/")));
  EXPECT_THAT(reports_, ElementsAre(FieldsAre(DOWNLOAD_STATE_FAILED, 0, 0, 0,
                                              DOWNLOAD_ERROR_READ_HEAD, 1025)));
}

TEST_F(DownloadFaultTest, ATlsBodyWithoutLengthMustEndInGoodOrder) {
  // Without a length the end of the connection is the end of the body. TLS can tell an announced
  // end from a broken one, so the four bytes received must not pass for the whole file.
  const ScriptedServer server(Reply{"HTTP/1.1 200 OK\r\n\r\n0123", Ending::kCut}, Transport::kTls);
  EXPECT_FALSE(Download(server.Url("/")));
  EXPECT_EQ(Last().error, DOWNLOAD_ERROR_INCOMPLETE);
}

}  // namespace
}  // namespace utility::net
