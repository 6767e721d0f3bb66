/*
 * Shows one comment with its replies and keeps the box exactly as high as both need.
 * SetCommentData stores the comment, fills the head and text, and then asks for the replies, whose
 * answer replaces the stored list. The rows are built from that list alone: each change to it is
 * followed by a full rebuild, which also sets the heights anew. Clicks go to the window as
 * messages that carry the comment's id, and do nothing for a reply or menu request while that id
 * is not positive.
 */
#include "QvClient/ui/comment/comment_detail_box.h"

#include <algorithm>
#include <iterator>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_detail_reply_box.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The comment's pictures, which open when clicked.
CommentPictureLook PictureLook() {
  CommentPictureLook look = CommentPictureCells("comment_picture_cell");
  look.cell_class = "comment_picture_link";
  return look;
}

// All the replies of a discussion; the first page of a review's.
constexpr int kDiscussionReplyRows = 1000;

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

}  // namespace

void CCommentDetailBox::SetAttribute(std::string_view name, std::string_view value) {
  // An unknown comment_type leaves the kind as it was, a review by default.
  if (name != "comment_type") return CCustomBaseBox::SetAttribute(name, value);
  if (value == "drama_comment") kind_ = Kind::kDramaComment;
  if (value == "comment") kind_ = Kind::kComment;
}

bool CCommentDetailBox::InitBox() {
  if (!LoadSkin() || !FindHead() || !Require("content", content_) ||
      !Require("operation", operation_) || !Require("reply", reply_) ||
      !Require("reply_title", reply_title_) || !Require("reply_list_box", reply_list_)) {
    return false;
  }
  operation_->AttachClick(nbase::Bind(&CCommentDetailBox::OnOperationClick, this));
  reply_->AttachClick(nbase::Bind(&CCommentDetailBox::PostReplyRequest, this));
  const CommentLikeButtons likes = HeadLikeButtons();
  likes.like->AttachClick(nbase::Bind(&CCommentDetailBox::OnLikeClick, this, true));
  likes.unlike->AttachClick(nbase::Bind(&CCommentDetailBox::OnLikeClick, this, false));
  return true;
}

void CCommentDetailBox::SetCommentData(const channel::CommentStruct& comment) {
  // The rows of another comment would stand under this one, and for good if its request fails.
  if (comment.id != comment_.id) {
    replies_.clear();
    if (IsInitialized()) reply_list_->RemoveAll();
  }
  // Replaced only after the ids were compared above. For the same comment the old rows stay until
  // the new answer comes.
  comment_ = comment;
  // Trims the stored copy, so GetCommentData answers the shortened list too.
  if (comment_.images.size() > CCommentPictures::kMaxPictures) {
    comment_.images.resize(CCommentPictures::kMaxPictures);
  }
  // Without the skin the comment is only stored: nothing is shown and no replies are requested.
  if (!IsInitialized()) return;
  int height = ui::GetClassFigure("comment_detail", "baseheight");

  height += ShowHead(comment_, kind_ == Kind::kDramaComment, PictureLook(), false);
  ShowReplyCount(comment_.replyCount);
  height += ShowWrappedText(*content_, comment_.content);

  // The height of everything but the rows. It must be set before the rebuild, which adds the rows'
  // height to it.
  base_height_ = height;
  RebuildReplyRows();
  RequestReplies();
}

void CCommentDetailBox::ShowReplyCount(int count) {
  reply_title_->SetText(u"全部评论（" + Wide(std::to_string(count)) + u"）");
}

void CCommentDetailBox::RequestReplies() {
  if (!IsInitialized() || comment_.id <= 0) return;
  // Drops a request still under way, so that two answers do not compete for the list.
  replies_request_.CancelTaskTokens();
  const std::string token = CAccountModel::GetInstance().GetToken();
  // Makes the handler for whichever request is chosen below. It binds the id of the comment asked
  // about, by which the answer is later matched with the comment then shown.
  const auto done = [this] {
    return CDataCenter::Parsed(
        channel::comment_parser::ReadCommentPage,
        std::bind_front(&CCommentDetailBox::OnRepliesResponse, this, comment_.id));
  };
  CDataCenter& service = CDataCenter::GetInstance();
  replies_request_.AddTaskToken(
      kind_ == Kind::kDramaComment
          ? service.RequestCommentList(token, comment_.id, done())
          : service.RequestCommentReplies(token, comment_.id, 1, kDiscussionReplyRows, done()));
}

