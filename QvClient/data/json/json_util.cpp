#include "QvClient/data/json/json_util.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace json_util {

const Json& At(const Json& object, std::string_view key) {
  const Json* member = object.as_object().if_contains(key);
  if (!member) throw std::out_of_range("no key named " + std::string(key));
  return *member;
}

bool IsIdText(std::string_view text) {
  return text.size() <= kMaxIdDigits &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string AsIdText(const Json& json) {
  const std::string_view text = json.as_string();
  if (!IsIdText(text)) throw std::out_of_range("an id that is not a number");
  return std::string(text);
}

std::uint64_t AsDramaId(const Json& json) {
  const auto id = json.to_number<std::int64_t>();
  if (id < 0) throw std::out_of_range("a negative drama id");
  return static_cast<std::uint64_t>(id);
}

std::string AsBoundedText(const Json& json, std::size_t max_bytes) {
  const std::string_view text = json.as_string();
  if (text.size() > max_bytes) {
    throw std::length_error("a text of " + std::to_string(text.size()) + " bytes");
  }
  return std::string(text);
}

WString AsShownText(const Json& json) {
  return nbase::Utf8ToWide(AsShortText(json));
}

float AsScore(const Json& json) {
  // "9.5", or a few characters more; anything longer is no score.
  constexpr std::size_t kMaxScoreBytes = 32;
  if (json.is_number()) return As<float>(json);
  if (!json.is_string() || json.get_string().empty()) return 0;
  if (json.get_string().size() > kMaxScoreBytes) throw std::length_error("a score that long");
  return TextToFloat(As<std::string>(json));
}

std::string AsYear(const Json& json) {
  if (json.is_int64()) return std::to_string(As<int>(json));
  return json.is_string() ? As<std::string>(json) : std::string();
}

float TextToFloat(const std::string& text) {
  static const locale_t kPlainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  char* end = nullptr;
  errno = 0;
  const float number = strtof_l(text.c_str(), &end, kPlainLocale);
  if (end == text.c_str()) throw std::invalid_argument("invalid stof argument");
  if (errno == ERANGE || !std::isfinite(number)) {
    throw std::out_of_range("stof argument out of range");
  }
  return number;
}

int Truncate(double number) {
  using Limits = std::numeric_limits<int>;
  const double whole = std::trunc(number);
  // Written so that NaN fails too.
  if (!(whole >= Limits::min() && whole <= Limits::max())) {
    throw std::out_of_range("number does not fit an integer");
  }
  return static_cast<int>(whole);
}

}  // namespace json_util
