// How a window receives messages, and what it does with them by default.

#include "platform/base/message_loop.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/frame_clock.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

// What a modal run answers when the desktop closes its window: "cancel", never "OK".
constexpr WPARAM kClosedByDesktop = 1;
// Here the sizing border wins even over a control: a scroll bar may run down the whole edge.
constexpr Insets kRim{3, 3, 3, 3};

// The window that a press on this one's caption or border moves.
Window& FrameOf(Window& window) {
  // Climbs through children and covers to the first window of another kind. For a child in a cover
  // in a pop-up the answer is the pop-up, not its owner.
  const bool is_part =
      window.GetKind() == WindowKind::kChild || window.GetKind() == WindowKind::kCover;
  Window* parent = is_part ? Window::FromHandle(window.GetParent()) : nullptr;
  return parent ? FrameOf(*parent) : window;
}

}  // namespace

// Adding a filter twice makes it see each message twice; one removal drops both entries, and those
// of dead filters too.
void Window::AddMessageFilter(IUIMessageFilter* filter) {
  filters_.emplace_back(filter);
}

void Window::RemoveMessageFilter(IUIMessageFilter* filter) {
  std::erase_if(filters_, [filter](const auto& other) { return !other || other.get() == filter; });
}

LRESULT Window::Deliver(const Message& message) {
  // During a modal run WM_CLOSE reaches neither the filters nor HandleMessage. The first one
  // decides the answer; later ones are swallowed.
  if (message.id == WM_CLOSE && modal_) {
    if (!modal_result_) modal_result_ = message.wparam;
    return 0;
  }
  // A copy, because a filter may add or remove filters while it runs. One removed meanwhile still
  // sees this message; one that has died is skipped. They are asked in the order added, and the
  // first result ends the search.
  for (const auto& filter : std::vector(filters_)) {
    if (!filter) continue;
    if (const auto result = filter->FilterMessage(message)) return *result;
  }
  return HandleMessage(message);
}

LRESULT Window::HandleMessage(const Message& message) {
  switch (message.id) {
    case WM_NCHITTEST:
      return HitTest(ScreenToClient(message.GetPoint()));
    case WM_CLOSE:
      Destroy();
      break;
    case WM_SIZE:
      OnSize(static_cast<SizeType>(message.wparam), message.GetSize());
      break;
    case WM_TIMER:
      OnTimer(message.wparam);
      break;
    case WM_KILLFOCUS:
      OnKillFocus(message.GetWindow());
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_SYSCOMMAND:
      HandleSystemCommand(message.wparam);
      break;
    default:
      HandleInput(message);
  }
  return 0;
}

void Window::HandleSystemCommand(WPARAM command) {
  if (command == SC_MINIMIZE) Minimize();
  if (command == SC_MAXIMIZE) Maximize();
  if (command == SC_RESTORE) Restore();
  // Sent as a message instead of calling Destroy, so that filters, overrides and a modal run can
  // take it.
  if (command == SC_CLOSE) SendMessage(handle_, WM_CLOSE, kClosedByDesktop);
}

