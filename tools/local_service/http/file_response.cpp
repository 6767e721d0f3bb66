/*
 * Answers a request for a file, in whole or in part. ParseRange turns the Range header into
 * inclusive positions, and FileResponse picks the status, the Content-Range and the slice of the
 * body from them.
 */
#include "tools/local_service/http/file_response.h"

#include <algorithm>

#include "tools/local_service/http/crypto.h"
#include "tools/local_service/http/text.h"

namespace local_service {
namespace {

struct Range {
  long long first;
  long long last;
};

// Nothing for an absent or malformed header, which asks for the whole file.
std::optional<Range> ParseRange(std::string_view header, long long size) {
  const auto [unit, bounds] = SplitOnce(header, "=");
  if (unit != "bytes") return std::nullopt;
  const auto [from, to] = SplitOnce(bounds, "-");
  const auto first = ToNumber(from);
  const auto last = ToNumber(to);
  // The last so many bytes: "-500" of 2000 gives 1500 to 1999, and of 200 the whole file. An
  // absent number compares less than any other, so a malformed one fails this test.
  if (from.empty() && last >= 0) return Range{size - std::min(*last, size), size - 1};
  if (first && to.empty()) return Range{*first, size - 1};
  // An end before the start, or a list of several ranges, falls through to the whole file.
  if (first && last >= first) return Range{*first, std::min(*last, size - 1)};
  return std::nullopt;
}

}  // namespace

Response FileResponse(const Request& request, std::string content, std::string content_type) {
  Response response{.content_type = std::move(content_type),
                    .headers = {{"Accept-Ranges", "bytes"}, {"ETag", '"' + ETag(content) + '"'}}};
  const long long size = content.size();
  const std::string total = "/" + std::to_string(size);
  const auto range = ParseRange(request.Header("Range"), size);
  if (!range) {
    response.body = std::move(content);
  } else if (range->first >= size) {
    // Reached when the start lies at or past the end, as for "bytes=1000-" of 1000 bytes.
    response.status = 416;
    response.headers["Content-Range"] = "bytes *" + total;
  } else {
    response.status = 206;
    response.headers["Content-Range"] =
        "bytes " + std::to_string(range->first) + "-" + std::to_string(range->last) + total;
    // Both ends count, so "bytes=0-99" takes 100 bytes.
    response.body = content.substr(range->first, range->last - range->first + 1);
  }
  return response;
}

}  // namespace local_service
