/*
 * Shows why an episode cannot be played and passes a click on the retry button to the player. The
 * kind given at construction is put on screen by InitWindow, and SetKind can change it later.
 */
#include "QvClient/frame/player/cover/retry_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "platform/kit/label.h"

std::string CPlayerRetryWindow::GetWindowClassName() const {
  return EditionName("PlayerRetryUI");
}

void CPlayerRetryWindow::SetKind(RetryKind kind) {
  // Kept even when the tip control is not found, since InitWindow applies the stored kind again.
  kind_ = kind;
  const bool offline = kind == RetryKind::kNoNetwork;
  if (auto* tip = Find<ui::Label>("tip")) {
    tip->SetText(offline ? u"网络错误，请检查网络设置" : u"加载失败");
    tip->SetIcon(offline ? "offline" : "warning");
  }
}

void CPlayerRetryWindow::InitWindow() {
  SetKind(kind_);
  if (ui::Control* retry = nullptr; Require("retry", retry)) {
    retry->AttachClick([this] { player_.play().RetryPlay(); });
  }
}
