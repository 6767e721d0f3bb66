#include "platform/web/engine/chromium_page.h"

#include <QSslCertificate>
#include <QSslError>
#include <QWebEngineCertificateError>
#include <utility>

#include "platform/base/message_loop.h"
#include "platform/web/engine/bridge.h"

namespace web {
namespace {

class QuietPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  // Qt would print each message with the page's address, which may hold the user's token.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}
};

// Chromium cannot be given further authorities, so a chain that it finds none for is checked again,
// in full, against Qt's.
void RecheckCertificate(QWebEngineCertificateError error) {
  if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
      QSslCertificate::verify(error.certificateChain(), error.url().host()).isEmpty()) {
    error.acceptCertificate();
  } else {
    error.rejectCertificate();
  }
}

// Chromium does not survive a page that is deleted, or a modal loop, inside one of its own calls.
template <typename Argument>
auto AsTask(const ChromiumPage& page, std::function<void(Argument)> handler) {
  return [handler = page.ToWeakCallback(std::move(handler))](Argument argument) {
    nbase::MessageLoop::Current()->PostTask([=] { handler(argument); });
  };
}

}  // namespace

ChromiumPage::ChromiumPage(QWebEngineProfile& profile, Handlers handlers)
    : view_(new QWebEngineView) {
  auto* page = new QuietPage(&profile, view_);
  bridge_ = new Bridge(*page, AsTask(*this, std::move(handlers.on_call)));
  QObject::connect(page, &QWebEnginePage::loadFinished,
                   AsTask(*this, std::move(handlers.on_load_end)));
  QObject::connect(page, &QWebEnginePage::certificateError, &RecheckCertificate);
  view_->setPage(page);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
}

ChromiumPage::~ChromiumPage() {
  Close();
}

void ChromiumPage::Close() {
  delete view_;
}

void ChromiumPage::Load(const std::string& url) {
  if (view_) view_->load(QUrl(QString::fromStdString(url)));
}

void ChromiumPage::GoBack() {
  Trigger(QWebEnginePage::Back);
}

void ChromiumPage::GoForward() {
  Trigger(QWebEnginePage::Forward);
}

void ChromiumPage::Reload(bool ignore_cache) {
  Trigger(ignore_cache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
}

void ChromiumPage::CallFunction(const std::string& name, const std::string& json) {
  if (bridge_) bridge_->CallFunction(name, json);
}

void ChromiumPage::Trigger(QWebEnginePage::WebAction action) {
  if (view_) view_->triggerPageAction(action);
}

}  // namespace web
