#include "QvClient/ui/messages/comment_message_box.h"

#include <algorithm>
#include <array>

#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/comment/comment_stars.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kReviewLines = 2;

// The item's figures, the theme's: the part of its height that does not depend on its texts (the
// margins, the action line and the time), the widths at which the texts wrap, the quoted area
// around its text and its least height, and the score row's drop in an empty quote.
int Figure(std::string_view name) {
  return ui::GetClassFigure("comment_message", name);
}

constexpr std::array<const char16_t*, 5> kVerdicts = {u"很差", u"较差", u"还行", u"推荐", u"力荐"};

// What the service puts before a liked comment's or reply's text.
constexpr std::array<WStringView, 2> kLikedPrefixes = {u"赞了你的评论:", u"赞了你的回复:"};

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

// As many lines as the text takes, laid out on one line and cut at `width`.
int CountLines(const WString& text, const std::string& font, int width) {
  const int length = ui::MeasureText(text, font).width;
  return length / width + (length % width > 0 ? 1 : 0);
}

}  // namespace

bool CCommentMessageBox::InitBox() {
  return LoadSkin() && Require("reply_title", title_) && Require("reply_time", time_) &&
         Require("reply_content", content_) && Require("source_comment_box", quote_box_) &&
         Require("source_comment_content_box", quote_content_box_) &&
         Require("score_title", score_title_) && Require("score_box", score_box_) &&
         Require("score_star_box", stars_) && Require("score_value", score_value_) &&
         Require("source_comment_content", quote_) && Require("comment_img", picture_control_);
}

WString CCommentMessageBox::GetActionText(Kind kind, const login::UserMessageStruct& message) {
  const WString author = Wide(message.author.nickName);
  if (kind == Kind::kComment) {
    if (message.actionId > 0) return author + u" 回复 " + Wide(message.reply2NickName) + u": ";
    return author + u" 对我的影评发表了评论：";
  }
  if (message.actionType == "like") return author + u" 赞了你的影评：";
  if (message.actionType == "likeComment") return author + u" 赞了你的评论：";
  if (message.actionType == "likeReply") return author + u" 赞了你的回复：";
  return author;
}

int CCommentMessageBox::SetMessageData(const login::UserMessageStruct& message) {
  message_ = message;
  if (!IsInitialized()) return 0;
  title_->SetText(GetActionText(kind_, message));
  const int height =
      Figure("fixedheight") + (kind_ == Kind::kComment ? FillReply(message) : FillLike(message));
  picture_shown_ = message.envImgUrl.empty();
  picture_control_->SetVisible(!picture_shown_);
  time_->SetText(Wide(message.createTimeStr));
  SetFixedHeight(height);
  LoadPicture();
  return height;
}

int CCommentMessageBox::FillReply(const login::UserMessageStruct& message) {
  const WString content = Wide(message.content);
  content_->SetVisible(true);
  content_->SetText(content);
  const int content_height =
      ui::MeasureText(content, content_->GetFont(), Figure("contentwidth")).height;
  content_->SetFixedHeight(content_height);
  // A reply quotes a comment, which has no score; a comment on a review shows the review's.
  score_box_->SetVisible(false);
  if (message.actionId <= 0) SetScore(static_cast<int>(message.score));
  return content_height + content_->GetMargin().top +
         QuoteTitle(Wide(message.target.title), kReviewLines);
}

int CCommentMessageBox::FillLike(const login::UserMessageStruct& message) {
  content_->SetVisible(false);
  score_box_->SetVisible(false);
  if (message.actionType != "like") return QuoteLikedText(Wide(message.content));
  SetScore(static_cast<int>(message.score));
  return QuoteTitle(Wide(message.target.title), 0);
}

int CCommentMessageBox::QuoteTitle(const WString& title, int max_lines) {
  quote_->SetAttribute("lineheight", "0");
  quote_->SetMargin({});
  if (title.empty()) {
    quote_->SetVisible(false);
    score_box_->SetMargin({0, Figure("scorerowdrop"), 0, 0});
    quote_box_->SetFixedHeight(Figure("emptyquoteheight"));
    return Figure("emptyquoteheight");
  }
  score_box_->SetMargin({});
  quote_->SetVisible(true);
  quote_->SetText(title);
  quote_->SetMaxLines(max_lines);
  int lines = CountLines(title, quote_->GetFont(), Figure("quotewidth"));
  if (max_lines > 0) lines = std::min(lines, max_lines);
  const int text_height = lines * ui::GetLineHeight(quote_->GetFont());
  quote_->SetFixedHeight(text_height);
  quote_box_->SetFixedHeight(text_height + Figure("quoteframe"));
  return text_height + Figure("quoteframe");
}

int CCommentMessageBox::QuoteLikedText(WString text) {
  for (const WStringView prefix : kLikedPrefixes) {
    if (text.size() > prefix.size() && text.starts_with(prefix)) text.erase(0, prefix.size());
  }
  quote_->SetVisible(true);
  quote_->SetText(text);
  quote_->SetMaxLines(0);
  quote_->SetAttribute("lineheight", std::to_string(Figure("likedlineheight")));
  const int text_height =
      CountLines(text, quote_->GetFont(), Figure("quotewidth")) * Figure("likedlineheight");
  quote_->SetFixedHeight(text_height);
  quote_->SetMargin({});
  score_box_->SetMargin({});
  const int height = std::max(text_height + Figure("likedtextframe"), Figure("emptyquoteheight"));
  quote_box_->SetFixedHeight(height);
  return height;
}

void CCommentMessageBox::SetScore(int score) {
  if (!IsInitialized()) return;
  score_box_->SetVisible(true);
  const int clamped = std::clamp(score, 2, 10);
  const int lit = clamped / 2;
  ShowStars(*stars_, lit);
  score_title_->SetText(kVerdicts.at(lit - 1));
  score_value_->SetText(nbase::Utf8ToWide(std::to_string(clamped) + ".0"));
}

void CCommentMessageBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  LoadPicture();
}

void CCommentMessageBox::LoadPicture() {
  if (picture_shown_ || !IsInitialized() || !GetWindow()) return;
  const std::string& url = message_.envImgUrl;
  picture_.Load(url + kPosterW100, GetAlbumCachePath(url, kMessagePictureKey),
                [this](const WString& path) {
                  picture_control_->SetBkImage(nbase::WideToUtf8(path));
                  picture_shown_ = true;
                });
}

void CCommentMessageBox::Reset() {
  CCustomBaseBox::Reset();
  picture_.Cancel();
  picture_shown_ = true;
  message_ = {};
  if (IsInitialized()) picture_control_->SetBkImage(std::string());
}
