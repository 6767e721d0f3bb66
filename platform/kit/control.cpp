/*
 * Gives a control its place, state, look and events. Setters that affect size or place go through
 * SetForLayout, which asks the window for a layout pass; SetPos then takes the result and repaints
 * what changed. Paint picks one state and draws the layers around the content and the children.
 * Clicks run from Activate through RunHandlers and then up the parents. Coordinates are kept
 * unscrolled, and the scroll offsets of the boxes around are subtracted when a place in the window
 * or on the screen is needed.
 */
#include "platform/kit/control.h"

#include <array>

#include "platform/kit/box.h"
#include "platform/kit/canvas.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/look.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

using enum EventType;

constexpr Color kFocusRingColor = 0xCCFFFFFF;
constexpr int kFocusRingRadius = 6;

// Applies the classes from left to right, so where two set the same attribute the later one wins.
// Attributes applied after the class override it in the same way. An unknown class is logged and
// the rest still apply.
void ApplyClasses(Control& control, std::string_view names) {
  for (const std::string_view name : SplitWords(names)) {
    const AttributeList* attributes = ThemeStore::Get().FindClass(name);
    LOG_IF(WARNING, !attributes) << "unknown class " << name;
    if (!attributes) continue;
    for (const auto& [attribute, value] : *attributes) control.SetAttribute(attribute, value);
  }
}

Cursor ParseCursor(std::string_view text) {
  return ParseChoice<Cursor>(
      text, {{"arrow", Cursor::kArrow}, {"hand", Cursor::kHand}, {"ibeam", Cursor::kText}});
}

}  // namespace

Control::Control() : look_(std::make_unique<Look>(*this)) {}

Control::~Control() {
  if (parent_) parent_->Unlink(this);
}

void Control::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Control> kAttributes[] = {
      {"name", [](auto& c, auto v) { c.SetName(v); }},
      {"class", ApplyClasses},
      {"visible", [](auto& c, auto v) { c.SetVisible(ParseBool(v)); }},
      {"enabled", [](auto& c, auto v) { c.SetEnabled(ParseBool(v)); }},
      {"mouse", [](auto& c, auto v) { c.SetMouseEnabled(ParseBool(v)); }},
      {"keyboard", [](auto& c, auto v) { c.moves_focus_ = ParseBool(v); }},
      {"cursortype", [](auto& c, auto v) { c.SetCursor(ParseCursor(v)); }},
      {"tooltiptext", [](auto& c, auto v) { c.SetToolTipText(nbase::Utf8ToWide(v)); }},
      {"dataid", [](auto& c, auto v) { c.SetDataID(v); }},
  };
  // The first table that knows the name ends the search, so a look attribute is reached only when
  // neither the layout nor the control claims it.
  const bool known = SetLayoutAttribute(name, value) ||
                     ApplyAttribute(kAttributes, *this, name, value) ||
                     look_->SetAttribute(name, value);
  LOG_IF(WARNING, !known) << "unknown attribute " << name << " of control '" << name_ << "'";
}

bool Control::SetLayoutAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Control> kAttributes[] = {
      {"width", [](auto& c, auto v) { c.SetFixedWidth(ParseLength(v)); }},
      {"height", [](auto& c, auto v) { c.SetFixedHeight(ParseLength(v)); }},
      {"minwidth", [](auto& c, auto v) { c.SetForLayout(c.min_size_.width, ParseInt(v)); }},
      {"minheight", [](auto& c, auto v) { c.SetForLayout(c.min_size_.height, ParseInt(v)); }},
      {"maxwidth", [](auto& c, auto v) { c.SetMaxWidth(ParseInt(v)); }},
      {"maxheight", [](auto& c, auto v) { c.SetForLayout(c.max_size_.height, ParseInt(v)); }},
      {"margin", [](auto& c, auto v) { c.SetMargin(ParseInsets(v)); }},
      {"halign", [](auto& c, auto v) { c.SetForLayout(c.halign_, ParseAlign(v)); }},
      {"valign", [](auto& c, auto v) { c.SetForLayout(c.valign_, ParseAlign(v)); }},
      {"float", [](auto& c, auto v) { c.SetFloat(ParseBool(v)); }},
      {"shrink", [](auto& c, auto v) { c.SetForLayout(c.shrink_, ParseBool(v)); }},
  };
  return ApplyAttribute(kAttributes, *this, name, value);
}

