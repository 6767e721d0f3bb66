/*
 * Fills a card for one drama and lends its poster area to the shared preview player. The first
 * SetPos loads the poster, RotatePoster changes it on cards without a preview, and entering the
 * area with the pointer calls StartPreview. The player answers through ShowPreviewVideo, which
 * attaches its two windows, AttachPreviewPlayer, which places them again, and StopPreview, which
 * takes them off and restores the poster. The card's name is the drama's id, by which card and
 * player identify the drama.
 */
#include "QvClient/ui/catalogue/upcoming_album_box.h"

#include <sstream>
#include <utility>

#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/list_box.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/kit/window_functions.h"

using nbase::Utf8ToWide;

namespace {

constexpr char kPage[] = "排期表";
constexpr char kChannel[] = "即将上线";
constexpr char kPosterSalt[] = "upcomingbox";

// The card's figures, the theme's: its height and its poster's size, wide and narrow; between the
// window's edge and a preview that was scrolled into view; how far a preview may hang below the
// window and still have its cover.
int Figure(std::string_view name) {
  return ui::GetClassFigure("upcoming_card", name);
}

WString FormatReservations(float tens_of_thousands) {
  std::ostringstream text;
  // The classic locale keeps the decimal point whatever the global locale is: 1.5 is written as
  // 1.5, not 1,5.
  text.imbue(std::locale::classic());
  text << tens_of_thousands << "万人已预约";
  return Utf8ToWide(text.str());
}

}  // namespace

bool CUpComingAlbumBox::InitBox() {
  return LoadSkin() && Require("upcoming_player_client", preview_area_) &&
         Require("poster_box", poster_box_) && Require("top_gap", top_gap_) &&
         Require("title", title_) && Require("tags", tags_) && Require("desc", desc_) &&
         Require("online_time", release_) && Require("subscribers", reservations_) &&
         Require("duration", duration_) && Require("subscribe", reserve_) &&
         Require("un_subscribe", cancel_);
}

bool CUpComingAlbumBox::BindEvents() {
  preview_area_->Attach(ui::EventType::kMouseEnter,
                        nbase::Bind(&CUpComingAlbumBox::OnPreviewAreaMouseEnter, this));
  for (auto* part : std::initializer_list<ui::Control*>{preview_area_, title_, tags_, desc_}) {
    part->AttachClick(nbase::Bind(&CUpComingAlbumBox::OnContentClick, this));
  }
  reservation_.Attach(*reserve_, *cancel_, [this](bool reserved) {
    const ui::Window* window = GetWindow();
    if (window && window->IsOnScreen()) {
      ui::SendMessage(window->GetHWND(),
                      {.id = UWM_SHOW_NOTICE, .payload = GetFavoriteTip(reserved)});
    }
  });
  return true;
}

void CUpComingAlbumBox::SetUpcomingAlbum(const channel::UpcomingAlbumStruct& album) {
  if (!IsInitialized()) return;
  // Stored first, since HasPreview, the poster choice and the reports all read album_.
  album_ = album;
  SetName(std::to_string(album.dramaId));
  SetPlaySource({.page = kPage, .channel = kChannel});

  title_->SetText(Utf8ToWide(album.title));
  tags_->SetText(Utf8ToWide(album.dramaTypeDesc + "·" + std::to_string(album.year) + "·" +
                            album.area + "·" + album.plotType));
  desc_->SetText(Utf8ToWide(album.intro));
  release_->SetText(Utf8ToWide(album.firstPlayDesc));
  duration_->SetText(Utf8ToWide(album.previewInfo.duration));
  duration_->SetVisible(!album.previewInfo.duration.empty());
  reservation_.SetDrama({album.dramaId, album.title, GetPlaySource()}, album.favoriteStatus != 0);
  ShowPlayMark(true);
}

