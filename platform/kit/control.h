#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/event.h"
#include "platform/kit/geometry.h"
#include "platform/kit/image_text.h"
#include "platform/kit/user_data.h"

namespace ui {

class Box;
class Canvas;
class Look;
class Window;

// Widths and heights that are not a number of pixels.
inline constexpr int kStretch = -1;  // A share of the room that is left.
inline constexpr int kAuto = -2;     // What the content needs.

// A state that was given no look of its own borrows that of the nearest one.
enum class State {
  kNormal,
  kHot,
  kPushed,
  kDisabled,
  kSelected,
  kSelectedHot,
  kSelectedPushed,
  kSelectedDisabled,
};

enum class Cursor { kArrow, kHand, kText };

// A rectangle in a window, with a look for each state and handlers for its events. On its own it is
// a spacer, a line or a picture. Setting what is already set triggers nothing. GUI thread.
class Control : public virtual nbase::SupportWeakCallback {
 public:
  Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  // Leaves its parent.
  ~Control() override;

  // Runs each time the control joins a window, after its children's.
  virtual void Init() {}

  // Applies one attribute of a skin. An override passes on the names that it does not know.
  virtual void SetAttribute(std::string_view name, std::string_view value);

  // The tree.

  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  Box* GetParent() const { return parent_; }
  Window* GetWindow() const;

  // The first control of that name, this one included; null when there is none or it is no T.
  template <typename T = Control>
  T* Find(std::string_view name) {
    return dynamic_cast<T*>(FindByName(name));
  }

  // Stores what Find answers in `control`. False, and logged, when that is null.
  template <typename T>
  bool Require(std::string_view name, T*& control) {
    control = Find<T>(name);
    if (!control) LogMissing(name);
    return control != nullptr;
  }

  // Size and place.

  // Pixels, kStretch or kAuto.
  int GetFixedWidth() const { return fixed_size_.width; }
  int GetFixedHeight() const { return fixed_size_.height; }
  void SetFixedWidth(int width);
  void SetFixedHeight(int height);
  void SetFixedSize(Size size);
  void SetMaxWidth(int width);
  const Insets& GetMargin() const { return margin_; }
  void SetMargin(const Insets& margin);
  // A floating control takes no room, does not scroll, and is placed by its margin and alignment.
  bool IsFloat() const { return float_; }
  void SetFloat(bool floating);
  void SetAlignment(Align horizontal, Align vertical);

  // In window coordinates, before any scrolling.
  const Rect& GetPos() const { return pos_; }
  int GetWidth() const { return pos_.Width(); }
  int GetHeight() const { return pos_.Height(); }
  // Called on every layout pass for every visible control, in view or not.
  virtual void SetPos(const Rect& rect);
  // How far the lists around the control have moved it up and to the left.
  Point GetScrollOffset() const;
  // What is left of it in the window after scrolling and clipping; empty when hidden.
  Rect GetVisibleRect() const;
  // After scrolling, not clipped.
  Rect GetScreenRect() const;

  // What kAuto comes to, without the margin.
  virtual int GetContentWidth() const;
  virtual int GetContentHeight(int width) const;

  // State.

  // The control's own flag; IsShown asks its parents too.
  bool IsVisible() const { return visible_; }
  bool IsShown() const;
  void SetVisible(bool visible);
  // False inside a disabled box too.
  bool IsEnabled() const;
  void SetEnabled(bool enabled);
  // A control that is not interactive shows the state of the button or option around it.
  State GetState() const;
  bool IsHot() const { return hot_; }
  bool IsFocused() const;
  // Gives the keyboard to the control and its window.
  void SetFocus();

  // Whether presses end here: true for buttons, sliders, edits, and whatever has a click or button
  // handler.
  virtual bool IsInteractive() const;
  // False lets the pointer through to what lies beneath; true stops it even at a passive control.
  void SetMouseEnabled(bool enabled) { mouse_ = enabled; }
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor) { cursor_ = cursor; }
  const WString& GetToolTipText() const { return tooltip_; }
  void SetToolTipText(WStringView text) { tooltip_ = text; }

  // Look, from the bottom: background colour, state colour, background image, state image, content,
  // fore image, children, cover image, border. Colours are texts for ParseColor.

