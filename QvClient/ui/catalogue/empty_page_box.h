#pragma once

#include "QvClient/ui/catalogue/custom_base_box.h"

// Stands in for the rows of a page that has none, and fills the list. UI thread only.
class CChannelEmptyPageBox : public CCustomBaseBox {
 public:
  CChannelEmptyPageBox() : CCustomBaseBox(BoxType::kEmptyPage) {}

  // Edition A leaves such a page blank.
  static bool IsAvailable();

 private:
  std::string GetSkinFile() const override { return "main/ChannelEmptyPageBox.xml"; }
  bool InitBox() override { return LoadSkin(); }
};
