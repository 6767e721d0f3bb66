#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Wide text is UTF-16 and written u"..."; narrow text is UTF-8.
using WString = std::u16string;
using WStringView = std::u16string_view;

namespace nbase {

// Neither conversion fails: a bad byte or a lone surrogate becomes U+FFFD.
WString Utf8ToWide(std::string_view text);
std::string WideToUtf8(WStringView text);

// The first `max_units` units of `text`, or one fewer where that would split a surrogate pair.
WStringView CutText(WStringView text, std::size_t max_units);

}  // namespace nbase
