// The client's comment requests and parsers against the service's comments.

#include <gmock/gmock.h>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"
#include "tests/support/api/body_keeper.h"
#include "tests/support/main/environment.h"
#include "tests/support/service/service.h"
#include "tests/tools/local_service/fetch.h"
#include "utility/string.h"

namespace {

using namespace channel;
using namespace local_service;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

// Both the reviews and the discussions in these tests hang on this drama, and the counts checked
// below belong to what the service holds for it.
constexpr int kDrama = 1001;

// The record of an answer, or an empty one where it did not read or was refused.
template <typename Record>
Record Or(const api::Reply<Record>& reply) {
  // A refused or unread answer becomes a default record here, so the tests see it as id 0 or an
  // empty list and fail on a value instead of reading an empty optional.
  return reply.record() ? *reply.record() : Record();
}

// A comment as posted, with the service's word where it refused it.
struct PostedComment : CommentStruct {
  std::string msg;
};

// Success shows as an id above 0. An empty msg alone does not prove it, since an answer that did
// not read has no refusal either and also gives an empty msg with id 0.
PostedComment Posted(const api::Reply<CommentStruct>& reply) {
  // The aggregate takes its base first: the comment record fills the CommentStruct part, then the
  // text fills msg.
  PostedComment posted{Or(reply), reply.refusal() ? reply.refusal()->msg : ""};
  return posted;
}

// Each test drives the real client against a running service. Ask sends one request and waits for
// its text, and the helpers below it pass that text to the client's own parser, so a disagreement
// between the two sides on a field shows up as a wrong value.
class CommentsAgreementTest : public testing::Test {
 protected:
  CommentsAgreementTest() {
    // One thread is registered under each id from 0 to kThreadCount - 1. The members are built
    // before this body runs, so loop_ already exists by then.
    for (int id = 0; id < kThreadCount; ++id) nbase::ThreadManager::RegisterThread(id);
  }
  // This body runs before the members are destroyed, so the data center is shut down while the
  // service and the loop still exist.
  ~CommentsAgreementTest() override {
    nbase::ThreadManager::UnregisterThread();
    CDataCenter::GetInstance().Shutdown();
  }

  // The first text that the request's completion is given.
  template <typename Method, typename... Arguments>
  std::string Ask(Method method, const Arguments&... arguments) {
    // The completion goes last in the call, after the request's own arguments, so a caller has to
    // spell out each parameter that stands before it. If no text arrives in time, the expectation
    // fails without ending the test and the caller gets an empty string.
    std::optional<std::string> body;
    (CDataCenter::GetInstance().*method)(arguments..., test::BodyKeeper(body));
    EXPECT_TRUE(test::WaitFor([&] { return body.has_value(); }));
    return body.value_or("");
  }

  // Pages count from 1 and hold ten reviews. An empty token asks as a visitor who is not signed
  // in.
  CommentPageStruct Reviews(const std::string& token, int page = 1) {
    return Or(comment_parser::ReadCommentPage(
        Ask(&CDataCenter::RequestDramaCommentList, token, kDrama, page, 10)));
  }
  // Two kinds of absence collapse into id 0: Or covers an answer that was refused or did not read,
  // and value_or covers a good answer saying that the account has no review.
  CommentStruct Own(const std::string& token) {
    return Or(comment_parser::ReadOwnReview(
                  Ask(&CDataCenter::RequestCommentAuthorDetail, token, kDrama)))
        .value_or(CommentStruct());
  }
  // Without a commentId the post makes a new review, and with one it edits that review. Both
  // answers are read by the same parser, which Reply uses too.
  PostedComment Post(const std::string& token, const DramaCommentPost& post) {
    return Posted(
        comment_parser::ReadUploadedComment(Ask(&CDataCenter::UploadDramaComment, token, post)));
  }
  PostedComment Reply(const std::string& token, const CommentReplyPost& post) {
    return Posted(
        comment_parser::ReadUploadedComment(Ask(&CDataCenter::UploadCommentReply, token, post)));
  }
  // Each call sends a new request, so a test can compare the comment before and after a change.
  CommentStruct Detail(const std::string& token, std::int64_t id) {
    return Or(comment_parser::ReadCommentDetailPage(
        Ask(&CDataCenter::RequestDramaCommentDetail, token, id)));
  }

