#pragma once

#include <QPointer>
#include <QWebEngineView>

#include "platform/base/weak_callback.h"
#include "platform/web/web_engine.h"

class QWebEngineProfile;

namespace web {

class Bridge;

// One browser view and its bridge. UI thread only.
class ChromiumPage final : public WebPage, public virtual nbase::SupportWeakCallback {
 public:
  ChromiumPage(QWebEngineProfile& profile, Handlers handlers);
  ~ChromiumPage() override;

  // Destroys the view, which must not outlive its profile.
  void Close();

  QWidget* GetWidget() override { return view_; }
  void Load(const std::string& url) override;
  void GoBack() override;
  void GoForward() override;
  void Reload(bool ignore_cache) override;
  void CallFunction(const std::string& name, const std::string& json) override;

 private:
  void Trigger(QWebEnginePage::WebAction action);

  // Owned, but the window that it is embedded in may delete it first.
  QPointer<QWebEngineView> view_;
  QPointer<Bridge> bridge_;
};

}  // namespace web
