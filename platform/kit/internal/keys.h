/*
 * Translates Qt key codes into virtual-key codes, by a table first and by range for the rest.
 */
#pragma once

#include <Qt>
#include <utility>

#include "platform/kit/message.h"

namespace ui {

// Backtab, which Qt reports for Shift+Tab, counts as VK_TAB too.
inline constexpr std::pair<VirtualKey, Qt::Key> kNamedKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},      {VK_TAB, Qt::Key_Backtab},
    {VK_RETURN, Qt::Key_Return},  {VK_RETURN, Qt::Key_Enter}, {VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},    {VK_LEFT, Qt::Key_Left},    {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},    {VK_DOWN, Qt::Key_Down},    {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},
};

inline WPARAM ToVirtualKey(int qt_key) {
  for (const auto& [code, key] : kNamedKeys) {
    if (key == qt_key) return code;
  }
  // Digits and capital letters have equal codes in both sets, so Qt::Key_A (0x41) passes
  // unchanged; 0 means no translation.
  return (qt_key >= '0' && qt_key <= '9') || (qt_key >= 'A' && qt_key <= 'Z') ? qt_key : 0;
}

}  // namespace ui
