#pragma once

#include <functional>
#include <vector>

#include "QvClient/data/channel/top.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/ui/load_failure_view.h"

class CCustomBaseBox;
class COptionRowBox;

namespace ui {
class Label;
class Window;
}  // namespace ui

// What both editions' rank pages have in common: a tab for each ranking of a list, its rules, and
// fetching the entries of the one that is chosen. Where they could not be fetched, the page's list
// gives way to the failure view, whose retry asks again. A member of the page. UI thread only.
class CRankTagBar {
 public:
  // The entries of the chosen tag, which may be none. Not called when the request failed.
  using Receiver = std::function<void(const std::vector<channel::TopAlbumStruct>& entries)>;

  CRankTagBar(channel::TopListStruct rank_list, int max_entries, Receiver receive);

  // Finds its controls in the page: the tabs' box, the rules, the list "client" and the failure
  // view. The operations below need that to have succeeded.
  bool Attach(const ui::Window& page);

  // Builds the tabs and chooses the first. False, with nothing changed, for a list without tags.
  bool ShowTagList();
  // Wraps the tabs at that width from now on.
  void SetWidth(int width);
  void SetVisible(bool visible);

  // Tells a box that it shows the entries that were received last.
  void LabelBox(CCustomBaseBox& box) const;

  const channel::TopListStruct& rank_list() const { return rank_list_; }

 private:
  void AddTab(const channel::TopTagStruct& tag);
  void OnTagSelected(const channel::TopTagStruct& tag);
  void RelayoutTagRows();
  TaskToken RequestTagList(int page, CPager::Completion done);
  void OnTopDramaList(const CPager::Page& page);

  const channel::TopListStruct rank_list_;
  const int max_entries_;
  const Receiver receive_;

  COptionRowBox* tabs_ = nullptr;
  ui::Label* rules_ = nullptr;
  ui::Control* list_ = nullptr;
  CLoadFailureView failure_;
  int width_ = 0;

  channel::TopTagStruct chosen_;
  std::string received_name_;
  CPager pager_;
};
