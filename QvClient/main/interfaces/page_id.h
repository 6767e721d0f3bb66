#pragma once

// The main window's own pages. Channels and rank lists have the ids that the service gives them.
enum PageId : int {
  kPageSearch = 100000001,
  kPagePersonalCenter = 100000002,
  kPageCategory = 100000003,
  kPageLoading = 100000004,
  kPageUpcoming = 100000005,
  kPagePlayDate = 100000006,
};