void CUpComingAlbumBox::SetScheduleInfo(const channel::UpcomingScheduleStruct& schedule) {
  if (!IsInitialized()) return;
  // Replaces the text that SetUpcomingAlbum put there, and the reservation state below likewise,
  // so the later of the two calls wins.
  release_->SetText(Utf8ToWide(schedule.playDate));
  reservations_->SetText(FormatReservations(schedule.favoriteNum));
  reservation_.SetFavoriteState(schedule.subscribeFlag);
}

void CUpComingAlbumBox::SetDisplayMode(int mode) {
  CCustomBaseBox::SetDisplayMode(mode);
  if (!IsInitialized()) return;
  // The width is the prefix of the figure's name, as in wideheight or narrowposterwidth; a mode
  // other than kWide takes the narrow figures.
  const std::string_view width = mode == kWide ? "wide" : "narrow";
  const auto figure = [&](std::string_view name) { return Figure(std::string(width) += name); };
  SetFixedHeight(figure("height"));
  poster_box_->SetFixedSize({figure("posterwidth"), figure("posterheight")});
  top_gap_->SetVisible(mode == kWide);
}

void CUpComingAlbumBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // Layout may come often, so this loads only while no poster was applied and none is pending;
  // after a failed download the next SetPos tries again.
  if (!poster_applied_ && !poster_request_.IsPending()) LoadPoster(GetFirstPoster());
}

const std::string& CUpComingAlbumBox::GetFirstPoster() const {
  // Landscape pictures come first, then cover3Url, then cover. The reference points into album_.
  if (!album_.horizontalImageList.empty()) return album_.horizontalImageList.front();
  return album_.cover3Url.empty() ? album_.cover : album_.cover3Url;
}

void CUpComingAlbumBox::LoadPoster(const std::string& url) {
  // The cache path is made from the URL without its size suffix and from the salt; the request
  // replaces one still pending for another picture.
  poster_request_.Load(url + kPosterW1200, GetAlbumCachePath(url, kPosterSalt),
                       [this](const WString& path) {
                         poster_applied_ = true;
                         preview_area_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
                       });
}

void CUpComingAlbumBox::RotatePoster() {
  const auto& pictures = album_.horizontalImageList;
  if (HasPreview() || pictures.empty()) return;
  // The first poster is index 0, so three pictures go 1, 2, 0; the check above keeps the modulo
  // from dividing by zero.
  rotation_index_ = (rotation_index_ + 1) % pictures.size();
  LoadPoster(pictures[rotation_index_]);
}

void CUpComingAlbumBox::ShowPlayMark(bool show) {
  preview_area_->SetAttribute("class",
                              show && HasPreview() ? "upcoming_play_mark" : "upcoming_no_mark");
}

void CUpComingAlbumBox::StartPreview() {
  if (!IsInitialized()) return;
  // Reported before the player is asked, so the exposure counts even when no preview can start,
  // and only once while the flag stays set.
  if (!IsExposureReported()) {
    SetExposureReported(true);
    analytics::ReportContentExposureFromSection(album_.title, GetName(), kPage, "", "", "",
                                                kChannel);
  }

  CUpcomingPlayerInterface* player = CInterfaceComponent::GetUpcomingPlayerInterface();
  if (!player) return;
  if (!HasPreview()) {
    player->SelectWithoutPreview(GetName());
  } else if (player->PlayPreview(GetName(), album_.previewInfo.url, album_.previewInfo.duration)) {
    // The poster stays beneath the video, so that the card is never blank.
    ShowPlayMark(false);
    ScrollPreviewIntoView();
  }
}

ui::Rect CUpComingAlbumBox::GetPreviewRect() const {
  return preview_area_->GetPos().Moved(-preview_area_->GetScrollOffset());
}

