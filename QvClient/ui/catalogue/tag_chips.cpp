/*
 * Builds chips one by one, each fixed to its measured text plus padding, and subtracts them from
 * the width until one does not fit.
 */
#include "QvClient/ui/catalogue/tag_chips.h"

#include "platform/kit/box.h"
#include "platform/kit/label.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

// The gap between two chips, and what a chip adds to its text's width: the theme's.
int Figure(std::string_view name) {
  return ui::GetClassFigure("genre_chips", name);
}

std::unique_ptr<ui::Label> MakeChip(const std::string& text) {
  auto chip = std::make_unique<ui::Label>();
  chip->SetText(nbase::Utf8ToWide(text));
  chip->SetAttribute("class", "genre_chip");
  chip->SetFixedSize(
      {ui::MeasureText(chip->GetText(), chip->GetFont()).width + Figure("padding"), ui::kStretch});
  return chip;
}

}  // namespace

void FillTagChips(ui::HBox& box, const std::vector<std::string>& texts, int width) {
  box.SetChildMargin(Figure("gap"));
  box.RemoveAll();
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    std::unique_ptr<ui::Label> chip = MakeChip(text);
    if (chip->GetFixedWidth() > width) break;
    // With a width of 100 and a gap of 8, a chip of 40 leaves 52, so one of 52 still fits: the
    // last chip needs no room for a gap after it.
    width -= chip->GetFixedWidth() + Figure("gap");
    box.Add(std::move(chip));
  }
}
