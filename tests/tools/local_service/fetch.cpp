/*
 * Performs one blocking transfer with libcurl and returns its result code, status, headers and
 * body together. A failed transfer is reported in the result field, not thrown, and the body keeps
 * whatever arrived before the failure.
 */
#include "tests/tools/local_service/fetch.h"

#include "tests/support/main/environment.h"

namespace {

// The unnamed parameter is an item size that libcurl sets to 1, so size is the byte count;
// returning any other number would abort the transfer.
std::size_t Append(char* data, std::size_t, std::size_t size, std::string* body) {
  body->append(data, size);
  return size;
}

}  // namespace

Fetched Fetch(const std::string& url, const std::vector<std::string>& headers, const char* method) {
  curl_slist* lines = nullptr;
  for (const std::string& line : headers) lines = curl_slist_append(lines, line.c_str());

  Fetched fetched;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  // Otherwise libcurl would resolve "/../" before sending, and the service would not see such
  // paths.
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  // An empty proxy overrides the proxy variables of the environment.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  curl_easy_setopt(curl, CURLOPT_CAINFO, (test::Home() / "service/ca.pem").c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long{test::kPatience.count()});
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
  fetched.result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
  // The -1 selects the last request of the transfer. A repeated name keeps its last value.
  for (curl_header* at = nullptr; (at = curl_easy_nextheader(curl, CURLH_HEADER, -1, at));) {
    fetched.headers[at->name] = at->value;
  }
  curl_easy_cleanup(curl);
  // The list must outlive the transfer, because libcurl does not copy it.
  curl_slist_free_all(lines);
  return fetched;
}
