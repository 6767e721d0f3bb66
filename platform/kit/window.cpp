// A window's life, visibility and geometry. Its messages are in window_messages.cpp.

#include "platform/kit/window.h"

#include <QIcon>
#include <ranges>

#include "platform/base/message_loop.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/focus.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/stacking.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/internal/window_table.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/skin.h"

namespace ui {

// Both parts get a reference to a window still under construction, so they can store it but not
// count on the handle or on a derived class's overrides before Open.
Window::Window()
    : widget_(std::make_unique<WindowWidget>(*this)),
      controls_(std::make_unique<ControlHost>(*this)) {}

// Defined here because the header only declares WindowWidget and ControlHost, and unique_ptr needs
// the complete types to delete them. Members go in reverse order, so the controls are deleted
// before the widget.
Window::~Window() = default;

// A child without a live parent is refused before a handle exists. From the moment the table owns
// the window, failure goes through Destroy, so OnFinalMessage can run on a window whose InitWindow
// never did.
bool Window::Open(std::unique_ptr<Window> owned, const WindowOptions& options) {
  const Window* parent = FromHandle(options.parent);
  const bool needs_parent = options.parent || options.kind == WindowKind::kChild;
  if (needs_parent && (!parent || parent->destroying_)) return false;

  // Keeps the object from being deleted under this function, which still reads destroying_ after
  // Destroy or after an InitWindow that closes its own window.
  const Reaper::Hold hold;
  Window& window = *owned;
  window.options_ = options;
  // The kind and the parent are made to agree: a kPopup without a parent becomes kTopLevel, and
  // the default kTopLevel with a parent becomes kNativePopup. Other code can take it that a
  // top-level window has no parent.
  if (!parent) window.options_.kind = WindowKind::kTopLevel;
  if (parent && options.kind == WindowKind::kTopLevel)
    window.options_.kind = WindowKind::kNativePopup;
  window.handle_ = window_table::Add(std::move(owned));
  Stacking::Get().Add(window);
  window.SetTitle(options.title);
  if (!window.LoadSkin()) {
    window.Destroy();
    return false;
  }
  window.InitWindow();
  if (!window.destroying_) window.widget_->StartReporting();
  return !window.destroying_;
}

// An empty path gives a bare Box for InitWindow to fill; a skin that cannot be built leaves the
// controls untouched and makes Open fail.
bool Window::LoadSkin() {
  const std::string path = GetSkinPath();
  std::unique_ptr<Box> root = path.empty() ? std::make_unique<Box>() : BuildSkin(path, this);
  if (!root) return false;
  if (!path.empty()) {
    for (const auto& [name, value] : ThemeStore::Get().LoadSkin(path)->attributes)
      SetWindowAttribute(name, value);
  }
  widget_->Rehost();
  controls_->SetRoot(std::move(root));
  return true;
}

// An unknown name is only logged, so one bad attribute does not stop the window from opening.
void Window::SetWindowAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Window> kAttributes[] = {
      {"size", [](auto& w, auto v) { w.widget_->resize(ToQt(ParseSize(v))); }},
      {"mininfo", [](auto& w, auto v) { w.SetMinSize(ParseSize(v)); }},
      {"maxinfo", [](auto& w, auto v) { w.SetMaxSize(ParseSize(v)); }},
      {"caption", [](auto& w, auto v) { w.SetCaptionRect(ParseInsets(v)); }},
      {"sizebox", [](auto& w, auto v) { w.SetSizeBox(ParseInsets(v)); }},
      {"roundcorner", [](auto& w, auto v) { w.widget_->SetCornerRadius(ParseInt(v)); }},
      {"shadow", [](auto& w, auto v) { w.widget_->SetHasShadow(ParseBool(v)); }},
  };
  const bool known = ApplyAttribute(kAttributes, *this, name, value);
  LOG_IF(WARNING, !known) << GetSkinPath() << ": unknown window attribute " << name;
}

Window* Window::FromHandle(HWND handle) {
  return window_table::Find(handle);
}

std::vector<Window*> Window::GetAll() {
  return window_table::GetAll();
}

// Does nothing on a window that never got a handle, and a second call, even from a handler that
// runs inside the first, returns at once.
void Window::Destroy() {
  if (!handle_ || std::exchange(destroying_, true)) return;
  const Reaper::Hold hold;
  // A copy, since the nested calls take windows out of the table; the hold keeps its pointers
  // valid. If A has child B and B has child C, the loop skips C, whose parent is B, then destroys
  // B, which first destroys C. OnFinalMessage thus runs for C, B and A in that order.
  const std::vector<Window*> all = GetAll();
  for (Window* other : all | std::views::reverse) {
    if (other->GetParent() == handle_) other->Destroy();
  }
  visible_ = false;
  widget_->SetShown(false);
  Focus::Get().Withdraw(*this);
  // Runs while the handle still resolves and weak pointers still work; what follows ends both.
  OnFinalMessage();

  timers_.clear();
  CancelWeakCallbacks();
  controls_->Retire();
  widget_->Detach();
  Focus::Get().Forget(handle_);
  Stacking::Get().Remove(*this);
  Input::Get().RefreshHoverSoon();
  // The table gives up ownership here, so FromHandle no longer finds the window, although handle_
  // keeps its value.
  Reaper::DeleteSoon(window_table::Remove(handle_));
}

