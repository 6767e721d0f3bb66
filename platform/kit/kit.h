#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ui {

struct KitOptions {
  // What the desktop knows the program by.
  std::string application_name;
  // Holds global.xml, the skins and the pictures.
  std::filesystem::path theme_folder;
  // Files below <theme_folder>/editions/<edition>/ win over the shared ones. May be empty.
  std::string edition;
};

// The running window kit; one at a time. The constructing thread becomes the GUI thread: it must
// have an nbase::MessageLoop that is not running, which from then on also serves the window system.
// Destruction destroys the remaining windows.
class Kit {
 public:
  explicit Kit(const KitOptions& options);
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;
  ~Kit();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace ui
