#include "player/display_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

namespace player {

void OfferDisplayModule() {
  static std::once_flag offered;
  std::call_once(offered, [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OfferDisplayModule), &info) == 0 || !info.dli_fname) return;
    std::string folders = (std::filesystem::path(info.dli_fname).parent_path() / "vlc").string();
    if (const char* others = std::getenv("VLC_PLUGIN_PATH"); others && *others) {
      folders.append(":").append(others);
    }
    setenv("VLC_PLUGIN_PATH", folders.c_str(), 1);
  });
}

}  // namespace player