// Posted, so the caller finishes before the window goes. During a modal run the value becomes the
// answer: Close(2) makes RunModalLoop return 2.
void Window::Close(WPARAM result) {
  PostMessage(handle_, WM_CLOSE, result);
}

void Window::SetTitle(WStringView title) {
  options_.title = title;
  widget_->setWindowTitle(ToQt(title));
}

void Window::SetIcon(const ImageText& path) {
  widget_->setWindowIcon(QIcon(QString::fromStdString(ResolveThemeFile(path.str()))));
}

// Only swaps one live parent for another: a window without a parent cannot gain one, and none can
// lose it.
void Window::SetParent(HWND parent) {
  if (destroying_ || parent == options_.parent || !options_.parent || !IsWindow(parent)) return;
  // Refuses a new parent that is this window or lies beneath it. A cycle would keep the walks up
  // the parents, such as IsChild and FrameOf, from ending.
  for (HWND above = parent; above; above = ui::GetParent(above)) {
    if (above == handle_) return;
  }
  options_.parent = parent;
  widget_->Rehost();
  Stacking::Get().Apply(GetSurface());
}

// QWidget::window() answers the widget itself if it is a native window, else the nearest ancestor
// that is one.
Window& Window::GetSurface() const {
  return *WindowWidget::WindowOf(widget_->window());
}

void Window::Show(Activation activation) {
  if (destroying_) return;
  const Reaper::Hold hold;
  const bool appears = !std::exchange(visible_, true);
  if (appears) SendMessage(handle_, WM_SHOWWINDOW, 1);
  // The handler of WM_SHOWWINDOW may have hidden or destroyed the window; both clear visible_, so
  // one test covers them.
  if (!visible_) return;
  const bool takes_focus =
      activation == Activation::kTakeFocus || (appears && GetKind() == WindowKind::kTopLevel);
  // Qt reads this attribute when the widget is shown, so it has to be set before SetShown.
  widget_->setAttribute(Qt::WA_ShowWithoutActivating, !takes_focus);
  widget_->Rehost();
  widget_->SetShown(visible_);
  if (appears && GetKind() == WindowKind::kPopup) Raise();
  if (takes_focus && visible_) Focus::Get().Take(*this);
  Input::Get().RefreshHoverSoon();
}

// Here the message follows the hiding, while Show sends it first. A handler may show the window
// again, and then the focus is not withdrawn.
void Window::Hide() {
  if (!std::exchange(visible_, false)) return;
  const Reaper::Hold hold;
  widget_->SetShown(false);
  Input::Get().RefreshHoverSoon();
  SendMessage(handle_, WM_SHOWWINDOW, 0);
  if (!visible_ && !destroying_) Focus::Get().Withdraw(*this);
}

// Qt's isVisible covers the ancestors but stays true for a minimised window, hence the second
// test.
bool Window::IsOnScreen() const {
  return widget_->isVisible() && !GetSurface().IsMinimized();
}

void Window::Raise() {
  if (destroying_) return;
  if (widget_->isWindow()) return widget_->RaiseSurface();
  if (GetKind() == WindowKind::kChild) widget_->raise();
  Stacking::Get().Raise(*this);
  Stacking::Get().Apply(GetSurface());
}

void Window::PlaceBelow(HWND window) {
  below_ = window == handle_ ? nullptr : window;
  Stacking::Get().Apply(GetSurface());
}

// Clearing the flag also raises the window, which puts it in front of its ordinary siblings.
void Window::SetTopmost(bool topmost) {
  if (destroying_ || std::exchange(topmost_, topmost) == topmost) return;
  if (widget_->isWindow()) widget_->ApplyTopmost();
  Raise();
}

void Window::SetEnabled(bool enabled) {
  if (std::exchange(enabled_, enabled) == enabled) return;
  Input::Get().RefreshHoverSoon();
  // An input method talks to a focused edit directly.
  Window* focused = FromHandle(GetFocus());
  // The window itself keeps the focus and only its control loses it. A focused pop-up is left
  // alone, because IsChild follows kChild windows only.
  if (!enabled && focused && (focused == this || IsChild(handle_, focused->handle_)))
    focused->ClearFocusedControl();
}

void Window::SetFocus() {
  if (!destroying_) Focus::Get().Set(*this);
}