  // Members are destroyed in reverse order, so the service goes before the loop.
  nbase::MessageLoop loop_;
  test::Service service_;
};

TEST_F(CommentsAgreementTest, ADramaHasScoredReviewsWithPicturesAndDiscussionsByPage) {
  const CommentScoreStruct score =
      Or(comment_parser::ReadCommentScore(Ask(&CDataCenter::RequestCommentScore, "", kDrama)));
  // This has to be an ASSERT, because the sum below would mean little over a wrong number of
  // levels.
  ASSERT_THAT(score.levelUserCountDtos, SizeIs(5));
  int voters = 0;
  for (const auto& level : score.levelUserCountDtos) voters += level.count;
  // The voters match the reviews page by page: two full pages of 10 and a third of 3 make 23.
  EXPECT_EQ(voters, 23);
  EXPECT_FALSE(score.qvScore.empty());

  const CommentPageStruct first = Reviews("");
  ASSERT_THAT(first.content, SizeIs(10));
  EXPECT_FALSE(first.isEnd);
  // Only the two ends of the page are compared, so this shows the direction of the order and not
  // the place of each review.
  EXPECT_GE(first.content.front().likeCount, first.content.back().likeCount) << "by likes";
  // With 23 reviews and ten to a page, pages 1 and 2 take 20 and page 3 holds the remaining 3, so
  // it must also report the end.
  const CommentPageStruct last = Reviews("", 3);
  EXPECT_THAT(last.content, SizeIs(3));
  EXPECT_TRUE(last.isEnd);

  bool pictures = false;
  for (const CommentStruct& review : first.content) {
    EXPECT_GT(review.id, 0);
    EXPECT_GE(review.score, 2);
    EXPECT_FALSE(review.author.nickName.empty());
    // The service gives picture addresses without a size, and the suffix asks for a width.
    // Fetching them shows that the address still leads to a picture once the suffix is added.
    EXPECT_EQ(Fetch(review.author.headImgUrl + "-w100jpg").status, 200);
    for (const auto& picture : review.images) {
      pictures = true;
      EXPECT_EQ(Fetch(picture.url + "-w400jpg").status, 200);
    }
  }
  // Without this flag, a page whose reviews have no pictures would pass, since the inner loop
  // would not run.
  EXPECT_TRUE(pictures);

  // Discussions come from another request than the reviews, but in the same page layout, so the
  // same parser reads them.
  const CommentPageStruct discussions = Or(comment_parser::ReadCommentPage(
      Ask(&CDataCenter::RequestCommentListPage, "", kDrama, 1, 10, "createTime")));
  EXPECT_THAT(discussions.content, SizeIs(10));
  EXPECT_EQ(discussions.content.front().type, "DRAMA");
}

TEST_F(CommentsAgreementTest, AnAccountKeepsOneReviewThatItEditsLikesAndDeletes) {
  // The empty token stands for nobody signed in, and the refusal's text must reach the caller word
  // for word.
  EXPECT_EQ(Post("", {.dramaId = kDrama, .score = 8, .text = "好"}).msg, "请先登录");

  const std::string token = service_.SignIn(demo::kPlainPhone);
  const std::string content = "picture bytes";
  test::WriteFile(test::Home() / "a.png", content);
  // The upload takes a wide path and completes with a key, which the post then names to attach the
  // picture.
  const std::string key = Ask(&CDataCenter::UploadPicture, token,
                              utility::string::s2ws((test::Home() / "a.png").string()));
  ASSERT_FALSE(key.empty());

  // The emoji lies outside the Basic Multilingual Plane, so it takes a surrogate pair in UTF-16
  // and four bytes in UTF-8. Equal content afterwards shows that it survived the way there and
  // back.
  const PostedComment posted =
      Post(token, {.dramaId = kDrama, .score = 8, .text = "好看😀", .imageKeys = {key}});
  ASSERT_GT(posted.id, 0) << posted.msg;
  EXPECT_EQ(posted.score, 8);
  EXPECT_EQ(posted.content, "好看😀");
  ASSERT_THAT(posted.images, SizeIs(1));
  // The uploaded bytes are no real picture, so even with a width suffix they are expected back
  // unchanged.
  const Fetched picture = Fetch(posted.images[0].url + "-w400jpg");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.body, content) << "what was stored is served back";

