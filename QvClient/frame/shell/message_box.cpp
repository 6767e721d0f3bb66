#include "QvClient/frame/shell/message_box.h"

#include "QvClient/data/config/edition.h"
#include "platform/kit/button.h"

bool CMessageBoxWindow::Ask(HWND parent, Content content) {
  return Run(std::make_unique<CMessageBoxWindow>(std::move(content)), parent,
             EditionName(u"MsgBoxWindow")) == kOk;
}

bool CMessageBoxWindow::Confirm(HWND parent, const WString& question, Kind kind) {
  return Ask(parent, {.kind = kind, .text = question});
}

void CMessageBoxWindow::Notice(HWND parent, const WString& text, const WString& ok_text) {
  Ask(parent, {.kind = Kind::kNotice, .text = text, .ok_text = ok_text});
}

std::string CMessageBoxWindow::GetWindowClassName() const {
  return EditionName("MessageBoxFrame");
}

void CMessageBoxWindow::InitWindow() {
  ui::Label* text = nullptr;
  ui::Button* ok = nullptr;
  ui::Button* cancel = nullptr;
  ui::Box* root = nullptr;
  if (!Require("msg_box_text", text) || !Require("msg_box_btn_ok", ok) ||
      !Require("msg_box_btn_cancel", cancel) || !Require("root", root)) {
    return;
  }
  text->SetText(content_.text);
  if (!content_.ok_text.empty()) ok->SetText(content_.ok_text);
  if (!content_.cancel_text.empty()) cancel->SetText(content_.cancel_text);
  cancel->SetVisible(content_.kind != Kind::kNotice);
  ok->AttachClick(nbase::Bind(&CMessageBoxWindow::OnOk, this));
  cancel->AttachClick(nbase::Bind(&CMessageBoxWindow::OnCancel, this));

  const bool grave = content_.kind == Kind::kGraveQuestion;
  root->SetAttribute("class", grave ? "message_box_grave" : "message_box");
}

void CMessageBoxWindow::OnOk() {
  Finish(kOk);
  if (content_.on_ok) content_.on_ok();
}

void CMessageBoxWindow::OnCancel() {
  Finish(kDismissed);
  if (content_.on_cancel) content_.on_cancel();
}
