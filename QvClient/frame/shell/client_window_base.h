#pragma once

#include <any>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/shell/nothing_window.h"
#include "QvClient/frame/shell/notice.h"
#include "platform/kit/window.h"

// Base of content windows that issue requests and lay their boxes out by width. One that refills a
// list keeps its boxes in a CBoxPool. UI thread only.
class CQvClientWindowBase : public ui::WindowImplBase, public CancelableClient {
 public:
  std::string GetWindowClassName() const override;

  // Openers call it right before they show the window.
  virtual void OnBeforeShow() {}

  // A dialog opened meanwhile should be owned by the cover; see RequestParentHideCover.
  void ShowObscureCover() { cover_.Show(); }
  bool IsObscureCoverVisible() const { return cover_.IsVisible(); }
  HWND GetObscureCoverHwnd() const { return cover_.GetHwnd(); }

  // Shows the text for two seconds in the label "sidebar_tip", if the skin has one, with the look
  // of its kind.
  void ShowSidebarTip(const WString& text, NoticeKind kind);

 protected:
  std::string GetSkinFolder() const override { return "main"; }
  LRESULT HandleMessage(const ui::Message& message) override;

  // Called for every new size, and with `relayout` by RelayoutToWidth.
  virtual void OnLayoutWidth(int /*width*/, bool /*relayout*/) {}
  void RelayoutToWidth() { OnLayoutWidth(GetSize().width, true); }

  // For a dialog over another window's cover, when it is done.
  void RequestParentHideCover() const;
  void NotifyParent(WPARAM code, std::any datum) const;

 private:
  CObscureCover cover_{*this};
};