Window* Control::GetWindow() const {
  const Control* root = this;
  while (root->parent_) root = root->parent_;
  return root->window_;
}

Control* Control::FindByName(std::string_view name) {
  return name_ == name ? this : nullptr;
}

void Control::LogMissing(std::string_view name) const {
  LOG(ERROR) << "control '" << name << "' is missing or of another kind";
}

void Control::OnWindowChanged() {
  // The pointer state belongs to the window that was left and would otherwise still show in the
  // next one. After leaving, GetWindow is null and Init does not run.
  hot_ = pushed_ = false;
  if (GetWindow()) Init();
}

void Control::SetFixedWidth(int width) {
  SetForLayout(fixed_size_.width, width);
}

void Control::SetFixedHeight(int height) {
  SetForLayout(fixed_size_.height, height);
}

void Control::SetFixedSize(Size size) {
  SetForLayout(fixed_size_, size);
}

void Control::SetMaxWidth(int width) {
  SetForLayout(max_size_.width, width);
}

void Control::SetMargin(const Insets& margin) {
  SetForLayout(margin_, margin);
}

void Control::SetFloat(bool floating) {
  SetForLayout(float_, floating);
}

void Control::SetAlignment(Align horizontal, Align vertical) {
  SetForLayout(halign_, horizontal);
  SetForLayout(valign_, vertical);
}

void Control::SetPos(const Rect& rect) {
  // The flag is cleared on every call. It matters only when the rectangle stays the same, since a
  // control that moves is repainted below anyway.
  if (std::exchange(repaint_when_placed_, false) && rect == pos_) Invalidate();
  if (rect == pos_) return;
  const bool resized = rect.GetSize() != pos_.GetSize();
  // Marks the old place while pos_ still holds it; the second call marks the new one. Without the
  // first, the former picture would stay on the window.
  Invalidate();
  pos_ = rect;
  Invalidate();
  // Comes last, because a kResize handler may delete the control.
  if (resized) Emit(kResize);
}

Point Control::GetScrollOffset() const {
  return parent_ ? parent_->OffsetOf(*this) + parent_->GetScrollOffset() : Point();
}

Rect Control::GetVisibleRect() const {
  return VisiblePart(pos_);
}

// Climbs to the root, and at each box first subtracts the scrolling and then clips to the box. A
// row at 500 to 520 in a list that spans 100 to 400 and is scrolled by 300 comes out at 200 to
// 220, fully visible. Clipping before the shift would have dropped it.
Rect Control::VisiblePart(const Rect& part) const {
  if (!IsShown()) return {};
  Rect rect = part.Intersected(pos_);
  for (const Control* control = this; control->parent_; control = control->parent_) {
    const Box& box = *control->parent_;
    rect = rect.Moved(-box.OffsetOf(*control)).Intersected(box.GetPos());
  }
  // Parts that do not overlap may leave a rectangle with odd edges, so any empty result is
  // returned as the default one.
  return rect.IsEmpty() ? Rect() : rect;
}

Rect Control::GetScreenRect() const {
  const Window* window = GetWindow();
  // Without a window the origin counts as zero, and the result is in window coordinates.
  return pos_.Moved((window ? window->ClientToScreen({}) : Point()) - GetScrollOffset());
}

int Control::GetContentWidth() const {
  return 0;
}

int Control::GetContentHeight(int) const {
  return 0;
}

bool Control::IsShown() const {
  return visible_ && (!parent_ || parent_->IsShown());
}

void Control::SetVisible(bool visible) {
  SetForLayout(visible_, visible);
}

