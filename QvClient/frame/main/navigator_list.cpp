#include "QvClient/frame/main/navigator_list.h"

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/button.h"
#include "utility/string.h"

namespace {

constexpr char kVipChannelType[] = "CHANNEL_VIP";
constexpr int kRankListFlag = 1;

void Open(const channel::ChannelNavigatorStruct& entry) {
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->OpenChannelItem(entry);
}

void Mark(ui::Option& option, bool selected) {
  option.SetSelected(selected, ui::Notify::kNo);
  option.SetAttribute("class", selected ? "navigator_entry_chosen" : "navigator_entry");
}

}  // namespace

CNavigatorList::CNavigatorList(ui::Box& root) {
  root.Require("channel_list_box", list_);
  if (root.Require("all_category_opt", all_categories_)) {
    all_categories_->AttachClick([] { Open({kPageCategory, u"全部分类"}); });
  }
}

bool CNavigatorList::LoadChannelNavigators(
    const std::vector<channel::ChannelNavigatorStruct>& channels) {
  if (!list_) return false;
  options_.clear();
  list_->RemoveAll();
  const channel::ChannelNavigatorStruct* first_page = nullptr;
  for (const auto& entry : channels) {
    if (entry.id <= 0) continue;
    AddOption(entry);
    if (!first_page || entry.isDefault) first_page = &entry;
  }
  if (first_page) Open(*first_page);
  return first_page != nullptr;
}

void CNavigatorList::LoadTagNavigators(const std::vector<channel::TopListStruct>& rank_lists) {
  if (!list_ || rank_lists.empty()) return;
  list_->Emplace<ui::Control>()->SetAttribute("class", "navigator_separator");
  for (const auto& list : rank_lists) {
    if (list.id >= 0) AddOption({list.id, utility::string::s2ws(list.name), kRankListFlag});
  }
  if (all_categories_) all_categories_->SetVisible(true);
}

void CNavigatorList::MarkPage(PageKey page) {
  for (const auto& [key, option] : options_) Mark(*option, key == page);
  if (all_categories_) {
    all_categories_->SetSelected(page == PageKey{kPageCategory}, ui::Notify::kNo);
  }
}

void CNavigatorList::AddOption(const channel::ChannelNavigatorStruct& entry) {
  auto* option = list_->Emplace<ui::Option>();
  option->SetAttribute("class", entry.type == kVipChannelType ? "navigator_vip" : "navigator_item");
  option->SetText(entry.name);
  option->AttachClick([entry] { Open(entry); });
  options_.emplace_back(PageKey::Of(entry), option);
}
