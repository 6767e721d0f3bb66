#include "QvClient/frame/shell/nothing_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"

std::string CNothingWindow::GetWindowClassName() const {
  return EditionName("NothingWindow");
}

void CNothingWindow::InitWindow() {
  if (kind_ == Kind::kObscureCover) GetRoot()->SetAttribute("class", "obscure_cover");
}

LRESULT CNothingWindow::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case UWM_HIDE_OBSCURE_COVER:
      if (kind_ == Kind::kObscureCover) Hide();
      return 0;
    case UWM_NOTIFY_PARENT:
      ui::PostMessage(GetParent(), message);
      return 0;
    default:
      return WindowImplBase::HandleMessage(message);
  }
}

void CObscureCover::Show() {
  ui::Window* cover = ui::Window::FromHandle(cover_);
  if (!cover) {
    cover =
        ui::Window::Create(std::make_unique<CNothingWindow>(CNothingWindow::Kind::kObscureCover),
                           {.kind = ui::WindowKind::kCover,
                            .parent = owner_.GetHWND(),
                            .title = EditionName(u"ObscureCoverWindow"),
                            .focus_on_click = false});
    if (!cover) return;
    if (owner_.GetKind() == ui::WindowKind::kPopup) {
      // As round as the pop-up's own corners.
      cover->GetRoot()->SetBorderRound(ui::GetClassFigure("popup_corner", "radius"));
    }
    if (!cover_) owner_.AddMessageFilter(this);
    cover_ = cover->GetHWND();
  }
  cover->SetRect(owner_.GetRect());
  cover->Show();
  cover->Raise();
}

std::optional<LRESULT> CObscureCover::FilterMessage(const ui::Message& message) {
  if (message.id == WM_WINDOWPOSCHANGED) ui::SetWindowRect(cover_, owner_.GetRect());
  return std::nullopt;
}