void CUpComingAlbumBox::ScrollPreviewIntoView() {
  auto* list = dynamic_cast<ui::ListBox*>(GetParent());
  if (!list) return;
  const ui::Rect seen = GetPreviewRect();
  const int height = GetWindow()->GetSize().height;
  if (seen.top >= 0 && seen.bottom <= height) return;

  // Brings the preview inside the edge by the clearance. With a clearance of 10 and a height of
  // 600, a top of -30 gives -40 and ends at 10, and a bottom of 650 gives 60 and ends at 590.
  const int shift = seen.top < 0 ? seen.top - Figure("scrollclearance")
                                 : seen.bottom - height + Figure("scrollclearance");
  // Set just around the call, so that code run by the scrolling can tell it from the user's own.
  scrolling_into_view_ = true;
  list->SetScrollPosY(list->GetScrollPos().y + shift);
  scrolling_into_view_ = false;
}

void CUpComingAlbumBox::ShowPreviewVideo() {
  video_showing_ = true;
  AttachPreviewPlayer();
}

bool CUpComingAlbumBox::CanShowCover() const {
  // With a height of 600 and an overhang of 20, a bottom of 620 still passes, while a top of -1
  // does not.
  return video_showing_ && GetPreviewRect().top >= 0 &&
         GetPreviewRect().bottom <= GetWindow()->GetSize().height + Figure("coveroverhang");
}

void CUpComingAlbumBox::AttachPreviewPlayer() {
  const CUpcomingPlayerInterface* player = CInterfaceComponent::GetUpcomingPlayerInterface();
  if (!video_showing_ || !player) return;
  const HWND cover = player->GetCoverWindowHandle();
  preview_area_->SetHostedWindow(player->GetPlayerWindowHandle());
  preview_area_->SetCoverWindow(cover);
  preview_area_->ShowWindowBox(/*with_cover=*/false);

  const bool is_whole = GetPreviewRect().bottom < GetWindow()->GetSize().height;
  ui::PostMessage(cover, UWM_UPCOMING_COVER_DURATION, is_whole);
  // The cover shows once unasked, so that the sound button is seen.
  const bool show = CanShowCover() && (!cover_was_shown_ || ui::IsCursorInWindow(cover));
  preview_area_->ShowCoverWindow(show);
  // Not cleared by StopPreview, so a second preview on this card shows the cover only with the
  // cursor in it.
  if (show) cover_was_shown_ = true;
}

void CUpComingAlbumBox::StopPreview() {
  if (!IsInitialized()) return;
  // Worked out before the windows are hidden: true only if a video was showing and the cursor is
  // over its area.
  uncovered_ = std::exchange(video_showing_, false) &&
               preview_area_->GetScreenRect().Contains(ui::GetCursorPos());
  preview_area_->HideWindowBox(/*with_cover=*/true);
  preview_area_->SetHostedWindow(nullptr);
  preview_area_->SetCoverWindow(nullptr);
  ShowPlayMark(true);
  LoadPoster(GetFirstPoster());
}

void CUpComingAlbumBox::OnPreviewAreaMouseEnter() {
  const auto* list = dynamic_cast<ui::ListBox*>(GetParent());
  // A card that glides past a resting pointer would stop the list.
  if (std::exchange(uncovered_, false) || !list || list->IsGliding()) return;
  const CUpcomingPlayerInterface* player = CInterfaceComponent::GetUpcomingPlayerInterface();
  // The check for the playing id keeps a re-entry from starting the same preview anew.
  if (!player || player->GetPlayingDramaId() != GetName()) StartPreview();
}

void CUpComingAlbumBox::OnContentClick() {
  // Whichever card it is that previews.
  if (auto* player = CInterfaceComponent::GetUpcomingPlayerInterface()) player->Stop();
  OpenDrama();
}

void CUpComingAlbumBox::OpenDrama() {
  const std::string request_id = PlayDrama(album_.dramaId);
  // Without a request id no click is reported.
  if (request_id.empty()) return;
  analytics::ReportContentClickFromSection(request_id, album_.title, GetName(), kPage, "", "", "",
                                           kChannel);
}
