/*
 * Supplies edition A's factories for the search page and the rank page.
 */
#include "QvClient/edition/edition_pages.h"
#include "QvClient/frame/catalogue/qv_rank_list_page_window.h"
#include "QvClient/frame/search/mixed_search_page_window.h"

// The extern declaration in the header gives this constexpr table external linkage.
constexpr EditionPages kEditionAPages{
    .create_search_page = MakePage<CMixedSearchPageWindow>,
    .create_rank_page = [](const channel::TopListStruct& rank_list) -> std::unique_ptr<ui::Window> {
      return std::make_unique<CQvRankListPageWindow>(rank_list);
    },
};
