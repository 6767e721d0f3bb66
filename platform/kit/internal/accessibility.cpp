/*
 * Presents windows and their controls to Qt's accessibility layer as a tree. Qt calls
 * MakeInterface() for an object, and a WindowWidget gets an AccessibleWindow, whose first child is
 * the root control. From there each AccessibleControl answers for one control, and the window's
 * InterfaceOf() makes and remembers these. They hold their controls weakly, because an interface
 * can outlast its control. Presses are posted to the message loop.
 */
#include "platform/kit/internal/accessibility.h"

#include <QAccessibleWidget>
#include <map>

#include "platform/base/message_loop.h"
#include "platform/kit/controls.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {
namespace {

template <typename T>
bool Is(const Control* control) {
  return dynamic_cast<const T*>(control) != nullptr;
}

// The first match wins, so narrower kinds must stay ahead of broader ones: a ListBox that is also
// a Box is a List, not a Grouping. A null control passes no test and comes out as Graphic.
QAccessible::Role RoleOf(const Control* control) {
  if (Is<Option>(control) || Is<OptionBox>(control)) return QAccessible::RadioButton;
  if (Is<CheckBox>(control)) return QAccessible::CheckBox;
  if (Is<Button>(control) || Is<ButtonBox>(control)) return QAccessible::Button;
  if (Is<Label>(control)) return QAccessible::StaticText;
  if (Is<Slider>(control)) return QAccessible::Slider;
  if (Is<Progress>(control)) return QAccessible::ProgressBar;
  if (Is<RichEdit>(control)) return QAccessible::EditableText;
  if (Is<ListBox>(control)) return QAccessible::List;
  return Is<Box>(control) ? QAccessible::Grouping : QAccessible::Graphic;
}

// The window's root control comes before the widgets inside the window.
class AccessibleWindow : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(WindowWidget* widget)
      : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Pane) {}

  ~AccessibleWindow() override {
    // The control interfaces refer to this window, so they must not outlive it.
    for (const auto& [control, id] : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return 1 + QAccessibleWidget::childCount(); }

  QAccessibleInterface* child(int index) const override {
    return index == 0 ? InterfaceOf(GetWindow()->GetRoot()) : QAccessibleWidget::child(index - 1);
  }

  // Control interfaces answer null from object(), so any but the root's gets -1 without asking Qt.
  // Index 0 belongs to the root, which moves Qt's own child 0 to 1.
  int indexOfChild(const QAccessibleInterface* wanted) const override {
    if (wanted == child(0)) return 0;
    const int index = wanted && wanted->object() ? QAccessibleWidget::indexOfChild(wanted) : -1;
    return index < 0 ? index : index + 1;
  }

  Window* GetWindow() const { return WindowWidget::WindowOf(widget()); }
  QAccessibleInterface* InterfaceOf(Control* control) const;

 private:
  // Qt owns the interfaces.
  mutable std::map<const Control*, QAccessible::Id> ids_;
};

