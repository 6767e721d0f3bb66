#pragma once

#include <functional>
#include <string>
#include <vector>

#include "QvClient/data/channel/drama_filter.h"
#include "platform/kit/box.h"

class COptionRowBox;

// The category page's rows of filters, and the search that the choices in them amount to. UI thread
// only.
class CCategoryFilterBox : public ui::VBox {
 public:
  // `on_change` is called after each choice that the user makes.
  explicit CCategoryFilterBox(std::function<void()> on_change);

  // Starts afresh: the first option of each row is chosen, and no content label.
  void BuildFilterRows(const std::vector<channel::DramaFilterStruct>& filters, int page_width);
  void RelayoutFilterRows(int page_width);

  // Without page number and size.
  const channel::DramaFilterQueryStruct& GetQuery() const { return query_; }
  // The names of the chosen options that have a value, as in "最热·2024".
  WString GetSummary() const;

 private:
  COptionRowBox* BuildOptionRow(const channel::DramaFilterStruct& filter);
  COptionRowBox* BuildLabelRow(const channel::DramaFilterStruct& filter);
  void FitToRows();

  void SetQueryFilter(const channel::DramaFilterItemStruct& item);
  void UpdateContentLabels(const std::string& value, bool add);

  const std::function<void()> on_change_;
  channel::DramaFilterQueryStruct query_;
  std::vector<std::string> content_labels_;  // In the order they were chosen.
};
