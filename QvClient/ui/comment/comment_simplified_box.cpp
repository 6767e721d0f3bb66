/*
 * Fills a list row with one comment, its text cut to a fixed length, and at most two of its
 * replies. SetCommentData sums the head, the text and the reply area into the row's height and
 * remembers the collapsed figures, from which OnExpandClick later computes both sizes. FillReplies
 * starts from the height of a full reply area and takes off what the replies leave unused. Opening
 * and replying leave the row as window messages, whereas expanding the text is settled in the row
 * itself. InitBox has to succeed before anything is laid out.
 */
#include "QvClient/ui/comment/comment_simplified_box.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/list_box.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The row's figures, the theme's: its height without text, pictures and replies, and its reply
// area's: a one-line first reply, a second of up to two lines, and the link to the rest.
int Figure(std::string_view name) {
  return ui::GetClassFigure("comment_simplified_row", name);
}

CommentPictureLook PictureLook() {
  CommentPictureLook look = CommentPictureCells("comment_picture_cell");
  look.cell_class = "comment_picture_link";
  look.placeholders = true;
  return look;
}

// How many units a reply line holds, name included, and how long a name may stay then.
constexpr std::size_t kReplyLineLength = 17;
constexpr std::size_t kReplyNameLength = 10;

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

WString ReplyName(const channel::CommentReplyStruct& reply) {
  const WString name = Wide(reply.authorName);
  const WString text = Wide(reply.content);
  // A long name gives way only when the line overflows. A name of 12 units with a text of 4 makes
  // 16 and stays whole; with a text of 6 it makes 18, above 17, and is shortened to the limit of
  // 10.
  if (name.size() + text.size() > kReplyLineLength && name.size() > kReplyNameLength) {
    return comment_text::Shorten(name, kReplyNameLength);
  }
  return name;
}

}  // namespace

bool CCommentSimplifiedBox::InitBox() {
  // Every row of the lists names its verdict.
  ui::Label* verdict = nullptr;
  if (!LoadSkin() || !FindHead() || !Require("score_star_title", verdict) ||
      !Require("content", content_) || !Require("comment_reply_box", reply_box_) ||
      !Require("comment1_box", reply1_box_) || !Require("replyer1", replyer1_) ||
      !Require("reply1_content", reply1_content_) || !Require("comment2_box", reply2_box_) ||
      !Require("replyer2", replyer2_) || !Require("reply2_content", reply2_content_) ||
      !Require("reply2_content2", reply2_content2_) ||
      !Require("check_more_comments", more_replies_) || !Require("expand_content", expand_) ||
      !Require("reply", reply_) || !Require("comment_content_box", content_box_)) {
    return false;
  }
  const auto open = nbase::Bind(&CCommentSimplifiedBox::OnContentClick, this);
  reply_box_->AttachClick(open);
  content_box_->AttachClick(open);
  content_->AttachClick(open);
  more_replies_->AttachClick(open);
  reply_->AttachClick(nbase::Bind(&CCommentSimplifiedBox::OnReplyClick, this));
  const CommentLikeButtons likes = HeadLikeButtons();
  likes.like->AttachClick(nbase::Bind(&CCommentSimplifiedBox::OnLikeClick, this, true));
  likes.unlike->AttachClick(nbase::Bind(&CCommentSimplifiedBox::OnLikeClick, this, false));
  expand_->AttachClick(nbase::Bind(&CCommentSimplifiedBox::OnExpandClick, this));
  pictures_.on_placeholder_click = [this] { OnContentClick(); };
  SetFixedHeight(Figure("baseheight"));
  return true;
}

int CCommentSimplifiedBox::MeasureContent(const WString& text) const {
  return ui::MeasureText(text, content_->GetFont(), TextWidth()).height;
}

void CCommentSimplifiedBox::SetCommentData(const channel::CommentStruct& comment) {
  comment_ = comment;
  if (comment_.images.size() > CCommentPictures::kMaxPictures) {
    comment_.images.resize(CCommentPictures::kMaxPictures);
  }
  if (!IsInitialized()) return;
  int height = Figure("baseheight");

  height += ShowHead(comment_, kind_ == Kind::kDramaComment, PictureLook(), true);

  const WString full = Wide(comment_.content);
  const bool cut = full.size() > comment_text::kCollapsedLength;
  const WString shown = comment_text::Shorten(full, comment_text::kCollapsedLength);
  // With room for the expander, which stands at the end of the last line.
  collapsed_text_height_ = MeasureContent(shown + u" 展开");
  content_->SetFixedHeight(collapsed_text_height_);
  content_->SetText(shown);
  height += content_->GetMargin().top + collapsed_text_height_;
  if (cut) {
    // A short text leaves text_cut_ as it was, since OnExpandClick returns before reading it.
    text_cut_ = true;
    expand_->SetVisible(true);
    expand_->SetText(u"展开");
  } else {
    expand_->SetVisible(false);
  }

  if (const int replies = FillReplies(); replies > 0) {
    reply_box_->SetVisible(true);
    reply_box_->SetFixedHeight(replies);
    height += reply_box_->GetMargin().top + replies;
  }

  SetFixedHeight(height);
  // This is the row with its text collapsed, the base for both directions of OnExpandClick.
  full_height_ = height;
}

