#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/message_loop.h"
#include "platform/kit/box.h"
#include "platform/kit/message.h"
#include "platform/kit/window_functions.h"

namespace ui {

class ControlHost;
class WindowWidget;

enum class WindowKind {
  // Has a native surface and no parent.
  kTopLevel,
  // Lies inside its parent: clipped by it, hidden and disabled with it.
  kChild,
  // A tip, a menu or a dialog. Drawn inside its root's surface, above its owner, and moved inside
  // the root where it would stick out. It gets a surface of its own when it is larger than the
  // root, or runs modally while the root is not on screen.
  kPopup,
  // A pop-up that is laid over a part of its root: never moved by the kit, only clipped.
  kCover,
  // An owned window that always has a surface of its own, such as the tray's menu.
  kNativePopup,
};

struct WindowOptions {
  WindowKind kind = WindowKind::kTopLevel;
  // The parent or owner. A pop-up without one becomes a top-level window.
  HWND parent = nullptr;
  WString title;
  // False when a click must leave the keyboard focus where it is.
  bool focus_on_click = true;
};

// Sees a window's messages before the window does.
class IUIMessageFilter : public virtual nbase::SupportWeakCallback {
 public:
  // A result keeps the message from the window.
  virtual std::optional<LRESULT> FilterMessage(const Message& message) = 0;
};

// Is asked for the control under the pointer before the window's own search.
class IControlFromPointFinder : public virtual nbase::SupportWeakCallback {
 public:
  virtual Control* FindControlFromPoint(Point point) = 0;
};

// A frameless window with a tree of controls. The kit owns it from Create until Destroy; keep its
// handle or an nbase::WeakPtr. GUI thread.
class Window : public virtual nbase::SupportWeakCallback {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() override;

  // Gives the window its handle, builds its skin and runs InitWindow; it starts hidden. Null, with
  // the object gone, when the skin cannot be built or the parent is dead.
  template <typename T>
  static T* Create(std::unique_ptr<T> window, const WindowOptions& options) {
    T* created = window.get();
    return Open(std::move(window), options) ? created : nullptr;
  }

  // Null for a dead handle.
  static Window* FromHandle(HWND handle);
  // Oldest first.
  static std::vector<Window*> GetAll();

  // Destroys the child and owned windows, runs OnFinalMessage, and ends the handle, the timers and
  // every weak pointer and callback. The object is deleted once no handler or nested loop runs.
  void Destroy();
  // Posts WM_CLOSE, which by default destroys the window.
  void Close(WPARAM result = 0);

  HWND GetHWND() const { return handle_; }
  WindowKind GetKind() const { return options_.kind; }
  const WString& GetTitle() const { return options_.title; }
  void SetTitle(WStringView title);
  void SetIcon(const ImageText& path);
  virtual std::string GetWindowClassName() const = 0;

  // The parent of a child window, the owner of a pop-up.
  HWND GetParent() const { return options_.parent; }
  void SetParent(HWND parent);

  // Showing, stacking and focus.

  // A pop-up that was hidden comes up above its siblings; a cover keeps its place.
  void Show(Activation activation = Activation::kKeepFocus);
  void Hide();
  void SetVisible(bool visible) { visible ? Show() : Hide(); }
  // The window's own state; IsOnScreen asks those that it is drawn in, too.
  bool IsVisible() const { return visible_; }
  bool IsOnScreen() const;
  // Above its siblings, with the windows that it owns.
  void Raise();
  // Directly beneath a pop-up or cover of the same root, even its own owner; null undoes it.
  void PlaceBelow(HWND window);
  // Keeps a native surface above other programs, a pop-up above the other pop-ups.
  void SetTopmost(bool topmost);
  bool IsTopmost() const { return topmost_; }

  // A disabled window, its child windows and covers get no input; its pop-ups do. None is greyed.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }
  void SetFocus();

  // Shows the window and runs a nested loop until WM_CLOSE is sent or posted to it; answers that
  // message's wparam, and neither delivers it nor destroys the window. Empty when the window was
  // destroyed or the loop quit.
  std::optional<WPARAM> RunModalLoop();

  // Size and place, in screen coordinates. Windows drawn inside another move with it.

  Rect GetRect() const;
  Size GetSize() const;
  void SetRect(const Rect& rect);
  void Move(Point top_left) { SetRect(Rect::At(top_left, GetSize())); }
  void Resize(Size size) { SetRect(Rect::At(GetRect().TopLeft(), size)); }
  // Over the parent or owner if that is on screen, otherwise on the screen.
  void CenterWindow();
  void SetMinSize(Size size);
  void SetMaxSize(Size size);
  Point ClientToScreen(Point point) const { return point + GetRect().TopLeft(); }
  Point ScreenToClient(Point point) const { return point - GetRect().TopLeft(); }

  // For top-level windows. Restore undoes minimising first, then maximising.
  void Minimize();
  void Maximize();
  void Restore();
  // Shown, restored, raised and active, asked of the desktop even where that looks done already:
  // for a window called back from outside, whose minimising may not have reached us yet.
  void BringToFront();
  void SetFullScreen(bool full_screen);
  bool IsMinimized() const;
  bool IsMaximized() const;
  bool IsFullScreen() const;