bool Control::IsEnabled() const {
  return enabled_ && (!parent_ || parent_->IsEnabled());
}

void Control::SetEnabled(bool enabled) {
  // The layout pass also brings hosted widgets, the focus and the cursor up to date.
  SetForLayout(enabled_, enabled);
}

// A passive control, such as a label in a ButtonBox, takes the selected, pushed and hot flags from
// the nearest box that shares its state. Whether it is enabled is asked of the control itself, so
// a disabled label looks disabled inside an enabled button. Disabled outranks pushed, and pushed
// outranks hot: a selected control that is both pushed and hot gives kSelectedPushed.
State Control::GetState() const {
  const Control* source = this;
  if (!IsInteractive()) {
    const Box* box = parent_;
    while (box && !box->SharesState()) box = box->GetParent();
    if (box) source = box;
  }
  const bool selected = source->HasSelectedLook();
  if (!IsEnabled()) return selected ? State::kSelectedDisabled : State::kDisabled;
  if (source->pushed_) return selected ? State::kSelectedPushed : State::kPushed;
  if (source->hot_) return selected ? State::kSelectedHot : State::kHot;
  return selected ? State::kSelected : State::kNormal;
}

void Control::SetPointerState(bool hot, bool pushed) {
  if (hot == hot_ && pushed == pushed_) return;
  hot_ = hot;
  pushed_ = pushed;
  // The repaint covers the whole rectangle, so passive controls inside a button that show its
  // state are painted again with it.
  if (IsInteractive() || look_->ReactsToPointer()) Invalidate();
}

bool Control::IsFocused() const {
  const Window* window = GetWindow();
  // Both parts are needed: the window remembers its focused control even while another window has
  // the keyboard.
  return window && window->GetFocusedControl() == this && GetFocus() == window->GetHWND();
}

void Control::SetFocus() {
  Window* window = GetWindow();
  if (!window) return;
  window->controls().SetFocusedControl(this);
  window->SetFocus();
}

// Attaching one of these handlers to a passive control also changes its look: GetState then reads
// its own flags and no longer those of the button around it.
bool Control::IsInteractive() const {
  return HasHandler(kClick) || HasHandler(kButtonDown) || HasHandler(kButtonUp);
}

// Wider than IsInteractive: a picture with just a tooltip must receive the pointer to show it,
// though presses do not end there.
bool Control::StopsPointer() const {
  return IsInteractive() || cursor_ != Cursor::kArrow || !tooltip_.empty() ||
         look_->ReactsToPointer() ||
         std::ranges::any_of(std::array{kMouseEnter, kMouseLeave, kMouseHover, kMouseMove},
                             [this](EventType type) { return HasHandler(type); });
}

Control* Control::HitTest(Point point) {
  if (!visible_ || !pos_.Contains(point)) return nullptr;
  // An explicit SetMouseEnabled decides alone, in either direction. Until it is called,
  // StopsPointer is asked each time, so a handler attached later counts at once.
  return (mouse_ ? *mouse_ : StopsPointer()) ? this : nullptr;
}

std::string Control::GetBkColor() const {
  return look_->Get(Look::kBackground);
}

void Control::SetBkColor(std::string_view color) {
  // The background does not vary by state, so it is kept under kNormal, as are the background and
  // cover images.
  look_->Set(Look::kBackground, State::kNormal, color);
}

void Control::SetStateColor(State state, std::string_view color) {
  look_->Set(Look::kFill, state, color);
}

std::string Control::GetBkImage() const {
  return look_->Get(Look::kBackImage);
}

void Control::SetBkImage(const ImageText& image) {
  look_->Set(Look::kBackImage, State::kNormal, image.str());
}

std::string Control::GetStateImage(State state) const {
  return look_->Get(Look::kStateImage, state);
}

void Control::SetStateImage(State state, const ImageText& image) {
  look_->Set(Look::kStateImage, state, image.str());
}

std::string Control::GetForeImage(State state) const {
  return look_->Get(Look::kForeImage, state);
}