  std::string GetBkColor() const;
  void SetBkColor(std::string_view color);
  void SetStateColor(State state, std::string_view color);
  std::string GetBkImage() const;
  void SetBkImage(const ImageText& image);
  std::string GetStateImage(State state) const;
  void SetStateImage(State state, const ImageText& image);
  std::string GetForeImage(State state) const;
  void SetForeImage(State state, const ImageText& image);
  std::string GetCoverImage() const;
  void SetCoverImage(const ImageText& image);
  // Rounds the colours, the border and the pictures; not the children.
  void SetBorderRound(int radius);

  // Data that the control carries for its handlers.

  const std::string& GetDataID() const { return data_id_; }
  void SetDataID(std::string_view id) { data_id_ = id; }
  std::int64_t GetUserDataID() const { return user_data_id_; }
  void SetUserDataID(std::int64_t id) { user_data_id_ = id; }
  void SetUserData(std::unique_ptr<UserDataBase> data) { user_data_ = std::move(data); }
  template <typename T>
  T* GetUserData() const {
    return dynamic_cast<T*>(user_data_.get());
  }

  // Events. A handler may remove or delete its sender.

  void Attach(EventType type, EventHandler handler);
  void AttachClick(EventHandler handler) { Attach(EventType::kClick, std::move(handler)); }
  void DetachHandlers(EventType type);
  // Runs the handlers with this control as the sender. False when one answered false.
  bool Emit(EventType type, Point point = {});
  // Does what a click does.
  virtual void Activate();

  // Asks for a repaint, or for a layout pass; both happen later, and once.
  void Invalidate();
  // Only of `part`, which is in the coordinates of GetPos(): what moves over a picture should not
  // have the whole picture painted again.
  void Invalidate(const Rect& part);
  void RequestLayout();

  // For the kit and for new kinds of control.

  virtual void Paint(Canvas& canvas);
  // Whether Paint covers every pixel, so that the windows beneath need not be painted.
  virtual bool IsOpaque() const;
  // The topmost control that stops the pointer at `point`, given in the coordinates of GetPos().
  virtual Control* HitTest(Point point);
  // What the control says, for screen readers and tests.
  virtual WString GetText() const { return {}; }

 protected:
  // Between the state image and the fore image.
  virtual void PaintContent(Canvas&) {}
  virtual void PaintChildren(Canvas&) {}
  // The control's own reaction to mouse and focus events. This one emits them.
  virtual void HandleEvent(EventType type, Point point);
  // True when the control used the turn; otherwise its parent is asked.
  virtual bool HandleWheel(Point /*delta*/) { return false; }
  virtual bool TakesFocus() const { return false; }
  virtual bool HasSelectedLook() const { return false; }
  virtual bool StopsPointer() const;
  virtual Control* FindByName(std::string_view name);
  // The control, or a box around it, has joined or left a window.
  virtual void OnWindowChanged();

  bool IsPushed() const { return pushed_; }
  Look& look() const { return *look_; }

  // Stores a value that the layout depends on. The layout is asked for first, while the control
  // still shows where it was.
  template <typename T>
  void SetForLayout(T& member, const T& value) {
    if (member == value) return;
    RequestLayout();
    member = value;
  }

 private:
  friend class Box;
  friend class BoxLayout;
  friend class ControlHost;

  bool SetLayoutAttribute(std::string_view name, std::string_view value);
  // Where `part` of it is in the window after scrolling and clipping.
  Rect VisiblePart(const Rect& part) const;
  void SetPointerState(bool hot, bool pushed);
  bool HasHandler(EventType type) const;
  bool RunHandlers(const EventArgs& event);
  void LogMissing(std::string_view name) const;

  Rect pos_;
  bool visible_ = true;
  bool enabled_ = true;
  bool float_ = false;
  bool shrink_ = false;
  bool hot_ = false;
  bool pushed_ = false;
  bool moves_focus_ = true;
  bool repaint_when_placed_ = false;  // It asked for the layout, which may leave it where it is.
  std::optional<bool> mouse_;
  Cursor cursor_ = Cursor::kArrow;
  Align halign_ = Align::kStart;
  Align valign_ = Align::kStart;
  Size fixed_size_{kStretch, kStretch};
  Size min_size_;
  Size max_size_{INT32_MAX, INT32_MAX};
  Insets margin_;
  Box* parent_ = nullptr;
  Window* window_ = nullptr;  // Of a window's root only.
  std::string name_;
  std::string data_id_;
  std::int64_t user_data_id_ = 0;
  WString tooltip_;
  std::unique_ptr<UserDataBase> user_data_;
  std::unique_ptr<Look> look_;
  std::vector<std::pair<EventType, EventHandler>> handlers_;
};

}  // namespace ui
