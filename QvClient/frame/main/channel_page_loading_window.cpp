#include "QvClient/frame/main/channel_page_loading_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/label.h"

std::string CChannelPageLoadingWindow::GetWindowClassName() const {
  return EditionName("ChannelLoadingPageFrame");
}

void CChannelPageLoadingWindow::InitWindow() {
  Require("loading_img", picture_);
  Require("loading_tip", tip_);
  if (Require("retry_btn", retry_)) {
    retry_->SetVisible(false);
    retry_->AttachClick(nbase::Bind(&CChannelPageLoadingWindow::OnRetryClick, this));
  }
  ShowLoading();
}

void CChannelPageLoadingWindow::ShowLoading() {
  ShowState("channel_page_loading", u"网络加载中");
}

void CChannelPageLoadingWindow::ShowNetworkError() {
  ShowState("channel_page_failed", ByEdition(u"网络加载失败", u"网络错误，请检查网络设置"));
  if (!retry_) return;
  retry_->SetEnabled(true);
  retry_->SetVisible(true);
}

void CChannelPageLoadingWindow::ShowState(const char* picture_class, WStringView text) {
  if (!picture_ || !tip_) return;
  picture_->SetAttribute("class", picture_class);
  tip_->SetText(text);
}

void CChannelPageLoadingWindow::OnRetryClick() {
  ui::PostMessage(GetParent(), UWM_CHANNEL_PAGE_RETRY);
  ShowLoading();
  retry_->SetEnabled(false);
}
