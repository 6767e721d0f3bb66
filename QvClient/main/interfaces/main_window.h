#pragma once

#include <memory>

#include "platform/kit/window.h"

class CDownloadQueue;
class CMainInterface;
class CPipeServer;
class CPlayService;
namespace channel {
struct TopListStruct;
}

// The pages that differ between the editions. Each program's entry point supplies its own, so that
// neither carries the other's.
struct EditionPages {
  std::unique_ptr<ui::Window> (*create_search_page)();
  // One window for each rank list.
  std::unique_ptr<ui::Window> (*create_rank_page)(const channel::TopListStruct& rank_list);
};

// Makes the main window, centred on the screen, which then starts the client's other windows,
// hands `downloads` and `play` to those that show them and serves `pipe_server` once it can take
// commands. The kit owns it. Null when its skin could not be built. Defined with the window, in
// frame/main. UI thread only.
CMainInterface* CreateMainWindow(const EditionPages& edition_pages, CPipeServer& pipe_server,
                                 CDownloadQueue& downloads, CPlayService& play);