void Window::HandleInput(const Message& message) {
  using enum Input::Outcome;
  Input& input = Input::Get();
  switch (message.id) {
    case WM_MOUSEMOVE:
      return controls_->OnMouseMove(message.GetPoint());
    case WM_LBUTTONDOWN:
      return controls_->OnButtonDown(message.GetPoint());
    case WM_LBUTTONUP:
      return controls_->OnButtonUp(message.GetPoint());
    case WM_KEYDOWN:
    case WM_KEYUP:
      return input.SetOutcome(GetFocusedControl() ? kForWidget : kUnused);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      const int turn = message.GetWheelDelta();
      const Point delta = message.id == WM_MOUSEWHEEL ? Point{0, turn} : Point{turn, 0};
      // Wheel points come in screen coordinates, unlike those of the move and button messages
      // above.
      if (!controls_->OnWheel(ScreenToClient(message.GetPoint()), delta)) input.SetOutcome(kUnused);
      return;
    }
    case WM_NCLBUTTONDOWN:
      // Comes before the test below, so a press on the frame takes the focus from the control even
      // when the frame is disabled.
      ClearFocusedControl();
      if (FrameOf(*this).IsEnabled())
        input.BeginFrameDrag(FrameOf(*this), static_cast<HitCode>(message.wparam));
      return;
    case WM_NCLBUTTONDBLCLK: {
      const Window& frame = FrameOf(*this);
      const bool can_maximize =
          frame.GetKind() == WindowKind::kTopLevel && frame.IsEnabled() && !frame.IsFullScreen();
      // TakeDoubleClick is asked last, so it is not called when the window cannot be maximised
      // anyway.
      if (message.wparam == HTCAPTION && can_maximize && input.TakeDoubleClick()) {
        SendMessage(frame.handle_, WM_SYSCOMMAND, frame.IsMaximized() ? SC_RESTORE : SC_MAXIMIZE);
      }
      return;
    }
  }
}

// Two edges together make a corner: in an 800x600 window with a border of 4, the point (796, 2) is
// right and top. The tests for a width above 0 matter because HitTest may pass a point outside the
// frame, which must not hit an edge that has no border.
HitCode Window::HitTestBorder(Point point) const {
  const Rect inner = Rect::At({}, GetSize()).Deflated(size_box_);
  Qt::Edges edges;
  edges.setFlag(Qt::LeftEdge, point.x < inner.left && size_box_.left > 0);
  edges.setFlag(Qt::TopEdge, point.y < inner.top && size_box_.top > 0);
  edges.setFlag(Qt::RightEdge, point.x >= inner.right && size_box_.right > 0);
  edges.setFlag(Qt::BottomEdge, point.y >= inner.bottom && size_box_.bottom > 0);
  return HitCodeOf(edges);
}

HitCode Window::HitTest(Point point) {
  const Window& frame = FrameOf(*this);
  if (frame.IsFullScreen()) return HTCLIENT;
  const Point on_screen = ClientToScreen(point);
  const bool interactive = IsInteractiveAt(point);
  // With a frame 800 wide and a border of 6, a scroll bar gets the press at x = 795, but at 798
  // the rim wins and the frame is resized.
  const bool on_rim = !frame.GetRect().Deflated(kRim).Contains(on_screen);
  if (!frame.IsMaximized() && (!interactive || on_rim)) {
    // The frame's own border stays in reach under the windows that cover it.
    HitCode border = frame.HitTestBorder(frame.ScreenToClient(on_screen));
    if (border == HTCLIENT) border = HitTestBorder(point);
    if (border != HTCLIENT) return border;
  }
  // A maximised frame skips the borders but still reaches the caption below; a full-screen one has
  // returned already.
  if (interactive) return HTCLIENT;
  const Rect caption{caption_.left, caption_.top, GetSize().width - caption_.right,
                     caption_.bottom};
  return caption.Contains(point) ? HTCAPTION : HTCLIENT;
}

void Window::SetTimer(WPARAM id, std::chrono::milliseconds period) {
  if (destroying_) return;
  // Drops the pending shot, so setting an id again does not leave two timers running.
  timers_[id].Cancel();
  ArmTimer(id, std::max(period, std::chrono::milliseconds(1)));
}

void Window::ArmTimer(WPARAM id, std::chrono::milliseconds period) {
  const auto fire = [this, id, period] {
    // Armed again before the message goes out, so that a handler can kill or reset the timer. The
    // other way round, KillTimer inside OnTimer would be undone straight after. Each wait starts
    // when the last shot runs: with a period of 100 ms, one that runs at 130 is followed by one
    // due at about 230, without catching up.
    ArmTimer(id, period);
    SendMessage(handle_, WM_TIMER, id);
  };
  nbase::MessageLoop::Current()->PostTask(timers_[id].ToWeakCallback(fire), period);
}

void Window::RequestFrame() {
  if (!destroying_) FrameClock::Get().Request(handle_);
}

}  // namespace ui