class AccessibleControl : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleControl(const AccessibleWindow& window, Control* control)
      : window_(window), control_(control) {}

  // False once the control is destroyed or has moved to another window. Dereference control_ only
  // after this or a test of control_ itself.
  bool isValid() const override { return control_ && control_->GetWindow() == window_.GetWindow(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_.window(); }
  QAccessible::Role role() const override { return RoleOf(control_.get()); }
  QRect rect() const override { return isValid() ? ToQt(control_->GetScreenRect()) : QRect(); }
  void setText(QAccessible::Text, const QString&) override {}

  QAccessibleInterface* parent() const override {
    // A control without a parent hangs directly under the window, and so does an interface that is
    // no longer valid.
    if (isValid() && control_->GetParent()) return window_.InterfaceOf(control_->GetParent());
    return QAccessible::queryAccessibleInterface(window_.object());
  }

  int childCount() const override { return Children().size(); }

  QAccessibleInterface* child(int index) const override {
    const std::vector<Control*> children = Children();
    return index >= 0 && index < std::ssize(children) ? window_.InterfaceOf(children[index])
                                                      : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* wanted) const override {
    const auto* other = dynamic_cast<const AccessibleControl*>(wanted);
    const std::vector<Control*> children = Children();
    // Compares controls, not interfaces. A foreign interface or a destroyed control gives null,
    // which is never among the children, hence -1.
    const auto found = std::ranges::find(children, other ? other->control_.get() : nullptr);
    return found == children.end() ? -1 : found - children.begin();
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    Control* topmost = nullptr;
    // The loop runs to the end on purpose: where children overlap, the last in the order of
    // GetItems() wins.
    for (Control* control : Children()) {
      if (control->GetScreenRect().Contains(Point{x, y})) topmost = control;
    }
    return topmost ? window_.InterfaceOf(topmost) : nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    if (!control_) return {};
    const WString own = control_->GetText();
    const auto* progress = dynamic_cast<const Progress*>(control_.get());
    // A control without text of its own is named by its tooltip.
    if (kind == QAccessible::Name) return ToQt(own.empty() ? control_->GetToolTipText() : own);
    if (kind == QAccessible::Description) return QString::fromStdString(control_->GetName());
    if (kind == QAccessible::Value)
      return progress ? QString::number(progress->GetValue()) : ToQt(own);
    return {};
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.invalid = !isValid();
    // An invalid interface may have no control left to ask for the rest.
    if (state.invalid) return state;
    const auto* selectable = dynamic_cast<const Selectable*>(control_.get());
    state.disabled = !control_->IsEnabled();
    state.offscreen = control_->GetVisibleRect().IsEmpty();
    state.focused = control_->IsFocused();
    state.checkable = selectable != nullptr;
    state.checked = selectable && selectable->IsSelected();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast yields the address of the action base. With two bases, a plain "this" turned into
    // void* would not point there.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    return isValid() && control_->IsInteractive() ? QStringList{pressAction()} : QStringList();
  }

  void doAction(const QString& name) override {
    // An invalid control has no actions, so the name test also keeps the later tests from touching
    // a null control_.
    if (!actionNames().contains(name) || !control_->IsEnabled() ||
        !window_.GetWindow()->IsEnabled())
      return;
    // The click may open a modal dialog, which the caller must not have to wait for.
    nbase::MessageLoop::Current()->PostTask(nbase::Bind(&Control::Activate, control_.get()));
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Hidden children are left out, so an index holds only until some child is shown, hidden, added
  // or removed. An invalid interface and a control that is no Box have no children.
  std::vector<Control*> Children() const {
    const auto* box = isValid() ? dynamic_cast<const Box*>(control_.get()) : nullptr;
    std::vector<Control*> children = box ? box->GetItems() : std::vector<Control*>();
    std::erase_if(children, [](const Control* control) { return !control->IsVisible(); });
    return children;
  }

  const AccessibleWindow& window_;
  const nbase::WeakPtr<Control> control_;
};

// Makes the interface on first request and returns the same one while it stays valid. A new map
// entry starts with id 0, which means none yet.
QAccessibleInterface* AccessibleWindow::InterfaceOf(Control* control) const {
  QAccessible::Id& id = ids_[control];
  // A new control may have the address of a deleted one.
  if (id && !QAccessible::accessibleInterface(id)->isValid())
    QAccessible::deleteAccessibleInterface(std::exchange(id, 0));
  if (!id) id = QAccessible::registerAccessibleInterface(new AccessibleControl(*this, control));
  return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  // The browser's own objects have no type information for the cast to read.
  auto* widget = object->isWidgetType() ? dynamic_cast<WindowWidget*>(object) : nullptr;
  // Null leaves the object to Qt's other ways of finding an interface.
  return widget ? new AccessibleWindow(widget) : nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(MakeInterface);
}

}  // namespace ui
