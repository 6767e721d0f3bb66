#pragma once

#include "QvClient/data/search/search.h"
#include "QvClient/frame/shell/dialog.h"

class CMainInterface;

// Tells the outcome of a VIP reward: the days granted, that it was received before, or the
// activity's own text.
class CSearchVIPActivityWindow : public CModalWindowImplBase {
 public:
  // Runs the pop-up over the main window's cover. A reward of a negative number of days is no
  // reward, and shows nothing.
  static void ShowOver(CMainInterface& main, const search::VipActivityTipsStruct& tips);

  explicit CSearchVIPActivityWindow(search::VipActivityTipsStruct tips) : tips_(std::move(tips)) {}

  std::string GetWindowClassName() const override { return "SearchVIPActivityWindow"; }

 private:
  std::string GetSkinFolder() const override { return "main/search"; }
  std::string GetSkinFile() const override { return "SearchVIPActivityUI.xml"; }
  void InitWindow() override;
  // The reward is granted whichever way the pop-up is closed.
  void OnReturnKey() override { OnOkClick(); }
  void OnEscapeKey() override { OnOkClick(); }

  void ShowGeneralText();
  void OnOkClick();

  const search::VipActivityTipsStruct tips_;
};
