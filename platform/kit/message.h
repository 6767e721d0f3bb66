#pragma once

#include <any>
#include <cstdint>

#include "platform/kit/geometry.h"

// Names a window. A handle is never reused, so it may be kept, and tested, after the window died.
using HWND = struct OpaqueWindowHandle*;
using UINT = unsigned;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Points are in the receiver's coordinates unless marked "screen".
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;      // wparam: SIZE_*; GetSize()
inline constexpr UINT WM_ACTIVATE = 0x0006;  // wparam: WA_*; native surfaces only
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;         // GetWindow(): the gainer, or null
inline constexpr UINT WM_CLOSE = 0x0010;             // wparam: the result of a modal run
inline constexpr UINT WM_SHOWWINDOW = 0x0018;        // wparam: 1 shown, 0 hidden
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;  // Follows every WM_MOVE and WM_SIZE.
inline constexpr UINT WM_NCHITTEST = 0x0084;         // GetPoint(): screen; answers HT*
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;     // wparam: HT*; GetPoint(): screen
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_KEYDOWN = 0x0100;  // wparam: VK_*; IsRepeat()
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;  // wparam: SC_*
inline constexpr UINT WM_TIMER = 0x0113;       // wparam: the timer's id
inline constexpr UINT WM_MOUSEMOVE = 0x0200;   // GetPoint(), as for the buttons
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;  // Follows the second WM_LBUTTONDOWN.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;     // GetWheelDelta(); GetPoint(): screen
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;  // Always sent; nothing has to ask for it.
inline constexpr UINT WM_APP = 0x8000;         // The program's own messages start here.

enum SizeType { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum ActivationState { WA_INACTIVE = 0, WA_ACTIVE = 1 };

enum SystemCommand {
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,  // Also what the desktop sends. By default becomes WM_CLOSE with wparam 1.
  SC_RESTORE = 0xF120,
};

enum HitCode {
  HTNOWHERE = 0,
  HTCLIENT = 1,
  HTCAPTION = 2,
  HTLEFT = 10,
  HTRIGHT = 11,
  HTTOP = 12,
  HTTOPLEFT = 13,
  HTTOPRIGHT = 14,
  HTBOTTOM = 15,
  HTBOTTOMLEFT = 16,
  HTBOTTOMRIGHT = 17,
};

// Letters and digits are their upper-case ASCII codes; any other key is 0.
enum VirtualKey {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
};

namespace ui {

inline constexpr int kWheelNotch = 120;
inline constexpr LPARAM kKeyRepeatBit = LPARAM{1} << 30;

// Two signed 16-bit numbers in one parameter.
inline LPARAM PackPair(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint16_t>(high)) << 16 |
         static_cast<std::uint16_t>(low);
}
inline LPARAM PackPoint(Point point) {
  return PackPair(point.x, point.y);
}

struct Message {
  UINT id = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  // A record that travels with the message, and is freed with it whether delivered or not.
  std::any payload;

  // Null unless the payload is a T.
  template <typename T>
  const T* GetPayload() const {
    return std::any_cast<T>(&payload);
  }

  Point GetPoint() const {
    return {static_cast<std::int16_t>(lparam), static_cast<std::int16_t>(lparam >> 16)};
  }
  Size GetSize() const { return {GetPoint().x, GetPoint().y}; }
  // Positive away from the user; kWheelNotch for each notch, less from a touchpad.
  int GetWheelDelta() const { return static_cast<std::int16_t>(wparam >> 16); }
  bool IsRepeat() const { return lparam & kKeyRepeatBit; }
  HWND GetWindow() const { return reinterpret_cast<HWND>(wparam); }
};

// Any thread.
bool IsWindow(HWND window);

// Any thread. Delivers later, on the GUI thread, in posting order. False for a dead handle.
bool PostMessage(HWND window, Message message);
bool PostMessage(HWND window, UINT id, WPARAM wparam = 0, LPARAM lparam = 0);

// GUI thread. Delivers at once and answers the window's result; 0 for a dead handle.
LRESULT SendMessage(HWND window, const Message& message);
LRESULT SendMessage(HWND window, UINT id, WPARAM wparam = 0, LPARAM lparam = 0);

}  // namespace ui
