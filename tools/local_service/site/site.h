#pragma once

// Everything that is not the API. Each function answers nothing when the path is not its own.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/local_service/http/response.h"
#include "tools/local_service/request.h"

namespace local_service {

struct State;

inline constexpr char kDomainListPath[] = "/zbr_pc_domain.json";
inline constexpr char kUpdatePackagePath[] = "/update/package";

// Pictures and videos from the media folder, and subtitles.
std::optional<Response> AnswerMedia(const Request& request, const std::filesystem::path& folder);

// The domain list, the update package, the upload host and the usage-event sink.
std::optional<Response> AnswerStorage(const Request& request, State& state);

// Where the storage serves back a file that it received, and whether it holds one under `key`.
std::string StoredFileUrl(const State& state, const std::string& key);
bool IsStoredFile(const State& state, const std::string& key);

// The web pages.
std::optional<Response> AnswerPage(const Request& request, State& state);

}  // namespace local_service
