/*
 * Shows a tip after the pointer has stayed on a control for the delay. Follow drops the old tip
 * and arms the timer, Show builds a child widget of the control's surface, and Dismiss undoes
 * either stage. The control is held weakly, because it can vanish while the timer runs.
 */
#include "platform/kit/internal/tool_tip.h"

#include <QPainter>

#include "platform/kit/canvas.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/label.h"

namespace ui {
namespace {

constexpr nbase::Milliseconds kDelay{600};
constexpr int kWidest = 360;
constexpr int kGap = 6;
constexpr int kCursorHeight = 20;
// Under a control larger than this the tip would be far from the pointer.
constexpr Size kSmallControl{120, 48};

class Bubble : public QWidget {
 public:
  Bubble(QWidget& surface, WStringView text) : QWidget(&surface) {
    // Otherwise a bubble under the pointer would take the mouse from the control beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    label_.SetAttribute("class", "tooltip");
    label_.SetText(text);
    const int width = std::min({label_.GetContentWidth(), kWidest, surface.width()});
    label_.SetPos({0, 0, width, label_.GetContentHeight(width)});
    resize(ToQt(label_.GetPos().GetSize()));
  }

  // Beneath `anchor`, or above it where the surface ends.
  void ShowAt(const Rect& anchor) {
    const QSize room = parentWidget()->size();
    const int x = std::min(anchor.Center().x - width() / 2, room.width() - width() - kGap);
    const int below = anchor.bottom + kGap;
    // Applied last, so the left edge stays visible even when the bubble does not fit.
    move(std::max(x, 0),
         below + height() <= room.height() ? below : std::max(0, anchor.top - kGap - height()));
    show();
  }

 private:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Canvas canvas(painter, label_.GetPos());
    label_.Paint(canvas);
  }

  Label label_;
};

}  // namespace

void ToolTip::Follow(Control* control) {
  // The same control neither restarts the delay nor brings back a dismissed tip.
  if (control && control == control_.get()) return;
  Dismiss();
  control_ = control;
  if (control) delay_.Arm(kDelay, [this] { Show(); });
}

void ToolTip::Dismiss() {
  delay_.Cancel();
  // The QPointer is null if the surface has already deleted the bubble, and deleting null does
  // nothing.
  delete bubble_;
}

void ToolTip::Show() {
  const Window* window = control_ ? control_->GetWindow() : nullptr;
  if (!window || control_->GetToolTipText().empty()) return;
  Rect anchor = control_->GetScreenRect();
  if (anchor.Width() > kSmallControl.width || anchor.Height() > kSmallControl.height) {
    // With the pointer at y 100, the tip starts at 100 + 20 + 6 = 126.
    anchor = Rect::At(GetCursorPos(), {0, kCursorHeight});
  }
  const Window& surface = window->GetSurface();
  auto* bubble = new Bubble(surface.widget(), control_->GetToolTipText());
  bubble_ = bubble;
  // Turns screen coordinates into the surface's own.
  bubble->ShowAt(anchor.Moved(-surface.GetRect().TopLeft()));
}

}  // namespace ui
