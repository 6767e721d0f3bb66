#pragma once

#include <utility>
#include <vector>

#include "QvClient/frame/main/catalogue_index.h"
#include "platform/base/weak_callback.h"

namespace ui {
class Box;
class Option;
}  // namespace ui

// Fills the controls of "main/Navigator.xml" with the channels, the rank lists and the entry for
// all categories. A click on one asks the main interface for its page. UI thread only.
class CNavigatorList : public virtual nbase::SupportWeakCallback {
 public:
  // `root` holds those controls.
  explicit CNavigatorList(ui::Box& root);

  // Replaces every entry, then opens the default channel, or else the first. False when there is
  // none.
  bool LoadChannelNavigators(const std::vector<channel::ChannelNavigatorStruct>& channels);
  // Appends the rank lists, and shows the entry for all categories.
  void LoadTagNavigators(const std::vector<channel::TopListStruct>& rank_lists);

  // Marks the entry of the page that is showing, if it has one. Opens nothing.
  void MarkPage(PageKey page);

 private:
  void AddOption(const channel::ChannelNavigatorStruct& entry);

  ui::Box* list_ = nullptr;
  ui::Option* all_categories_ = nullptr;
  std::vector<std::pair<PageKey, ui::Option*>> options_;
};
