#pragma once

#include <array>
#include <string_view>

#include "platform/kit/geometry.h"

// How the catalogue's and the personal centre's grids share a width among their cards: one rule,
// with each grid's figures, which the theme gives by a class. Pure functions, except that reading
// the theme is the kit's, on the UI thread.

// How the cards of a grid share its width.
struct CardGrid {
  int columns = 0;  // 0 before the window has a usable width: one card to a row then.
  int gap = 0;
  ui::Size item_size;

  bool operator==(const CardGrid&) const = default;
};

struct GridFigures {
  int most = 0;               // Columns from the first width of `from` on.
  std::array<int, 3> from{};  // Below each, one column fewer.
  int margins = 0;            // Beside the cards, on both sides together.
  int gap = 0;                // Between two cards of a row.
  double ratio = 0;           // A card's height for its width,
  int extra_height = 0;       // and what its caption adds to that.
  // Added to the width before it is held against `from`: a page beside the navigator keeps the
  // whole window's columns.
  int beside = 0;
};

// The attributes "most", "from", "from2", "from3", "margins", "gap", "ratio" and "extraheight" of a
// class of the theme; those it lacks are 0.
GridFigures ReadGridFigures(std::string_view grid_class);

// The width of the navigator beside the channel and list pages, a figure of the theme.
int GetNavigatorWidth();

CardGrid ComputeCardGrid(const GridFigures& grid, int width);
