/*
 * Builds a row of choices for each filter that has items, and keeps the search query that the
 * choices add up to. Single choices are written through the kQueryFields table, while content
 * labels are gathered in a list and joined with commas. A choice updates query_ before on_change_
 * runs, so the callback finds the new query. Whenever the rows are built or laid out anew,
 * FitToRows derives the box's height from theirs.
 */
#include "QvClient/ui/catalogue/category_filter_box.h"

#include <algorithm>
#include <utility>

#include "QvClient/ui/catalogue/option_row_box.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"

namespace {

using Query = channel::DramaFilterQueryStruct;

// The single-choice filters that the search knows, in the order of the summary.
constexpr struct QueryField {
  std::string_view filter_type;
  // Pointers to members let SetQueryFilter and GetSummary share the table. A further single-choice
  // filter takes one more line here and its two strings in the query.
  std::string Query::*value;
  std::string Query::*name;
} kQueryFields[] = {
    {"sort", &Query::sort, &Query::sortName},
    {"area", &Query::area, &Query::areaName},
    {"dramaType", &Query::dramaType, &Query::dramaTypeName},
    {"plotType", &Query::plotType, &Query::plotTypeName},
    {"year", &Query::year, &Query::yearName},
};

constexpr std::string_view kContentLabelFilter = "contentLabel";

// The rows' figures, the theme's: the page's margins, a line's height and the gap under the rows,
// a content label's height, the gaps before an option and a label, and the gap after a resize.
int Figure(std::string_view name) {
  return ui::GetClassFigure("category_filters", name);
}

template <typename Choice>
Choice* AddChoice(COptionRowBox& row, const channel::DramaFilterItemStruct& item, int height,
                  const char* look_class) {
  auto* choice = row.Emplace<Choice>();
  choice->SetText(nbase::Utf8ToWide(item.displayName));
  choice->SetAttribute("class", look_class);
  choice->SetFixedHeight(height);
  return choice;
}

// Further lines leave the first option a column of its own, with `first_gap` after it.
void WrapRow(COptionRowBox& row, int page_width, int gap, int first_gap) {
  // A page 1000 wide with margins of 60 leaves 940. If the first option is 40 wide and first_gap
  // is 12, further lines start at 52. The row needs an item for this, which BuildFilterRows
  // ensures by skipping filters without any.
  row.Wrap({.width = page_width - Figure("pagemargins"),
            .gap = gap,
            .indent = row.GetItemAt(0)->GetContentWidth() + first_gap});
}

void AppendWithSeparator(std::string& list, std::string_view separator, std::string_view item) {
  if (!list.empty()) list += separator;
  list += item;
}

}  // namespace

CCategoryFilterBox::CCategoryFilterBox(std::function<void()> on_change)
    : on_change_(std::move(on_change)) {
  // Without rows the box is as high as the gap under them.
  FitToRows();
}

void CCategoryFilterBox::BuildFilterRows(const std::vector<channel::DramaFilterStruct>& filters,
                                         int page_width) {
  RemoveAll();
  // The query is emptied before the rows are built, because BuildOptionRow writes each row's first
  // option into it.
  query_ = {};
  content_labels_.clear();
  for (const channel::DramaFilterStruct& filter : filters) {
    if (filter.dramaFilterItemList.empty()) continue;
    if (filter.filterType == kContentLabelFilter) {
      WrapRow(*BuildLabelRow(filter), page_width, Figure("labelgap"), Figure("labelgap"));
    } else {
      WrapRow(*BuildOptionRow(filter), page_width, Figure("optiongap"), Figure("optiongap"));
    }
  }
  FitToRows();
}

void CCategoryFilterBox::RelayoutFilterRows(int page_width) {
  for (COptionRowBox* row : GetItems<COptionRowBox>()) {
    WrapRow(*row, page_width, Figure("resizegap"), Figure("optiongap"));
  }
  FitToRows();
}

COptionRowBox* CCategoryFilterBox::BuildOptionRow(const channel::DramaFilterStruct& filter) {
  auto* row = Emplace<COptionRowBox>(Figure("lineheight"));
  for (const channel::DramaFilterItemStruct& item : filter.dramaFilterItemList) {
    // The first option, "全部", stands apart.
    auto* option = AddChoice<ui::Option>(*row, item, Figure("lineheight"),
                                         row->GetCount() == 0 ? "filter_first" : "filter_choice");
    option->SetGroup(filter.filterType);
    // The item is captured by value, since the list of filters belongs to the caller and may be
    // gone when the option is chosen.
    option->Attach(ui::EventType::kSelect, [this, item] {
      SetQueryFilter(item);
      on_change_();
    });
    // AddChoice has already put the option into the row, so the first one is recognized by a count
    // of 1 here and by a count of 0 in the argument above.
    if (row->GetCount() == 1) {
      // Building the rows must not set off a search for each of them, so the selection is made
      // without notice and the query is filled by hand.
      option->SetSelected(true, ui::Notify::kNo);
      SetQueryFilter(item);
    }
  }
  return row;
}

COptionRowBox* CCategoryFilterBox::BuildLabelRow(const channel::DramaFilterStruct& filter) {
  auto* row = Emplace<COptionRowBox>(Figure("lineheight"));
  for (const channel::DramaFilterItemStruct& item : filter.dramaFilterItemList) {
    auto* label = AddChoice<ui::CheckBox>(*row, item, Figure("labelheight"), "filter_label");
    label->AttachClick([this, label, value = item.value] {
      UpdateContentLabels(value, label->IsSelected());
      on_change_();
    });
  }
  return row;
}

void CCategoryFilterBox::FitToRows() {
  // A bottom gap of 20 with rows of 40, 40 and 80 makes 180.
  int height = Figure("bottomgap");
  for (const ui::Control* row : GetItems()) height += row->GetFixedHeight();
  SetFixedHeight(height);
}

void CCategoryFilterBox::SetQueryFilter(const channel::DramaFilterItemStruct& item) {
  const auto* field = std::ranges::find(kQueryFields, item.filterType, &QueryField::filter_type);
  // A filter type outside the table still gets its row and still calls on_change_, but leaves the
  // query as it was.
  if (field == std::end(kQueryFields)) return;
  query_.*field->value = item.value;
  query_.*field->name = item.displayName;
}

void CCategoryFilterBox::UpdateContentLabels(const std::string& value, bool add) {
  // Erasing first keeps a value from being listed twice. Adding 3 to the list 3, 5 therefore gives
  // "5,3", with the newest label last.
  std::erase(content_labels_, value);
  if (add) content_labels_.push_back(value);
  query_.contentLabel.clear();
  for (const std::string& label : content_labels_) {
    AppendWithSeparator(query_.contentLabel, ",", label);
  }
}

WString CCategoryFilterBox::GetSummary() const {
  std::string summary;
  for (const QueryField& field : kQueryFields) {
    // The value decides and the name is shown, so an option with an empty value stays out of the
    // summary. With a sort named "Newest", no area and the year 2023, the text is "Newest·2023".
    if (!(query_.*field.value).empty()) AppendWithSeparator(summary, "·", query_.*field.name);
  }
  return nbase::Utf8ToWide(summary);
}
