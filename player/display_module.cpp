#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace player {
namespace {

// Tells libvlc where our own display module lies: in "vlc/" beside this library. It runs while the
// library loads, before the program has a second thread, because setenv races with every getenv.
const bool display_module_offered = [] {
  Dl_info info{};
  if (dladdr(&display_module_offered, &info) == 0 || !info.dli_fname) return false;
  std::string folders = (std::filesystem::path(info.dli_fname).parent_path() / "vlc").string();
  if (const char* others = std::getenv("VLC_PLUGIN_PATH"); others && *others) {
    folders.append(":").append(others);
  }
  return setenv("VLC_PLUGIN_PATH", folders.c_str(), 1) == 0;
}();

}  // namespace
}  // namespace player
