/*
 * Shows a favourite through the history card's machinery. SetAlbumData stores a history entry with
 * just the season id and title, then takes the progress line from the season's own history record.
 * The tick box reports to the listener through its select and unselect events, while SetEditMode
 * and Reset change it silently.
 */
#include "QvClient/ui/personal/favorite_album_box.h"

#include <algorithm>

#include "QvClient/ui/catalogue/drama_launch.h"
#include "platform/kit/button.h"
#include "utility/string.h"
#include "utility/uuid.h"

bool CFavoriteModuleAlbumBox::InitBox() {
  return CHistoryAlbumBox::InitBox() && Require("select_it", tick_);
}

bool CFavoriteModuleAlbumBox::BindEvents() {
  CHistoryAlbumBox::BindEvents();
  const auto tell = [this](bool selected) {
    return [this, selected] {
      if (listener_) listener_->OnItemSelectChanged(selected);
    };
  };
  tick_->Attach(ui::EventType::kSelect, tell(true));
  tick_->Attach(ui::EventType::kUnselect, tell(false));
  return true;
}

WString FavoriteProgressText(const channel::HistoryAlbumStruct& watched) {
  constexpr int kWhole = 100;
  // Position 45 of 180 in episode 3 gives "观看至第3集25%"; 200 of 180 would be 111 and is cut to 100.
  const int percent = std::min(kWhole, WatchedPercent(watched.seekToPosition, watched.totalLen));
  return u"观看至第" + utility::string::s2ws(std::to_string(watched.episode)) + u"集" +
         utility::string::s2ws(std::to_string(percent)) + u"%";
}

void CFavoriteModuleAlbumBox::SetAlbumData(const channel::FavoriteAlbumStruct& record) {
  if (!IsInitialized()) return;
  // Set before StoreEntry, which asks GetPosterUrl for the cover and so reads this record.
  record_ = record;
  channel::HistoryAlbumStruct shown;
  shown.seasonId = std::to_string(record.id);
  shown.title = record.title;
  StoreEntry(shown);
  title_->SetText(nbase::Utf8ToWide(record.title));
  const channel::HistoryAlbumStruct watched = GetSeasonHistoryRecord(record.id);
  if (watched.IsEmpty()) {
    desc_->SetText(u"未观看");
    return;
  }
  desc_->SetText(FavoriteProgressText(watched));
}

void CFavoriteModuleAlbumBox::SetEditMode(int mode) {
  if (!IsInitialized() || (mode != 0 && mode != 1)) return;
  // Unticked in both directions, so no tick outlives the edit mode; asking for mode 1 again clears
  // it too.
  tick_->SetSelected(false, ui::Notify::kNo);
  tick_->SetVisible(mode == 1);
}

void CFavoriteModuleAlbumBox::SetSelected(bool selected) {
  if (IsInitialized()) tick_->SetSelected(selected);
}

bool CFavoriteModuleAlbumBox::IsSelected() const {
  return IsInitialized() && tick_->IsSelected();
}

void CFavoriteModuleAlbumBox::OnPlayClicked() {
  const std::int64_t season_id = record_.id;
  if (season_id <= 0) return;
  const std::string request_id = utility::uuid::GenerateGUID();
  // Only a resume that succeeds is reported, under the same request id.
  if (!ResumeDrama(season_id, request_id, GetPlaySource())) return;
  ReportPlainClick(request_id, record_.title, season_id);
}

void CFavoriteModuleAlbumBox::Reset() {
  record_ = {};
  if (IsInitialized()) {
    tick_->SetSelected(false, ui::Notify::kNo);
    tick_->SetVisible(false);
  }
  CHistoryModuleAlbumBox::Reset();
}
