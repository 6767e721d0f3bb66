// The panel's favourite, download and trailers.

#include <glog/logging.h>

#include <charconv>

#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/sidebar/episode_layout.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"

namespace {

// The marker in a button's data id: a disabled one still takes clicks, and says why it does
// nothing.
constexpr char kEnabledMarker[] = "NORMAL";
constexpr char kDisabledMarker[] = "DISABLE";

// The skin's class of each look is named after the button's, with "_off" when disabled.
void SetActionEnabled(ui::Button& button, bool enabled, const std::string& look) {
  button.SetAttribute("class", enabled ? look : look + "_off");
  button.SetDataID(enabled ? kEnabledMarker : kDisabledMarker);
}

// Reservations are counted in tens of thousands, with two decimals whatever the locale.
std::string FormatReservations(float count) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, count, std::chars_format::fixed, 2);
  return std::string(text, end.ptr);
}

}  // namespace

bool CPlayerSidebarWindow::EnableDownloadButton(bool enabled) {
  if (!bound_) return false;
  SetActionEnabled(*download_btn_, enabled, "download_action");
  return true;
}

bool CPlayerSidebarWindow::EnableFavoriteButton(bool enabled) {
  if (!bound_) return false;
  SetActionEnabled(*favor_btn_, enabled, "favor_action");
  return true;
}

void CPlayerSidebarWindow::BindFavoriteToggles() {
  const auto on_changed = nbase::Bind(&CPlayerSidebarWindow::OnFavoriteChanged, this);
  const auto on_failed = [this](bool favorite) { ShowFailureTip(GetFavoriteFailureTip(favorite)); };
  detail_favorite_.Attach(*favor_btn_, *favored_btn_, on_changed, on_failed);
  trailer_favorite_.Attach(*trailer_subscribe_, *trailer_unsubscribe_, on_changed, on_failed);
  // Signing in is the player's: its login window lies over the video.
  detail_favorite_.SetGate([this](bool favorite) {
    if (!CAccountModel::GetInstance().IsSignedIn()) {
      player_.ShowLogin(nullptr);
      return false;
    }
    return !favorite || MayChangeFavorite();
  });
}

// While the drama loads, its favourite cannot change.
bool CPlayerSidebarWindow::MayChangeFavorite() {
  if (favor_btn_->GetDataID() == kEnabledMarker || !tip_) return true;
  ShowTip(u"该视频暂无法收藏");
  return false;
}

void CPlayerSidebarWindow::OnFavoriteChanged(bool favorite) {
  ShowTip(GetFavoriteTip(favorite));
}

bool CPlayerSidebarWindow::OnDownloadClick() {
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn()) {
    player_.ShowLogin(nullptr);
    return true;
  }
  // Downloads are a right of members; for anybody else the notice beside the button says so.
  if (!account.IsVip()) return true;
  if (download_btn_->GetDataID() != kEnabledMarker && tip_) {
    ShowTip(u"该视频暂无法下载");
  } else {
    player_.ShowDownloadWindow();
  }
  return true;
}

void CPlayerSidebarWindow::RefreshAfterLogin() {
  if (CurrentDramaId() <= 0) return;
  (selectors_mode_ ? detail_favorite_ : trailer_favorite_).RequestFavoriteState();
}

// The trailers.

bool CPlayerSidebarWindow::LoadTrailerPage() {
  if (!bound_) return false;
  trailer_cards_->RemoveAll();
  trailer_title_->SetText({});
  trailer_update_text_->SetText({});
  trailer_tag_text_->SetText({});
  trailer_top_box_->SetData(desc_, Page());

  const channel::DramaInfoStruct& drama = Page().dramaInfo;
  if (!drama.title.empty()) trailer_title_->SetText(nbase::Utf8ToWide(drama.title));
  if (!drama.playStatus.empty()) trailer_update_text_->SetText(nbase::Utf8ToWide(drama.playStatus));
  trailer_tag_text_->SetText(FormatTagLine(drama));

  for (const channel::TrailerStruct& trailer : Page().trailerList) {
    auto* card = trailer_cards_->Emplace<CHSmallAlbumBox>(CHSmallAlbumBox::Kind::kSidePanel);
    channel::AlbumStruct album;
    album.dramaId = static_cast<std::uint64_t>(trailer.dramaId);
    album.episodeId = std::to_string(trailer.id);
    album.title = nbase::Utf8ToWide(trailer.title);
    album.playUrl = trailer.url;
    album.cornerText = nbase::Utf8ToWide(trailer.duration);
    album.coverUrl = trailer.cover;
    card->SetAlbumData(album);
    card->SetSelected(album.episodeId == PlayingSid());
  }
  // The list is as tall as its cards and the gaps between them, which the skin sets.
  trailer_title_box_->SetVisible(!Page().trailerList.empty());

  if (CurrentDramaId() != last_loaded_drama_id_) {
    trailer_favorite_.SetDrama(
        {CurrentDramaId(), drama.title, {}},
        CFavoritesModel::GetInstance().Find(CurrentDramaId()).value_or(false));
    // A coming season is one of a series too, and the others are reached from its row.
    RequestSeasons();
    ClearRecommendBoxes();
    RequestRecommendDramas();
    upcoming_request_.CancelTaskTokens();
    upcoming_request_.AddTaskToken(CDataCenter::GetInstance().RequestUpcomingDramaInfo(
        GetLoginToken(), CurrentDramaId(),
        CDataCenter::Parsed(
            channel::upcoming_parser::ReadUpcomingDramaInfo,
            std::bind_front(&CPlayerSidebarWindow::OnUpcomingDramaInfoDataResponse, this))));
    subscribe_box_->SetVisible(false);
    last_loaded_drama_id_ = CurrentDramaId();
  }
  trailer_list_->SetScrollPosY(0);
  return true;
}

void CPlayerSidebarWindow::ClearTrailerPage() {
  if (!bound_) return;
  trailer_cards_->RemoveAll();
  trailer_title_->SetText({});
  trailer_update_text_->SetText({});
  trailer_tag_text_->SetText({});
}

void CPlayerSidebarWindow::OnUpcomingDramaInfoDataResponse(
    const api::Reply<channel::ShareRewardStruct>& answer) {
  // Without it the reservation stays hidden: no count stands for one that did not come.
  if (!answer.record()) {
    LOG(ERROR) << "CPlayerSidebarWindow::OnUpcomingDramaInfoDataResponse request trailer details "
                  "upcoming info failed.";
    return;
  }
  const channel::ShareRewardStruct& info = *answer.record();
  for (const channel::UpcomingScheduleStruct& drama : info.dramaDetails) {
    if (drama.dramaId != CurrentDramaId()) continue;
    trailer_favorite_.SetFavoriteState(drama.subscribeFlag);
    if (CAccountModel::GetInstance().IsSignedIn()) {
      CFavoritesModel::GetInstance().Set(drama.dramaId, drama.subscribeFlag);
    }
    const WString count = nbase::Utf8ToWide(FormatReservations(drama.favoriteNum));
    trailer_subscribe_->SetText(count + u"万人     预约");
    trailer_unsubscribe_->SetText(count + u"万人     已预约");
    trailer_online_time_->SetText(drama.playDate.empty() ? u"即将上线"
                                                         : nbase::Utf8ToWide(drama.playDate));
    subscribe_box_->SetVisible(true);
  }
}
