/*
 * Fills one nested reply's row and adds up its height from the theme's figures, the grid of
 * pictures and the wrapped text. InitBox must have found the controls before SetReplyData can lay
 * anything out. The click handlers read their ids and texts from reply_, the row's own copy.
 * SetReplyData only fills pictures_ with cells and leaves the fetching to a later call of its
 * Load.
 */
#include "QvClient/ui/comment/comment_reply_of_reply_box.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The row's figures, the theme's: its height without its text and pictures, and the gap under
// its pictures.
int Figure(std::string_view name) {
  return ui::GetClassFigure("comment_reply_of_reply_row", name);
}

// Colours of the theme.
constexpr char kNameColor[] = "reply_name";
constexpr char kReplyWordColor[] = "reply_word";

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

}  // namespace

bool CCommentReplyOfReplyBox::InitBox() {
  if (!LoadSkin() || !Require("replyer", replyer_) || !Require("content", content_) ||
      !Require("img_list_box", grid_) || !Require("img_top_gap", grid_gap_) ||
      !Require("time_area", time_area_) || !Require("operation", operation_) ||
      !Require("reply", reply_button_) || !Require("like", like_) || !Require("unlike", unlike_) ||
      !Require("like_count", like_count_)) {
    return false;
  }
  operation_->AttachClick(nbase::Bind(&CCommentReplyOfReplyBox::OnOperationClick, this));
  reply_button_->AttachClick(nbase::Bind(&CCommentReplyOfReplyBox::OnReplyClick, this));
  like_->AttachClick(nbase::Bind(&CCommentReplyOfReplyBox::OnLikeClick, this, true));
  unlike_->AttachClick(nbase::Bind(&CCommentReplyOfReplyBox::OnLikeClick, this, false));
  return true;
}

int CCommentReplyOfReplyBox::SetReplyData(const channel::CommentReplyStruct& reply) {
  reply_ = reply;
  // The surplus is dropped from the row's copy, so GetReplyData answers nine pictures at most as
  // well.
  if (reply_.images.size() > CCommentPictures::kMaxPictures) {
    reply_.images.resize(CCommentPictures::kMaxPictures);
  }
  // Before initialisation the reply is kept but nothing is laid out, and 0 is the answer.
  if (!IsInitialized()) return 0;
  int height = Figure("baseheight");

  // The grid shows with its first picture.
  const int grid = pictures_.Fill(grid_, reply_.images,
                                  CommentPictureCells("comment_reply_picture_cell"), false);
  grid_gap_->SetVisible(grid > 0);
  // The whole grid is counted although it is still hidden, so the row keeps its height when the
  // first picture makes it visible.
  if (grid > 0) height += grid_->GetMargin().top + grid + Figure("gridgap");

  const ui::Color name = ui::ParseColor(kNameColor);
  const WString author = Wide(reply_.authorName);
  // A answering B reads "A 回复 B：" with the middle word in its own colour; without a second name
  // the row reads "A：".
  if (reply_.reply2UserName.empty()) {
    replyer_->SetTextSegments({{author + u"：", name}});
  } else {
    replyer_->SetTextSegments({{author, name},
                               {u" 回复 ", ui::ParseColor(kReplyWordColor)},
                               {Wide(reply_.reply2UserName) + u"：", name}});
  }

  height += ShowWrappedText(*content_, reply_.content);
  time_area_->SetText(TimeAndRegion(reply_.updateTime, reply_.ipAddress));
  LikeButtons().Show(reply_.liked, reply_.likeCount);
  SetFixedHeight(height);
  return height;
}

bool CCommentReplyOfReplyBox::OnOperationClick() {
  PostMenuRequest(*operation_, CommentActionParam{.commentId = reply_.id,
                                                  .secondId = reply_.authorId,
                                                  .firstText = reply_.content,
                                                  .actionKind = CommentActionParam::kNestedReply});
  return true;
}

bool CCommentReplyOfReplyBox::OnReplyClick() {
  // The payload carries the author's name in secondText here, while the menu request carries the
  // reply's text in firstText.
  PostToWindow(
      {.id = UWM_COMMENT_REPLY,
       .wparam = static_cast<WPARAM>(kReplyToComment),
       .payload = CommentActionParam{
           .commentId = reply_.id, .secondId = reply_.authorId, .secondText = reply_.authorName}});
  return true;
}

bool CCommentReplyOfReplyBox::OnLikeClick(bool like) {
  // The false stands where the simplified box passes whether its comment is a kDramaComment.
  ToggleLike(LikeButtons(), like, false, reply_.id, reply_.liked, reply_.likeCount);
  return true;
}
