/*
 * Turns a rank list into tabs and fetches the entries of the selected one. A selection stores the
 * tag, restyles the tabs, shows the rules and reloads the pager, whose request reads the stored
 * tag; the answer ends at the receiver or the failure view. Attach must succeed first, since the
 * other methods use the controls unchecked.
 */
#include "QvClient/frame/catalogue/rank_tag_bar.h"

#include <utility>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/option_row_box.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// A line of tabs, and the gap between two tabs: the theme's.
int Figure(std::string_view name) {
  return ui::GetClassFigure("rank_tags", name);
}

}  // namespace

CRankTagBar::CRankTagBar(channel::TopListStruct rank_list, int max_entries, Receiver receive)
    : rank_list_(std::move(rank_list)),
      max_entries_(max_entries),
      receive_(std::move(receive)),
      pager_(std::bind_front(&CRankTagBar::RequestTagList, this),
             std::bind_front(&CRankTagBar::OnTopDramaList, this)) {}

bool CRankTagBar::Attach(const ui::Window& page) {
  ui::Box* filter_box = nullptr;
  if (!page.Require("filter_box", filter_box) || !page.Require("page_sub_title", rules_) ||
      !page.Require("client", list_) ||
      !failure_.Attach(*page.GetRoot(), [this] { pager_.Reload(); })) {
    return false;
  }
  tabs_ = filter_box->Emplace<COptionRowBox>(Figure("lineheight"));
  return true;
}

bool CRankTagBar::ShowTagList() {
  // Tested before the old tabs are removed, and also because front() below needs at least one tab.
  if (rank_list_.topList.empty()) return false;
  tabs_->RemoveAll();
  for (const channel::TopTagStruct& tag : rank_list_.topList) AddTab(tag);
  tabs_->GetItems<ui::Option>().front()->SetSelected(true);
  return true;
}

void CRankTagBar::AddTab(const channel::TopTagStruct& tag) {
  auto* tab = tabs_->Emplace<ui::Option>();
  tab->SetGroup("tags_page_group");
  tab->SetText(nbase::Utf8ToWide(tag.name));
  tab->SetFixedHeight(Figure("lineheight"));
  tab->SetAttribute("class", "rank_tag");
  // The reference stays valid because it points into rank_list_, a const member whose tags are
  // never reallocated.
  tab->Attach(ui::EventType::kSelect, [this, &tag] { OnTagSelected(tag); });
}

void CRankTagBar::SetWidth(int width) {
  width_ = width;
  RelayoutTagRows();
}

void CRankTagBar::SetVisible(bool visible) {
  tabs_->GetParent()->SetVisible(visible);
}

void CRankTagBar::OnTagSelected(const channel::TopTagStruct& tag) {
  // Stored before the reload, because RequestTagList takes the id from chosen_.
  chosen_ = tag;
  RelayoutTagRows();
  rules_->SetText(nbase::Utf8ToWide(tag.showRules));
  pager_.Reload();
}

void CRankTagBar::RelayoutTagRows() {
  for (ui::Option* tab : tabs_->GetItems<ui::Option>()) {
    // The chosen tag is bold, and so wider.
    tab->SetAttribute("class", tab->IsSelected() ? "rank_tag_chosen" : "rank_tag");
  }
  // Wrapping comes after the class changes, as it has to measure the chosen tab at its bold width.
  tabs_->Wrap({.width = width_, .gap = Figure("gap")});
}

TaskToken CRankTagBar::RequestTagList(int page, CPager::Completion done) {
  return CDataCenter::GetInstance().RequestTopDramaList(GetLoginToken(), chosen_.id, page,
                                                        max_entries_, std::move(done));
}

void CRankTagBar::OnTopDramaList(const CPager::Page& page) {
  // A refusal has no look of its own here: like a failure, it leaves the retry.
  const auto answer = pager_.Read(page, channel::top_parser::ReadTopDramaData);
  list_->SetVisible(answer.IsRead());
  if (!answer.record()) return failure_.ShowFailure();
  failure_.Hide();
  const std::vector<channel::TopAlbumStruct>& entries = *answer.record();
  // An empty answer keeps the earlier name: if tag A's entries are shown and tag B returns none,
  // LabelBox still reports A. The name is set before receive_ so that rows labelled by the
  // receiver get the new one.
  if (!entries.empty()) received_name_ = chosen_.name;
  receive_(entries);
}

void CRankTagBar::LabelBox(CCustomBaseBox& box) const {
  box.SetSourceChannel(rank_list_.name);
  box.SetSourcePage("首页");
  box.SetPlaySource({.page = "排行榜列表页", .group = rank_list_.name, .section = received_name_});
}
