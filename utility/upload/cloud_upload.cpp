#include "utility/upload/cloud_upload.h"

#include <curl/curl.h>

#include <boost/json/parse.hpp>
#include <memory>

#include "platform/base/message_loop.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kBadRequest = 400;
constexpr int kFirstServerError = 500;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kStallTimeoutSeconds = 30;
constexpr int kStopCheckIntervalMs = 50;
constexpr std::size_t kMaxAnswerSize = 1024 * 1024;

template <typename T, auto Free>
using Handle = std::unique_ptr<T, decltype([](T* handle) { Free(handle); })>;

UploadResult TransferFailure(CURLcode error) {
  return {.code = error, .message = curl_easy_strerror(error)};
}

curl_mimepart* AddPart(curl_mime* form, const char* name) {
  curl_mimepart* part = curl_mime_addpart(form);
  curl_mime_name(part, name);
  return part;
}

std::size_t AppendAnswer(char* bytes, std::size_t, std::size_t count, void* target) {
  auto& answer = *static_cast<std::string*>(target);
  answer.append(bytes, count);
  return answer.size() <= kMaxAnswerSize ? count : 0;
}

// Like curl_easy_perform, but gives up once the thread has been asked to stop.
CURLcode Perform(CURL* transfer) {
  const Handle<CURLM, curl_multi_cleanup> driver(curl_multi_init());
  if (curl_multi_add_handle(driver.get(), transfer) != CURLM_OK) return CURLE_FAILED_INIT;
  int running = 0;
  while (!nbase::IsStopRequested() && curl_multi_perform(driver.get(), &running) == CURLM_OK &&
         running > 0) {
    curl_multi_poll(driver.get(), nullptr, 0, kStopCheckIntervalMs, nullptr);
  }
  int queued = 0;
  const CURLMsg* outcome = curl_multi_info_read(driver.get(), &queued);
  const CURLcode result = outcome ? outcome->data.result : CURLE_ABORTED_BY_CALLBACK;
  curl_multi_remove_handle(driver.get(), transfer);
  return result;
}

UploadResult ReadAnswer(long status, const std::string& body) {
  boost::json::error_code not_json;
  const boost::json::value answer = boost::json::parse(body, not_json);
  const auto text = [&](const char* key) {
    const auto* value = answer.is_object() ? answer.get_object().if_contains(key) : nullptr;
    return value && value->is_string() ? std::string(value->get_string()) : std::string();
  };
  return {.code = static_cast<int>(status),
          .message = text("error"),
          .hash = text("hash"),
          .key = text("key"),
          .persistentId = text("persistentId")};
}

void SetCommonOptions(CURL* curl, const utility::ServiceConfig& service, std::string& answer) {
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // Direct, like every other request of the client.
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendAnswer);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutSeconds);
  // This replaces the system's bundle; the system's folder of authorities is still searched.
  if (!service.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, service.ca_file.c_str());
}

// The first "https" host that the storage names for the token, or nothing.
std::optional<std::string> QueryUploadHost(const std::string& token,
                                           const utility::ServiceConfig& service) {
  const Handle<CURL, curl_easy_cleanup> transfer(curl_easy_init());
  CURL* curl = transfer.get();
  if (!curl) return std::nullopt;
  const Handle<char, curl_free> escaped(
      curl_easy_escape(curl, token.data(), static_cast<int>(token.size())));
  if (!escaped) return std::nullopt;
  const std::string url = service.upload_host + kUploadHostQueryPath + "?token=" + escaped.get();
  std::string answer;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  SetCommonOptions(curl, service, answer);
  if (Perform(curl) != CURLE_OK) return std::nullopt;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != UploadResult::kStored) return std::nullopt;

  boost::json::error_code not_json;
  const boost::json::value hosts = boost::json::parse(answer, not_json);
  const auto* up = hosts.is_object() ? hosts.get_object().if_contains("up") : nullptr;
  if (!up || !up->is_array()) return std::nullopt;
  for (const auto& host : up->get_array()) {
    // A plain address would let anybody on the way read the file and the token.
    if (host.is_string() && host.get_string().starts_with("https://")) {
      std::string found(host.get_string());
      while (found.ends_with('/')) found.pop_back();
      return found;
    }
  }
  return std::nullopt;
}

UploadResult PostFile(const std::string& token, const std::string& key,
                      const std::string& local_path, const utility::ServiceConfig& service,
                      const std::string& host) {
  const Handle<CURL, curl_easy_cleanup> transfer(curl_easy_init());
  CURL* curl = transfer.get();
  if (!curl) return TransferFailure(CURLE_FAILED_INIT);

  const Handle<curl_mime, curl_mime_free> form(curl_mime_init(curl));
  curl_mime_data(AddPart(form.get(), "token"), token.data(), token.size());
  curl_mime_data(AddPart(form.get(), "key"), key.data(), key.size());
  if (const auto error = curl_mime_filedata(AddPart(form.get(), "file"), local_path.c_str())) {
    return TransferFailure(error);
  }
  // Otherwise a large upload waits a second for a go-ahead that many servers never send.
  const Handle<curl_slist, curl_slist_free_all> fields(curl_slist_append(nullptr, "Expect:"));

  std::string answer;
  curl_easy_setopt(curl, CURLOPT_URL, (host + "/").c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form.get());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields.get());
  SetCommonOptions(curl, service, answer);

  if (const auto error = Perform(curl)) return TransferFailure(error);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return ReadAnswer(status, answer);
}

// A refusal by the storage would only be repeated.
bool IsWorthRetrying(const UploadResult& result) {
  return result.code < CURL_LAST || result.code >= kFirstServerError;
}

}  // namespace

void QiniuUpload_GlobalSetup() {
  curl_global_init(CURL_GLOBAL_ALL);
}

void QiniuUpload_GlobalCleanup() {
  curl_global_cleanup();
}

UploadResult Qiniu_Io_PutFile(const std::string& token, const std::string& key,
                              const std::string& local_path, const utility::ServiceConfig& service,
                              UploadHost host) {
  if (token.empty()) return {.code = kBadRequest, .message = "parse uptoken failed"};
  std::string target = service.upload_host;
  if (host == UploadHost::kQueried) target = QueryUploadHost(token, service).value_or(target);
  UploadResult result;
  for (int attempt = 0; attempt < kAttempts && IsWorthRetrying(result); ++attempt) {
    result = PostFile(token, key, local_path, service, target);
  }
  if (result.code == UploadResult::kStored && result.message.empty() && result.key != key) {
    result.message = "the storage did not name the file's key";
  }
  return result;
}
