#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

// What the browser module offers to CefControl. Texts are UTF-8. UI thread only.
namespace web {

// Answers a page's call with a JSON text. It may be kept and called later; the answer reaches only
// the document that asked.
using ReplyFunction = std::function<void(bool success, const std::string& json)>;

// A page's `NimCefWebInstance.call(name, argument, callback)`.
struct PageCall {
  std::string name;
  std::string argument;  // JSON; empty when the page gave none.
  // Of the main frame's document that made the call, in the form of CefControl::OriginOf. The
  // page cannot forge it, and other frames have no bridge.
  std::string origin;
  ReplyFunction reply;
};

class WebPage {
 public:
  // Both run as tasks, so they may destroy the page.
  struct Handlers {
    std::function<void(bool success)> on_load_end;
    std::function<void(const PageCall&)> on_call;
  };

  virtual ~WebPage() = default;

  // The page keeps owning it. Null once the engine has shut down; the rest then does nothing.
  virtual QWidget* GetWidget() = 0;

  virtual void Load(const std::string& url) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload(bool ignore_cache) = 0;
  virtual void CallFunction(const std::string& name, const std::string& json) = 0;
};

struct WebSettings {
  std::string storage_folder;  // For cookies and local storage; empty keeps nothing on disk.
  std::string ca_file;         // Certificate authorities to trust beside the system's, as PEM.
};

class WebEngine {
 public:
  virtual ~WebEngine() = default;

  virtual std::unique_ptr<WebPage> CreatePage(WebPage::Handlers handlers) = 0;
};

}  // namespace web

// The module's entry point. The caller owns the engine.
extern "C" web::WebEngine* CreateWebEngine(const web::WebSettings& settings);
