#pragma once

#include <vector>

#include "QvClient/data/channel/history.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/history_windows_interface.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

class CHistoryFullWindow;

// The drop-down under the history button: the latest eight entries, and a way to all of them. It
// keeps nothing, and is filled anew from the local history before each showing. UI thread only.
class CHistoryTipWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "HistoryTipWindow"; }

  void ReloadHistory();
  // False when there was nothing to show.
  bool LoadHistoryData(channel::HistoryList history);

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "HistoryTipUI.xml"; }
  void InitWindow() override;
  void OnMouseLeave() override { Hide(); }

  void OnMoreClick();
  void ExposeCards();

  ui::ListBox* list_ = nullptr;
  CBoxPool<CHistorySmallTipCardBox> cards_;
};

// Shows the full history window over the main window's cover, and the drop-down under the history
// button. Both are made once and kept; this holds them weakly, as their owners may destroy them.
// Registered as CHistoryWindowsInterface while it lives. UI thread only.
class CHistoryWindows : public CHistoryWindowsInterface, public virtual nbase::SupportWeakCallback {
 public:
  CHistoryWindows();

  void ShowFullHistoryWindow() override;
  bool ShowHistoryTip(HWND owner, const ui::Rect& button) override;
  void OnHistoryButtonLeft() override;

 private:
  void OnCardPlayed();
  void OnFullWindowHidden();
  void HideFullWindowAndCover();
  void HideCover();
  void HideTipUnlessPointed();

  nbase::WeakPtr<CHistoryFullWindow> full_window_;
  nbase::WeakPtr<CHistoryTipWindow> tip_;
  CInterfaceRegistration registration_;
};
