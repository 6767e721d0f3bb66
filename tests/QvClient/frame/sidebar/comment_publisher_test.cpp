// Publishing a review or a reply with its pictures, against the local service.

#include "QvClient/frame/sidebar/comment_publisher.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>
#include <list>
#include <optional>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"
#include "tests/support/api/client_threads.h"
#include "tests/support/main/environment.h"
#include "tests/support/main/log_text.h"
#include "tests/support/service/service.h"
#include "tools/local_service/demo.h"

namespace {

namespace json = boost::json;
using local_service::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr int kDrama = 1001;

// The client's threads: the test is the UI thread.
class CommentPublisherTest : public testing::Test {
 protected:
  WString Picture(const std::string& name, const std::string& content = "") {
    const std::filesystem::path path = test::Home() / name;
    test::WriteFile(path, content.empty() ? name : content);
    return nbase::Utf8ToWide(path.string());
  }
  static WString Missing(const std::string& name) {
    return nbase::Utf8ToWide((test::Home() / name).string());
  }

  CCommentPublisher::Answer Keep() {
    return [this](const api::Reply<channel::CommentStruct>& posted) { answer_ = posted; };
  }
  [[nodiscard]] bool WaitForAnswer() {
    return test::WaitFor([this] { return answer_.has_value(); });
  }

  // The keys that a publication named, in the order it sent them.
  std::vector<std::string> SentKeys(const std::string& path) {
    const auto requests = service_.Requests(path);
    if (requests.empty()) return {{"nothing sent"}};
    std::vector<std::string> keys;
    const json::value body = json::parse(requests.back().body);
    for (const json::value& image : body.at("images").as_array()) {
      keys.emplace_back(image.at("url").as_string());
    }
    return keys;
  }
  // The key under which the storage holds this content.
  std::string KeyOf(const std::string& content) {
    for (const std::filesystem::path& stored : service_.Uploads()) {
      if (test::ReadFile(stored) == content) {
        return stored.filename().string();
      }
    }
    return "not stored";
  }

  test::ClientThreads threads_;
  test::Service service_;
  const std::string token_ = service_.SignIn(local_service::demo::kPlainPhone);
  CCommentPublisher publisher_;
  std::optional<api::Reply<channel::CommentStruct>> answer_;
};

TEST(ReplyTypeTest, DiscussionsAndEveryDeeperReplyAreOfTheDrama) {
  struct Case {
    int target_kind;
    int level;
    const char* type;
  };
  constexpr Case kCases[] = {
      {1, 1, "DRAMA_COMMENT"},                   // An answer to a review.
      {2, 2, "DRAMA"},                           // Deeper inside a review, too.
      {2, 3, "DRAMA"},         {3, 1, "DRAMA"},  // A new discussion.
      {4, 2, "DRAMA"},         {5, 3, "DRAMA"},
  };
  for (const Case& each : kCases) {
    EXPECT_EQ(ReplyTypeOf(each.target_kind, each.level), each.type)
        << each.target_kind << "/" << each.level;
  }
}

TEST_F(CommentPublisherTest, AReviewNamesTheStoredPicturesInTheOrderOfTheirPaths) {
  LogText log;
  // The first token the service hands out is refused, with the token still in the answer.
  service_.Inject("/qiniu/temporary/token",
                  Fault::Reply(R"({"code":"1234","msg":"no","data":{"token":"SECRET-TOKEN-1",)"
                               R"("fileKey":"k.png"}})"),
                  1);
  // Picked in another order than that of their paths.
  const std::vector<WString> pictures = {Picture("c d&e#f.png"), Picture("b.png"),
                                         Missing("gone.png"), Picture("a.png")};
  ASSERT_TRUE(publisher_.PublishDramaComment(
      token_, {.dramaId = kDrama, .score = 8, .text = "好看😀"}, pictures, Keep()));
  ASSERT_TRUE(WaitForAnswer());

  // "a.png" came first and was refused; the missing one never went out.
  EXPECT_THAT(SentKeys("/drama/comment"), ElementsAre(KeyOf("b.png"), KeyOf("c d&e#f.png")));
  EXPECT_EQ(service_.Requests("/qiniu/temporary/token").size(), 3u);
  EXPECT_EQ(service_.Requests("/qiniu/temporary/token").back().Param("originalFilename"),
            "c d&e#f.png");
  EXPECT_THAT(log.Get(), HasSubstr("/qiniu/temporary/token? parse json wrong code: "));
  EXPECT_THAT(log.Get(), Not(HasSubstr("SECRET-TOKEN-1")));

  const auto posted = json::parse(service_.Requests("/drama/comment").back().body);
  EXPECT_EQ(posted.at("content").as_string(), "好看😀");
  EXPECT_EQ(posted.at("score").as_string(), "8");
  ASSERT_TRUE(answer_->record());
  EXPECT_EQ(answer_->record()->content, "好看😀");
  EXPECT_FALSE(publisher_.IsPending());
}

TEST_F(CommentPublisherTest, OnePublicationAtATimeEvenWithoutPicturesToUpload) {
  service_.Inject("/comment/create", Fault::Hold(), 1);
  const CommentReplyPost discussion = {
      .targetId = kDrama, .level = 1, .type = ReplyTypeOf(3, 1), .text = "一起看"};
  // Files that are all gone: it goes out at once, without pictures.
  ASSERT_TRUE(publisher_.PublishCommentReply(token_, discussion, {Missing("x.png")}, Keep()));
  ASSERT_TRUE(test::WaitFor([&] { return !service_.Requests("/comment/create").empty(); }));
  EXPECT_THAT(SentKeys("/comment/create"), IsEmpty());

  // A second one while the first is unanswered would lose one of them.
  EXPECT_FALSE(publisher_.PublishCommentReply(token_, discussion, {Picture("p.png")}, Keep()));
  EXPECT_TRUE(publisher_.IsPending());
  service_.Release();
  ASSERT_TRUE(WaitForAnswer());
  EXPECT_EQ(service_.Requests("/comment/create").size(), 1u);
  EXPECT_TRUE(service_.Requests("/qiniu/temporary/token").empty());

  // Once answered, the next may go; and a publisher that goes drops its answer.
  answer_.reset();
  service_.Inject("/comment/create", Fault::Hold(), 1);
  {
    CCommentPublisher leaving;
    ASSERT_TRUE(leaving.PublishCommentReply(token_, discussion, {Picture("p.png")}, Keep()));
    ASSERT_TRUE(test::WaitFor([&] { return service_.Requests("/comment/create").size() == 2; }));
  }
  service_.Release();
  EXPECT_FALSE(test::WaitFor([&] { return answer_.has_value(); }, std::chrono::milliseconds(300)));
  EXPECT_THAT(SentKeys("/comment/create"), ElementsAre(KeyOf("p.png")));
}

}  // namespace
