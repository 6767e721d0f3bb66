#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/http/reply.h"
#include "platform/base/text.h"

namespace channel {

struct CommentUserStruct {
  std::int64_t id = 0;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  int sex = 0;
  std::string loginName;
  std::string nickName;
  std::string mobile;
  std::string birthday;
  std::string headImgUrl;
  std::string bgImgUrl;
};

struct CommentImageStruct {
  std::string url;
  WString localPath;  // The cached picture, once a box has fetched it.
  float height = 0;
  float width = 0;
};

// Times are milliseconds since 1970.
struct CommentReplyStruct {
  std::int64_t id = 0;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  std::int64_t authorId = 0;
  std::string authorName;
  std::string content;
  bool liked = false;
  int likeCount = 0;
  int realLikeCount = 0;
  int replyCount = 0;
  std::string ipAddress;
  std::string reply2UserName;
  std::vector<CommentImageStruct> images;
};

// A comment has all that a reply has, and can be answered.
struct CommentStruct : CommentReplyStruct {
  std::string type;
  std::int64_t typeId = 0;
  float score = 0;
  bool deleted = false;
  std::string ip;
  std::vector<CommentReplyStruct> replies;
  CommentUserStruct author;
};

struct CommentPageStruct {
  int total = 0;
  int currentPage = 0;
  bool isEnd = false;
  bool end = false;
  std::vector<CommentStruct> content;
};

// One bar of the score histogram.
struct CommentScoreLevelStruct {
  int count = 0;
  int level = 0;
};

struct CommentScoreStruct {
  std::string qvScoreTitle;
  std::string qvScoreSubTitle;
  std::string qvScore;
  std::string rewardDesc;
  bool showScore = false;
  std::vector<CommentScoreLevelStruct> levelUserCountDtos;
};

namespace comment_parser {

// Each is a failure for an answer that does not read, and the service's word for a refusal. A page
// needs its list of comments; a comment its id and its author.
api::Reply<CommentPageStruct> ReadCommentPage(std::string_view body);
api::Reply<CommentStruct> ReadCommentDetailPage(std::string_view body);
api::Reply<CommentScoreStruct> ReadCommentScore(std::string_view body);
// The comment or reply that the service made of one that was posted.
api::Reply<CommentStruct> ReadUploadedComment(std::string_view body);
// The user's own review of a drama; nothing when there is none.
api::Reply<std::optional<CommentStruct>> ReadOwnReview(std::string_view body);

}  // namespace comment_parser
}  // namespace channel
