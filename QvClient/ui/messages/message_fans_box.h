#pragma once

#include "QvClient/data/login/user_message.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// One item of the message centre's new followers: head picture, name, text and time, always one
// height. It takes no clicks. UI thread only.
class CMessageFansBox : public CCustomBaseBox {
 public:
  // Answers the height that the box took, 0 when its skin is incomplete.
  int SetMessageData(const login::UserMessageStruct& message);

  void SetPos(const ui::Rect& rect) override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/MessageFansUI.xml"; }
  bool InitBox() override;

  void LoadHeadImage();

  login::UserMessageStruct message_;
  CPosterRequest head_request_;
  bool head_shown_ = true;
  std::string default_head_;  // As the skin has it.

  ui::Button* head_ = nullptr;
  ui::Label* name_ = nullptr;
  ui::Label* content_ = nullptr;
  ui::Label* time_ = nullptr;
};
