#include "QvClient/frame/main/nav_window.h"

#include "QvClient/data/config/edition.h"

std::string CNavWindow::GetWindowClassName() const {
  return EditionName("MainNavUI");
}
