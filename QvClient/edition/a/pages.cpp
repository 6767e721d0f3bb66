#include "QvClient/edition/edition_pages.h"
#include "QvClient/frame/catalogue/qv_rank_list_page_window.h"

constexpr EditionPages kEditionAPages{
    .create_rank_page = [](const channel::TopListStruct& rank_list) -> std::unique_ptr<ui::Window> {
      return std::make_unique<CQvRankListPageWindow>(rank_list);
    },
};
