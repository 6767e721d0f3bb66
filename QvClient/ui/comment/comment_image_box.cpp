#include "QvClient/ui/comment/comment_image_box.h"

#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

bool CCommentImageBox::InitBox() {
  if (!LoadSkin() || !Require("poster", poster_) || !Require("close", close_)) return false;
  // The box hears the pointer come and go over both buttons, and moving from the picture onto
  // the close button never leaves it.
  Attach(ui::EventType::kMouseEnter, nbase::Bind(&CCommentImageBox::ShowClose, this, true));
  Attach(ui::EventType::kMouseLeave, nbase::Bind(&CCommentImageBox::ShowClose, this, false));
  close_->AttachClick(nbase::Bind(&CCommentImageBox::OnClose, this));
  return true;
}

void CCommentImageBox::ShowClose(bool show) {
  close_->SetVisible(show);
}

void CCommentImageBox::OnClose() {
  SetVisible(false);
  if (ui::Window* window = GetWindow()) {
    ui::PostMessage(window->GetHWND(), editor_ == Editor::kComment ? UWM_COMMENT_IMAGE_CLOSED
                                                                   : UWM_REPLY_IMAGE_CLOSED);
  }
}
