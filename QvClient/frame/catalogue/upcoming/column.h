#pragma once

#include <string_view>

#include "platform/kit/theme.h"

// The option bar and the list share one column, which has two widths.
struct UpcomingColumn {
  bool is_wide;
  int width;

  // The page width from which the column is wide, and its two widths, are the theme's. UI thread
  // only.
  static UpcomingColumn ForPageWidth(int page_width) {
    const auto figure = [](std::string_view name) {
      return ui::GetClassFigure("upcoming_column", name);
    };
    return page_width >= figure("widefrom") ? UpcomingColumn{true, figure("widewidth")}
                                            : UpcomingColumn{false, figure("narrowwidth")};
  }
};
