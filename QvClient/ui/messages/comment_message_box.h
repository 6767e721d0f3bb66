#pragma once

#include "QvClient/data/login/user_message.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"

namespace ui {
class HBox;
class Label;
}  // namespace ui

// One item of the message centre's replies or likes: who wrote or liked what and when, the text
// that the message refers to with the stars of a review, and the message's picture. It sizes
// itself to its texts when filled, and takes no clicks. UI thread only.
class CCommentMessageBox : public CCustomBaseBox {
 public:
  enum class Kind { kComment = 0, kLike = 1 };

  explicit CCommentMessageBox(Kind kind) : kind_(kind) {}

  // Answers the height that the box took, 0 when its skin is incomplete.
  int SetMessageData(const login::UserMessageStruct& message);
  // Lights one star for every two points, from one to five.
  void SetScore(int score);

  void SetPos(const ui::Rect& rect) override;
  void Reset() override;

  // The action line: who did what.
  static WString GetActionText(Kind kind, const login::UserMessageStruct& message);

 private:
  std::string GetSkinFile() const override { return "ctx/CommentMessageUI.xml"; }
  bool InitBox() override;

  int FillReply(const login::UserMessageStruct& message);
  int FillLike(const login::UserMessageStruct& message);
  // The quoted text of a review or comment; `max_lines` 0 for any number.
  int QuoteTitle(const WString& title, int max_lines);
  int QuoteLikedText(WString text);
  void LoadPicture();

  const Kind kind_;
  login::UserMessageStruct message_;
  CPosterRequest picture_;
  bool picture_shown_ = true;

  ui::Label* title_ = nullptr;
  ui::Label* time_ = nullptr;
  ui::Label* content_ = nullptr;
  ui::HBox* quote_box_ = nullptr;
  ui::VBox* quote_content_box_ = nullptr;
  ui::Label* score_title_ = nullptr;
  ui::HBox* score_box_ = nullptr;
  ui::HBox* stars_ = nullptr;
  ui::Label* score_value_ = nullptr;
  ui::Label* quote_ = nullptr;
  ui::Control* picture_control_ = nullptr;
};
