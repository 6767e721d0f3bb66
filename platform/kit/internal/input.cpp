#include "platform/kit/internal/input.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <ranges>
#include <utility>

#include "platform/base/message_loop.h"
#include "platform/kit/button.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/focus.h"
#include "platform/kit/internal/keys.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/tool_tip.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {
namespace {

constexpr Point kFarAway{-30000, -30000};
// Not at once: a handler that hides what it was entered by would spin the loop.
constexpr nbase::Milliseconds kRefreshDelay{15};

Qt::CursorShape ShapeOf(HitCode hit, Cursor cursor) {
  if (hit == HTLEFT || hit == HTRIGHT) return Qt::SizeHorCursor;
  if (hit == HTTOP || hit == HTBOTTOM) return Qt::SizeVerCursor;
  if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) return Qt::SizeFDiagCursor;
  if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) return Qt::SizeBDiagCursor;
  if (cursor == Cursor::kHand) return Qt::PointingHandCursor;
  return cursor == Cursor::kText ? Qt::IBeamCursor : Qt::ArrowCursor;
}

HWND ParentOfChild(HWND handle) {
  const Window* window = Window::FromHandle(handle);
  return window && window->GetKind() == WindowKind::kChild ? window->GetParent() : nullptr;
}

// Space presses the button that Tab has led to. So does Return, which on a check box is left for
// the dialog's main action.
bool PressFocusedButton(Window& window, const Message& key) {
  auto* button = dynamic_cast<Button*>(window.GetFocusedControl());
  const bool presses =
      key.wparam == VK_SPACE || (key.wparam == VK_RETURN && !dynamic_cast<CheckBox*>(button));
  if (!button || !presses) return false;
  const Reaper::Hold hold;
  if (!key.IsRepeat() && button->IsEnabled()) button->Activate();
  return true;
}

}  // namespace

bool Input::IsInput(const QEvent& event) {
  const QEvent::Type type = event.type();
  return (type >= QEvent::MouseButtonPress && type <= QEvent::KeyRelease) ||
         type == QEvent::Wheel || type == QEvent::Enter || type == QEvent::Leave;
}

void Input::Dispatch(Window& surface, QEvent& event, const QtDelivery& deliver_to_qt) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return OnKey(surface, static_cast<QKeyEvent&>(event), deliver_to_qt);
    case QEvent::Wheel:
      return OnWheel(surface, static_cast<QWheelEvent&>(event), deliver_to_qt);
    case QEvent::Enter:
      deliver_to_qt();
      TrackPointer(surface, static_cast<QEnterEvent&>(event).position());
      return RefreshHoverSoon();
    case QEvent::Leave:
      deliver_to_qt();
      return OnLeave(surface);
    default:
      return OnMouse(surface, static_cast<QMouseEvent&>(event), deliver_to_qt);
  }
}

bool Input::TakesInput(const Window* window) {
  if (!window || !window->IsEnabled()) return false;
  const bool is_part =
      window->GetKind() == WindowKind::kChild || window->GetKind() == WindowKind::kCover;
  return !is_part || TakesInput(Window::FromHandle(window->GetParent()));
}

Window* Input::WindowAt(const Window& surface, Point screen_point) {
  if (!surface.IsOnScreen() || !surface.GetRect().Contains(screen_point)) return nullptr;
  const QWidget* child = surface.widget().childAt(ToQt(surface.ScreenToClient(screen_point)));
  return WindowWidget::WindowOf(child ? child : &surface.widget());
}

Window* Input::WindowAt(Point screen_point) const {
  // The desktop does not tell how surfaces are stacked, only which one the pointer is on. Otherwise
  // the one that was shown, raised or activated last is taken to be uppermost.
  std::vector<const Window*> surfaces;
  for (const Window* window : Window::GetAll()) {
    if (window->widget().isWindow()) surfaces.push_back(window);
  }
  std::ranges::stable_sort(surfaces, std::greater(), [](const Window* surface) {
    return std::pair(surface->IsTopmost(), surface->widget().GetRaiseCount());
  });
  if (const Window* pointed = Window::FromHandle(pointer_surface_);
      pointed && screen_point == pointer_) {
    surfaces.insert(surfaces.begin(), pointed);
  }
  for (const Window* surface : surfaces) {
    if (Window* window = WindowAt(*surface, screen_point)) return window;
  }
  return nullptr;
}