  EXPECT_EQ(Own(token).id, posted.id);
  EXPECT_EQ(Own(service_.SignIn(demo::kVipPhone)).id, 0) << "another account has none";
  // This post carries no commentId, so it asks for a second review of the same drama and must be
  // refused.
  EXPECT_FALSE(Post(token, {.dramaId = kDrama, .score = 4, .text = "again"}).msg.empty());

  // Storing the answer as a CommentStruct drops msg. A refused edit would still show, as its id
  // would be 0 and not the posted one.
  const CommentStruct edited =
      Post(token, {.commentId = posted.id, .dramaId = kDrama, .score = 6, .text = "改了"});
  EXPECT_EQ(edited.id, posted.id);
  EXPECT_EQ(Detail(token, posted.id).score, 6);

  // The answer's text is dropped, but Ask has waited for it, so the service has handled the like
  // before Detail reads it. The count is compared with the one in the edit's answer.
  Ask(&CDataCenter::RequestAddUserLike, token, CommentKind::kDramaComment, posted.id);
  EXPECT_TRUE(Detail(token, posted.id).liked);
  EXPECT_EQ(Detail(token, posted.id).likeCount, edited.likeCount + 1);
  Ask(&CDataCenter::RequestCancelUserLike, token, CommentKind::kDramaComment, posted.id);
  EXPECT_FALSE(Detail(token, posted.id).liked);

  const std::string other = service_.SignIn(demo::kVipPhone);
  // The outcome is judged by the review still being there afterwards, not by the text of the
  // answer.
  Ask(&CDataCenter::RequestDeleteDramaComment, other, posted.id);
  EXPECT_EQ(Own(token).id, posted.id) << "only its author deletes it";
  Ask(&CDataCenter::RequestDeleteDramaComment, token, posted.id);
  EXPECT_EQ(Own(token).id, 0);
  EXPECT_FALSE(
      Post(token, {.commentId = posted.id, .dramaId = kDrama, .score = 2, .text = "x"}).msg.empty())
      << "a deleted review cannot be edited";
}

TEST_F(CommentsAgreementTest, RepliesNestUnderTheirReviewAndDiscussionsStartWithTheNewest) {
  const std::string token = service_.SignIn(demo::kPlainPhone);
  // at throws on an empty list, which fails the test cleanly where front would be undefined.
  const CommentStruct review = Reviews(token).content.at(0);

  // Level 1 answers the review itself, so the target is the review's id.
  const CommentStruct reply =
      Reply(token, {.targetId = review.id, .level = 1, .type = "DRAMA_COMMENT", .text = "同感"});
  ASSERT_GT(reply.id, 0);
  // Level 2 answers a reply, so it names that reply's id and its author. The first character of
  // the text again lies outside the Basic Multilingual Plane.
  const CommentStruct nested = Reply(token, {.targetId = reply.id,
                                             .authorId = reply.authorId,
                                             .level = 2,
                                             .type = "DRAMA",
                                             .text = "𠀋 我也是"});
  ASSERT_GT(nested.id, 0);

  const CommentPageStruct replies =
      Or(comment_parser::ReadCommentPage(Ask(&CDataCenter::RequestCommentList, token, review.id)));
  ASSERT_FALSE(replies.content.empty());
  EXPECT_EQ(replies.content.front().id, reply.id);
  // The level 2 answer is expected inside the reply it targets, not as an entry of its own in the
  // outer list.
  EXPECT_THAT(replies.content.front().replies,
              ElementsAre(Field(&CommentReplyStruct::content, "𠀋 我也是")));
  // The review was read before either post, and both levels count, so its count grows by 2.
  EXPECT_EQ(Detail(token, review.id).replyCount, review.replyCount + 2);

  // A discussion is posted by the same request as a reply: its target is the drama's id, at level
  // 1.
  const CommentStruct discussion =
      Reply(token, {.targetId = kDrama, .level = 1, .type = "DRAMA", .text = "开聊"});
  const CommentPageStruct discussions = Or(comment_parser::ReadCommentPage(
      Ask(&CDataCenter::RequestCommentListPage, token, kDrama, 1, 10, "createTime")));
  EXPECT_EQ(discussions.content.at(0).id, discussion.id);
  // This level 2 answer targets the discussion itself, so it appears as an entry in the list of
  // replies, unlike the one above that targets a reply.
  Reply(token, {.targetId = discussion.id,
                .authorId = discussion.authorId,
                .level = 2,
                .type = "DRAMA",
                .text = "来了"});
  EXPECT_THAT(Or(comment_parser::ReadCommentPage(
                     Ask(&CDataCenter::RequestCommentReplies, token, discussion.id, 1, 1000)))
                  .content,
              ElementsAre(Field(&CommentStruct::content, "来了")));

  // The report changes nothing that the client can read back, so the service's record of received
  // requests is the evidence.
  Ask(&CDataCenter::RequestReportComment, token, CommentKind::kDramaComment, review.id);
  EXPECT_THAT(service_.Requests("/accuse/create"), SizeIs(1));
  Ask(&CDataCenter::RequestDeleteComment, token, discussion.id);
  // at(0) also needs another discussion to be left after the deletion; the newest of those moves
  // to the front.
  EXPECT_NE(Or(comment_parser::ReadCommentPage(
                   Ask(&CDataCenter::RequestCommentListPage, token, kDrama, 1, 10, "createTime")))
                .content.at(0)
                .id,
            discussion.id);
}

