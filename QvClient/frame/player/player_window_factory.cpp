/*
 * Creates the player window on the given play service and answers whether that succeeded.
 */
#include "QvClient/frame/player/player_window.h"
#include "QvClient/main/interfaces/player_interface.h"

bool CreatePlayerWindow(const WString& title, CPlayService& play) {
  return ui::Window::Create(std::make_unique<CPlayerWindow>(play), {.title = title}) != nullptr;
}
