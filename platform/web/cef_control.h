#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/widget_host.h"
#include "platform/web/web_engine.h"

namespace web {

// Shows a web page and lets it talk to the program. The browser starts with the first LoadURL;
// until then, or when it cannot start, the control is an empty rectangle. Texts are UTF-8.
// Handlers run as tasks of the GUI thread, and may destroy the control.
//
// Every main-frame document has, from its creation:
//   NimCefWebInstance.call(name, argument, (answer, success) => ...)
//   NimCefWebInstance.register(name, (argument) => ...)
// Arguments and answers are JSON values there and JSON texts here.
class CefControl : public ui::WidgetHost {
 public:
  using NativeFunction = std::function<void(const PageCall&)>;

  // "scheme://host", with ":port" unless it is the scheme's own. Empty unless http or https.
  static std::string OriginOf(const std::string& url);

  void LoadURL(const std::string& url);
  void GoBack();
  void GoForward();
  void Refresh();
  void RefreshIgnoringCache();

  // True from a load, reload or step through the history until that ends, however it ends.
  bool IsLoading() const { return loading_; }

  // Runs after every load that succeeded.
  void AttachLoadEnd(std::function<void()> handler) { on_load_end_ = std::move(handler); }

  // Lets pages call `function`, in place of any earlier one of that name. Any page may, so check
  // the call's origin. Calls to an unknown name wait for the end of the first load, and fail after
  // it.
  void RegisterFunction(const std::string& name, NativeFunction function);

  // Calls what the current document has registered under `name`, if anything.
  void CallJSFunction(const std::string& name, const std::string& json);

 private:
  void CreatePage();
  void OnLoadEnd(bool success);
  void OnCall(const PageCall& call);

  std::unique_ptr<WebPage> page_;
  std::function<void()> on_load_end_;
  std::map<std::string, NativeFunction> functions_;
  bool has_loaded_ = false;
  bool loading_ = false;
  std::vector<PageCall> early_calls_;
};

}  // namespace web
