/*
 * Plays the desktop in memory: it hands out a tray icon and shows the test a copy of that icon's
 * options.
 */
#include "tests/support/desktop/fake_desktop.h"

#include <utility>

namespace test {
namespace {

struct FakeTrayIcon : ui::TrayIcon {
  std::shared_ptr<ui::TrayOptions> options;
};

}  // namespace

std::optional<ui::TrayOptions> FakeDesktop::tray() const {
  const auto options = tray_.lock();
  return options ? std::optional(*options) : std::nullopt;
}

std::unique_ptr<ui::TrayIcon> FakeDesktop::AddTrayIcon(ui::TrayOptions options) {
  if (!has_tray) return nullptr;
  auto icon = std::make_unique<FakeTrayIcon>();
  icon->options = std::make_shared<ui::TrayOptions>(std::move(options));
  // Held weakly, so that tray() turns empty once the icon's owner destroys it.
  tray_ = icon->options;
  return icon;
}

bool FakeDesktop::KeepAwake(bool awake) {
  kept_awake = awake;
  return true;
}

}  // namespace test
