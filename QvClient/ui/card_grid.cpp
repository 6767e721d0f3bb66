/*
 * Reads a grid's figures from the theme and works out its columns and card size from a width.
 */
#include "QvClient/ui/card_grid.h"

#include "platform/kit/theme.h"

GridFigures ReadGridFigures(std::string_view grid_class) {
  const auto figure = [grid_class](std::string_view name) {
    return ui::GetClassFigure(grid_class, name);
  };
  return {.most = figure("most"),
          .from = {figure("from"), figure("from2"), figure("from3")},
          .margins = figure("margins"),
          .gap = figure("gap"),
          .ratio = ui::GetClassNumber(grid_class, "ratio"),
          .extra_height = figure("extraheight")};
}

int GetNavigatorWidth() {
  return ui::GetClassFigure("navigator", "width");
}

// `from` has to run from widest to narrowest, as the loop stops at the first width reached. With
// most 6, from 1600, 1400 and 1200, margins 40 and gap 20, a width of 1300 gives 4 columns of
// (1300 - 40 - 60) / 4 = 300.
CardGrid ComputeCardGrid(const GridFigures& grid, int width) {
  int columns = grid.most;
  for (const int from : grid.from) {
    if (width + grid.beside >= from) break;
    --columns;
  }
  const int available = width - grid.margins - (columns - 1) * grid.gap;
  if (columns <= 0 || available <= 0) return {};
  const int item_width = available / columns;
  const int item_height = static_cast<int>(static_cast<float>(grid.ratio) * item_width);
  return {columns, grid.gap, {item_width, item_height + grid.extra_height}};
}
