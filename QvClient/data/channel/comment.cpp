/*
 * Reads the service's comment answers: a page, a single comment, the score summary and the user's
 * own review. The public functions pass a set of rules, the body and a reader of the data to the
 * shared three-argument ReadReply. Readers used for the parts of an answer give a default value
 * when a part is bad, while the ReadWhole ones throw or give nothing, so that the answer as a
 * whole becomes a failure.
 */
#include "QvClient/data/channel/comment.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

// An author that is there but does not read becomes an empty user with id 0, and the comment
// around it survives.
CommentUserStruct ReadUser(const Json& json) {
  using R = CommentUserStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::createTime>("createTime"),
      Value<&R::updateTime>("updateTime"),
      Value<&R::sex>("sex"),
      Value<&R::loginName>("loginName"),
      Value<&R::nickName>("nickName"),
      Value<&R::mobile>("mobile"),
      Value<&R::birthday>("birthday"),
      Value<&R::headImgUrl>("headImgUrl"),
      Value<&R::bgImgUrl>("bgImgUrl"),
  };
  return ReadOrDefault(json, kFields);
}

CommentImageStruct ReadPicture(const Json& json) {
  using R = CommentImageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::url, AsAddress>("url"),
      Value<&R::height>("height"),
      Value<&R::width>("width"),
  };
  return ReadOrDefault(json, kFields);
}

// Kept outside any function because replies and comments both read by it: CommentStruct derives
// from CommentReplyStruct and shares these members.
constexpr Field<CommentReplyStruct> kReplyFields[] = {
    Value<&CommentReplyStruct::id>("id"),
    Value<&CommentReplyStruct::createTime>("createTime"),
    Value<&CommentReplyStruct::updateTime>("updateTime"),
    Value<&CommentReplyStruct::authorId>("authorId"),
    Value<&CommentReplyStruct::authorName>("authorName"),
    Value<&CommentReplyStruct::content>("content"),
    Value<&CommentReplyStruct::liked>("liked"),
    Value<&CommentReplyStruct::likeCount>("likeCount"),
    Value<&CommentReplyStruct::realLikeCount>("realLikeCount"),
    Value<&CommentReplyStruct::replyCount>("replyCount"),
    Value<&CommentReplyStruct::ipAddress>("ipAddress"),
    Value<&CommentReplyStruct::reply2UserName>("reply2UserName"),
    Guarded<&CommentReplyStruct::images, ListOf<ReadPicture>>("images"),
};

CommentReplyStruct ReadReply(const Json& json) {
  return ReadOrDefault(json, kReplyFields);
}

// A comment's own members, beside the reply's that it shares.
constexpr Field<CommentStruct> kCommentFields[] = {
    Value<&CommentStruct::type>("type"),
    Value<&CommentStruct::typeId>("typeId"),
    Value<&CommentStruct::score>("score"),
    Value<&CommentStruct::deleted>("deleted"),
    Value<&CommentStruct::ip>("ip"),
    Required<&CommentStruct::author, ReadUser>("author"),
    Guarded<&CommentStruct::replies, ListIfArray<ReadReply>>("replies"),
};

// Fills the comment's own members and the inherited ones from the same JSON object. A bad comment
// comes out as a default one with id 0 and does not spoil its page.
CommentStruct ReadComment(const Json& json) {
  return ReadOrDefault(json, kCommentFields, kReplyFields);
}

CommentScoreLevelStruct ReadScoreLevel(const Json& json) {
  using R = CommentScoreLevelStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::count>("count"),
      Value<&R::level>("level"),
  };
  return ReadOrDefault(json, kFields);
}

// A comment whose own members do not read is no comment, where a list would only drop it.
std::optional<CommentStruct> ReadWholeComment(const Json& json) {
  CommentStruct comment = Read(json, kCommentFields, kReplyFields);
  // The default id is 0, so an id that was never filled in is refused here along with negative
  // ones.
  if (comment.id <= 0) return std::nullopt;
  return comment;
}

CommentPageStruct ReadWholePage(const Json& json) {
  using R = CommentPageStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::content, ListOf<ReadComment>>("content"),
      Value<&R::total>("total"),
      Value<&R::currentPage>("currentPage"),
      Value<&R::isEnd>("isEnd"),
      Value<&R::end>("end"),
  };
  return Read(json, kFields);
}

CommentScoreStruct ReadWholeScore(const Json& json) {
  using R = CommentScoreStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::qvScoreTitle>("qvScoreTitle"),
      Value<&R::qvScoreSubTitle>("qvScoreSubTitle"),
      Value<&R::qvScore>("qvScore"),
      Value<&R::rewardDesc>("rewardDesc"),
      Value<&R::showScore>("showScore"),
      Guarded<&R::levelUserCountDtos, ListOf<ReadScoreLevel>>("levelUserCountDtos"),
  };
  return Read(json, kFields);
}

// The rules for the answers whose data must be an object; only the parser name differs between
// them. ReadOwnReview has its own set without a shape, since null is a proper answer there.
constexpr ReplyRules RulesOf(std::string_view parser) {
  return {.parser = parser, .data = Shape::kObject, .bad_data = kKeyDataFailed};
}

}  // namespace

api::Reply<CommentPageStruct> comment_parser::ReadCommentPage(std::string_view body) {
  return ReadReply(RulesOf("channel::comment_parser::ParseCommentPage"), body, ReadWholePage);
}

api::Reply<CommentStruct> comment_parser::ReadCommentDetailPage(std::string_view body) {
  return ReadReply(RulesOf("channel::comment_parser::ParseCommentDetailPage"), body,
                   ReadWholeComment);
}

api::Reply<CommentScoreStruct> comment_parser::ReadCommentScore(std::string_view body) {
  return ReadReply(RulesOf("channel::comment_parser::ParseCommentScore"), body, ReadWholeScore);
}

api::Reply<CommentStruct> comment_parser::ReadUploadedComment(std::string_view body) {
  return ReadReply(RulesOf("channel::comment_parser::ParseUploadedComment"), body,
                   ReadWholeComment);
}

api::Reply<std::optional<CommentStruct>> comment_parser::ReadOwnReview(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::comment_parser::ParseUploadedComment",
      .bad_data = kKeyDataFailed,
  };
  // The outer optional says whether the data could be read, the inner one whether a review exists.
  // Null data gives a filled outer with an empty inner; a review with id 7 fills both; one with id
  // 0 gives an empty outer.
  return ReadReply(kRules, body,
                   [](const Json& data) -> std::optional<std::optional<CommentStruct>> {
                     if (data.is_null()) return std::optional<CommentStruct>();
                     std::optional<CommentStruct> review = ReadWholeComment(data);
                     // Returning the empty review itself would wrap it in a filled outer optional
                     // and pass a failure off as "no review".
                     if (!review) return std::nullopt;
                     return review;
                   });
}

}  // namespace channel
