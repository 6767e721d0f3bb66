/*
 * Shows a section in a row of cards taken from a pool. New data and the reply to a refresh both
 * end up in section_ and pass through ShowSection, which empties the row and fills it again. The
 * container only holds the cards and cards_ keeps them, so the two are always cleared together, in
 * ClearItems.
 */
#include "QvClient/ui/catalogue/cache_card_box.h"

#include <glog/logging.h>

#include "QvClient/data/channel/page.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"

namespace {

// "2023·爱情·都市". A card without genres keeps its subtitle.
void DescribeByYearAndGenres(channel::AlbumStruct& album) {
  if (album.plotTypeList.empty()) return;
  std::string text = album.year;
  for (const std::string& genre : album.plotTypeList) {
    if (!text.empty()) text += "·";
    text += genre;
  }
  album.subTitle = nbase::Utf8ToWide(text);
}

}  // namespace

bool CHCacheCardBox::BindEvents() {
  if (refresh_button_) {
    refresh_button_->AttachClick(nbase::Bind(&CHCacheCardBox::OnRefreshClick, this));
  }
  return true;
}

void CHCacheCardBox::SetCardData(const channel::SectionStruct& section) {
  // The section is stored before the checks, so even an empty one changes the id, and a reply
  // still due for the earlier section is dropped.
  section_ = section;
  if (!IsInitialized()) return;
  if (section_.IsEmpty()) {
    LOG(ERROR) << "CHCacheCardBox::SetCardData card data ofcard_data.card_title_is empty.";
    return;
  }
  ShowSection();
}

void CHCacheCardBox::ShowSection() {
  title_->SetText(section_.name);
  title_box_->SetVisible(section_.displayTitle != "0");
  if (refresh_button_) ColorRefreshButton();

  ClearItems();
  if (IsSlideMode() && GetEdition().has_year_and_genre_slides) {
    for (channel::AlbumStruct& album : section_.sectionContents) DescribeByYearAndGenres(album);
  }
  AddAlbums(section_.sectionContents);
}

// The button's icon takes the colour of its text.
void CHCacheCardBox::ColorRefreshButton() {
  const bool is_vip = section_.pagePosition == kVipChannelPosition;
  refresh_button_->SetAttribute("class", is_vip ? "card_refresh_vip" : "card_refresh");
}

bool CHCacheCardBox::AddAlbum(const channel::AlbumStruct& album) {
  if (!IsInitialized()) return false;
  CAlbumBox* card = cards_.TakeRecycledBox();
  CopyLabelsTo(*card);
  container_->AddUnowned(card);
  card->SetAlbumData(album);
  // Cards that come after SetChildItemSize, such as those of a refresh, take the size that was set
  // then.
  if (card_size_) card->SetItemSize(*card_size_);
  return true;
}

void CHCacheCardBox::ClearItems() {
  // The base class first shows the cards that the slider had hidden and takes them out of the
  // container. Recycled before that, a card could be handed out again while it still sat in the
  // row.
  CHCardBox::ClearItems();
  cards_.RecycleAllBoxes();
}

void CHCacheCardBox::SetChildItemSize(ui::Size size) {
  if (!IsInitialized()) return;
  card_size_ = size;
  FitToContent(size.height);
  container_->SetFixedHeight(size.height);
  for (const auto& card : cards_.boxes_in_use()) card->SetItemSize(size);
}

void CHCacheCardBox::OnRefreshClick() {
  if (section_.id < 0) return;
  // In a row that keeps showing 10 cards, the first click asks with 10 and the next with 20.
  refresh_cursor_ += container_->GetCount();
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestSectionSearchChange(
      GetLoginToken(), section_.id, refresh_cursor_,
      CDataCenter::Parsed(
          channel::page_parser::ReadSection,
          std::bind_front(&CHCacheCardBox::OnRequestChannelSectionResponse, this, section_.id))));
}

void CHCacheCardBox::OnRequestChannelSectionResponse(
    int section_id, const api::Reply<std::vector<channel::AlbumStruct>>& albums) {
  // Meanwhile the row may have gone to the pool, or on to another page.
  if (section_id != section_.id || !GetWindow()) return;

  // A refresh that failed, was refused or does not read keeps the cards that are shown.
  if (!albums.record() || albums.record()->empty()) return;

  section_.sectionContents = *albums.record();
  ShowSection();
  // ShowSection has made the exposure pending again through ClearItems. The row is already on the
  // page, so the new posters are requested and reported from here.
  OnEnterView();
}
