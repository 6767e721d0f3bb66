/*
 * Switches the selection of check boxes and options when a click, an attribute or other code asks
 * for it. A click enters through Activate, which changes the selection and then calls the base
 * class. Selecting a member of a group clears the others by a walk over the whole control tree.
 * Handlers run along the way and may delete controls, so weak pointers are checked before a
 * control is used again.
 */
#include "platform/kit/button.h"

#include "platform/kit/internal/attributes.h"

namespace ui {

Button::Button() {
  SetCursor(Cursor::kHand);
  SetTextAlignment(Align::kCenter, Align::kCenter);
}

void Selectable::SetSelected(bool selected, Notify notify) {
  if (selected == selected_) return;
  // Stored before any handler runs, so that handlers read the new state and a nested call with the
  // same value ends above.
  selected_ = selected;
  control_.Invalidate();
  const nbase::WeakPtr control(&control_);
  if (selected && !group_.empty()) UnselectGroup(notify);
  if (control && notify == Notify::kYes)
    control->Emit(selected ? EventType::kSelect : EventType::kUnselect);
}

void Selectable::UnselectGroup(Notify notify) {
  Control* root = &control_;
  while (root->GetParent()) root = root->GetParent();
  // Collected before any is changed, because a kUnselect handler may alter the tree during the
  // walk. One that was deleted before its turn yields null below and is skipped.
  std::vector<nbase::WeakPtr<Control>> chosen;
  ForEachControl(*root, [&](Control& control) {
    const auto* other = dynamic_cast<Selectable*>(&control);
    if (other && other != this && other->selected_ && other->group_ == group_)
      chosen.emplace_back(&control);
  });
  for (const auto& control : chosen) {
    if (auto* other = dynamic_cast<Selectable*>(control.get())) other->SetSelected(false, notify);
  }
}

bool Selectable::SetSelectionAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Selectable> kAttributes[] = {
      {"group", [](auto& s, auto v) { s.SetGroup(v); }},
      {"selected", [](auto& s, auto v) { s.SetSelected(ParseBool(v), Notify::kNo); }},
  };
  return ApplyAttribute(kAttributes, *this, name, value);
}

void CheckBox::Activate() {
  const nbase::WeakPtr<Control> self(this);
  SetSelected(SelectionAfterClick());
  if (self) Button::Activate();
}

void CheckBox::SetAttribute(std::string_view name, std::string_view value) {
  if (!SetSelectionAttribute(name, value)) Button::SetAttribute(name, value);
}

void OptionBox::Activate() {
  const nbase::WeakPtr<Control> self(this);
  SetSelected(true);
  if (self) ButtonBox::Activate();
}

void OptionBox::SetAttribute(std::string_view name, std::string_view value) {
  if (!SetSelectionAttribute(name, value)) ButtonBox::SetAttribute(name, value);
}

}  // namespace ui
