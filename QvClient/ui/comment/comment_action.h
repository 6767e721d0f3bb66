#pragma once

#include <cstdint>
#include <string>

#include "QvClient/data/channel/comment.h"

// What a comment box tells the side panel with UWM_COMMENT_REPLY and UWM_COMMENT_MENU, in the
// message's payload.
struct CommentActionParam {
  // Which box asked, for the menu: each kind is deleted with its own request.
  enum Kind {
    kNone = 0,
    kMainDramaComment = 6,
    kDramaCommentReply = 7,
    kNestedReply = 8,
    kMainComment = 9,
    kCommentReply = 10,
  };

  std::int64_t commentId = 0;  // The comment or reply acted on.
  std::int64_t secondId = 0;   // Its author.
  std::string firstText;       // Its text, for the menu's copy entry.
  std::string secondText;      // The name that the reply editor shows after "回复 ".
  int actionKind = kNone;
};

// The codes of UWM_COMMENT_LIKE's wparam.
enum CommentLikeCode {
  kLikeDramaComment = 0,
  kUnlikeDramaComment = 1,
  kLikeComment = 2,
  kUnlikeComment = 3,
};

// The reply target kinds of UWM_COMMENT_REPLY's wparam that the list items send.
inline constexpr int kReplyToDramaComment = 0;
inline constexpr int kReplyToComment = 2;
inline constexpr int kReplyToDiscussion = 4;
// What the side panel sends itself to start a discussion of the drama.
inline constexpr int kReplyNewDiscussion = 3;

// A posted comment as a reply row shows it: liked by nobody yet.
channel::CommentReplyStruct MakeCommentReplyItem(const channel::CommentStruct& comment);
