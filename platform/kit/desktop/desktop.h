#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/kit/message.h"

namespace ui {

// The handlers run as tasks of the UI thread, so they may destroy the icon.
struct TrayOptions {
  struct MenuItem {
    WString text;
    std::function<void()> on_click;
  };

  std::string icon;  // A picture of the theme, or an absolute path.
  WString tooltip;
  // A click or double click.
  std::function<void()> on_activate;
  // A right click, on desktops that let the program show a menu window of its own.
  std::function<void()> on_context_menu;
  // What the other desktops, which draw tray menus themselves, offer instead.
  std::vector<MenuItem> menu;
};

// The icon stays in the tray for as long as this lives.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
};

struct FileFilter {
  WString name;      // "Image Files (*.jpg;*.png)"
  WString patterns;  // "*.jpg;*.png"
};

// What the user's desktop does for the program. UI thread only.
class Desktop {
 public:
  virtual ~Desktop() = default;

  static Desktop& Get();
  // For tests. Null brings the real desktop back.
  static void Replace(Desktop* desktop);

  // Null when the desktop has no tray; a window hidden "to the tray" could then never return.
  virtual std::unique_ptr<TrayIcon> AddTrayIcon(TrayOptions options) = 0;

  virtual void SetClipboardText(const WString& text) = 0;

  // The choosers answer an existing path in UTF-8 (a folder's without a closing "/"), or nothing
  // when cancelled. They are modal and tasks keep running meanwhile, so the caller may have been
  // destroyed by the time they return. The first filter is preselected.
  virtual std::optional<std::string> ChooseFile(HWND owner,
                                                const std::vector<FileFilter>& filters) = 0;
  virtual std::optional<std::string> ChooseFolder(HWND owner, const WString& title) = 0;

  // Holds off the screensaver and idle sleep, or allows them again. Calls do not nest, and do not
  // wait for the desktop's answer. False when there is no desktop to ask.
  virtual bool KeepAwake(bool awake) = 0;
};

}  // namespace ui
