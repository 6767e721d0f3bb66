/*
 * Breaks a row of options into lines and places each by its margins.
 */
#include "QvClient/ui/catalogue/option_row_box.h"

std::vector<WrapPlace> WrapIntoLines(std::span<const int> widths, const WrapRule& rule) {
  std::vector<WrapPlace> places;
  WrapPlace next;
  for (const int width : widths) {
    if (next.left + width > rule.width) next = {next.line + 1, rule.indent};
    places.push_back(next);
    next.left += width + rule.gap;
  }
  return places;
}

void COptionRowBox::Wrap(const WrapRule& rule) {
  const std::vector<ui::Control*> options = GetItems();
  std::vector<int> widths;
  for (const ui::Control* option : options) widths.push_back(option->GetContentWidth());

  const std::vector<WrapPlace> places = WrapIntoLines(widths, rule);
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int centering = (line_height_ - options[i]->GetFixedHeight()) / 2;
    options[i]->SetMargin({places[i].left, places[i].line * line_height_ + centering, 0, 0});
  }
  SetFixedHeight(places.empty() ? 0 : (places.back().line + 1) * line_height_);
}
