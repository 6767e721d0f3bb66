/*
 * Joins a browser page to a widget host and to the program's registered functions. LoadURL creates
 * the page on demand, and the page then reports back through OnLoadEnd and OnCall. Calls that come
 * before their function is registered are held in early_calls_ until the first successful load.
 */
#include "platform/web/cef_control.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "platform/web/cef_manager.h"

namespace web {

std::string CefControl::OriginOf(const std::string& url) {
  QUrl parsed(QString::fromStdString(url));
  const bool secure = parsed.scheme() == "https";
  if ((!secure && parsed.scheme() != "http") || parsed.host().isEmpty()) return {};
  // Drops 443 from https and 80 from http, so both spellings give one origin; https on port 8443
  // keeps its port.
  if (parsed.port() == (secure ? 443 : 80)) parsed.setPort(-1);
  return parsed
      .toEncoded(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
      .toStdString();
}

void CefControl::LoadURL(const std::string& url) {
  if (!page_) CreatePage();
  // Without an engine the control doesn't count as loading, and the next LoadURL tries again.
  if (!page_) return;
  loading_ = true;
  page_->Load(url);
}

void CefControl::GoBack() {
  if (!page_) return;
  loading_ = true;
  page_->GoBack();
}

void CefControl::GoForward() {
  if (!page_) return;
  loading_ = true;
  page_->GoForward();
}

void CefControl::Refresh() {
  if (!page_) return;
  loading_ = true;
  page_->Reload(false);
}

void CefControl::RefreshIgnoringCache() {
  if (!page_) return;
  loading_ = true;
  page_->Reload(true);
}

void CefControl::RegisterFunction(const std::string& name, NativeFunction function) {
  functions_[name] = std::move(function);
}

void CefControl::CallJSFunction(const std::string& name, const std::string& json) {
  // Before the first page exists the call is dropped, not kept for later.
  if (page_) page_->CallFunction(name, json);
}

void CefControl::CreatePage() {
  WebEngine* engine = CefManager::GetInstance().GetEngine();
  if (!engine) return;
  page_ = engine->CreatePage({.on_load_end = nbase::Bind(&CefControl::OnLoadEnd, this),
                              .on_call = nbase::Bind(&CefControl::OnCall, this)});

  // The host owns the widget that it is given, but the view goes with the page or the engine.
  auto frame = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(frame.get());
  layout->setContentsMargins({});
  layout->addWidget(page_->GetWidget());
  // Keyboard focus given to the frame goes on to the browser view.
  frame->setFocusProxy(page_->GetWidget());
  SetWidget(std::move(frame));
}

void CefControl::OnLoadEnd(bool success) {
  loading_ = false;
  if (!success) return;
  // Set before the held calls are delivered, so that those still unknown are refused instead of
  // being held again. A failed load returns above and leaves them waiting.
  has_loaded_ = true;
  const auto deliver = nbase::Bind(&CefControl::OnCall, this);
  const std::vector<PageCall> calls = std::exchange(early_calls_, {});
  // Runs before the held calls, so it can still register their functions. It may destroy the
  // control, hence the local copies: nothing from here on touches a member directly.
  if (const auto handler = on_load_end_) handler();
  for (const PageCall& call : calls) deliver(call);
}

void CefControl::OnCall(const PageCall& call) {
  if (const auto found = functions_.find(call.name); found != functions_.end()) {
    const NativeFunction function = found->second;  // It may replace itself.
    function(call);
  } else if (has_loaded_) {
    call.reply(false, "{}");
  } else {
    early_calls_.push_back(call);
  }
}

}  // namespace web
