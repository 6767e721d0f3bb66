#pragma once

#include "QvClient/data/channel/comment.h"
#include "QvClient/ui/comment/comment_box_base.h"
#include "QvClient/ui/comment/comment_like.h"

class CPlayerControls;

namespace ui {
class Button;
class Label;
class TileBox;
class VBox;
}  // namespace ui

// One reply on a comment's page: its author and whom it answers, the text, up to nine pictures,
// the time and region, the menu, reply and like buttons, and beneath it a row for each reply to
// it. The page stacks these rows by the heights they answer. What the user does goes to the side
// panel as a window message. UI thread only.
class CCommentDetailReplyBox : public CCommentBoxBase {
 public:
  // The kind of the page: replies to a review, or to a discussion.
  enum class Kind { kDramaComment = 0, kComment = 1 };

  CCommentDetailReplyBox(CPlayerControls& player, Kind kind)
      : CCommentBoxBase(player), kind_(kind) {}

  // Answers the row's height, its nested rows included.
  int SetCommentData(const channel::CommentStruct& reply);
  const channel::CommentStruct& GetCommentData() const { return reply_; }

  void Reset() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/CommentReplyUI.xml"; }
  bool InitBox() override;

  int BuildNestedReplies();
  CommentLikeButtons LikeButtons() const { return {like_, unlike_, like_count_}; }
  std::int64_t AuthorId() const;
  bool OnOperationClick();
  bool OnReplyClick();
  bool OnLikeClick(bool like);

  const Kind kind_;
  channel::CommentStruct reply_;

  ui::Button* head_img_ = nullptr;
  ui::Label* nick_name_ = nullptr;
  ui::Label* content_ = nullptr;
  ui::TileBox* grid_ = nullptr;
  ui::Label* time_area_ = nullptr;
  ui::Button* operation_ = nullptr;
  ui::Button* reply_button_ = nullptr;
  ui::Button* like_ = nullptr;
  ui::Button* unlike_ = nullptr;
  ui::Label* like_count_ = nullptr;
  ui::VBox* nested_list_ = nullptr;
};
