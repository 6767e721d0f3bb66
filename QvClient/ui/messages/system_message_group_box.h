#pragma once

#include <vector>

#include "QvClient/data/login/user_message.h"
#include "QvClient/ui/catalogue/custom_base_box.h"

namespace ui {
class Label;
}

// The system messages that share one time, under that time, beside the line that runs down the
// message centre's system list. Its height follows its entries as they wrap. It takes no clicks.
// UI thread only.
class CSystemMessageFullGroupBox : public CCustomBaseBox {
 public:
  // The group's time is that of the first message; messages without text are left out. False when
  // the skin is incomplete.
  bool SetMessages(const std::vector<login::UserMessageStruct>& messages);

  void ClearItems() override;

 private:
  std::string GetSkinFile() const override { return "ctx/UserMessageFullGroupUI.xml"; }
  bool InitBox() override;

  std::unique_ptr<ui::Label> CreateMessageLabel(const login::UserMessageStruct& message) const;
  void UpdateHeight();

  ui::Label* time_ = nullptr;
  ui::VBox* list_ = nullptr;
};