int CCommentSimplifiedBox::FillReplies() {
  const auto& replies = comment_.replies;
  int height = Figure("replyarea");
  if (replies.empty()) {
    reply_box_->SetVisible(false);
    return 0;
  }
  if (replies.size() == 1) {
    reply1_box_->SetVisible(false);
    height -= Figure("replyline");
    // A single reply uses the second reply's controls, as those can spread over two lines.
    FillTwoLineReply(replies[0], height);
    more_replies_->SetVisible(false);
    return height - Figure("morereplies");
  }
  reply1_box_->SetVisible(true);
  replyer1_->SetText(ReplyName(replies[0]) + u"：");
  reply1_content_->SetText(Wide(replies[0].content));
  FillTwoLineReply(replies[1], height);
  // The number of replies held decides which boxes show, but the link depends on replyCount, the
  // number its text names.
  if (comment_.replyCount < 3) {
    more_replies_->SetVisible(false);
    return height - Figure("morereplies");
  }
  more_replies_->SetVisible(true);
  more_replies_->SetText(u"查看" + Wide(std::to_string(comment_.replyCount)) + u"条评论");
  return height;
}

void CCommentSimplifiedBox::FillTwoLineReply(const channel::CommentReplyStruct& reply,
                                             int& height) {
  reply2_box_->SetVisible(true);
  const WString name = ReplyName(reply);
  const WString text = Wide(reply.content);
  replyer2_->SetText(name + u"：");
  // The subtraction is unsigned, so a name of 17 units or more must yield 0 instead of wrapping
  // round. A name of 5 leaves 12 units: a text of 20 is then split, with the rest on the second
  // line.
  const std::size_t first_line =
      kReplyLineLength > name.size() ? kReplyLineLength - name.size() : 0;
  if (text.size() > first_line) {
    const WStringView head = nbase::CutText(text, first_line);
    reply2_content_->SetText(head);
    // Starting from what CutText really returned loses no text if it stops short of the limit.
    reply2_content2_->SetText(WStringView(text).substr(head.size()));
    reply2_box_->SetFixedHeight(2 * Figure("replyline"));
  } else {
    reply2_content_->SetText(text);
    reply2_content2_->SetText(u"");
    height -= Figure("replyline");
    reply2_box_->SetFixedHeight(Figure("replyline"));
  }
}

void CCommentSimplifiedBox::AddReply(const channel::CommentStruct& reply) {
  if (comment_.replies.size() >= 2) return;
  comment_.replies.push_back(MakeCommentReplyItem(reply));
  // SetCommentData assigns comment_ from its argument, so it is given a separate copy. The new
  // layout collapses an expanded text again.
  const channel::CommentStruct comment = comment_;
  SetCommentData(comment);
}

bool CCommentSimplifiedBox::OnContentClick() {
  if (!GetWindow()) return false;
  const LPARAM deleted = comment_.deleted ? 1 : 0;
  // A kDramaComment is named by its id alone, while the other kind travels whole in the payload.
  if (kind_ == Kind::kDramaComment) {
    PostToWindow({.id = UWM_COMMENT_OPEN_DRAMA_DETAIL,
                  .wparam = static_cast<WPARAM>(comment_.id),
                  .lparam = deleted});
  } else {
    PostToWindow({.id = UWM_COMMENT_OPEN_DETAIL, .lparam = deleted, .payload = comment_});
  }
  return true;
}

bool CCommentSimplifiedBox::OnReplyClick() {
  const std::string& name =
      comment_.authorName.empty() ? comment_.author.nickName : comment_.authorName;
  PostToWindow({.id = UWM_COMMENT_REPLY,
                .wparam = static_cast<WPARAM>(kind_ == Kind::kDramaComment ? kReplyToDramaComment
                                                                           : kReplyToDiscussion),
                .payload = CommentActionParam{
                    .commentId = comment_.id, .secondId = comment_.authorId, .secondText = name}});
  return true;
}

void CCommentSimplifiedBox::ShowLiked(bool liked) {
  // Keeps a repeated notice from counting twice: 5 likes become 6 on the first call and stay 6 on
  // the second.
  if (comment_.liked == liked) return;
  comment_.liked = liked;
  comment_.likeCount += liked ? 1 : -1;
  if (IsInitialized()) HeadLikeButtons().Show(comment_.liked, comment_.likeCount);
}

bool CCommentSimplifiedBox::OnLikeClick(bool like) {
  ToggleLike(HeadLikeButtons(), like, kind_ == Kind::kDramaComment, comment_.id, comment_.liked,
             comment_.likeCount);
  return true;
}

bool CCommentSimplifiedBox::OnExpandClick() {
  if (!GetWindow()) return false;
  const WString full = Wide(comment_.content);
  if (full.size() <= comment_text::kCollapsedLength) return false;
  auto* list = dynamic_cast<ui::ListBox*>(GetParent());
  if (text_cut_) {
    const int height = MeasureContent(full + u" 收起");
    content_->SetText(full);
    content_->SetFixedHeight(height);
    // Swaps the collapsed text's height for the full one: a row of 200 with 40 of text that needs
    // 120 becomes 200 - 40 + 120 = 280.
    SetFixedHeight(full_height_ - collapsed_text_height_ + height);
    expand_->SetText(u"收起");
    text_cut_ = false;
    saved_scroll_ = list ? list->GetScrollPos().y : 0;
  } else {
    content_->SetText(comment_text::Shorten(full, comment_text::kCollapsedLength));
    content_->SetFixedHeight(collapsed_text_height_);
    SetFixedHeight(full_height_);
    expand_->SetText(u"展开");
    text_cut_ = true;
    // Returns the list to where it stood when the text was expanded.
    if (list) list->SetScrollPosY(saved_scroll_);
  }
  return true;
}
