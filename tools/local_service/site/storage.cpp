/*
 * Serves the domain list and the update package, takes uploads and usage events, and hands stored
 * uploads back. An upload needs a token that state.upload_keys already maps to a key; the file
 * goes to that key in the uploads folder, where a later GET under /uploads/ reads it.
 * AnswerStorage picks the handler by method and path and yields nothing for other requests.
 */
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "tools/local_service/api/state.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/http/file_response.h"
#include "tools/local_service/http/text.h"
#include "tools/local_service/site/site.h"
#include "tools/local_service/system/files.h"

namespace local_service {
namespace {

namespace json = boost::json;

constexpr char kJson[] = "application/json";

Response JsonResponse(int status, const json::object& body) {
  return {.status = status, .content_type = kJson, .body = json::serialize(body)};
}

Response DomainList(const Request& request, const State& state) {
  const auto [scheme, domain] = SplitOnce(state.hosts.mirror, "://");
  json::array list;
  list.push_back({{"scheme", scheme}, {"domain", domain}});
  return FileResponse(request, json::serialize(list), kJson);
}

Response UpdatePackage(const Request& request, const State& state) {
  const auto& offer = state.scenario.update;
  if (!offer) return NotFound();
  Response response = FileResponse(request, offer->package, "application/octet-stream");
  // Changed after FileResponse has built the answer, so the headers still describe the intact
  // package. Flipping one bit keeps the length, and an empty body has no byte to flip.
  if (offer->corrupt && !response.body.empty()) response.body.back() ^= 1;
  return response;
}

Response Upload(const Request& request, State& state) {
  auto fields = ParseMultipart(request.Header("Content-Type"), request.body);
  const auto granted = state.upload_keys.find(std::string(fields["token"]));
  // The token must be known and the key must be the one granted for it. This comes before the file
  // check, so a bad token gets 401 even when the file is missing too.
  if (granted == state.upload_keys.end() || granted->second != fields["key"]) {
    return JsonResponse(401, {{"error", "bad token"}});
  }
  if (!fields.contains("file")) return JsonResponse(400, {{"error", "no file"}});

  const std::filesystem::path path = state.folder / "uploads" / granted->second;
  WriteFile(path, fields["file"]);
  // The grant stays valid, so a second upload with the token is listed again under the same path.
  state.uploads.push_back(path);
  state.announce("Stored an upload as " + path.string());
  return JsonResponse(200, {{"hash", ETag(fields["file"])}, {"key", granted->second}});
}

// What was stored, as a picture: the image service's width suffix ("-w400jpg") is ignored. Only
// the last name of the path is used, so nothing outside the uploads is served.
Response StoredUpload(const Request& request, const State& state) {
  std::string name = std::filesystem::path(request.path).filename();
  if (const std::size_t suffix = name.rfind("-w");
      suffix != std::string::npos && name.ends_with("jpg")) {
    // Cut before the type is chosen: "a1.png-w400jpg" becomes "a1.png" and goes out as image/png.
    name.resize(suffix);
  }
  const auto content = ReadFile(state.folder / "uploads" / name);
  // The path "/uploads/" has no last name and would mean the folder itself.
  if (!content || name.empty()) return NotFound();
  const std::string extension = std::filesystem::path(name).extension();
  const char* type = extension == ".png" ? "image/png" : "image/jpeg";
  return FileResponse(request, *content, type);
}

Response RecordUsageEvent(const Request& request, State& state) {
  // Kept unparsed, so a malformed event is stored and acknowledged like any other.
  state.usage_events.push_back(request.body);
  return JsonResponse(200, {{"code", "0000"}, {"msg", ""}, {"data", nullptr}});
}

}  // namespace

std::optional<Response> AnswerStorage(const Request& request, State& state) {
  const bool post = request.method == "POST";
  if (post && request.path == "/") return Upload(request, state);
  if (post && request.path == "/event/tracking/upload") return RecordUsageEvent(request, state);
  if (request.method == "GET" && request.path.starts_with("/uploads/")) {
    return StoredUpload(request, state);
  }
  if (request.path == kDomainListPath) return DomainList(request, state);
  if (request.path == kUpdatePackagePath) return UpdatePackage(request, state);
  return std::nullopt;
}

}  // namespace local_service
