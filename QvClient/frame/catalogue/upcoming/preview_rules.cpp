/*
 * Picks the list index that gets the preview from card edges and tolerances alone. `current` must
 * be a valid index into `cards`. A card without a preview may yield to the one before it if that
 * card's top is visible.
 */
#include "QvClient/frame/catalogue/upcoming/preview_rules.h"

std::optional<std::size_t> ChoosePreviewCard(std::span<const PreviewCandidate> cards,
                                             std::size_t current, int view_height,
                                             PreviewTolerance tolerance) {
  // With a tolerance of 40, a top at -40 still counts as in view, and -41 does not.
  const auto is_above = [&](std::size_t i) { return cards[i].top < -tolerance.above; };
  const auto is_below = [&](std::size_t i) {
    return cards[i].bottom > view_height + tolerance.below;
  };
  const auto follows_card_in_view = [&](std::size_t i) { return i > 0 && cards[i - 1].top >= 0; };

  if (is_above(current)) {
    for (std::size_t next = current + 1; next < cards.size(); ++next) {
      if (!is_above(next)) return next;
    }
    return std::nullopt;
  }

  if (is_below(current)) {
    // The index is unsigned, so 0 - 1 would wrap.
    if (current == 0) return std::nullopt;
    std::size_t previous = current - 1;
    while (previous > 0 && is_below(previous)) --previous;
    const bool skip = !cards[previous].has_preview && follows_card_in_view(previous) &&
                      cards[previous - 1].has_preview;
    return skip ? previous - 1 : previous;
  }

  return !cards[current].has_preview && follows_card_in_view(current) ? current - 1 : current;
}
