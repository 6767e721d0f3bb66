#include "QvClient/downloads/download_queue.h"
#include "QvClient/frame/download/downloaded_task_window.h"
#include "QvClient/frame/download/downloading_task_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"

namespace {

// Makes the download tabs' windows for the personal centre, and is registered while it lives. The
// downloading tab shows the client's one download queue.
class CDownloadTabs : public CDownloadTabsInterface {
 public:
  explicit CDownloadTabs(CDownloadQueue& queue) : queue_(queue) {
    registration_.Register<CDownloadTabsInterface>(this);
  }

  CDownloadTaskWindowInterface* CreateTaskWindow(DownloadTab tab, HWND parent,
                                                 const std::string& title) override {
    const ui::WindowOptions options{ui::WindowKind::kChild, parent, nbase::Utf8ToWide(title)};
    if (tab == DownloadTab::kDownloading) {
      return ui::Window::Create(std::make_unique<CDownloadingTaskWindow>(queue_), options);
    }
    return ui::Window::Create(std::make_unique<CDownloadedTaskWindow>(), options);
  }

 private:
  CDownloadQueue& queue_;
  CInterfaceRegistration registration_;
};

}  // namespace

std::unique_ptr<CDownloadTabsInterface> MakeDownloadTabs(CDownloadQueue& queue) {
  return std::make_unique<CDownloadTabs>(queue);
}
