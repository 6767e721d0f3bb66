#include "platform/kit/internal/window_widget.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

#include "platform/base/message_loop.h"
#include "platform/kit/canvas.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/focus.h"
#include "platform/kit/internal/frame_clock.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/rendition.h"
#include "platform/kit/internal/shadow.h"
#include "platform/kit/internal/stacking.h"

namespace ui {
namespace {

constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
// A window manager has answered by then, if there is one.
constexpr nbase::Milliseconds kWindowManagerPatience{400};

std::uint64_t raise_counter = 0;
// More parts than this are painted as the rectangle around them.
constexpr int kMostSeparateParts = 4;

QPoint KeptInside(const QRect& rect, QSize room) {
  return {std::max(0, std::min(rect.x(), room.width() - rect.width())),
          std::max(0, std::min(rect.y(), room.height() - rect.height()))};
}

QPoint ScreenOrigin(const QWidget& widget) {
  return widget.window()->geometry().topLeft() + widget.mapTo(widget.window(), QPoint());
}

}  // namespace

WindowWidget::WindowWidget(Window& window) : window_(window) {
  resize(0, 0);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
}

WindowWidget::~WindowWidget() = default;

Window* WindowWidget::WindowOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (const auto* own = dynamic_cast<const WindowWidget*>(widget)) return &own->window_;
  }
  return nullptr;
}

QWidget* WindowWidget::OwnerSurface() const {
  const Window* owner = Window::FromHandle(window_.GetParent());
  return owner ? owner->widget().window() : nullptr;
}

bool WindowWidget::NeedsSurface(const QRect& screen_rect) const {
  const QWidget* root = OwnerSurface();
  if (!root || window_.GetKind() == WindowKind::kNativePopup) return true;
  if (window_.GetKind() != WindowKind::kPopup) return false;
  if (!root->isVisible() || root->isMinimized()) return window_.modal_;
  // A dialog activates its root, which the desktop then raises.
  if (!window_.modal_ && IsUnderActiveSurface(screen_rect)) return true;
  return screen_rect.width() > root->width() || screen_rect.height() > root->height();
}

// Drawn on its root, a tip or menu would lie beneath another of the program's surfaces that has
// come up over the root. The desktop does not say which do; the active one is the likeliest.
bool WindowWidget::IsUnderActiveSurface(const QRect& screen_rect) const {
  const Window* active = Window::FromHandle(Focus::Get().GetActiveSurface());
  if (!active || active == &window_ || &active->widget() == OwnerSurface()) return false;
  return active->IsOnScreen() && ToQt(active->GetRect()).intersects(screen_rect);
}

void WindowWidget::Rehost() {
  const Rect rect = GetScreenRect();
  const bool keeps_place = hosted_ && window_.GetKind() != WindowKind::kChild;
  {
    const QScopedValueRollback changing(changing_, changing_ + 1);
    Rehost(ToQt(rect));
    if (keeps_place && GetScreenRect() != rect) Place(ToQt(rect));
    if (!isWindow()) Place(ToQt(GetScreenRect()));
  }
  ReportGeometry();
}

void WindowWidget::Rehost(const QRect& screen_rect) {
  const bool native = NeedsSurface(screen_rect);
  QWidget* parent = OwnerSurface();
  if (window_.GetKind() == WindowKind::kChild)
    parent = &Window::FromHandle(window_.GetParent())->widget();
  // The desktop would hide a dependent surface together with a minimised one.
  if (native && parent && (!parent->isVisible() || parent->isMinimized())) parent = nullptr;
  if (hosted_ && native == isWindow() && (parent == parentWidget() || (native && isVisible())))
    return;

  hosted_ = true;
  Qt::WindowFlags flags;
  if (native) flags = Qt::FramelessWindowHint | (window_.GetParent() ? Qt::Dialog : Qt::Window);
  flags.setFlag(Qt::WindowStaysOnTopHint, native && window_.IsTopmost());
  setParent(parent, flags);
  shadow_ = has_shadow_ && !native ? std::make_unique<Shadow>(corner_radius_) : nullptr;
  if (shadow_) shadow_->setParent(parent);
  SetShown(window_.IsVisible());
  window_.controls().RequestLayout();
  Stacking::Get().Apply(window_.GetSurface());

  for (Window* other : Window::GetAll()) {
    if (other->GetParent() == window_.GetHWND()) other->widget().Rehost();
  }
}

