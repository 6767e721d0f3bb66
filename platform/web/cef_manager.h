#pragma once

#include <memory>

#include "platform/web/web_engine.h"

namespace web {

// Owns the browser engine. Chromium is large and slow to load, so it lives in a module of its own
// that is opened when the first page is. UI thread only.
class CefManager {
 public:
  static CefManager& GetInstance();

  // Only notes the settings, for when the engine starts.
  void Initialize(WebSettings settings);
  // Closes the pages that are still open. Call it before the window kit shuts down.
  void UnInitialize();

  // Starts the engine on first use. Null, with a log line, when its module cannot be loaded.
  WebEngine* GetEngine();

 private:
  CefManager() = default;

  WebSettings settings_;
  std::unique_ptr<WebEngine> engine_;
};

}  // namespace web
