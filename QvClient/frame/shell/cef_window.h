#pragma once

#include <string>

#include "QvClient/frame/shell/dialog.h"

namespace web {
class CefControl;
struct PageCall;
}  // namespace web

// Shows one of the service's web pages, and serves its "qvjs://" commands. Open it with ShowModal
// and Reopen.
class CEFWindow : public CModalWindowImplBase {
 public:
  explicit CEFWindow(std::string page_url) : page_url_(std::move(page_url)) {}

  std::string GetWindowClassName() const override { return "CEF_Control_Example"; }

  // Loads the page. Without `destroy_on_close`, a closed window is left to the main window, which
  // gives the page a moment to unload.
  void Reopen(bool destroy_on_close);
  void Close();

  // Calls what the page has registered under `name`.
  void CallJSFunction(const std::string& name, const std::string& json = "");

 private:
  std::string GetSkinFolder() const override { return "cef"; }
  std::string GetSkinFile() const override { return "cef.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;
  void OnEscapeKey() override { Close(); }

  void OnClick(const ui::EventArgs& event);
  void OnPageCall(const web::PageCall& call);
  bool IsTrusted(const std::string& origin) const;

  const std::string page_url_;
  std::string full_url_;  // Holds the login token: never log it.
  web::CefControl* page_ = nullptr;
  bool page_loaded_ = false;
  bool destroy_on_close_ = true;
  bool closed_ = false;
};