void Control::SetForeImage(State state, const ImageText& image) {
  look_->Set(Look::kForeImage, state, image.str());
}

std::string Control::GetCoverImage() const {
  return look_->Get(Look::kCoverImage);
}

void Control::SetCoverImage(const ImageText& image) {
  look_->Set(Look::kCoverImage, State::kNormal, image.str());
}

void Control::SetBorderRound(int radius) {
  look_->SetRadius(radius);
}

bool Control::IsOpaque() const {
  return look_->IsOpaque();
}

void Control::Paint(Canvas& canvas) {
  const bool has_look = !look_->IsEmpty();
  // Found once for all layers, so that they agree. With an empty look nothing reads it, and the
  // search up the parents is saved.
  const State state = has_look ? GetState() : State::kNormal;
  if (has_look) look_->PaintBack(canvas, state);
  PaintContent(canvas);
  if (has_look) look_->PaintFore(canvas, state);
  PaintChildren(canvas);
  if (has_look) look_->PaintCover(canvas, state);
  // A field shows the focus by its caret. Anything else got it through Tab.
  if (IsFocused() && !TakesFocus()) canvas.StrokeRect(pos_, kFocusRingColor, 1, kFocusRingRadius);
}

void Control::Invalidate() {
  // Outside a window this does nothing. A hidden or scrolled-out control passes an empty
  // rectangle.
  if (const Window* window = GetWindow()) window->controls().Invalidate(GetVisibleRect());
}

void Control::Invalidate(const Rect& part) {
  if (const Window* window = GetWindow()) window->controls().Invalidate(VisiblePart(part));
}

void Control::RequestLayout() {
  if (const Window* window = GetWindow()) window->controls().RequestLayout(*this);
}

void Control::Attach(EventType type, EventHandler handler) {
  // Shows that the control can be clicked, but leaves a cursor that was already chosen, such as
  // kText.
  if (type == kClick && cursor_ == Cursor::kArrow) cursor_ = Cursor::kHand;
  handlers_.emplace_back(type, std::move(handler));
}

void Control::DetachHandlers(EventType type) {
  std::erase_if(handlers_, [type](const auto& entry) { return entry.first == type; });
}

bool Control::HasHandler(EventType type) const {
  return std::ranges::any_of(handlers_, [type](const auto& entry) { return entry.first == type; });
}

bool Control::Emit(EventType type, Point point) {
  return RunHandlers({type, this, point});
}

// The sender may differ from this control: for a bubbled click it is the control that was clicked,
// while the handlers are those of a box around it. No handlers counts as true.
bool Control::RunHandlers(const EventArgs& event) {
  // Copies, because a handler may attach others or delete this control.
  std::vector<EventHandler> handlers;
  for (const auto& [type, handler] : handlers_) {
    if (type == event.type) handlers.push_back(handler);
  }
  if (handlers.empty()) return true;
  const Reaper::Hold hold;
  const nbase::WeakPtr sender(event.sender);
  bool go_on = true;
  for (const EventHandler& handler : handlers) {
    // Once the sender is gone, the remaining handlers would get a dangling pointer in the event.
    // The loop touches only locals, as this control may be gone too.
    if (!sender) return false;
    // A false answer does not stop the handlers that follow. If the first of two answers false,
    // the second still runs and the result is false.
    go_on &= handler(event);
  }
  return go_on;
}

void Control::Activate() {
  const nbase::WeakPtr self(this);
  if (!Emit(kClick)) return;
  // Starts with the control itself, then climbs its parents until one answers false. The last
  // handler to run may delete something and still answer true, so self is tested before each
  // round, and box again before its parent is read.
  for (nbase::WeakPtr<Control> box = self; self && box; box = box->parent_) {
    if (!box->RunHandlers({kBubbledClick, this}) || !box) return;
  }
}

void Control::HandleEvent(EventType type, Point point) {
  Emit(type, point);
}

}  // namespace ui
