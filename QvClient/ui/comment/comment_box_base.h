#pragma once

#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/comment/comment_pictures.h"
#include "platform/kit/window.h"

class CPlayerControls;

// What every comment box has: the player's controls, which likes ask about the account, the
// pictures and the author's head, fetched once the box has a place in a window, and the messages
// by which it tells that window what the user does. UI thread only.
class CCommentBoxBase : public CCustomBaseBox {
 public:
  void SetPos(const ui::Rect& rect) override;

 protected:
  explicit CCommentBoxBase(CPlayerControls& player) : player_(player) {}

  void PostToWindow(ui::Message message) const;

  CPlayerControls& player_;
  CCommentPictures pictures_;
  CCommentHead head_;
};
