#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/kit/geometry.h"

namespace ui {

class Control;

enum class EventType {
  kClick,         // Pressed and released on the control; follows kButtonUp.
  kBubbledClick,  // A click of the control or of any inside it; the sender is the clicked one.
  kButtonDown,
  kButtonUp,
  kMouseMove,   // Also outside the control, while the button that was pressed on it is held.
  kMouseEnter,  // Enter, leave and hover reach every container around the pointer as well.
  kMouseLeave,
  kMouseHover,  // Once for each stay, shortly after kMouseEnter.
  kSelect,
  kUnselect,
  kScrollChange,
  kResize,  // From inside the layout pass, once for each change of size.
  kSetFocus,
  kKillFocus,
  kTextChange,  // Also when code sets another text.
  kReturn,
  kValueChange,  // Never when code sets the value.
};

struct EventArgs {
  EventType type;
  Control* sender = nullptr;
  // For mouse events, in the coordinates of the sender's GetPos().
  Point point;
};

// Takes the event or nothing, and answers bool or nothing. Every handler of a control runs; one
// that answers false keeps a click from bubbling further.
//
// Bind with nbase::Bind or ToWeakCallback. A plain lambda will do when what it captures owns the
// control for good.
class EventHandler {
 public:
  template <typename Function>
  requires(!std::same_as<Function, EventHandler> &&
           (std::invocable<Function&, const EventArgs&> || std::invocable<Function&>))
      EventHandler(Function function) {
    if constexpr (std::invocable<Function&, const EventArgs&>) {
      function_ = [function](const EventArgs& event) mutable { return Call(function, event); };
    } else {
      function_ = [function](const EventArgs&) mutable { return Call(function); };
    }
  }

  bool operator()(const EventArgs& event) const { return function_(event); }

 private:
  template <typename Function, typename... Args>
  static bool Call(Function& function, const Args&... args) {
    if constexpr (std::is_void_v<decltype(function(args...))>) {
      function(args...);
      return true;
    } else {
      return function(args...);
    }
  }

  std::function<bool(const EventArgs&)> function_;
};

}  // namespace ui
