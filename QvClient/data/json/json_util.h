#pragma once

#include <boost/json/value.hpp>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/text.h"

// Exact conversions of JSON values. Whatever does not fit throws a std::exception. Any thread.
namespace json_util {

using Json = boost::json::value;

// Reads every element of an array with `ReadElement`.
template <auto ReadElement>
auto ListOf(const Json& json) {
  const boost::json::array& array = json.as_array();
  std::vector<decltype(ReadElement(json))> list;
  list.reserve(array.size());
  for (const Json& element : array) list.push_back(ReadElement(element));
  return list;
}

// A flag, a number, a text, or a list of these. An integer may be written 5.0 but not 5.5, and a
// flag is never 0 or 1.
template <typename T>
T As(const Json& json) {
  if constexpr (std::same_as<T, bool>) {
    return json.as_bool();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return json.to_number<T>();
  } else if constexpr (std::same_as<T, std::string>) {
    return T(std::string_view(json.as_string()));
  } else if constexpr (std::same_as<T, WString>) {
    return nbase::Utf8ToWide(json.as_string());
  } else {
    return ListOf<As<typename T::value_type>>(json);
  }
}

// An absent or null key gives zero, false or nothing, not the member's default.
template <typename T>
void GetValue(const boost::json::object& object, std::string_view key, T& member) {
  const Json* json = object.if_contains(key);
  member = json && !json->is_null() ? As<T>(*json) : T();
}

// The member `key` of an object, which must be there.
const Json& At(const Json& object, std::string_view key);

// The longest id that the service hands out as text: the digits of a 64-bit number.
inline constexpr std::size_t kMaxIdDigits = 20;
// Addresses, which the service encrypts, and signatures are long; nothing else comes near this.
inline constexpr std::size_t kMaxAddressBytes = 8 * 1024;
// Codes, names and titles.
inline constexpr std::size_t kMaxShortTextBytes = 1024;

// An id as a text: empty, or up to kMaxIdDigits decimal digits. The rule for every id that is read,
// from the service or from the local store.
bool IsIdText(std::string_view text);
// A text of at most `kMaxBytes` bytes.
template <std::size_t kMaxBytes>
bool FitsIn(std::string_view text) {
  return text.size() <= kMaxBytes;
}
inline constexpr auto IsAddress = FitsIn<kMaxAddressBytes>;
inline constexpr auto IsShortText = FitsIn<kMaxShortTextBytes>;

// An id given as a text that IsIdText accepts. Anything else throws, so that no such id is stored,
// sent in an address or logged.
std::string AsIdText(const Json& json);

// A drama's id, which every window that opens a drama holds as a signed 64-bit number: a larger
// or a negative one throws.
std::uint64_t AsDramaId(const Json& json);

// A text of at most `kMaxBytes` bytes of UTF-8; a longer one throws.
std::string AsBoundedText(const Json& json, std::size_t max_bytes);
template <std::size_t kMaxBytes>
std::string AsBounded(const Json& json) {
  return AsBoundedText(json, kMaxBytes);
}
inline constexpr auto AsAddress = AsBounded<kMaxAddressBytes>;
inline constexpr auto AsShortText = AsBounded<kMaxShortTextBytes>;
// A short text as windows show it; a longer one throws.
WString AsShownText(const Json& json);

// A number, or a text that begins with one. An empty text or another kind gives 0.
float AsScore(const Json& json);

// A text, or an integer in decimal. Another kind gives an empty text.
std::string AsYear(const Json& json);

// The number that `text` begins with, whatever the process's locale.
float TextToFloat(const std::string& text);

// Drops the fraction.
int Truncate(double number);

}  // namespace json_util
