#pragma once

namespace ui {
class Button;
class Label;
}  // namespace ui
class CPlayerControls;

// The like and unlike buttons of a comment or a reply, with its count. UI thread only.
struct CommentLikeButtons {
  ui::Button* like;
  ui::Button* unlike;
  ui::Label* count;

  void Show(bool liked, int like_count) const;
};

// A click on either button. It turns the comment over at once and answers true, for the box to tell
// its window. Unliking needs an account as much as liking: signed out, it opens the login window,
// changes nothing and answers false.
bool TurnLike(CPlayerControls& player, const CommentLikeButtons& buttons, bool like, bool& liked,
              int& like_count);
