/*
 * Reads attribute values: numbers, groups of four, lengths, alignments and words. Nothing here
 * reports an error; text that cannot be read falls back to a default such as 0, false or
 * Align::kStart.
 */
#include "platform/kit/internal/attributes.h"

#include <array>
#include <charconv>

#include "platform/kit/control.h"

namespace ui {
namespace {

// One number stands for all four, so "5" gives 5,5,5,5. With commas they are read in order, and a
// fifth is ignored.
std::array<int, 4> ParseNumbers(std::string_view text) {
  std::array<int, 4> numbers{};
  if (text.find(',') == text.npos) {
    numbers.fill(ParseInt(text));
    return numbers;
  }
  for (int& number : numbers) {
    number = ParseInt(text);
    const auto comma = text.find(',');
    text = comma == text.npos ? "" : text.substr(comma + 1);
  }
  return numbers;
}

}  // namespace

int ParseInt(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  int number = 0;
  // On failure or overflow from_chars leaves the number at 0. It stops at the first character that
  // does not fit: "12px" gives 12.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

bool ParseBool(std::string_view text) {
  return text == "true";
}

int ParseLength(std::string_view text) {
  if (text == "stretch") return kStretch;
  // Negative lengths are raised to 0, so "-5" gives 0.
  return text == "auto" ? kAuto : std::max(0, ParseInt(text));
}

Size ParseSize(std::string_view text) {
  const auto numbers = ParseNumbers(text);
  return {numbers[0], numbers[1]};
}

Insets ParseInsets(std::string_view text) {
  const auto [left, top, right, bottom] = ParseNumbers(text);
  return {left, top, right, bottom};
}

Rect ParseRect(std::string_view text) {
  const auto [left, top, right, bottom] = ParseNumbers(text);
  return {left, top, right, bottom};
}

Align ParseAlign(std::string_view text) {
  if (text == "center") return Align::kCenter;
  return text == "right" || text == "bottom" || text == "end" ? Align::kEnd : Align::kStart;
}

// The words are views into the text, whose buffer must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const auto length = std::min(text.find(' '), text.size());
    // A second space in a row gives length 0 and adds no word.
    if (length > 0) words.push_back(text.substr(0, length));
    text.remove_prefix(std::min(length + 1, text.size()));
  }
  return words;
}

}  // namespace ui
