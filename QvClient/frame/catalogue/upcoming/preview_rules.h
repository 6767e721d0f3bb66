#pragma once

#include <cstddef>
#include <optional>
#include <span>

// A card of the upcoming list, with its edges as they are seen in the window.
struct PreviewCandidate {
  int top;
  int bottom;
  bool has_preview;
};

// How much of a card may be out of view, above and below, before it loses the preview.
struct PreviewTolerance {
  int above;
  int below;
};

// Which card the preview belongs to after the list has moved. It stays with `current` until that
// leaves the view, and then goes to the nearest card that has not. Nothing when there is none.
std::optional<std::size_t> ChoosePreviewCard(std::span<const PreviewCandidate> cards,
                                             std::size_t current, int view_height,
                                             PreviewTolerance tolerance);
