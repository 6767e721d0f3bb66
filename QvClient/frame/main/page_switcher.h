#pragma once

#include <map>
#include <string>
#include <vector>

#include "QvClient/frame/main/catalogue_index.h"
#include "QvClient/frame/main/main_page.h"

// Decides which page the main window shows. Channel pages are the main window's own controls, which
// the delegate fills; every other page is a window, kept on the host control. UI thread only.
class CPageSwitcher : public virtual nbase::SupportWeakCallback {
 public:
  class Delegate {
   public:
    // Before every switch: hides the channel page and stops whatever moves in it.
    virtual void HideChannel() = 0;
    virtual void ShowChannel(const channel::ChannelNavigatorStruct& channel) = 0;
    virtual void OnPageChanged(PageKey page) = 0;

   protected:
    ~Delegate() = default;
  };

  CPageSwitcher(Delegate& delegate, ui::Control& host, const CatalogueIndex& index,
                const EditionPages& edition_pages);

  // False, with nothing changed, when there is no such page. A page window receives the argument; a
  // channel has no use for one.
  bool Show(PageKey page, const PageArgument& argument = {});
  void ShowPrevious() { Show(previous_); }

  PageKey current() const { return current_; }
  // Null unless a channel page is showing.
  const channel::ChannelNavigatorStruct* GetCurrentChannel() const;
  // Null unless a page window with that mix-in is showing.
  CMainPage* GetCurrentPage() const;
  // What the usage events call the current page.
  std::string GetCurrentPageName() const;

  // Creates the window, hidden, on first use. Null when there is no such page window.
  ui::Window* GetPageWindow(PageKey page);

 private:
  const PageFactory* FindFactory(PageKey page) const;
  const channel::ChannelNavigatorStruct* FindChannel(PageKey page) const;
  ui::Window* CreatePageWindow(PageKey page) const;
  void HideCurrentPage();
  void PlaceCurrentWindow() const;

  Delegate& delegate_;
  ui::Control& host_;
  const CatalogueIndex& index_;
  const EditionPages edition_pages_;
  const std::vector<PageFactory> factories_;

  std::map<PageKey, nbase::WeakPtr<ui::Window>> windows_;
  nbase::WeakPtr<ui::Window> current_window_;
  PageKey current_;
  PageKey previous_;
};
