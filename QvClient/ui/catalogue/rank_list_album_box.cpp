#include "QvClient/ui/catalogue/rank_list_album_box.h"

#include "QvClient/ui/catalogue/rank_badge.h"
#include "QvClient/ui/catalogue/tag_chips.h"

namespace {

// Empty for an order whose value is not shown.
std::string_view GetValueIcon(channel::SortType order) {
  switch (order) {
    case channel::SortType::kScore:
      return "file='main/rank/ranking_list_score.png' dest='1,3,17,19'";
    case channel::SortType::kHot:
      return "file='main/rank/ranking_list_hot.png' dest='1,3,17,19'";
    case channel::SortType::kSearch:
      return "file='main/rank/ranking_list_search.png' dest='1,3,17,19'";
    default:
      return {};
  }
}

}  // namespace

bool CRankListAlbumBox::InitExtraControls(ui::Box& root) {
  return root.Require("rank_list_icon", badge_) &&
         root.Require("top_drama_hot_label", hot_label_) &&
         root.Require("drama_tag_box", special_tag_box_);
}

void CRankListAlbumBox::SetRank(int rank) {
  if (IsInitialized()) ShowRankBadge(*badge_, rank);
}

void CRankListAlbumBox::SetRankData(const channel::TopAlbumStruct& entry) {
  if (!IsInitialized()) return;
  SetAlbumData(entry);
  if (desc_->GetText().empty()) desc_->SetText(entry.shortDesc);

  const std::string_view icon = GetValueIcon(entry.sortType);
  const bool shows_value = !icon.empty();
  hot_label_->SetVisible(shows_value);
  hot_label_->SetBkImage(icon);
  hot_label_->SetText(nbase::Utf8ToWide(entry.sortValue));

  special_tags_ = shows_value ? std::vector<std::string>() : entry.specialTagList;
  special_tag_box_->SetVisible(!shows_value);
  FillTagChips(*special_tag_box_, special_tags_, GetFixedWidth());
  desc_->SetVisible(special_tags_.empty() || !desc_->GetText().empty());
}

void CRankListAlbumBox::SetItemSize(ui::Size size) {
  CAlbumBox::SetItemSize(size);
  if (IsInitialized()) FillTagChips(*special_tag_box_, special_tags_, size.width);
}

void CRankListAlbumBox::Reset() {
  CAlbumBox::Reset();
  special_tags_.clear();
}
