#pragma once

#include <cstdint>
#include <string>

#include "utility/net/download_client.h"
#include "utility/net/http_client.h"

// The HTTP clients that all of the program's requests go through, with its time-outs. Every call
// blocks, so it belongs on a worker; any number may run at once.
class CHttpTransport {
 public:
  using HeaderMap = utility::net::HeaderMap;

  static const CHttpTransport& GetInstance();

  utility::net::HttpResponse Get(const std::string& url, const HeaderMap& headers = {}) const;
  utility::net::HttpResponse Post(const std::string& url, const HeaderMap& headers,
                                  const std::string& body) const;
  utility::net::HttpResponse Delete(const std::string& url, const HeaderMap& headers) const;

  // True when the whole file is at `path`. `size` receives the bytes written.
  bool Download(const std::string& url, const WString& path, std::int64_t& size) const;

  // Resumes at `offset`, and names the program as the referer.
  bool DownloadWithProgress(const std::string& url, const WString& path, std::int64_t offset,
                            const utility::net::DownloadCallback& progress,
                            const utility::net::RedirectCheck& may_follow = {},
                            const utility::net::BodyObserver& observe = {}) const;

 private:
  utility::net::CHttpClient http_;
  utility::net::CDownloadClient downloads_;
};