Point Input::GetCursorPos() const {
  if (const Window* surface = Window::FromHandle(pointer_surface_);
      surface && surface->IsOnScreen())
    return pointer_;
  return QGuiApplication::platformName() == "xcb" ? FromQt(QCursor::pos()) : kFarAway;
}

void Input::TrackPointer(const Window& surface, QPointF local) {
  pointer_surface_ = surface.GetHWND();
  pointer_ = surface.ClientToScreen({qFloor(local.x()), qFloor(local.y())});
}

HWND Input::UpdateHoveredWindow() {
  if (captured_) {
    const Window* window = Window::FromHandle(captured_);
    if (TakesInput(window) && window->IsOnScreen()) return captured_;
    EndPress();
  }
  const Window* surface = Window::FromHandle(pointer_surface_);
  const Window* window = surface ? WindowAt(*surface, pointer_) : nullptr;
  const HWND left = std::exchange(hovered_, TakesInput(window) ? window->GetHWND() : nullptr);
  if (Window* former = left != hovered_ ? Window::FromHandle(left) : nullptr) {
    former->widget().setCursor(Qt::ArrowCursor);
    former->controls().UpdateHover(std::nullopt);
    SendMessage(left, WM_MOUSELEAVE);
  }
  if (!hovered_) ToolTip::Get().Follow(nullptr);
  hit_ = static_cast<HitCode>(SendMessage(hovered_, WM_NCHITTEST, 0, PackPoint(pointer_)));
  return hovered_;
}

void Input::RefreshHoverSoon() {
  if ((!pointer_surface_ && !hovered_) || std::exchange(refresh_pending_, true)) return;
  nbase::MessageLoop::Current()->PostTask(alive_.ToWeakCallback([this] {
    refresh_pending_ = false;
    RefreshHover();
  }),
                                          kRefreshDelay);
}

void Input::RefreshHover() {
  if (Window* window = Window::FromHandle(UpdateHoveredWindow())) {
    window->controls().UpdateHover(window->ScreenToClient(pointer_));
  }
  UpdateCursor();
}

void Input::UpdateCursor() {
  const Window* window = Window::FromHandle(hovered_);
  if (!window) return;
  const ControlHost& controls = window->controls();
  const Qt::CursorShape shape =
      controls.cursor_hidden() ? Qt::BlankCursor : ShapeOf(hit_, controls.GetCursor());
  if (window->widget().cursor().shape() != shape) window->widget().setCursor(shape);
}

void Input::OnMouse(Window& surface, const QMouseEvent& event, const QtDelivery& deliver_to_qt) {
  TrackPointer(surface, event.position());
  desktop_pointer_ = event.globalPosition().toPoint();
  const bool is_press =
      event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
  // Without a window manager, a window that asked to be minimised is still there to be clicked.
  if (is_press && surface.IsMinimized()) surface.Restore();
  // Qt goes first: a handler of ours may nest a loop, and Qt must know by then how the buttons are.
  if (!is_press || TakesInput(WindowAt(surface, pointer_))) deliver_to_qt();

  if (event.type() == QEvent::MouseMove) {
    if (!(event.buttons() & Qt::LeftButton)) EndPress();
    OnMove();
  } else if (event.button() == Qt::LeftButton) {
    is_press ? OnPress(event.type() == QEvent::MouseButtonDblClick) : OnRelease();
  }
}

void Input::OnMove() {
  if (drag_) {
    if (!drag_->MoveTo(desktop_pointer_)) EndPress();
    return;
  }
  const HWND window = UpdateHoveredWindow();
  SendMessage(window, WM_MOUSEMOVE, 0, PackPoint(ScreenToClient(window, pointer_)));
  UpdateCursor();
}

