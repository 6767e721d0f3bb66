#pragma once

#include "platform/kit/box.h"
#include "platform/kit/label.h"

namespace ui {

// A label that is clicked: centred, with a hand cursor.
class Button : public Label {
 public:
  Button();
  bool IsInteractive() const override { return true; }
};

// A box that is clicked as a whole. The passive controls inside it show its state.
class ButtonBox : public Box {
 public:
  ButtonBox() { SetCursor(Cursor::kHand); }
  bool IsInteractive() const override { return true; }

 protected:
  bool SharesState() const override { return true; }
};

enum class Notify { kNo, kYes };

// The selection of a check box or an option. Of those that share a group name in one window, at
// most one is selected.
class Selectable {
 public:
  bool IsSelected() const { return selected_; }
  // Emits kUnselect on the group's former choice, then kSelect or kUnselect here; nothing when the
  // state stays, or with Notify::kNo.
  void SetSelected(bool selected, Notify notify = Notify::kYes);

  const std::string& GetGroup() const { return group_; }
  void SetGroup(std::string_view group) { group_ = group; }

 protected:
  explicit Selectable(Control& control) : control_(control) {}
  virtual ~Selectable() = default;

  bool SetSelectionAttribute(std::string_view name, std::string_view value);

 private:
  void UnselectGroup(Notify notify);

  Control& control_;
  std::string group_;
  bool selected_ = false;
};

// A click toggles it, and is emitted afterwards.
class CheckBox : public Button, public Selectable {
 public:
  CheckBox() : Selectable(static_cast<Control&>(*this)) {}

  void Activate() override;
  void SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  bool HasSelectedLook() const override { return IsSelected(); }
  virtual bool SelectionAfterClick() const { return !IsSelected(); }
};

// A click selects it.
class Option : public CheckBox {
 protected:
  bool SelectionAfterClick() const override { return true; }
};

// An option made of other controls.
class OptionBox : public ButtonBox, public Selectable {
 public:
  OptionBox() : Selectable(static_cast<Control&>(*this)) {}

  void Activate() override;
  void SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  bool HasSelectedLook() const override { return IsSelected(); }
};

}  // namespace ui
