#pragma once

#include <cstdint>
#include <string>

#include "QvClient/data/channel/comment.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_like.h"
#include "QvClient/ui/comment/comment_pictures.h"
#include "QvClient/ui/side_panel.h"
#include "platform/kit/window.h"

class CPlayerControls;
namespace ui {
class Button;
class HBox;
class Label;
class TileBox;
}  // namespace ui

// What every comment box has: the player's controls, which likes ask about the account, the
// pictures and the author's head, fetched once the box has a place in a window, and the messages
// by which it tells that window what the user does. A comment's own box also shows its head: the
// author, the pictures, the time and region, the score of a review and the likes. UI thread only.
class CCommentBoxBase : public CCustomBaseBox {
 public:
  void SetPos(const ui::Rect& rect) override;

  // Lights a star for each two points, of 2 to 10, and names the verdict where the layout has it.
  void SetScore(int score);

 protected:
  explicit CCommentBoxBase(CPlayerControls& player) : player_(player) {}

  void PostToWindow(ui::Message message) const;
  // Opens the comment menu for `action` under the button that asked: at its horizontal centre and
  // its bottom edge, in the window's coordinates before scrolling, since the panel knows its
  // lists'.
  void PostMenuRequest(const ui::Control& button, CommentActionParam action) const;
  // The name an author goes by: the nick name, or the login name without one.
  static WString DisplayName(const channel::CommentUserStruct& author);

  // Shows the text wrapped at the width every comment box measures it at, with the label's height
  // fixed to it, and answers the height that adds, the label's top margin included.
  static int ShowWrappedText(ui::Label& content, const std::string& text);
  // "time·region", with "未知" for a region the service didn't name.
  static WString TimeAndRegion(std::int64_t time_ms, const std::string& region);
  // A click on like or unlike: the box turns over at once and tells its window, unless the user
  // must sign in first. A reply is liked as a comment, whatever its page.
  void ToggleLike(const CommentLikeButtons& buttons, bool like, bool review, std::int64_t id,
                  bool& liked, int& like_count) const;

  // The head's controls, of which only the verdict "score_star_title" may be missing.
  bool FindHead();
  // Shows the head of `comment` and answers the height that its pictures add, their grid's margin
  // included. The score shows for a review only.
  int ShowHead(const channel::CommentStruct& comment, bool review, const CommentPictureLook& look,
               bool pictures_at_once);
  CommentLikeButtons HeadLikeButtons() const {
    return {head_controls_.like, head_controls_.unlike, head_controls_.like_count};
  }

  static int TextWidth() { return GetSidePanelColumnWidth(); }

  CPlayerControls& player_;
  CCommentPictures pictures_;
  CCommentHead head_;

 private:
  struct HeadControls {
    ui::Button* picture = nullptr;
    ui::Label* name = nullptr;
    ui::Label* verdict = nullptr;
    ui::HBox* stars = nullptr;
    ui::HBox* score_row = nullptr;
    ui::TileBox* grid = nullptr;
    ui::Label* time_area = nullptr;
    ui::Button* like = nullptr;
    ui::Button* unlike = nullptr;
    ui::Label* like_count = nullptr;
  };
  HeadControls head_controls_;
};
