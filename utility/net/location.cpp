#include "utility/net/location.h"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <string_view>

#include "utility/net/http_client.h"
// The library's sources, which Debian ships as headers only. No other file may include them.
#include <boost/url/src.hpp>

namespace utility::net {
namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

bool IsIn(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

bool IsScheme(std::string_view text) {
  if (text.empty() || !IsIn(kLetters, text.front())) return false;
  return std::ranges::all_of(
      text, [](char c) { return IsIn(kLetters, c) || IsIn(kDigits, c) || IsIn("+-.", c); });
}

// What may begin a path segment.
bool IsPathCharacter(char c) {
  return IsIn(kLetters, c) || IsIn(kDigits, c) || IsIn("-._~!$&'()*+,;=:@%/", c);
}

// The parser asserts, instead of answering, when a scheme is followed by one character alone that
// cannot begin a path: "a:?", "a:[", "a: ".
bool TripsTheParser(std::string_view text) {
  const std::size_t colon = text.find(':');
  return colon != std::string_view::npos && colon + 2 == text.size() &&
         IsScheme(text.substr(0, colon)) && !IsPathCharacter(text.back());
}

// An address that the client could have asked for, with a port of digits. The parser takes more,
// and asserts on some of it.
bool IsRequestable(const std::string& url) {
  bool tls = false;
  std::string host, port, target;
  return CHttpClient::ParseUrl(url, tls, host, port, target) &&
         std::ranges::all_of(
             host,
             [](char c) { return IsIn(kLetters, c) || IsIn(kDigits, c) || IsIn("-._:", c); }) &&
         std::ranges::all_of(port, [](char c) { return IsIn(kDigits, c); });
}

}  // namespace

std::optional<std::string> ResolveLocation(const std::string& requested,
                                           const std::string& location) {
  if (!IsRequestable(requested) || TripsTheParser(location)) return std::nullopt;
  const auto base = boost::urls::parse_uri(requested);
  const auto reference = boost::urls::parse_uri_reference(location);
  if (!base || !reference) return std::nullopt;
  boost::urls::url resolved;
  if (!boost::urls::resolve(*base, *reference, resolved)) return std::nullopt;
  return std::string(resolved.buffer());
}

}  // namespace utility::net
