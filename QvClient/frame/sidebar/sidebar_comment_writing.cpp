// Writing a review or a reply, and what the panel shows when a publication comes back.

#include "QvClient/frame/sidebar/sidebar_window.h"

void CPlayerSidebarWindow::ShowReplyEditor(bool /*open*/, bool /*action*/) {}

void CPlayerSidebarWindow::ResetCommentWriting() {}

void CPlayerSidebarWindow::LoadMyCommentForEdit() {}