  // The band that drags the window: `left`, `top` and `right` are distances from those edges, and
  // `bottom` is where it ends, counted from the top.
  const Insets& GetCaptionRect() const { return caption_; }
  void SetCaptionRect(const Insets& caption) { caption_ = caption; }
  // The border that resizes the root.
  void SetSizeBox(const Insets& border) { size_box_ = border; }
  void SetCursorHidden(bool hidden);

  // Sends WM_TIMER every `period`, never early, until killed. Setting an id again restarts it.
  void SetTimer(WPARAM id, std::chrono::milliseconds period);
  void KillTimer(WPARAM id) { timers_.erase(id); }
  bool HasTimer(WPARAM id) const { return timers_.contains(id); }

  // Has OnFrame run once before the window's next paint, with the time of that frame. Frames come
  // at the pace of the screen, and to windows on screen only: a hidden one gets its frame when it
  // shows again. Ask again from OnFrame to move with every frame; nothing runs while nobody asks.
  void RequestFrame();

  // Controls.

  // Never null.
  Box* GetRoot() const;
  template <typename T = Control>
  T* Find(std::string_view name) const {
    return GetRoot()->Find<T>(name);
  }
  template <typename T>
  bool Require(std::string_view name, T*& control) const {
    return GetRoot()->Require(name, control);
  }
  // The control that stops the pointer at a point of the window, or null.
  Control* GetControlAt(Point point) const;
  // Whether a press there would go to a button, a slider, an edit or the like.
  bool IsInteractiveAt(Point point) const;
  Control* GetFocusedControl() const;
  void ClearFocusedControl();
  // Lays out now what would otherwise be laid out before the next task, input or paint.
  void UpdateLayout();
  void Invalidate();

  // Both are held weakly.
  void AddMessageFilter(IUIMessageFilter* filter);
  void RemoveMessageFilter(IUIMessageFilter* filter);
  void SetControlFinder(IControlFromPointFinder* finder) { finder_ = finder; }

  // Makes the control for a skin element that the kit does not know; null when there is none.
  virtual std::unique_ptr<Control> CreateControl(std::string_view element);

  // For the platform layer.
  WindowWidget& widget() const { return *widget_; }
  // The window whose native surface this one is drawn on.
  Window& GetSurface() const;
  ControlHost& controls() const { return *controls_; }

 protected:
  Window();

  // The skin file, relative to the theme. Empty for a window that fills its root box in code.
  virtual std::string GetSkinPath() const { return {}; }

  // Runs once, with the handle and the skin's controls in place, before the first WM_SIZE.
  virtual void InitWindow() {}

  // Gets every message. An override consumes one by not passing it on; this one calls the hooks
  // below and hands input to the controls. A wheel turn that no control uses goes to the parent of
  // a child window.
  virtual LRESULT HandleMessage(const Message& message);

  virtual void OnSize(SizeType /*type*/, Size /*size*/) {}
  virtual void OnTimer(WPARAM /*id*/) {}
  // `time` is on nbase::Clock, and grows from one frame to the next.
  virtual void OnFrame(nbase::Clock::time_point /*time*/) {}
  virtual void OnKillFocus(HWND /*gainer*/) {}
  virtual void OnMouseLeave() {}
  // This one answers from the sizing border and the caption, except over interactive controls. A
  // press on anything but HTCLIENT moves or resizes the root; a pop-up's caption moves the pop-up.
  virtual HitCode HitTest(Point point);
  // The last call while the handle lives.
  virtual void OnFinalMessage() {}

 private:
  friend LRESULT SendMessage(HWND window, const Message& message);
  friend class FrameClock;
  friend class Input;
  friend class Stacking;
  friend class WindowWidget;

  static bool Open(std::unique_ptr<Window> window, const WindowOptions& options);
  bool LoadSkin();
  void SetWindowAttribute(std::string_view name, std::string_view value);
  LRESULT Deliver(const Message& message);
  void HandleSystemCommand(WPARAM command);
  void HandleInput(const Message& message);
  HitCode HitTestBorder(Point point) const;
  void ArmTimer(WPARAM id, std::chrono::milliseconds period);

  HWND handle_ = nullptr;
  WindowOptions options_;
  std::unique_ptr<WindowWidget> widget_;
  std::unique_ptr<ControlHost> controls_;
  HWND below_ = nullptr;
  bool visible_ = false;
  bool enabled_ = true;
  bool topmost_ = false;
  bool destroying_ = false;
  bool modal_ = false;
  std::optional<WPARAM> modal_result_;
  Insets caption_;
  Insets size_box_;
  std::map<WPARAM, nbase::WeakCallbackFlag> timers_;
  std::vector<nbase::WeakPtr<IUIMessageFilter>> filters_;
  nbase::WeakPtr<IControlFromPointFinder> finder_;
};

// A window whose controls come from a skin file.
class WindowImplBase : public Window {
 protected:
  virtual std::string GetSkinFolder() const = 0;
  virtual std::string GetSkinFile() const = 0;

 private:
  std::string GetSkinPath() const final { return GetSkinFolder() + '/' + GetSkinFile(); }
};

}  // namespace ui