TEST_F(CommentsAgreementTest, ADiscussionsRepliesCountAsManyAsItsListSays) {
  const std::string token = service_.SignIn(demo::kPlainPhone);
  // The list is fetched anew on each call, so count_of sees a reply posted in between.
  const auto discussions = [&] {
    return Or(comment_parser::ReadCommentPage(
                  Ask(&CDataCenter::RequestCommentListPage, token, kDrama, 1, 30, "createTime")))
        .content;
  };
  const auto replies_of = [&](std::int64_t id) {
    return Or(comment_parser::ReadCommentPage(
        Ask(&CDataCenter::RequestCommentReplies, token, id, 1, 1000)));
  };
  const auto count_of = [&](std::int64_t id) {
    for (const CommentStruct& listed : discussions()) {
      if (listed.id == id) return listed.replyCount;
    }
    // No listed count equals -1, so a discussion missing from the first 30 fails the comparison.
    return -1;
  };
  // One whose thread holds an answer to a reply, which comes under that reply.
  CommentStruct discussion;
  // The loop has no break, so the last match is kept. With no match the id stays 0 and the
  // assertion below stops the test.
  for (const CommentStruct& listed : discussions()) {
    if (std::ranges::any_of(listed.replies, [](const CommentReplyStruct& reply) {
          return !reply.reply2UserName.empty();
        })) {
      discussion = listed;
    }
  }
  ASSERT_GT(discussion.id, 0);
  const CommentPageStruct replies = replies_of(discussion.id);
  EXPECT_EQ(replies.total, discussion.replyCount);
  // The total counts nested answers as well, while content holds just the outer ones. Three
  // replies with one nested under another would give a total of 3 and a size of 2.
  EXPECT_LT(replies.content.size(), static_cast<std::size_t>(discussion.replyCount));
  EXPECT_TRUE(std::ranges::any_of(
      replies.content, [](const CommentStruct& reply) { return !reply.replies.empty(); }));

  // An answer to one of its replies counts in both.
  ASSERT_FALSE(replies.content.empty());
  Reply(token, {.targetId = replies.content.back().id,
                .authorId = replies.content.back().authorId,
                .level = 2,
                .type = "DRAMA",
                .text = "接着聊"});
  // The local discussion is a copy from before the post, so both the thread's total and the list's
  // count must be one above it.
  EXPECT_EQ(replies_of(discussion.id).total, discussion.replyCount + 1);
  EXPECT_EQ(count_of(discussion.id), discussion.replyCount + 1);
}

TEST_F(CommentsAgreementTest, SwitchesRefuseOrEmptyEveryList) {
  service_.SetScenario({.comments_refused = true});
  // The raw text is kept so that the refusal can be told from a list that is merely empty: the
  // code must not be the one for success, and the parser must still yield no comments.
  const std::string refused = Ask(&CDataCenter::RequestDramaCommentList, "", kDrama, 1, 10);
  EXPECT_THAT(refused, testing::Not(testing::HasSubstr(R"("code":"0000")")));
  EXPECT_THAT(Or(comment_parser::ReadCommentPage(refused)).content, IsEmpty());

  // The new scenario leaves comments_refused at its default, so what follows is an answer with an
  // empty list and not a refusal.
  service_.SetScenario({.comments_empty = true});
  const CommentPageStruct empty = Reviews("");
  EXPECT_THAT(empty.content, IsEmpty());
  EXPECT_TRUE(empty.isEnd);
  EXPECT_EQ(empty.total, 0);
}

}  // namespace
