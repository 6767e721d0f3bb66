/*
 * Text helpers for HTTP: splitting, numbers, URL encoding and multipart forms. The splitting
 * functions return views into their input, which must outlive them.
 */
#include "tools/local_service/http/text.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <tuple>

namespace local_service {
namespace {

using CurlText = std::unique_ptr<char, decltype(&curl_free)>;

}  // namespace

std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text,
                                                        std::string_view separator) {
  const auto at = text.find(separator);
  if (at == text.npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + separator.size())};
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::string_view piece; !text.empty();) {
    std::tie(piece, text) = SplitOnce(text, separator);
    if (!piece.empty()) pieces.push_back(piece);
  }
  return pieces;
}

std::optional<long long> ToNumber(std::string_view text) {
  long long number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // Without the second test, "12x" would pass as 12.
  if (error != std::errc() || end != text.end()) return std::nullopt;
  return number;
}

std::string UrlEncode(std::string_view text) {
  // For a length of 0 curl measures the text itself, which a view without a terminating zero can't
  // allow.
  if (text.empty()) return {};
  return CurlText(curl_easy_escape(nullptr, text.data(), text.size()), curl_free).get();
}

std::string UrlDecode(std::string text) {
  // Before the decoding, so that an encoded plus, "%2B", remains a plus.
  std::ranges::replace(text, '+', ' ');
  int size = 0;
  const CurlText decoded(curl_easy_unescape(nullptr, text.c_str(), text.size(), &size), curl_free);
  // The size is passed on because the decoded text may contain zero bytes.
  return std::string(decoded.get(), size);
}

std::map<std::string_view, std::string_view> ParseMultipart(std::string_view content_type,
                                                            std::string_view body) {
  const std::string boundary = "--" + std::string(SplitOnce(content_type, "boundary=").second);
  std::map<std::string_view, std::string_view> fields;
  // The first boundary has no line break before it and is skipped separately. For the others, the
  // line break belongs to the boundary and not to the content.
  for (const std::string_view part : Split(SplitOnce(body, boundary).second, "\r\n" + boundary)) {
    const auto [head, content] = SplitOnce(part, "\r\n\r\n");
    // The space before "name" keeps "filename" from matching.
    fields[SplitOnce(SplitOnce(head, " name=\"").second, "\"").first] = content;
  }
  return fields;
}

}  // namespace local_service
