#include "utility/net/url.h"

#include <ranges>
#include <string_view>

namespace utility::url {
namespace {

constexpr auto npos = std::string_view::npos;

// What follows the first `marker`; empty when there is none.
std::string_view After(std::string_view text, std::string_view marker) {
  const auto position = text.find(marker);
  return position == npos ? std::string_view() : text.substr(position + marker.size());
}

std::string_view Before(std::string_view text, char marker) {
  return text.substr(0, text.find(marker));
}

}  // namespace

bool UrlAppendParams(std::string& url, const ParamMap& params) {
  if (url.find('?') == npos) url += '?';
  for (const auto& [key, value] : params) url += '&' + key + '=' + value;
  return true;
}

std::string ExtractSignSource(const std::string& url, const std::string& method,
                              const ParamMap& headers, const ParamMap& params) {
  const std::string_view rest = After(url, "://");
  const auto path_start = rest.find('/');
  if (path_start == npos) return {};
  const auto query_start = rest.find('?');

  std::string source = method + '\n';
  for (const auto& [key, value] : headers) source += key + ':' + value + '\n';
  source += rest.substr(0, query_start > path_start ? query_start : npos).substr(path_start);
  char separator = '?';
  for (const auto& [key, value] : params) {
    source += separator + key;
    if (!value.empty()) source += '=' + value;
    separator = '&';
  }
  return source;
}

std::string ParseZELKJump(const std::string& link, ParamMap& params) {
  const std::string_view rest = After(link, "zelkjump://");
  for (const auto range : std::views::split(After(rest, "?"), '&')) {
    const std::string_view piece(range.begin(), range.end());
    if (piece.find('=') != npos) params[std::string(Before(piece, '='))] = After(piece, "=");
  }
  return std::string(Before(rest, '?'));
}

}  // namespace utility::url
