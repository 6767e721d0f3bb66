/*
 * Builds a label for each message with text and keeps the group's fixed height equal to the time
 * row plus its entries. SetMessages adds to what the list holds, so a group that is filled anew
 * needs ClearItems first. Each entry's resize event leads back to UpdateHeight, which keeps the
 * sum right when a text wraps differently.
 */
#include "QvClient/ui/messages/system_message_group_box.h"

#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

namespace {

// The group's figures, the theme's: its time row's height, and its entries' width and gap.
int Figure(std::string_view name) {
  return ui::GetClassFigure("system_message_group", name);
}

}  // namespace

bool CSystemMessageFullGroupBox::InitBox() {
  if (!LoadSkin() || !Require("message_time", time_) || !Require("message_list", list_)) {
    return false;
  }
  SetAttribute("width", "stretch");
  SetFixedHeight(Figure("timeheight"));
  return true;
}

bool CSystemMessageFullGroupBox::SetMessages(
    const std::vector<login::UserMessageStruct>& messages) {
  // No messages count as success even without a skin, and leave the time and entries as they were.
  if (messages.empty()) return true;
  if (!IsInitialized()) return false;
  time_->SetText(nbase::Utf8ToWide(messages.front().createTimeStr));
  for (const login::UserMessageStruct& message : messages) {
    if (message.content.empty()) continue;
    ui::Label* entry = list_->Add(CreateMessageLabel(message));
    entry->SetUserDataID(message.id);
    entry->Attach(ui::EventType::kResize,
                  nbase::Bind(&CSystemMessageFullGroupBox::UpdateHeight, this));
  }
  UpdateHeight();
  return true;
}

std::unique_ptr<ui::Label> CSystemMessageFullGroupBox::CreateMessageLabel(
    const login::UserMessageStruct& message) const {
  auto entry = std::make_unique<ui::Label>();
  entry->SetText(nbase::Utf8ToWide(message.content));
  entry->SetAttribute("class", "system_message_entry");
  entry->SetFixedWidth(Figure("entrywidth"));
  entry->SetMargin({0, Figure("entrygap"), 0, 0});
  return entry;
}

// Summed over the entries themselves: messages may share an id, or have none.
void CSystemMessageFullGroupBox::UpdateHeight() {
  // With a time row of 30 and two entries of 20 and 40, each with a gap of 10, the group is 110
  // high.
  int height = Figure("timeheight");
  for (const ui::Control* entry : list_->GetItems<ui::Control>()) {
    height += entry->GetHeight() + entry->GetMargin().top;
  }
  SetFixedHeight(height);
}

void CSystemMessageFullGroupBox::ClearItems() {
  // InitBox may have found the time and not the list, so each pointer is checked by itself.
  if (time_) time_->SetText(u"");
  if (list_) list_->RemoveAll();
  if (IsInitialized()) SetFixedHeight(Figure("timeheight"));
}
