/*
 * Switches a comment between liked and not liked, in the caller's own flag and count and on its
 * buttons.
 */
#include "QvClient/ui/comment/comment_like.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "platform/kit/controls.h"

void CommentLikeButtons::Show(bool liked, int like_count) const {
  like->SetVisible(!liked);
  unlike->SetVisible(liked);
  count->SetText(CCustomBaseBox::FormatCount(like_count));
}

bool TurnLike(CPlayerControls& player, const CommentLikeButtons& buttons, bool like, bool& liked,
              int& like_count) {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player.ShowLogin(nullptr);
    return false;
  }
  liked = like;
  // Show leaves just the button that changes the state visible, so a click moves the count by one.
  like_count += like ? 1 : -1;
  buttons.Show(liked, like_count);
  return true;
}
