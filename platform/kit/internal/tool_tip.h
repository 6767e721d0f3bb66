#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/base/delayed_task.h"
#include "platform/kit/control.h"
#include "platform/kit/internal/single.h"

namespace ui {

// Shows the tooltip of the control that the pointer rests on, inside that control's surface and
// in the look of the theme's class "tooltip". GUI thread.
class ToolTip : public Single<ToolTip> {
 public:
  ~ToolTip() { Dismiss(); }

  // The hovered control that has a tooltip, or null.
  void Follow(Control* control);
  // Until the pointer comes to another control.
  void Dismiss();

  // Empty while none is shown.
  WString GetShownText() const {
    return bubble_ && control_ ? control_->GetToolTipText() : WString();
  }

 private:
  void Show();

  nbase::WeakPtr<Control> control_;
  QPointer<QWidget> bubble_;  // Owned by the surface.
  nbase::DelayedTask delay_;
};

}  // namespace ui
