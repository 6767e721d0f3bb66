#include "QvClient/ui/comment/comment_box_base.h"

#include "platform/kit/message.h"

void CCommentBoxBase::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  if (!IsInitialized() || !GetWindow()) return;
  pictures_.Load();
  head_.Load();
}

void CCommentBoxBase::PostToWindow(ui::Message message) const {
  if (ui::Window* window = GetWindow()) ui::PostMessage(window->GetHWND(), std::move(message));
}
