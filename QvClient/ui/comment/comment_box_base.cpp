#include "QvClient/ui/comment/comment_box_base.h"

#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/label.h"
#include "platform/kit/message.h"
#include "platform/kit/text_metrics.h"

void CCommentBoxBase::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  if (!IsInitialized() || !GetWindow()) return;
  pictures_.Load();
  head_.Load();
}

void CCommentBoxBase::PostToWindow(ui::Message message) const {
  if (ui::Window* window = GetWindow()) ui::PostMessage(window->GetHWND(), std::move(message));
}

void CCommentBoxBase::PostMenuRequest(const ui::Control& button, CommentActionParam action) const {
  const ui::Rect& place = button.GetPos();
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
  const int height = ui::MeasureText(wide, content.GetFont(), kTextWidth).height;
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
  if (!TurnLike(player_, buttons, like, liked, like_count)) return;
  const int code = like ? (review ? kLikeDramaComment : kLikeComment)
                        : (review ? kUnlikeDramaComment : kUnlikeComment);
  PostToWindow({.id = UWM_COMMENT_LIKE,
                .wparam = static_cast<WPARAM>(code),
                .lparam = static_cast<LPARAM>(id)});
}
