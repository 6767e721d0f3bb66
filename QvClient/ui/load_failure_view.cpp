#include "QvClient/ui/load_failure_view.h"

#include "QvClient/data/config/edition.h"
#include "platform/kit/box.h"
#include "platform/kit/label.h"

bool CLoadFailureView::Attach(ui::Box& root, std::function<void()> retry) {
  ui::Box* view = nullptr;
  if (!root.Require("load_failure", view) || !view->Require("loading_img", picture_) ||
      !view->Require("loading_tip", tip_) || !view->Require("retry_btn", retry_button_)) {
    return false;
  }
  view_ = view;
  retry_ = std::move(retry);
  retry_button_->SetVisible(false);
  retry_button_->AttachClick([this] { OnRetryClick(); });
  return true;
}

void CLoadFailureView::ShowLoading() {
  SetState("channel_page_loading", u"网络加载中");
}

void CLoadFailureView::ShowFailure(WStringView text) {
  if (!view_) return;
  SetState("channel_page_failed",
           text.empty() ? ByEdition(u"网络加载失败", u"网络错误，请检查网络设置") : text);
  retry_button_->SetEnabled(true);
  retry_button_->SetVisible(true);
}

void CLoadFailureView::Hide() {
  if (view_) view_->SetVisible(false);
}

bool CLoadFailureView::IsShown() const {
  return view_ && view_->IsVisible();
}

void CLoadFailureView::SetState(const char* picture_class, WStringView text) {
  if (!view_) return;
  picture_->SetAttribute("class", picture_class);
  tip_->SetText(text);
  view_->SetVisible(true);
}

void CLoadFailureView::OnRetryClick() {
  ShowLoading();
  retry_button_->SetEnabled(false);
  if (retry_) retry_();
}
