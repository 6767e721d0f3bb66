#include "QvClient/ui/catalogue/tag_chips.h"

#include "platform/kit/box.h"
#include "platform/kit/label.h"
#include "platform/kit/text_metrics.h"

namespace {

constexpr int kGap = 6;
constexpr int kPadding = 4;

std::unique_ptr<ui::Label> MakeChip(const std::string& text) {
  auto chip = std::make_unique<ui::Label>();
  chip->SetText(nbase::Utf8ToWide(text));
  chip->SetAttribute("class", "genre_chip");
  chip->SetFixedSize(
      {ui::MeasureText(chip->GetText(), chip->GetFont()).width + kPadding, ui::kStretch});
  return chip;
}

}  // namespace

void FillTagChips(ui::HBox& box, const std::vector<std::string>& texts, int width) {
  box.SetChildMargin(kGap);
  box.RemoveAll();
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    std::unique_ptr<ui::Label> chip = MakeChip(text);
    if (chip->GetFixedWidth() > width) break;
    width -= chip->GetFixedWidth() + kGap;
    box.Add(std::move(chip));
  }
}
