/*
 * Reads libvlc's crop and aspect texts by matching them against a fixed run of separators, so that
 * one parser serves each of the forms.
 */
#include "player/geometry.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace player {
namespace {

// The numbers that stand around `separators`, or none when the text has another form.
std::vector<int> ParseNumbers(std::string_view text, std::string_view separators) {
  std::vector<int> numbers;
  while (true) {
    // The unsigned 16-bit type makes from_chars refuse "-1" and "70000".
    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc()) return {};
    numbers.push_back(number);
    text.remove_prefix(end - text.data());
    // A full match has one more number than separators: "16:9" gives {16, 9}, but "16:9x" gives
    // none.
    if (separators.empty()) return text.empty() ? numbers : std::vector<int>();
    if (!text.starts_with(separators.front())) return {};
    text.remove_prefix(1);
    separators.remove_prefix(1);
  }
}

}  // namespace

double ParseRatio(std::string_view text) {
  const auto n = ParseNumbers(text, ":");
  return n.empty() || n[1] == 0 ? 0 : static_cast<double>(n[0]) / n[1];
}

ui::VideoView::Crop ParseCrop(std::string_view text) {
  // "16:0" gives 0 here, then fails both forms below and ends as no crop.
  if (const double ratio = ParseRatio(text); ratio > 0) return ui::VideoView::CropRatio{ratio};
  if (const auto n = ParseNumbers(text, "x++"); !n.empty()) {
    return ui::Rect::At({n[2], n[3]}, {n[0], n[1]});
  }
  if (const auto n = ParseNumbers(text, "+++"); !n.empty()) {
    return ui::Insets{n[0], n[1], n[2], n[3]};
  }
  return {};
}

}  // namespace player
