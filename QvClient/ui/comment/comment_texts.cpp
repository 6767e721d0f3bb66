#include "QvClient/ui/comment/comment_texts.h"

#include <algorithm>
#include <cmath>

#include "QvClient/ui/comment/comment_action.h"

namespace comment_text {

WString Shorten(const WString& text, std::size_t length) {
  if (text.size() <= length) return text;
  return WString(nbase::CutText(text, length)) + u"...";
}

const char16_t* Verdict(int score) {
  constexpr const char16_t* kVerdicts[] = {u"很差", u"较差", u"还行", u"推荐", u"力荐"};
  return kVerdicts[LitStars(score) - 1];
}

int LitStars(int score) {
  return std::clamp(score, 2, 10) / 2;
}

int WholeScore(float score) {
  return std::clamp(static_cast<int>(std::lround(score)), 2, 10);
}

}  // namespace comment_text

channel::CommentReplyStruct MakeCommentReplyItem(const channel::CommentStruct& comment) {
  channel::CommentReplyStruct reply;
  reply.id = comment.id;
  reply.createTime = comment.createTime;
  reply.updateTime = comment.updateTime;
  reply.authorId = comment.authorId;
  reply.authorName = comment.authorName;
  reply.content = comment.content;
  reply.ipAddress = comment.ipAddress;
  reply.reply2UserName = comment.reply2UserName;
  reply.images = comment.images;
  return reply;
}
