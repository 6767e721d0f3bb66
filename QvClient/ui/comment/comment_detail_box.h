#pragma once

#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/ui/comment/comment_box_base.h"

class CPlayerControls;

namespace ui {
class Button;
class HBox;
class Label;
class TileBox;
class VBox;
}  // namespace ui

// The page of one comment in the side panel: the comment in full, with its author, score, text,
// pictures and buttons, then "全部评论（n）" and a row for each reply. It asks the service for the
// replies itself; what else the user does goes to the side panel as a window message. The skin
// names its kind with comment_type="drama_comment" (a review) or "comment". UI thread only.
class CCommentDetailBox : public CCommentBoxBase {
 public:
  enum class Kind { kDramaComment = 0, kComment = 1 };

  explicit CCommentDetailBox(CPlayerControls& player) : CCommentBoxBase(player) {}

  void SetAttribute(std::string_view name, std::string_view value) override;

  // Shows another comment, and asks for its replies. Those of an earlier comment go at once.
  void SetCommentData(const channel::CommentStruct& comment);
  const channel::CommentStruct& GetCommentData() const { return comment_; }
  // A reply just posted to `target`: the comment, one of its replies or a nested reply.
  void AddReply(std::int64_t target, const channel::CommentStruct& reply);
  void RequestReplies();
  void DecrementCommentCount();
  // Asks the side panel for the reply editor, to answer the comment.
  void PostReplyRequest();

  Kind GetKind() const { return kind_; }
  int GetReplyRowCount() const { return static_cast<int>(replies_.size()); }

  void Reset() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/CommentDetailUI.xml"; }
  bool InitBox() override;

  void OnRepliesResponse(std::int64_t comment,
                         const api::Reply<channel::CommentPageStruct>& answer);
  void RebuildReplyRows();
  void ShowReplyCount(int count);
  bool OnOperationClick();
  bool OnLikeClick(bool like);

  Kind kind_ = Kind::kDramaComment;
  channel::CommentStruct comment_;
  std::vector<channel::CommentStruct> replies_;
  int base_height_ = 0;
  CancelableClient replies_request_;

  ui::Label* content_ = nullptr;
  ui::Button* operation_ = nullptr;
  ui::Button* reply_ = nullptr;
  ui::Label* reply_title_ = nullptr;
  ui::VBox* reply_list_ = nullptr;
};
