/*
 * Shows or hides a window's taskbar button by sending the X11 window manager a _NET_WM_STATE
 * message. A missing window, connection or geometry reply returns false before that message goes
 * out.
 */
#include "platform/kit/desktop/taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/kit/internal/window_widget.h"

namespace utility::window {
namespace {

// The words of a window manager's _NET_WM_STATE message.
constexpr std::uint32_t kRemoveState = 0;
constexpr std::uint32_t kAddState = 1;
constexpr std::uint32_t kFromApplication = 1;

// xcb allocates replies with malloc and leaves them to the caller, so free() releases them. A null
// reply is fine, as unique_ptr then calls nothing.
template <typename Reply>
auto Own(Reply* reply) {
  return std::unique_ptr<Reply, decltype(&std::free)>(reply, std::free);
}

xcb_atom_t Atom(xcb_connection_t* server, std::string_view name) {
  const auto request = xcb_intern_atom(server, false, name.size(), name.data());
  const auto reply = Own(xcb_intern_atom_reply(server, request, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

// Qt offers this only as the tool window type, which changes stacking and focus too.
bool ShowTaskbarIcon(HWND handle, bool show) {
  const ui::Window* window = ui::Window::FromHandle(handle);
  if (!window || !window->widget().isWindow()) return false;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* server = x11 ? x11->connection() : nullptr;
  if (!server) return false;

  const auto surface = static_cast<xcb_window_t>(window->widget().winId());
  // Only the root field of the reply is used: the message must go to the root window of the
  // surface's screen.
  const auto place =
      Own(xcb_get_geometry_reply(server, xcb_get_geometry(server, surface), nullptr));
  if (!place) return false;

  // The state means "skip the taskbar", so showing the button removes it and hiding the button
  // adds it.
  const xcb_client_message_event_t message{
      .response_type = XCB_CLIENT_MESSAGE,
      .format = 32,
      .window = surface,
      .type = Atom(server, "_NET_WM_STATE"),
      .data = {.data32 = {show ? kRemoveState : kAddState,
                          Atom(server, "_NET_WM_STATE_SKIP_TASKBAR"), XCB_ATOM_NONE,
                          kFromApplication}}};
  xcb_send_event(server, false, place->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // True says that the message was written to the server, not that the window manager obeyed.
  return xcb_flush(server) > 0;
}

}  // namespace utility::window
