#pragma once

#include "QvClient/data/channel/comment.h"
#include "QvClient/ui/comment/comment_box_base.h"

class CPlayerControls;

namespace ui {
class Button;
class HBox;
class Label;
class TileBox;
class VBox;
}  // namespace ui

// One row of the side panel's two comment lists: a review with its score (kDramaComment) or a
// discussion (kComment). It shows the author, the text cut to 92 units with an expander, up to
// nine pictures, up to two replies, the time and region, and the like count, and sizes itself
// from what it shows. It never calls the service: what the user does goes to the side panel as a
// window message. UI thread only.
class CCommentSimplifiedBox : public CCommentBoxBase {
 public:
  enum class Kind { kDramaComment = 0, kComment = 1 };

  CCommentSimplifiedBox(CPlayerControls& player, Kind kind)
      : CCommentBoxBase(player), kind_(kind) {}

  void SetCommentData(const channel::CommentStruct& comment);
  const channel::CommentStruct& GetCommentData() const { return comment_; }
  // Shows a reply just posted, while the row shows fewer than two.
  void AddReply(const channel::CommentStruct& reply);
  // A like given or taken back elsewhere, on the comment's detail page.
  void ShowLiked(bool liked);

  void Reset() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/CommentSimplifiedUI.xml"; }
  bool InitBox() override;

  int FillReplies();
  void FillTwoLineReply(const channel::CommentReplyStruct& reply, int& height);
  int MeasureContent(const WString& text) const;

  bool OnContentClick();
  bool OnReplyClick();
  bool OnLikeClick(bool like);
  bool OnExpandClick();

  const Kind kind_;
  channel::CommentStruct comment_;
  int full_height_ = 0;
  int collapsed_text_height_ = 0;
  bool text_cut_ = false;
  int saved_scroll_ = 0;

  ui::Button* content_ = nullptr;
  ui::VBox* reply_box_ = nullptr;
  ui::HBox* reply1_box_ = nullptr;
  ui::Label* replyer1_ = nullptr;
  ui::Label* reply1_content_ = nullptr;
  ui::VBox* reply2_box_ = nullptr;
  ui::Label* replyer2_ = nullptr;
  ui::Label* reply2_content_ = nullptr;
  ui::Label* reply2_content2_ = nullptr;
  ui::Button* more_replies_ = nullptr;
  ui::Button* expand_ = nullptr;
  ui::Button* reply_ = nullptr;
  ui::VBox* content_box_ = nullptr;
};
