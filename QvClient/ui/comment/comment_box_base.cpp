/*
 * Fills in what comment boxes share and turns clicks into messages for the window that holds them.
 * FindHead must have succeeded before ShowHead, which writes through the controls it found without
 * checking them. ShowHead only names the pictures and the head to show; SetPos sets off their
 * loading when layout gives the box its place. Heights are returned rather than applied, so that
 * the derived box can add them up.
 */
#include "QvClient/ui/comment/comment_box_base.h"

#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_stars.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/label.h"
#include "platform/kit/message.h"
#include "platform/kit/text_metrics.h"

void CCommentBoxBase::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // A box without its skin or outside a window fetches nothing; a later layout pass tries again.
  if (!IsInitialized() || !GetWindow()) return;
  pictures_.Load();
  head_.Load();
}

bool CCommentBoxBase::FindHead() {
  HeadControls& head = head_controls_;
  if (!Require("head_img", head.picture) || !Require("nick_name", head.name) ||
      !Require("score_star_box", head.stars) || !Require("score_star_parent_box", head.score_row) ||
      !Require("img_list_box", head.grid) || !Require("time_area", head.time_area) ||
      !Require("like", head.like) || !Require("unlike", head.unlike) ||
      !Require("like_count", head.like_count)) {
    return false;
  }
  // Left null when the skin lacks it, which SetScore allows for.
  head.verdict = Find<ui::Label>("score_star_title");
  return true;
}

int CCommentBoxBase::ShowHead(const channel::CommentStruct& comment, bool review,
                              const CommentPictureLook& look, bool pictures_at_once) {
  const HeadControls& head = head_controls_;
  const auto& author = comment.author;
  head.name->SetText(DisplayName(author));
  // The layout's picture stands in for a head that has not come, and not an earlier author's.
  head.picture->SetAttribute("normalimage", "");
  head_.Set(head.picture, author.headImgUrl, head.picture->GetFixedWidth());
  head.time_area->SetText(TimeAndRegion(comment.createTime, comment.ipAddress));
  HeadLikeButtons().Show(comment.liked, comment.likeCount);
  head.score_row->SetVisible(review);
  // Rounds to the nearest whole point: 7.4 gives 7 and 7.5 gives 8.
  if (review) SetScore(static_cast<int>(comment.score + 0.5f));
  const int grid = pictures_.Fill(head.grid, comment.images, look, pictures_at_once);
  // The margin counts only with pictures: a grid of 100 under a margin of 8 adds 108, an empty one
  // adds 0.
  return grid > 0 ? head.grid->GetMargin().top + grid : 0;
}

void CCommentBoxBase::SetScore(int score) {
  const HeadControls& head = head_controls_;
  // A score may be set from outside before the skin's controls are found.
  if (!head.stars) return;
  const int lit = comment_text::LitStars(score);
  ShowStars(*head.stars, lit);
  if (head.verdict) head.verdict->SetText(comment_text::Verdict(score));
}

void CCommentBoxBase::PostToWindow(ui::Message message) const {
  if (ui::Window* window = GetWindow()) ui::PostMessage(window->GetHWND(), std::move(message));
}

void CCommentBoxBase::PostMenuRequest(const ui::Control& button, CommentActionParam action) const {
  const ui::Rect& place = button.GetPos();
  // Packs x into the low 16 bits and y into the high ones. A button from 100 to 140 with its
  // bottom at 60 gives x 120 and y 60, thus 3932280.
  const auto x = static_cast<std::uint16_t>((place.left + place.right) / 2);
  const auto y = static_cast<std::uint16_t>(place.bottom);
  PostToWindow({.id = UWM_COMMENT_MENU,
                .lparam = static_cast<LPARAM>(x | (std::uint32_t{y} << 16)),
                .payload = std::move(action)});
}

WString CCommentBoxBase::DisplayName(const channel::CommentUserStruct& author) {
  return nbase::Utf8ToWide(author.nickName.empty() ? author.loginName : author.nickName);
}

int CCommentBoxBase::ShowWrappedText(ui::Label& content, const std::string& text) {
  const WString wide = nbase::Utf8ToWide(text);
  // Measured with the label's own font, so the fixed height fits the text as drawn.
  const int height = ui::MeasureText(wide, content.GetFont(), TextWidth()).height;
  content.SetText(wide);
  content.SetFixedHeight(height);
  return content.GetMargin().top + height;
}

WString CCommentBoxBase::TimeAndRegion(std::int64_t time_ms, const std::string& region) {
  return FormatTimeText(time_ms) + u"·" +
         (region.empty() ? WString(u"未知") : nbase::Utf8ToWide(region));
}

void CCommentBoxBase::ToggleLike(const CommentLikeButtons& buttons, bool like, bool review,
                                 std::int64_t id, bool& liked, int& like_count) const {
  // The references are the caller's stored comment, so its state and the buttons stay in step.
  // When the turn is refused, nothing is posted.
  if (!TurnLike(player_, buttons, like, liked, like_count)) return;
  const int code = like ? (review ? kLikeDramaComment : kLikeComment)
                        : (review ? kUnlikeDramaComment : kUnlikeComment);
  PostToWindow({.id = UWM_COMMENT_LIKE,
                .wparam = static_cast<WPARAM>(code),
                .lparam = static_cast<LPARAM>(id)});
}
