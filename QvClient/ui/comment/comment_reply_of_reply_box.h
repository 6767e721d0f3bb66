#pragma once

#include "QvClient/data/channel/comment.h"
#include "QvClient/ui/comment/comment_box_base.h"
#include "QvClient/ui/comment/comment_like.h"

class CPlayerControls;

namespace ui {
class Button;
class Label;
class TileBox;
}  // namespace ui

// A reply to a reply on a comment's page: who answered whom, the whole text, up to nine pictures,
// the time and region, and the buttons for the menu, replying and liking. Its owner stacks these
// rows and sizes their list from the heights they answer. What the user does goes to the side
// panel as a window message. UI thread only.
class CCommentReplyOfReplyBox : public CCommentBoxBase {
 public:
  explicit CCommentReplyOfReplyBox(CPlayerControls& player) : CCommentBoxBase(player) {}

  // Answers the row's height.
  int SetReplyData(const channel::CommentReplyStruct& reply);
  const channel::CommentReplyStruct& GetReplyData() const { return reply_; }

  void Reset() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/CommentReplyOfReplyUI.xml"; }
  bool InitBox() override;

  CommentLikeButtons LikeButtons() const { return {like_, unlike_, like_count_}; }
  bool OnOperationClick();
  bool OnReplyClick();
  bool OnLikeClick(bool like);

  channel::CommentReplyStruct reply_;

  ui::Label* replyer_ = nullptr;
  ui::Label* content_ = nullptr;
  ui::TileBox* grid_ = nullptr;
  ui::Control* grid_gap_ = nullptr;
  ui::Label* time_area_ = nullptr;
  ui::Button* operation_ = nullptr;
  ui::Button* reply_button_ = nullptr;
  ui::Button* like_ = nullptr;
  ui::Button* unlike_ = nullptr;
  ui::Label* like_count_ = nullptr;
};