void CCommentDetailBox::OnRepliesResponse(std::int64_t comment,
                                          const api::Reply<channel::CommentPageStruct>& answer) {
  // An answer about a comment that has since been replaced must not fill this one's list.
  if (comment != comment_.id) return;
  if (!answer.record()) {
    // No rows would read as a comment that nobody answered.
    reply_title_->SetText(u"回复加载失败，请稍后再试");
    return;
  }
  const channel::CommentPageStruct& page = *answer.record();
  // A reply that could not be read has no id, and nothing to show.
  replies_.clear();
  std::ranges::copy_if(page.content, std::back_inserter(replies_),
                       [](const channel::CommentStruct& reply) { return reply.id > 0; });
  RebuildReplyRows();
  // A discussion's title takes the total from the answer; a review's keeps the count that came
  // with the comment.
  if (kind_ == Kind::kComment) ShowReplyCount(page.total);
}

// Throws all rows away and makes them again from the stored replies, so no pointer to a row may be
// kept across this call. With a base height of 300 and rows of 80 and 120, the list becomes 200
// high and the box 500.
void CCommentDetailBox::RebuildReplyRows() {
  reply_list_->RemoveAll();
  int height = 0;
  const auto kind = kind_ == Kind::kDramaComment ? CCommentDetailReplyBox::Kind::kDramaComment
                                                 : CCommentDetailReplyBox::Kind::kComment;
  for (const channel::CommentStruct& reply : replies_) {
    auto* row = reply_list_->Emplace<CCommentDetailReplyBox>(player_, kind);
    height += row->SetCommentData(reply);
  }
  reply_list_->SetFixedHeight(height);
  SetFixedHeight(base_height_ + height);
}

void CCommentDetailBox::AddReply(std::int64_t target, const channel::CommentStruct& reply) {
  if (!IsInitialized()) return;
  // In a discussion each reply is a row of its own, whatever it answers. In a review only an
  // answer to the comment itself becomes a row, and only this branch raises the count.
  if (target == comment_.id || kind_ == Kind::kComment) {
    replies_.insert(replies_.begin(), reply);
    RebuildReplyRows();
    ShowReplyCount(++comment_.replyCount);
    return;
  }
  bool found = false;
  for (channel::CommentStruct& shown : replies_) {
    // An answer to a row goes to the top of that row's nested replies.
    if (shown.id == target) {
      shown.replies.insert(shown.replies.begin(), MakeCommentReplyItem(reply));
      found = true;
      break;
    }
    // Nesting stops at one level: an answer to a nested reply joins the same row's list, beside
    // the one it answers. The search is over before the insertion, which may move the elements.
    if (std::ranges::any_of(shown.replies,
                            [&](const auto& nested) { return nested.id == target; })) {
      shown.replies.insert(shown.replies.begin(), MakeCommentReplyItem(reply));
      found = true;
    }
  }
  // A target that is not on the page changes nothing, so the rows can stay.
  if (found) RebuildReplyRows();
}

void CCommentDetailBox::DecrementCommentCount() {
  // Changes only the stored count and the title; the rows stay as they are.
  if (IsInitialized()) ShowReplyCount(--comment_.replyCount);
}

void CCommentDetailBox::PostReplyRequest() {
  // Until a comment has come, there is nothing to answer.
  if (comment_.id <= 0) return;
  // The name given with the comment itself goes before the author's nick name.
  const std::string& name =
      comment_.authorName.empty() ? comment_.author.nickName : comment_.authorName;
  PostToWindow({.id = UWM_COMMENT_REPLY,
                .wparam = static_cast<WPARAM>(kind_ == Kind::kDramaComment ? kReplyToDramaComment
                                                                           : kReplyToDiscussion),
                .payload = CommentActionParam{
                    .commentId = comment_.id, .secondId = comment_.authorId, .secondText = name}});
}

bool CCommentDetailBox::OnOperationClick() {
  if (comment_.id <= 0) return true;
  PostMenuRequest(*operation_,
                  CommentActionParam{.commentId = comment_.id,
                                     .secondId = comment_.authorId,
                                     .firstText = comment_.content,
                                     .actionKind = kind_ == Kind::kDramaComment
                                                       ? CommentActionParam::kMainDramaComment
                                                       : CommentActionParam::kMainComment});
  return true;
}

bool CCommentDetailBox::OnLikeClick(bool like) {
  // Passes the stored fields by reference, so a later click starts from the state this one left.
  ToggleLike(HeadLikeButtons(), like, kind_ == Kind::kDramaComment, comment_.id, comment_.liked,
             comment_.likeCount);
  return true;
}
