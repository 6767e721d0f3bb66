/*
 * Runs uploads against a scripted server and checks what is sent, how often it is tried again and
 * which answers count as stored. The fixture writes a file, and Put points upload_host at the
 * test's own server before it uploads that file under the fixed key avatars/1. The last two tests
 * need no server: they feed answers to ParseUploadToken and read its log from stderr.
 */
#include "utility/upload/cloud_upload.h"

#include <gmock/gmock.h>

#include <atomic>

#include "platform/base/message_loop.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"

namespace {

using namespace std::string_literals;
using test::Reply;
using test::ScriptedServer;
using testing::HasSubstr;
using Transport = ScriptedServer::Transport;

class CloudUploadTest : public testing::Test {
 protected:
  CloudUploadTest() {
    QiniuUpload_GlobalSetup();
    // path_ and content_ are declared further down, but members are initialised before the
    // constructor's body runs.
    test::WriteFile(path_, content_);
  }
  ~CloudUploadTest() override { QiniuUpload_GlobalCleanup(); }

  UploadResult Put(const ScriptedServer& server, const std::string& token = "grant") {
    test::UseServiceConfig({{"upload_host", server.Url()}});
    return Qiniu_Io_PutFile(token, "avatars/1", path_);
  }

  // The NUL, line break, dashes and the byte that is not valid UTF-8 would show up a form builder
  // that treats the file as text. The suffix s keeps what follows the NUL.
  const std::string content_ = "\0\r\n--\xff"s + std::string(100'000, 'p');
  const std::filesystem::path path_ = test::Home() / "头像.png";
};

TEST_F(CloudUploadTest, StoresTheWholeFileOnTheThirdAttempt) {
  const Reply replies[] = {{"", Reply::Ending::kCut},
                           Reply::Http(503, ""),
                           Reply::Http(200, R"({"hash": "h", "key": "avatars/1"})")};
  // Atomic, since the server may call the handler on another thread than the test's. There is one
  // reply for each expected attempt, so allowing more attempts needs more entries.
  std::atomic<int> attempt = 0;
  const ScriptedServer server([&](const auto&) { return replies[attempt++]; }, Transport::kTls);

  EXPECT_THAT(Put(server), testing::FieldsAre(200, "", "h", "avatars/1", ""));
  // The third request must carry the whole form again, not only what an earlier attempt left
  // unsent.
  const auto request = server.Requests().at(2);
  EXPECT_EQ(request.method + ' ' + request.target, "POST /");
  EXPECT_EQ(request.FormPart("token"), "grant");
  EXPECT_EQ(request.FormPart("key"), "avatars/1");
  EXPECT_TRUE(request.FormPart("file") == content_);
}

// A success is what the storage confirmed: its status, no error and the key that was asked for.
TEST_F(CloudUploadTest, ASuccessWithAnErrorOrAnotherKeyStoredNothing) {
  // Status 200 is not enough: the answer must name the key that was asked for and carry no error.
  // The second row has the right key and still fails because of "late".
  const std::pair<const char*, const char*> answers[] = {
      {R"({"error": "bucket full"})", "bucket full"},
      {R"({"hash": "h", "key": "avatars/1", "error": "late"})", "late"},
      {R"({"hash": "h"})", "the storage did not name the file's key"},
      {R"({"hash": "h", "key": "avatars/2"})", "the storage did not name the file's key"},
      {"<html>", "the storage did not name the file's key"},
  };
  for (const auto& [answer, message] : answers) {
    const ScriptedServer server(Reply::Http(200, answer));
    const UploadResult result = Put(server);
    EXPECT_FALSE(result.stored()) << answer;
    EXPECT_EQ(result.message, message) << answer;
  }
}

TEST_F(CloudUploadTest, RepeatsOnlyWhatMayHelp) {
  // A 500 may pass, so it is tried three times; a 401 would only come again, so it ends the upload
  // at once.
  for (const auto& [status, attempts] : {std::pair{500, 3u}, {401, 1u}}) {
    const ScriptedServer server(Reply::Http(status, R"({"error": "no"})"));
    const UploadResult result = Put(server);
    EXPECT_EQ(result.code, status);
    EXPECT_EQ(result.message, "no");
    EXPECT_EQ(server.Requests().size(), attempts);
  }
}

TEST_F(CloudUploadTest, SendsNothingWithoutATokenAFileOrAVerifiedHost) {
  for (const Transport transport : {Transport::kTlsUntrusted, Transport::kTlsWrongName}) {
    const ScriptedServer impostor(Reply::Http(200, "{}"), transport);
    EXPECT_FALSE(Put(impostor).stored());
    EXPECT_TRUE(impostor.Requests().empty());
  }
  const ScriptedServer server(Reply::Http(200, "{}"));
  EXPECT_EQ(Put(server, "").code, 400);
  remove(path_);
  EXPECT_FALSE(Put(server).stored());
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CloudUploadTest, GivesUpWhenItsThreadIsAskedToStop) {
  nbase::MessageLoop loop;
  // The handler runs once the request has arrived, so the stop comes while Put waits for an answer
  // that never follows. The single recorded request shows that a stop is not taken for a failure
  // worth another attempt.
  const ScriptedServer server([&](const auto&) {
    loop.RequestStop();
    return Reply::Silence();
  });
  EXPECT_THAT(Put(server).message, HasSubstr("aborted"));
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(UploadTokenTest, ExplainsARejectedAnswerWithoutLoggingItsToken) {
  // The token must stay out of the log even where parsing fails: the first row breaks off inside a
  // token with an escaped quote, and the second has a space before the colon.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"data": {"token": "se\"SECRET)", "failed"},
      {R"({"code": "1001", "data": {"token" : "SECRET", "fileKey": "k"}})", "wrong code"},
      {R"({"code": "0000", "token": "SECRET"})", "no key named data"},
      {R"({"code": "0000", "data": null})", "null data"},
      {R"({"code": "0000", "data": {"token": "SECRET"}})", "exception"},
      {R"([])", "exception"},
      {R"({"code": "0000", "data": {"token": "SECRET", "fileKey": ""}})",
       "empty token or file key"},
  };
  for (const auto& [body, reason] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ParseUploadToken(body, "Caller")) << body;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("Caller /qiniu/temporary/token? parse json "s + reason + ": "));
    EXPECT_THAT(log, Not(HasSubstr("SECRET")));
  }
  EXPECT_THAT(ParseUploadToken(R"({"code": "0000", "data": {"token": "t", "fileKey": "k"}})", ""),
              testing::Optional(testing::FieldsAre("t", "k")));
}

// A key that long is no name the storage gave, and the log line quotes only its beginning.
TEST(UploadTokenTest, RefusesAHugeKeyAndQuotesOnlyTheBeginning) {
  const std::string body = R"({"code": "0000", "data": {"token": "t", "fileKey": ")" +
                           std::string(100'000, 'k') + R"("}})";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ParseUploadToken(body, "Caller"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, HasSubstr("too long a token or file key"));
  // The body has over 100,000 characters, so a log line that quoted it in full would fail here.
  EXPECT_LT(log.size(), 2000u);
}

}  // namespace
