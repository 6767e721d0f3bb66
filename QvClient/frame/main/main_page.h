#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/interfaces/main_window.h"
#include "platform/base/text.h"
#include "platform/kit/window.h"

// What the search page is asked to look for.
struct SearchQuery {
  WString keyword;
  SearchSource source = SearchSource::kMainBar;
  bool add_to_history = false;
  // What the usage events call the page that the search was started from.
  std::string portal;

  bool operator==(const SearchQuery&) const = default;
};

// What a switch hands the page that it shows, besides showing it: a search's keyword, or the tab of
// the personal centre to open.
using PageArgument = std::variant<std::monostate, SearchQuery, PersonalCenterTab>;

// Mix-in of a window that the main window shows beside its navigator. The page is created as a
// child window when first needed, and kept. It covers the main window's right and bottom edges, so
// its skin has sizebox="0,0,4,4". UI thread only.
class CMainPage {
 public:
  // Each time the page is chosen, also when it is already showing. It has its size by then.
  virtual void OnPageShown() {}
  // Just before OnPageShown, when the switch carries an argument.
  virtual void OnPageArgument(const PageArgument& /*argument*/) {}
  virtual void OnPageHidden() {}

  // Only while the page is showing.
  virtual void OnMainWindowMoved() {}
  virtual void OnMainWindowActivated(bool /*active*/) {}

 protected:
  ~CMainPage() = default;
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

// Every page with a PageId.
std::vector<PageFactory> GetPageFactories(const EditionPages& edition_pages);

// The message centre, which the main window shows over its cover. It is a CMessageCentre.
std::unique_ptr<ui::Window> CreateMessageWindow();