void WindowWidget::Detach() {
  const QScopedValueRollback changing(changing_, changing_ + 1);
  reported_.reset();
  state_check_.Cancel();
  shadow_.reset();
  hide();
  if (parentWidget()) setParent(nullptr);
}

void WindowWidget::SetShown(bool shown) {
  if (shown && isHidden()) NoteRaised();
  setVisible(shown);
  PlaceShadow();
}

void WindowWidget::RaiseWithShadow() {
  if (shadow_) shadow_->raise();
  raise();
}

void WindowWidget::RaiseSurface() {
  NoteRaised();
  raise();
}

void WindowWidget::NoteRaised() {
  if (isWindow()) raise_count_ = ++raise_counter;
}

void WindowWidget::ApplyTopmost() {
  // Through the widget, a change of flags would hide the window.
  Qt::WindowFlags flags = windowFlags();
  overrideWindowFlags(flags.setFlag(Qt::WindowStaysOnTopHint, window_.IsTopmost()));
  if (windowHandle()) windowHandle()->setFlags(flags);
}

Rect WindowWidget::GetScreenRect() const {
  return FromQt(QRect(ScreenOrigin(*this), size()));
}

void WindowWidget::SetScreenRect(const Rect& rect) {
  const QRect wanted(ToQt(rect.TopLeft()),
                     ToQt(rect.GetSize()).boundedTo(maximumSize()).expandedTo(minimumSize()));
  if (FromQt(wanted) == GetScreenRect()) return;
  {
    const QScopedValueRollback changing(changing_, changing_ + 1);
    if (state_ & kLargeStates) SetState(state_ & ~kLargeStates);
    Rehost(wanted);
    Place(wanted);
  }
  ReportGeometry();
}

void WindowWidget::Place(QRect rect) {
  if (!isWindow()) rect.translate(-ScreenOrigin(*parentWidget()));
  if (!isWindow() && window_.GetKind() == WindowKind::kPopup)
    rect.moveTo(KeptInside(rect, parentWidget()->size()));
  setGeometry(rect);
  PlaceShadow();
}

void WindowWidget::KeepPopupsInside() {
  for (QObject* child : QObjectList(children())) {
    auto* popup = dynamic_cast<WindowWidget*>(child);
    if (!popup || popup->isWindow() || popup->window_.GetKind() != WindowKind::kPopup) continue;
    popup->move(KeptInside(popup->geometry(), size()));
    popup->PlaceShadow();
  }
}

void WindowWidget::PlaceShadow() {
  if (!shadow_) return;
  shadow_->Surround(geometry());
  shadow_->setVisible(!isHidden());
}

void WindowWidget::StartReporting() {
  reported_ = {geometry().topLeft(), QSize(), SIZE_RESTORED};
  ReportGeometry();
}

void WindowWidget::ReportGeometry() {
  if (!reported_ || changing_ > 0) return;
  const SizeType type = state_ & Qt::WindowMinimized   ? SIZE_MINIMIZED
                        : state_ & Qt::WindowMaximized ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
  const Report now{geometry().topLeft(), size(), type};
  const Report before = *std::exchange(reported_, now);
  const bool moved = now.position != before.position;
  const bool resized = now.size != before.size || now.type != before.type;
  if (!moved && !resized) return;

  const HWND handle = window_.GetHWND();
  Input::Get().RefreshHoverSoon();
  if (moved) SendMessage(handle, WM_MOVE);
  if (resized) {
    window_.controls().RequestLayout();
    if (isWindow()) KeepPopupsInside();
    SendMessage(handle, WM_SIZE, type, PackPair(width(), height()));
  }
  SendMessage(handle, WM_WINDOWPOSCHANGED);
}

void WindowWidget::SetState(Qt::WindowStates state) {
  if (!isWindow() || state == state_) return;
  {
    const QScopedValueRollback changing(changing_, changing_ + 1);
    state_check_.Cancel();
    if (unaided_normal_) setGeometry(*std::exchange(unaided_normal_, std::nullopt));
    // Lifted before the window fills the monitor, and put back once it has left it.
    const bool leaving_full_screen =
        state_ & Qt::WindowFullScreen && !(state & Qt::WindowFullScreen);
    state_ = state;
    if (!leaving_full_screen) ApplyLeastSize();
    setWindowState(state);
    if (leaving_full_screen) ApplyLeastSize();
    if (state & kLargeStates && !(state & Qt::WindowMinimized) &&
        QGuiApplication::platformName() == "xcb") {
      nbase::MessageLoop::Current()->PostTask(state_check_.ToWeakCallback([this, before = size()] {
        if (isVisible() && size() == before && size() == normalGeometry().size())
          FillScreenUnaided();
      }),
                                              kWindowManagerPatience);
    }
  }
  ReportGeometry();
}

