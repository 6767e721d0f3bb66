#pragma once

#include <memory>
#include <vector>

#include "QvClient/main/interfaces/main_interface.h"
#include "platform/base/text.h"
#include "platform/kit/window.h"

namespace channel {
struct TopListStruct;
}

// Mix-in of a window that the main window shows beside its navigator. The page is created as a
// child window when first needed, and kept. It covers the main window's right and bottom edges, so
// its skin has sizebox="0,0,4,4". UI thread only.
class CMainPage {
 public:
  // Each time the page is chosen, also when it is already showing. It has its size by then.
  virtual void OnPageShown() {}
  virtual void OnPageHidden() {}

  // Only while the page is showing.
  virtual void OnMainWindowMoved() {}
  virtual void OnMainWindowActivated(bool /*active*/) {}

 protected:
  ~CMainPage() = default;
};

// The page of search results, which each edition has in its own form.
class CSearchResultPage {
 public:
  // Asks for the first results, and shows the page once they are there. `portal` names the page
  // that the search was started from, for the usage events.
  virtual void StartSearch(const WString& keyword, SearchSource source,
                           const std::string& portal) = 0;

 protected:
  ~CSearchResultPage() = default;
};

// A page with a PageId. Choosing one that has no `create` only logs a line.
struct PageFactory {
  int id;
  WStringView window_name;  // Follows the edition's program word.
  std::unique_ptr<ui::Window> (*create)();
};

template <typename Page>
std::unique_ptr<ui::Window> MakePage() {
  return std::make_unique<Page>();
}

// The pages that differ between the editions. Each program's entry point supplies its own, so that
// neither carries the other's.
struct EditionPages {
  std::unique_ptr<ui::Window> (*create_search_page)();
  // One window for each rank list.
  std::unique_ptr<ui::Window> (*create_rank_page)(const channel::TopListStruct& rank_list);
};

// Every page with a PageId.
std::vector<PageFactory> GetPageFactories(const EditionPages& edition_pages);
