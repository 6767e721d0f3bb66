#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/kit/window.h"

namespace ui {

class Shadow;

// The Qt side of a window: a native surface, or a widget inside one. It paints the window's
// controls and turns changes of geometry into messages. Input does not come through here: see
// Input.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& window);
  ~WindowWidget() override;

  // The window that a widget is, or is part of. May be null.
  static Window* WindowOf(const QWidget* widget);

  void SetCornerRadius(int radius) { corner_radius_ = radius; }
  void SetHasShadow(bool has_shadow) { has_shadow_ = has_shadow; }
  // Whether the controls cover the whole window, unless its corners are round.
  void SetOpaque(bool opaque) {
    setAttribute(Qt::WA_OpaquePaintEvent, isWindow() || (opaque && corner_radius_ == 0));
  }

  // Moves the widget, if need be, to where its window's kind, parent and state say it belongs.
  void Rehost();
  // Cuts it loose, so that its former parent can be deleted first.
  void Detach();
  void SetShown(bool shown);
  void RaiseWithShadow();
  // A native surface to the top.
  void RaiseSurface();
  // The desktop has put it there, as it does with one that it shows or activates.
  void NoteRaised();
  // Of native surfaces: the one that came up last is taken to be uppermost.
  std::uint64_t GetRaiseCount() const { return raise_count_; }
  void ApplyTopmost();

  Rect GetScreenRect() const;
  void SetScreenRect(const Rect& rect);
  // Sends what the window has not been told yet; nothing is sent before the first call.
  void StartReporting();

  Qt::WindowStates GetState() const { return state_; }
  void SetState(Qt::WindowStates state);
  // The least size of the window while it is not full screen. Full screen is the monitor's
  // rectangle, which at a large scale may be smaller than a window's least size.
  void SetLeastSize(QSize size);

 private:
  struct Report {
    QPoint position;
    QSize size;
    SizeType type;
  };

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Straight onto the surface: that of a native window, or a widget without round corners.
  void PaintDirect(QPainter& painter, const QRect& dirty);
  void PaintControls(QPainter& painter, const QRect& dirty);

  QWidget* OwnerSurface() const;
  bool NeedsSurface(const QRect& screen_rect) const;
  bool IsUnderActiveSurface(const QRect& screen_rect) const;
  void Rehost(const QRect& screen_rect);
  void Place(QRect screen_rect);
  void KeepPopupsInside();
  void PlaceShadow();
  void ReportGeometry();
  void FillScreenUnaided();
  void ApplyLeastSize();

  Window& window_;
  int corner_radius_ = 0;
  bool has_shadow_ = false;
  bool hosted_ = false;
  std::uint64_t raise_count_ = 0;
  std::unique_ptr<Shadow> shadow_;
  std::optional<Report> reported_;
  int changing_ = 0;  // Above 0 between the steps of one change, which must not be reported.
  Qt::WindowStates state_;
  // The rectangle to go back to, while this class does a missing window manager's work.
  std::optional<QRect> unaided_normal_;
  nbase::WeakCallbackFlag state_check_;
  // Never negative: Qt's own empty size is -1 by -1, which it refuses as a least size.
  QSize least_size_{0, 0};
};

}  // namespace ui