void WindowWidget::FillScreenUnaided() {
  unaided_normal_ = geometry();
  // Full screen is the monitor under the window's centre, all of it.
  const QScreen* monitor = QGuiApplication::screenAt(geometry().center());
  if (!monitor) monitor = screen();
  setGeometry(state_ & Qt::WindowFullScreen ? monitor->geometry() : monitor->availableGeometry());
}

void WindowWidget::SetLeastSize(QSize size) {
  least_size_ = size.expandedTo({0, 0});
  ApplyLeastSize();
}

void WindowWidget::ApplyLeastSize() {
  if (state_ & Qt::WindowFullScreen) return setMinimumSize(0, 0);
  // Never more than the monitor's work area: on a small or highly scaled screen the window's edges
  // and buttons would be out of reach.
  const QScreen* monitor = isWindow() ? QGuiApplication::screenAt(geometry().center()) : nullptr;
  if (!monitor) monitor = screen();
  setMinimumSize(monitor ? least_size_.boundedTo(monitor->availableGeometry().size())
                         : least_size_);
}

bool WindowWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowStateChange:
      if (!unaided_normal_) state_ = windowState() & ~Qt::WindowActive;
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
      // It may have come to another monitor.
      if (event->type() == QEvent::Move) ApplyLeastSize();
      ReportGeometry();
      // Qt paints a resized surface straight away.
      if (event->spontaneous()) ControlHost::UpdateAllLayouts();
      return QWidget::event(event);
    case QEvent::Close:
      event->ignore();
      if (window_.IsEnabled()) PostMessage(window_.GetHWND(), WM_SYSCOMMAND, SC_CLOSE);
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
      return true;
    default:
      return QWidget::event(event);
  }
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  if (FrameClock::Exists()) FrameClock::Get().OnPaint();
  QPainter painter(this);
  const QRect dirty = event->rect();
  const QRegion& region = event->region();
  // What lies apart, such as new text in one card and a column that grew beside it, is cheaper
  // painted part by part than together with all between. Each part is painted from an opaque
  // ground up, so the pixel that the parts share at a fractional scale comes out the same twice.
  if (testAttribute(Qt::WA_OpaquePaintEvent) && region.rectCount() > 1 &&
      region.rectCount() <= kMostSeparateParts) {
    for (const QRect& part : region) {
      const QRect used = part.adjusted(-1, -1, 1, 1);
      painter.save();
      painter.setClipRect(used);
      PaintDirect(painter, used);
      painter.restore();
    }
    return;
  }
  if (isWindow() || corner_radius_ == 0) return PaintDirect(painter, dirty);

  // A clip path would leave the corners jagged. The layer spans the window, though only a part of
  // it is used: at a fractional scale, another origin would round the controls to other pixels.
  QImage layer(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(devicePixelRatio());
  const QRect used = dirty.adjusted(-1, -1, 1, 1);
  QPainter layer_painter(&layer);
  layer_painter.setClipRect(used);
  layer_painter.setCompositionMode(QPainter::CompositionMode_Source);
  layer_painter.fillRect(used, Qt::transparent);
  layer_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  PaintControls(layer_painter, used);
  CutCorners(layer_painter, rect(), corner_radius_);
  layer_painter.end();
  painter.drawImage(QPoint(), layer);
}

void WindowWidget::PaintDirect(QPainter& painter, const QRect& dirty) {
  if (isWindow() && !window_.GetRoot()->IsOpaque())
    painter.fillRect(dirty, ToQColor(ParseColor("bk_wnd_darkcolor")));
  PaintControls(painter, dirty);
}

void WindowWidget::PaintControls(QPainter& painter, const QRect& dirty) {
  Canvas canvas(painter, FromQt(dirty));
  if (window_.GetRoot()->IsVisible()) window_.GetRoot()->Paint(canvas);
}

}  // namespace ui
