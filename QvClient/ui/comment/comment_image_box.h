#pragma once

#include "QvClient/ui/catalogue/custom_base_box.h"

namespace ui {
class Button;
}

// The thumbnail of a picture attached to a comment or reply being written. The side panel sets
// the picture as its background, and for a picture of an edited comment its URL as its data id;
// the box only offers a close button while the pointer is over it. Closing hides the box, which
// the panel then no longer counts, and tells the panel's window. UI thread only.
class CCommentImageBox : public CCustomBaseBox {
 public:
  enum class Editor { kComment = 0, kReply = 1 };

  explicit CCommentImageBox(Editor editor) : editor_(editor) {}

 private:
  std::string GetSkinFile() const override { return "ctx/CommentImageUI.xml"; }
  bool InitBox() override;
  void ShowClose(bool show);
  void OnClose();

  const Editor editor_;
  ui::Button* poster_ = nullptr;
  ui::Button* close_ = nullptr;
};
