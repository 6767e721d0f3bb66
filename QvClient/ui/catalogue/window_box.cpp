/*
 * Keeps separate windows lying over a layout box by moving them to the box's screen rectangle.
 * Setting a window at once, a layout pass and showing the box go through the virtual PlaceWindows,
 * so the cover box's override moves its second window along with the first. Nothing is placed
 * until the box itself belongs to a window.
 */
#include "QvClient/ui/catalogue/window_box.h"

#include "platform/kit/window_functions.h"

namespace {

void MoveWindowTo(HWND window, const ui::Rect& rect) {
  if (ui::GetWindowRect(window) != rect) ui::SetWindowRect(window, rect);
}

}  // namespace

void CWindowBox::SetHostedWindow(HWND window, const ui::Insets& margins, Relayout relayout) {
  hosted_window_ = window;
  margins_ = margins;
  if (relayout == Relayout::kNow) PlaceWindows();
}

void CWindowBox::ShowWindowBox(bool /*with_cover*/) {
  if (!hosted_window_) return;
  // Placed before it shows, so that the window does not appear at an outdated spot.
  PlaceWindows();
  ui::ShowWindow(hosted_window_);
}

void CWindowBox::HideWindowBox(bool /*with_cover*/) {
  ui::HideWindow(hosted_window_);
}

void CWindowBox::PlaceWindows() {
  if (!hosted_window_ || !GetWindow()) return;
  MoveWindowTo(hosted_window_, GetScreenRect().Deflated(margins_));
}

void CWindowBox::SetPos(const ui::Rect& rect) {
  // The box must have its new rectangle before the windows are measured against it.
  VBox::SetPos(rect);
  PlaceWindows();
}

void CWindowTransCoverBox::SetCoverWindow(HWND cover, ui::Point offset, const ui::Insets& margins,
                                          Relayout relayout) {
  cover_window_ = cover;
  cover_offset_ = offset;
  cover_margins_ = margins;
  if (relayout == Relayout::kNow) PlaceWindows();
}

void CWindowTransCoverBox::ShowCoverWindow(bool show) {
  show ? ui::ShowWindow(cover_window_) : ui::HideWindow(cover_window_);
}

void CWindowTransCoverBox::ShowWindowBox(bool with_cover) {
  CWindowBox::ShowWindowBox(with_cover);
  if (with_cover) ShowCoverWindow(true);
}

void CWindowTransCoverBox::HideWindowBox(bool with_cover) {
  // The cover goes first, so that it is not left standing over an empty place.
  if (with_cover) ShowCoverWindow(false);
  CWindowBox::HideWindowBox(with_cover);
}

void CWindowTransCoverBox::PlaceWindows() {
  CWindowBox::PlaceWindows();
  if (!cover_window_ || !GetWindow()) return;
  // A box at 100,100 to 500,400 with offset 10,20 and margins of 5 puts the cover at 115,125 to
  // 505,415.
  MoveWindowTo(cover_window_, GetScreenRect().Moved(cover_offset_).Deflated(cover_margins_));
}

std::unique_ptr<ui::Control> CreateWindowBox(std::string_view element) {
  if (element == "WindowBox") return std::make_unique<CWindowBox>();
  if (element == "TransCoverWindowBox") return std::make_unique<CWindowTransCoverBox>();
  return nullptr;
}
