/*
 * Shows one reply in a comment's page, with the replies nested under it, and reports its height.
 * The page makes a row for each reply, calls SetCommentData once and adds up the heights returned.
 * The row works on its own copy of the reply, which its click handlers read for their messages.
 * The kind given by the page decides the codes that go out with reply and menu requests.
 */
#include "QvClient/ui/comment/comment_detail_reply_box.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_reply_of_reply_box.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The row's figures, the theme's: its height without text, pictures and nested replies, and the
// gap after each nested reply.
int Figure(std::string_view name) {
  // Looked up at each call, so the figures follow the theme in use when the row is filled.
  return ui::GetClassFigure("comment_detail_reply_row", name);
}

// How long the names of the line "author 回复 answered" may stay.
constexpr std::size_t kAnsweredNameLength = 6;
constexpr std::size_t kAuthorNameLength = 10;

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

}  // namespace

bool CCommentDetailReplyBox::InitBox() {
  ui::Control* header = nullptr;
  if (!LoadSkin() || !Require("head_img", head_img_) || !Require("nick_name", nick_name_) ||
      !Require("content", content_) || !Require("img_list_box", grid_) ||
      !Require("time_area", time_area_) || !Require("operation", operation_) ||
      !Require("reply", reply_button_) || !Require("like", like_) || !Require("unlike", unlike_) ||
      !Require("like_count", like_count_) || !Require("reply_list_box", nested_list_) ||
      !Require("header_box", header)) {
    return false;
  }
  // Only a discussion's rows override the width that the skin gives the header.
  if (kind_ == Kind::kComment) header->SetAttribute("width", "stretch");
  operation_->AttachClick(nbase::Bind(&CCommentDetailReplyBox::OnOperationClick, this));
  reply_button_->AttachClick(nbase::Bind(&CCommentDetailReplyBox::OnReplyClick, this));
  like_->AttachClick(nbase::Bind(&CCommentDetailReplyBox::OnLikeClick, this, true));
  unlike_->AttachClick(nbase::Bind(&CCommentDetailReplyBox::OnLikeClick, this, false));
  return true;
}

int CCommentDetailReplyBox::SetCommentData(const channel::CommentStruct& reply) {
  // Copied, since the clicks need it long after the call and a like changes it.
  reply_ = reply;
  if (reply_.images.size() > CCommentPictures::kMaxPictures) {
    reply_.images.resize(CCommentPictures::kMaxPictures);
  }
  // A row without its skin adds nothing to the page's height.
  if (!IsInitialized()) return 0;
  int height = Figure("baseheight");

  const WString answered = comment_text::Shorten(Wide(reply_.reply2UserName), kAnsweredNameLength);
  const auto& author = reply_.author;
  WString name = DisplayName(author);
  // Tests the answered name as Shorten left it. The author's name is cut only if that is still
  // longer than 6; beside a name such as "Anna", with 4, it stays whole.
  if (answered.size() > kAnsweredNameLength) name = comment_text::Shorten(name, kAuthorNameLength);
  // Without an answered name the line holds the author's name alone.
  nick_name_->SetText(answered.empty() ? name : name + u" 回复 " + answered);
  head_.Set(head_img_, author.headImgUrl, head_img_->GetFixedWidth());

  // The grid shows with its first picture.
  if (const int grid = pictures_.Fill(grid_, reply_.images,
                                      CommentPictureCells("comment_reply_picture_cell"), false)) {
    height += grid_->GetMargin().top + grid;
  }

  height += ShowWrappedText(*content_, reply_.content);
  time_area_->SetText(TimeAndRegion(reply_.createTime, reply_.ipAddress));
  LikeButtons().Show(reply_.liked, reply_.likeCount);
  height += BuildNestedReplies();
  // The row fixes the same height that it returns, so the page's sum matches what the rows take
  // up.
  SetFixedHeight(height);
  return height;
}

// Rebuilds the nested rows and returns their height together. The gap follows the last one too:
// rows of 40 and 60 with a gap of 8 give 48 + 68 = 116. With no nested replies the list is hidden
// and the result is 0.
int CCommentDetailReplyBox::BuildNestedReplies() {
  nested_list_->RemoveAll();
  int height = 0;
  for (const channel::CommentReplyStruct& nested : reply_.replies) {
    auto* row = nested_list_->Emplace<CCommentReplyOfReplyBox>(player_);
    height += row->SetReplyData(nested) + Figure("nestedgap");
  }
  nested_list_->SetFixedHeight(height);
  nested_list_->SetVisible(height > 0);
  return height;
}

std::int64_t CCommentDetailReplyBox::AuthorId() const {
  // Some replies may carry the author's id only in the author record, so that one serves when the
  // direct field is not positive.
  return reply_.authorId > 0 ? reply_.authorId : reply_.author.id;
}

bool CCommentDetailReplyBox::OnReplyClick() {
  // These two codes are sent from here and must differ from the 0, 2, 3 and 4 in comment_action.h,
  // since they share the message's wparam.
  constexpr int kToDramaCommentReply = 1;
  constexpr int kToCommentReply = 5;
  PostToWindow(
      {.id = UWM_COMMENT_REPLY,
       .wparam = static_cast<WPARAM>(kind_ == Kind::kDramaComment ? kToDramaCommentReply
                                                                  : kToCommentReply),
       .payload = CommentActionParam{
           .commentId = reply_.id, .secondId = AuthorId(), .secondText = reply_.author.nickName}});
  return true;
}

bool CCommentDetailReplyBox::OnOperationClick() {
  PostMenuRequest(*operation_,
                  CommentActionParam{.commentId = reply_.id,
                                     .secondId = AuthorId(),
                                     .firstText = reply_.content,
                                     .actionKind = kind_ == Kind::kDramaComment
                                                       ? CommentActionParam::kDramaCommentReply
                                                       : CommentActionParam::kCommentReply});
  return true;
}

bool CCommentDetailReplyBox::OnLikeClick(bool like) {
  // With review false the message carries code 2 for a like and 3 for taking it back, on a
  // review's page as well.
  ToggleLike(LikeButtons(), like, false, reply_.id, reply_.liked, reply_.likeCount);
  return true;
}
