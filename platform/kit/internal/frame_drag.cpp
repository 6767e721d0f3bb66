#include "platform/kit/internal/frame_drag.h"

#include <QWindow>

#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {
namespace {

// Waiting for this much movement keeps clicks and double clicks on the caption ours.
constexpr int kThreshold = 4;

constexpr std::pair<HitCode, Qt::Edges> kBorders[] = {
    {HTLEFT, Qt::LeftEdge},
    {HTRIGHT, Qt::RightEdge},
    {HTTOP, Qt::TopEdge},
    {HTBOTTOM, Qt::BottomEdge},
    {HTTOPLEFT, Qt::TopEdge | Qt::LeftEdge},
    {HTTOPRIGHT, Qt::TopEdge | Qt::RightEdge},
    {HTBOTTOMLEFT, Qt::BottomEdge | Qt::LeftEdge},
    {HTBOTTOMRIGHT, Qt::BottomEdge | Qt::RightEdge},
};

Rect Resized(Rect rect, Qt::Edges edges, QPoint by, const QWidget& limits) {
  const QSize grown(edges & Qt::LeftEdge    ? -by.x()
                    : edges & Qt::RightEdge ? by.x()
                                            : 0,
                    edges & Qt::TopEdge      ? -by.y()
                    : edges & Qt::BottomEdge ? by.y()
                                             : 0);
  const QSize size = (ToQt(rect.GetSize()) + grown)
                         .boundedTo(limits.maximumSize())
                         .expandedTo(limits.minimumSize());
  return AlignedRect(rect, FromQt(size), edges & Qt::LeftEdge ? Align::kEnd : Align::kStart,
                     edges & Qt::TopEdge ? Align::kEnd : Align::kStart);
}

}  // namespace

Qt::Edges EdgesOf(HitCode hit) {
  for (const auto& [code, edges] : kBorders) {
    if (code == hit) return edges;
  }
  return {};
}

HitCode HitCodeOf(Qt::Edges wanted) {
  for (const auto& [code, edges] : kBorders) {
    if (edges == wanted) return code;
  }
  return HTCLIENT;
}

FrameDrag::FrameDrag(HWND window, HitCode hit, QPoint pointer)
    : window_(window),
      edges_(EdgesOf(hit)),
      start_pointer_(pointer),
      start_rect_(GetWindowRect(window)) {}

bool FrameDrag::MoveTo(QPoint pointer) {
  Window* window = Window::FromHandle(window_);
  const QPoint by = pointer - start_pointer_;
  if (!window || (!started_ && by.manhattanLength() < kThreshold)) return true;
  if (!std::exchange(started_, true) && window->widget().isWindow()) {
    QWindow* surface = window->widget().windowHandle();
    if (surface && (edges_ ? surface->startSystemResize(edges_) : surface->startSystemMove()))
      return false;
  }
  if (window->IsMaximized()) return true;
  window->SetRect(edges_ ? Resized(start_rect_, edges_, by, window->widget())
                         : start_rect_.Moved(FromQt(by)));
  return true;
}

}  // namespace ui
