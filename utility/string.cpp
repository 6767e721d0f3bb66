#include "utility/string.h"

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <boost/nowide/utf/utf.hpp>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <utility>

namespace utility::string {
namespace {

namespace utf = boost::nowide::utf;

constexpr char16_t kIdeographicSpace = u'\u3000';

bool IsAsciiSpace(char16_t unit) {
  return unit == ' ' || (unit >= '\t' && unit <= '\r');
}

// Qt changes the process's locale, and with it the decimal point.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

template <typename Convert, typename... Base>
auto ConvertOrZero(Convert convert, const std::string& text, Base... base) {
  errno = 0;
  const auto number = convert(text.c_str(), nullptr, base..., CLocale());
  return errno == ERANGE ? 0 : number;
}

template <typename Char>
std::basic_string<Char> Trim(std::basic_string_view<Char> text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return std::basic_string<Char>(text);
}

template <typename Char>
bool IsInteger(std::basic_string_view<Char> text) {
  if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && std::ranges::all_of(text, [](Char c) { return c >= '0' && c <= '9'; });
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

std::string WithoutBrokenSequences(std::string_view text) {
  std::string valid;
  for (auto next = text.begin(); next != text.end();) {
    const auto start = next;
    const utf::code_point code = utf::utf_traits<char>::decode(next, text.end());
    if (code != utf::illegal && code != utf::incomplete) valid.append(start, next);
  }
  return valid;
}

// Where the next switch's "--" stands, or the text's size.
std::size_t FindSwitch(WStringView text, std::size_t from) {
  bool quoted = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    const bool starts_word = i == 0 || text[i - 1] == ' ';
    if (!quoted && starts_word && text.substr(i).starts_with(u"--")) return i;
  }
  return text.size();
}

WStringView WithoutTrailingBlanks(WStringView text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::pair<WStringView, WStringView> SplitSwitch(WStringView text) {
  const std::size_t equals = text.find('=');
  if (equals == WStringView::npos) return {text, {}};
  return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

WString s2ws(std::string_view text) {
  return nbase::Utf8ToWide(text);
}

std::string ws2s(WStringView text) {
  return nbase::WideToUtf8(text);
}

WString s2u32ws(std::string_view text) {
  return s2ws(WithoutBrokenSequences(text));
}

bool IsUtf8(std::string_view text) {
  return WithoutBrokenSequences(text).size() == text.size();
}

std::int32_t stoi(const std::string& text) {
  const std::int64_t number = string::stoll(text);
  return std::in_range<std::int32_t>(number) ? number : 0;
}

std::int32_t stol(const std::string& text) {
  return string::stoi(text);
}

std::int64_t stoll(const std::string& text) {
  return ConvertOrZero(strtoll_l, text, 10);
}

std::uint32_t stoul(const std::string& text) {
  // As with a 32-bit strtoul, the magnitude must fit and a minus sign wraps around.
  constexpr std::int64_t kLimit = std::numeric_limits<std::uint32_t>::max();
  const std::int64_t number = string::stoll(text);
  return number >= -kLimit && number <= kLimit ? static_cast<std::uint32_t>(number) : 0;
}

std::uint64_t stoull(const std::string& text) {
  return ConvertOrZero(strtoull_l, text, 10);
}

float stof(const std::string& text) {
  return ConvertOrZero(strtof_l, text);
}

std::string trim(std::string_view text) {
  return Trim(text);
}

WString trim(WStringView text) {
  return Trim(text);
}

std::size_t find(std::string_view text, std::string_view wanted) {
  return ToLowerAscii(text).find(ToLowerAscii(wanted));
}

void replace(WString& text, WStringView from, WStringView to) {
  text = boost::replace_all_copy(text, from, to);
}

bool is_integer(std::string_view text) {
  return IsInteger(text);
}

bool is_integer(WStringView text) {
  return IsInteger(text);
}

bool IsWhiteSpace(WStringView text) {
  return std::ranges::all_of(
      text, [](char16_t unit) { return IsAsciiSpace(unit) || unit == kIdeographicSpace; });
}

CommandLine parse_cmdline(WStringView command_line) {
  CommandLine switches;
  std::size_t end = FindSwitch(command_line, 0);
  if (end > 0) switches.emplace(WithoutTrailingBlanks(command_line.substr(0, end)), u"");
  while (end < command_line.size()) {
    const std::size_t start = end + 2;
    end = FindSwitch(command_line, start);
    const WStringView text = WithoutTrailingBlanks(command_line.substr(start, end - start));
    if (text.empty()) continue;
    const auto [name, value] = SplitSwitch(text);
    const bool quoted = value.starts_with('"') && value.ends_with('"');
    switches[WString(name)] = quoted ? value : value.substr(0, value.find(' '));
  }
  return switches;
}

CommandLine parse_cmdline(int argc, const char* const* argv) {
  CommandLine switches;
  if (argc > 0) switches.emplace(s2ws(argv[0]), u"");
  for (int i = 1; i < argc; ++i) {
    const WString argument = s2ws(argv[i]);
    if (!argument.starts_with(u"--") || argument == u"--") continue;
    const auto [name, value] = SplitSwitch(WStringView(argument).substr(2));
    switches[WString(name)] = value;
  }
  return switches;
}

}  // namespace utility::string