void Input::SendMouse(HWND window, UINT client_message, UINT frame_message) const {
  if (hit_ == HTCLIENT) {
    SendMessage(window, client_message, 0, PackPoint(ScreenToClient(window, pointer_)));
  } else {
    SendMessage(window, frame_message, hit_, PackPoint(pointer_));
  }
}

void Input::OnPress(bool double_click) {
  if (double_click) {
    double_click_ = true;
    drag_.reset();
    return SendMouse(captured_, WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK);
  }
  EndPress();
  captured_ = UpdateHoveredWindow();
  Window* window = Window::FromHandle(captured_);
  if (!window) return;
  ToolTip::Get().Dismiss();
  if (window->options_.focus_on_click) Focus::Get().Take(*window);
  SendMouse(captured_, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN);
}

void Input::OnRelease() {
  drag_.reset();
  const HWND handle = std::exchange(captured_, nullptr);
  if (TakesInput(Window::FromHandle(handle))) SendMouse(handle, WM_LBUTTONUP, WM_NCLBUTTONUP);
  // The window may have kept the release from its controls.
  if (Window* window = Window::FromHandle(handle)) window->controls().CancelPress();
  RefreshHover();
}

void Input::EndPress() {
  drag_.reset();
  if (Window* window = Window::FromHandle(std::exchange(captured_, nullptr)))
    window->controls().CancelPress();
}

void Input::BeginFrameDrag(Window& window, HitCode hit) {
  if (!captured_ || drag_ || window.IsFullScreen() || (hit != HTCAPTION && !EdgesOf(hit))) return;
  drag_.emplace(window.GetHWND(), hit, desktop_pointer_);
}

void Input::OnLeave(const Window& surface) {
  if (surface.GetHWND() != pointer_surface_ || captured_) return;
  pointer_surface_ = nullptr;
  UpdateHoveredWindow();
}

Input::Outcome Input::Send(HWND window, const Message& message) {
  outcome_ = Outcome::kConsumed;
  SendMessage(window, message);
  return std::exchange(outcome_, Outcome::kConsumed);
}

void Input::OnWheel(Window& surface, const QWheelEvent& event, const QtDelivery& deliver_to_qt) {
  TrackPointer(surface, event.position());
  ToolTip::Get().Dismiss();
  const QPoint turn = event.angleDelta();
  const bool sideways = std::abs(turn.x()) > std::abs(turn.y());
  const Message message{sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                        static_cast<WPARAM>(PackPair(0, sideways ? turn.x() : turn.y())),
                        PackPoint(pointer_)};
  if (turn.isNull()) return;
  for (HWND window = UpdateHoveredWindow(); window; window = ParentOfChild(window)) {
    const Outcome outcome = Send(window, message);
    if (outcome == Outcome::kForWidget) deliver_to_qt();
    if (outcome != Outcome::kUnused) return;
  }
}

void Input::OnKey(Window& surface, const QKeyEvent& event, const QtDelivery& deliver_to_qt) {
  const bool down = event.type() == QEvent::KeyPress;
  if (!down && event.isAutoRepeat()) return;
  if (down) Focus::Get().OnSurfaceActivated(surface.GetHWND());
  Window* window = Window::FromHandle(Focus::Get().GetFocused());
  if (!TakesInput(window)) return;
  const Message message{down ? WM_KEYDOWN : WM_KEYUP, ToVirtualKey(event.key()),
                        event.isAutoRepeat() ? kKeyRepeatBit : 0};
  if (down && PressFocusedButton(*window, message)) return;
  const Outcome outcome = Send(window->GetHWND(), message);
  // In a dialog, Tab also leads back into the fields after a click has left them.
  const bool is_dialog = window->modal_ || window->GetKind() == WindowKind::kPopup;
  const bool tab_moves_focus =
      outcome == Outcome::kForWidget || (outcome == Outcome::kUnused && is_dialog);
  if (down && message.wparam == VK_TAB && tab_moves_focus &&
      window->controls().FocusNextField(event.key() == Qt::Key_Backtab))
    return;
  if (outcome == Outcome::kForWidget) deliver_to_qt();
}

}  // namespace ui
