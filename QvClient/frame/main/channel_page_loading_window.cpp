/*
 * Ties the failure view to the window's root and starts it in the loading state; the parent is
 * looked up at each retry.
 */
#include "QvClient/frame/main/channel_page_loading_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"

std::string CChannelPageLoadingWindow::GetWindowClassName() const {
  return EditionName("ChannelLoadingPageFrame");
}

void CChannelPageLoadingWindow::InitWindow() {
  view_.Attach(*GetRoot(), [this] { ui::PostMessage(GetParent(), UWM_CHANNEL_PAGE_RETRY); });
  ShowLoading();
}
