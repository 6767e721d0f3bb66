#pragma once

#include "platform/kit/control.h"

class QWidget;

namespace ui {

// Base of the platform layer's controls that show a real toolkit widget. The widget follows the
// control's place, clipping, visibility and focus, and gets the input that the window lets through.
// It lies over the other controls of its window, and under child windows and pop-ups.
class WidgetHost : public Control {
 public:
  WidgetHost();
  ~WidgetHost() override;

  bool IsInteractive() const override { return true; }

 protected:
  // Takes the widget over, in place of any earlier one. Widgets are deleted once no handler runs,
  // so a class whose widget calls back into it disconnects in its destructor.
  void SetWidget(std::unique_ptr<QWidget> widget);
  QWidget* GetWidget() const { return widget_; }

  // The part of GetPos() that the widget takes.
  virtual Rect GetWidgetRect() const { return GetPos(); }
  // False leaves the wheel to the list around the control.
  virtual bool WantsWheel() const { return true; }

  void HandleEvent(EventType type, Point point) override;
  bool HandleWheel(Point delta) override;
  bool TakesFocus() const override { return true; }
  void OnWindowChanged() override;

 private:
  friend class ControlHost;

  void PlaceWidget();
  void LeaveWindow();

  std::unique_ptr<QWidget> clip_;  // The widget's parent.
  QWidget* widget_ = nullptr;
};

}  // namespace ui
