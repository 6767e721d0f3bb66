#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utility/service_config.h"

// Once per process, before the first upload and after the last, while no other thread runs.
void QiniuUpload_GlobalSetup();
void QiniuUpload_GlobalCleanup();

// The service's permission to store one file.
struct UploadToken {
  std::string token;
  std::string fileKey;
};

// Reads the answer to "/qiniu/temporary/token?". An unusable one is logged after the name of
// `caller`, with its token masked.
std::optional<UploadToken> ParseUploadToken(std::string_view body, std::string_view caller);

struct UploadResult {
  static constexpr int kStored = 200;

  // The storage's HTTP status, or libcurl's error (below 100) when there was no answer.
  int code = 0;
  std::string message;

  std::string hash;
  std::string key;
  std::string persistentId;

  // The storage answered success, named no error and said under which key it keeps the file.
  bool stored() const { return code == kStored && message.empty() && !key.empty(); }
};

// Where a file goes: to the upload host of the settings, or to the first host that the storage
// names there for the token's bucket. Only an "https" host is taken from that answer; without
// one, the upload host of the settings is used.
enum class UploadHost { kConfigured, kQueried };

// The storage's answer to GET <upload host>/v1/hosts?token=...: {"up": ["https://..."]}.
inline constexpr char kUploadHostQueryPath[] = "/v1/hosts";

// Stores the file at `local_path` (UTF-8) under `key`, in up to three attempts. An answer that
// names another key has not stored it. Blocks the calling
// thread, unless that is asked to stop. The host's certificate is always verified.
UploadResult Qiniu_Io_PutFile(const std::string& token, const std::string& key,
                              const std::string& local_path,
                              const utility::ServiceConfig& service = utility::GetServiceConfig(),
                              UploadHost host = UploadHost::kConfigured);
