/*
 * Loads the browser module on demand and keeps the one engine made from it. Initialize has to come
 * before the first GetEngine, because the settings are passed on only at creation.
 */
#include "platform/web/cef_manager.h"

#include <dlfcn.h>
#include <glog/logging.h>

#include <filesystem>
#include <utility>

namespace web {
namespace {

std::filesystem::path ModulePath() {
  Dl_info library{};
  // The address of a function in this library tells where the library lies; the module is expected
  // in the same folder.
  dladdr(reinterpret_cast<void*>(&ModulePath), &library);
  return std::filesystem::path(library.dli_fname).replace_filename(WEB_ENGINE_MODULE);
}

}  // namespace

CefManager& CefManager::GetInstance() {
  static CefManager instance;
  return instance;
}

void CefManager::Initialize(WebSettings settings) {
  settings_ = std::move(settings);
}

void CefManager::UnInitialize() {
  engine_.reset();
}

WebEngine* CefManager::GetEngine() {
  if (engine_) return engine_.get();

  // Never closed: Chromium cannot be unloaded.
  void* module = dlopen(ModulePath().c_str(), RTLD_LAZY);
  void* entry = module ? dlsym(module, "CreateWebEngine") : nullptr;
  // Nothing is remembered of a failure, so the next call tries again.
  if (!entry) {
    LOG(ERROR) << "CefManager::GetEngine cannot load the browser: " << dlerror();
    return nullptr;
  }
  engine_.reset(reinterpret_cast<decltype(&CreateWebEngine)>(entry)(settings_));
  return engine_.get();
}

}  // namespace web
