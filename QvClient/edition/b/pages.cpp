/*
 * Supplies edition B's factories for the search page and the rank page.
 */
#include "QvClient/edition/edition_pages.h"
#include "QvClient/frame/catalogue/jz_rank_list_page_window.h"
#include "QvClient/frame/search/search_page_window.h"

constexpr EditionPages kEditionBPages{
    .create_search_page = MakePage<CSearchPageWindow>,
    .create_rank_page = [](const channel::TopListStruct& rank_list) -> std::unique_ptr<ui::Window> {
      // Each call builds a new window, which the caller owns.
      return std::make_unique<CJzRankListPageWindow>(rank_list);
    },
};
