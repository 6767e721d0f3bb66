/*
 * Builds one card in two sizes and starts playback on a click. InitBox gives it the drop-down size
 * and enlarges it for the side panel, SetAlbumData fills the texts, and OnClick plays the stored
 * album by its URL or else as an episode of its drama. Texts and the playing mark change only once
 * the controls are loaded.
 */
#include "QvClient/ui/catalogue/small_album_box.h"

#include "QvClient/main/interface_component.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/side_panel.h"
#include "platform/kit/theme.h"
#include "utility/uuid.h"

namespace {

// The card's figures, the theme's: its size in a drop-down, and in the side panel its height, its
// poster's size and the gap after the poster.
int Figure(std::string_view name) {
  return ui::GetClassFigure("small_album_card", name);
}
constexpr std::size_t kMaxTitleLength = 16;

WString Shortened(const WString& title) {
  // A title of 16 units stays whole; one of 17 is cut and gets the dots on top of the limit.
  if (title.size() <= kMaxTitleLength) return title;
  return WString(nbase::CutText(title, kMaxTitleLength)) + u"...";
}

}  // namespace

CHSmallAlbumBox::CHSmallAlbumBox(Kind kind) : kind_(kind) {
  load_only_when_visible_ = false;
}

bool CHSmallAlbumBox::InitBox() {
  // Stops at the first control that is missing, so the pointers may be used only if this succeeds.
  const bool complete = LoadSkin() && Require("poster", poster_) && Require("title", long_title_) &&
                        Require("desc", desc_) && Require("right_bottom_mark", corner_text_) &&
                        Require("playing_label", playing_mark_);
  if (!complete) return false;
  SetFixedSize({Figure("tipwidth"), Figure("tipheight")});
  if (kind_ == Kind::kSidePanel) EnlargeForSidePanel();
  return true;
}

void CHSmallAlbumBox::EnlargeForSidePanel() {
  SetFixedSize({GetSidePanelColumnWidth(), Figure("panelheight")});
  poster_->SetFixedSize({Figure("panelposterwidth"), Figure("panelposterheight")});
  corner_text_->SetVisible(true);
  // The gaps are looked up with Find, as a skin without them is still accepted.
  if (ui::Control* gap = Find("gap")) gap->SetFixedWidth(Figure("panelgap"));
  if (ui::Control* gap = Find("title_top_gap")) gap->SetVisible(true);
}

bool CHSmallAlbumBox::BindEvents() {
  for (ui::Button* button : {poster_, long_title_, desc_}) {
    button->AttachClick(nbase::Bind(&CHSmallAlbumBox::OnClick, this));
  }
  return true;
}

std::string CHSmallAlbumBox::GetPosterSuffix() const {
  return kPosterW200;
}

void CHSmallAlbumBox::SetAlbumData(const channel::AlbumStruct& album) {
  // Stored before the check, so the album is kept even when the texts cannot be set yet.
  StoreAlbum(album);
  if (!IsInitialized()) return;
  long_title_->SetText(Shortened(album.title));
  desc_->SetText(album.subTitle);
  corner_text_->SetText(album.cornerText);
}

void CHSmallAlbumBox::SetSelected(bool selected) {
  if (!IsInitialized()) return;
  playing_mark_->SetVisible(selected);
  long_title_->SetAttribute("class", selected ? "small_album_title_playing" : "small_album_title");
}

void CHSmallAlbumBox::OnClick() {
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return;

  // A copy: playing may fill the list that holds this card anew.
  const channel::AlbumStruct album = GetAlbumData();
  const std::string request_id = utility::uuid::GenerateGUID();
  // A URL takes precedence: with one, a drama id of 42 becomes 0 here and in the report; without
  // one, 42 goes to StartEpisode.
  const std::int64_t season_id = album.playUrl.empty() ? album.dramaId : 0;
  if (!album.playUrl.empty()) {
    play->ShowAndPlayUrl(album.title, album.playUrl);
  } else if (season_id > 0) {
    StartEpisode(season_id, request_id, {.episode_id = album.episodeId}, {});
  }
  ReportPlainClick(request_id, nbase::WideToUtf8(album.title), season_id);
}