// The window is still shown when this returns with a result; hiding or destroying it is up to the
// caller.
std::optional<WPARAM> Window::RunModalLoop() {
  if (destroying_ || modal_) return std::nullopt;
  const Reaper::Hold hold;
  // Set before Show, whose handlers may already send WM_CLOSE. Deliver then stores the result, and
  // the loop's condition holds from the start.
  modal_ = true;
  modal_result_.reset();
  Show(Activation::kTakeFocus);
  nbase::MessageLoop::Current()->RunUntil([this] { return modal_result_ || destroying_; });
  modal_ = false;
  return modal_result_;
}

Rect Window::GetRect() const {
  return widget_->GetScreenRect();
}

Size Window::GetSize() const {
  return FromQt(widget_->size());
}

void Window::SetRect(const Rect& rect) {
  if (!destroying_) widget_->SetScreenRect(rect);
}

void Window::CenterWindow() {
  const Window* parent = FromHandle(GetParent());
  // Children and covers are placed over the parent even while it is off screen, since they are
  // drawn inside it.
  const bool over_parent =
      parent && (parent->GetSurface().IsOnScreen() || GetKind() == WindowKind::kChild ||
                 GetKind() == WindowKind::kCover);
  const Rect screen = GetWorkArea(parent ? parent->GetRect().Center() : GetCursorPos());
  // The minimum is applied last and wins: 1920x1200 on a free area of 1366x728 becomes 1366x728,
  // but 1400x728 with a minimum width of 1400.
  Size size = GetSize();
  // On a small or highly scaled screen, its buttons would be out of reach.
  if (GetKind() == WindowKind::kTopLevel && !screen.IsEmpty())
    size = FromQt(ToQt(size).boundedTo(ToQt(screen.GetSize())).expandedTo(widget_->minimumSize()));
  Rect rect =
      AlignedRect(over_parent ? parent->GetRect() : screen, size, Align::kCenter, Align::kCenter);
  // The left and top edges win if the window does not fit: on a screen from 0 to 1000, a width of
  // 1200 centres at -100, min makes it -200 and max brings it to 0.
  if (widget_->isWindow()) {
    rect = Rect::At({std::max(screen.left, std::min(rect.left, screen.right - rect.Width())),
                     std::max(screen.top, std::min(rect.top, screen.bottom - rect.Height()))},
                    size);
  }
  SetRect(rect);
}

void Window::SetMinSize(Size size) {
  widget_->SetLeastSize(ToQt(size));
}

void Window::SetMaxSize(Size size) {
  widget_->setMaximumSize(ToQt(size));
}

// Adds to the state, so a maximised window is still maximised once restored.
void Window::Minimize() {
  widget_->SetState(widget_->GetState() | Qt::WindowMinimized);
}

// Replaces the whole state, which also ends minimising and full screen.
void Window::Maximize() {
  widget_->SetState(Qt::WindowMaximized);
}

// Takes off one layer a call: minimised and maximised, then maximised, then normal. Full screen
// stays as it is.
void Window::Restore() {
  widget_->SetState(widget_->GetState() &
                    ~(IsMinimized() ? Qt::WindowMinimized : Qt::WindowMaximized));
}

void Window::BringToFront() {
  Show(Activation::kTakeFocus);
  if (IsMinimized()) Restore();
  // The desktop restores a minimised window that is asked to be active.
  Window& surface = GetSurface();
  surface.widget().activateWindow();
  surface.Raise();
}

void Window::SetFullScreen(bool full_screen) {
  widget_->SetState(widget_->GetState().setFlag(Qt::WindowFullScreen, full_screen));
}

bool Window::IsMinimized() const {
  return widget_->GetState() & Qt::WindowMinimized;
}

bool Window::IsMaximized() const {
  return widget_->GetState() & Qt::WindowMaximized;
}

bool Window::IsFullScreen() const {
  return widget_->GetState() & Qt::WindowFullScreen;
}

void Window::SetCursorHidden(bool hidden) {
  controls_->set_cursor_hidden(hidden);
  Input::Get().UpdateCursor();
}

Box* Window::GetRoot() const {
  return controls_->root();
}

// The finder's answer counts only if the control belongs to this window; otherwise, or once the
// finder is gone, the tree is searched.
Control* Window::GetControlAt(Point point) const {
  Control* found = finder_ ? finder_->FindControlFromPoint(point) : nullptr;
  return found && found->GetWindow() == this ? found : GetRoot()->HitTest(point);
}

bool Window::IsInteractiveAt(Point point) const {
  return controls_->GetInteractiveControlAt(point);
}

Control* Window::GetFocusedControl() const {
  return controls_->GetFocusedControl();
}

void Window::ClearFocusedControl() {
  controls_->SetFocusedControl(nullptr);
}

void Window::UpdateLayout() {
  controls_->UpdateLayout();
}

void Window::Invalidate() {
  widget_->update();
}

std::unique_ptr<Control> Window::CreateControl(std::string_view) {
  return nullptr;
}

}  // namespace ui
