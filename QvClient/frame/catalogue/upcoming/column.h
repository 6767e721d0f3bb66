#pragma once

// The option bar and the list share one column, which has two widths.
struct UpcomingColumn {
  bool is_wide;
  int width;

  static constexpr UpcomingColumn ForPageWidth(int page_width) {
    return page_width >= 1456 ? UpcomingColumn{true, 1432} : UpcomingColumn{false, 856};
  }
};
