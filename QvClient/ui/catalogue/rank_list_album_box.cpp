/*
 * Fills a card from one list entry, whose sort order decides between the value label and the row
 * of tag chips. SetRankData keeps the tags it shows, and SetItemSize lays them out again for a new
 * width. The rank comes separately through SetRank, and both setters do nothing until the controls
 * are there.
 */
#include "QvClient/ui/catalogue/rank_list_album_box.h"

#include "QvClient/ui/catalogue/rank_badge.h"
#include "QvClient/ui/catalogue/tag_chips.h"

namespace {

// The skin's class of the icon beside the value; null for an order whose value is not shown.
const char* GetValueClass(channel::SortType order) {
  switch (order) {
    case channel::SortType::kScore:
      return "rank_list_value_score";
    case channel::SortType::kHot:
      return "rank_list_value_hot";
    case channel::SortType::kSearch:
      return "rank_list_value_search";
    default:
      return nullptr;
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
  // Comes after SetAlbumData, so the short description only fills a text still empty.
  if (desc_->GetText().empty()) desc_->SetText(entry.shortDesc);

  const char* icon = GetValueClass(entry.sortType);
  const bool shows_value = icon != nullptr;
  hot_label_->SetVisible(shows_value);
  hot_label_->SetAttribute("class", shows_value ? icon : "rank_list_value_none");
  hot_label_->SetText(nbase::Utf8ToWide(entry.sortValue));

  // Emptied when the value is shown, which leaves FillTagChips nothing to add here or after a
  // resize.
  special_tags_ = shows_value ? std::vector<std::string>() : entry.specialTagList;
  special_tag_box_->SetVisible(!shows_value);
  FillTagChips(*special_tag_box_, special_tags_, GetFixedWidth());
  // Hidden only if there are tags and no text.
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
