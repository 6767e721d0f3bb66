/*
 * Converts text between UTF-8 and UTF-16 with Boost.Nowide, and cuts it without splitting a
 * surrogate pair.
 */
#include "platform/base/text.h"

#include <boost/nowide/utf/convert.hpp>

namespace nbase {

WString Utf8ToWide(std::string_view text) {
  return boost::nowide::utf::convert_string<char16_t>(text.data(), text.data() + text.size());
}

std::string WideToUtf8(WStringView text) {
  using Utf16 = boost::nowide::utf::utf_traits<char16_t>;
  // Boost would swallow the unit that follows a lone surrogate.
  WString whole(text);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // At the last unit, whole[i + 1] is the string's terminating null, which is no second
    // surrogate.
    if (Utf16::is_first_surrogate(whole[i]) && Utf16::is_second_surrogate(whole[i + 1])) {
      ++i;
    } else if (Utf16::is_first_surrogate(whole[i])) {
      whole[i] = u'\uFFFD';
    }
  }
  return boost::nowide::utf::convert_string<char>(whole.data(), whole.data() + whole.size());
}

WStringView CutText(WStringView text, std::size_t max_units) {
  if (text.size() <= max_units) return text;
  // With max_units 3 and a pair in units 2 and 3, text[2] is its first half, so 2 units remain.
  const bool splits_pair = max_units > 0 && (text[max_units - 1] & 0xFC00) == 0xD800;
  return text.substr(0, splits_pair ? max_units - 1 : max_units);
}

}  // namespace nbase
