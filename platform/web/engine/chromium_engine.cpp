#include <unistd.h>

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/web/engine/chromium_page.h"
#include "platform/web/web_engine.h"

namespace web {
namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// Chromium reads these once, when its first profile is made.
void ConfigureChromium() {
  // Drawing with OpenGL would have to be arranged before the application starts, and be paid for by
  // every run. The service's pages are light enough without.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // The start-up report describes the shared OpenGL context, and crashes when there is none.
  QLoggingCategory::setFilterRules("qt.webenginecontext=false");
  QByteArray flags = qgetenv(kFlagsVariable) + " --disable-gpu";
  // Chromium refuses to run its sandbox as root.
  if (geteuid() == 0) flags += " --no-sandbox";
  qputenv(kFlagsVariable, flags);
}

void TrustAuthorities(const std::string& ca_file) {
  if (ca_file.empty()) return;
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.addCaCertificates(QString::fromStdString(ca_file));
  QSslConfiguration::setDefaultConfiguration(configuration);
}

std::unique_ptr<QWebEngineProfile> CreateProfile(const std::string& storage_folder) {
  std::unique_ptr<QWebEngineProfile> profile;
  if (storage_folder.empty()) {
    profile = std::make_unique<QWebEngineProfile>();
  } else {
    profile = std::make_unique<QWebEngineProfile>("pages");
    profile->setPersistentStoragePath(QString::fromStdString(storage_folder));
    profile->setCachePath(QString::fromStdString(storage_folder));
  }
  // A cache on disk would keep the pages' addresses, and the user's token with them.
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  // So would the database of their icons, which nothing shows.
  profile->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  // A link must not start another program.
  profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  return profile;
}

class ChromiumEngine final : public WebEngine {
 public:
  explicit ChromiumEngine(const WebSettings& settings)
      : profile_(CreateProfile(settings.storage_folder)) {}

  ~ChromiumEngine() override {
    for (const auto& page : pages_) {
      if (page) page->Close();
    }
  }

  std::unique_ptr<WebPage> CreatePage(WebPage::Handlers handlers) override {
    auto page = std::make_unique<ChromiumPage>(*profile_, std::move(handlers));
    std::erase_if(pages_, [](const auto& known) { return !known; });
    pages_.emplace_back(page.get());
    return page;
  }

 private:
  std::unique_ptr<QWebEngineProfile> profile_;
  std::vector<nbase::WeakPtr<ChromiumPage>> pages_;
};

}  // namespace
}  // namespace web

web::WebEngine* CreateWebEngine(const web::WebSettings& settings) {
  static std::once_flag configured;
  std::call_once(configured, &web::ConfigureChromium);
  web::TrustAuthorities(settings.ca_file);
  return new web::ChromiumEngine(settings);
}
