#include "QvClient/data/http/http_transport.h"

#include "QvClient/data/config/edition.h"

namespace {

constexpr int kReserved = 1000;
constexpr int kSendTimeoutMs = 2000;
constexpr int kReceiveTimeoutMs = 3000;
constexpr int kHttp11 = 11;

}  // namespace

const CHttpTransport& CHttpTransport::GetInstance() {
  static const CHttpTransport instance;
  return instance;
}

utility::net::HttpResponse CHttpTransport::Get(const std::string& url,
                                               const HeaderMap& headers) const {
  return http_.Get(url, headers, kReserved, kSendTimeoutMs, kReceiveTimeoutMs, kHttp11);
}

utility::net::HttpResponse CHttpTransport::Post(const std::string& url, const HeaderMap& headers,
                                                const std::string& body) const {
  return http_.Post(url, headers, body, kReserved, kSendTimeoutMs, kReceiveTimeoutMs, kHttp11);
}

utility::net::HttpResponse CHttpTransport::Delete(const std::string& url,
                                                  const HeaderMap& headers) const {
  return http_.Delete(url, headers, kReserved, kSendTimeoutMs, kReceiveTimeoutMs, kHttp11);
}

bool CHttpTransport::Download(const std::string& url, const WString& path,
                              std::int64_t& size) const {
  return downloads_.Download(url, path, size, "");
}

bool CHttpTransport::DownloadWithProgress(const std::string& url, const WString& path,
                                          std::int64_t offset,
                                          const utility::net::DownloadCallback& progress,
                                          const utility::net::RedirectCheck& may_follow,
                                          const utility::net::BodyObserver& observe) const {
  const auto referer = "http://" + std::string(GetEdition().program_word) + ".Update.Boost.Beast";
  return downloads_.Download(url, path, offset, progress, referer, may_follow, observe);
}
