// The comments tab: its two lists, their paging, the score summary and the user's own review.

#include "QvClient/frame/sidebar/sidebar_window.h"

bool CPlayerSidebarWindow::CanWriteComment(int* played_ms) {
  if (played_ms) *played_ms = 0;
  return false;
}

bool CPlayerSidebarWindow::RefreshOwnScore() {
  return false;
}

bool CPlayerSidebarWindow::HideDramaCommentItem(std::int64_t /*comment_id*/) {
  return false;
}

void CPlayerSidebarWindow::InsertOwnComment(const channel::CommentStruct& /*comment*/,
                                            bool /*visible*/) {}
