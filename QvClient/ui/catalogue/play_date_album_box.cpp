/*
 * Shows a calendar drama as a wide card whose sizes come from the theme class of its display mode.
 * SetPlayDateAlbum hands the common fields to the base class, fills the labels that only this card
 * has, and then sets up the favourite toggle. The toggle starts from the state the favourites
 * model remembers and asks for the current one. A change of that state is passed on as a window
 * message, so the card needs no pointer to whoever listens.
 */
#include "QvClient/ui/catalogue/play_date_album_box.h"

#include <boost/algorithm/string/replace.hpp>

#include "QvClient/data/channel/schedule.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

struct CardLayout {
  ui::Size card;
  ui::Size poster;
  ui::Insets padding;
  int text_width;
  int text_top;
  int description_height;
  int overhang;  // How much wider than its list the card is; that part stays empty.
};

// The theme's classes, by display mode.
constexpr const char* kLayoutClasses[] = {"play_date_card_wide", "play_date_card_medium",
                                          "play_date_card_narrow"};

// The mode indexes kLayoutClasses unchecked, so the caller has to keep it between kWide and
// kNarrow.
CardLayout ReadLayout(int mode) {
  const auto figure = [class_name = kLayoutClasses[mode]](std::string_view name) {
    return ui::GetClassFigure(class_name, name);
  };
  const int across = figure("paddingx");
  const int down = figure("paddingy");
  return {.card = {figure("width"), figure("height")},
          .poster = {figure("posterwidth"), figure("posterheight")},
          .padding = {across, down, across, down},
          .text_width = figure("textwidth"),
          .text_top = figure("texttop"),
          .description_height = figure("descheight"),
          .overhang = figure("overhang")};
}

// A type "A", year 2024, area "B" and plot type "C/D" give "A·2024·B·C·D". Without a plot type the
// line ends after the area.
std::string GetTagLine(const channel::PlayDateAlbumStruct& album) {
  std::string line = album.dramaTypeDesc + "·" + std::to_string(album.year) + "·" + album.area;
  if (!album.plotType.empty()) line += "·" + boost::replace_all_copy(album.plotType, "/", "·");
  return line;
}

}  // namespace

bool CPlayDateAlbumBox::InitBox() {
  return LoadSkin() && Require("content_area_box", content_area_) &&
         Require("poster_box", poster_box_) && Require("poster", poster_) &&
         Require("title_bk", text_column_) && Require("title", title_) && Require("desc", desc_) &&
         Require("tags", tags_) && Require("update_state", update_state_) &&
         Require("favor", favor_) && Require("unfavor", unfavor_);
}

bool CPlayDateAlbumBox::BindEvents() {
  content_area_->AttachClick(nbase::Bind(&CPlayDateAlbumBox::OnClick, this));
  favorite_.Attach(*favor_, *unfavor_, [this](bool favorite) {
    // A card that is in no window has nobody to tell. The message is posted, not sent, so its
    // handler runs after this callback has returned.
    if (const ui::Window* window = GetWindow()) {
      ui::PostMessage(window->GetHWND(), UWM_FAVORITE_STATE_CHANGED, favorite);
    }
  });
  return CAlbumBox::BindEvents();
}

void CPlayDateAlbumBox::SetPlayDateAlbum(const channel::PlayDateAlbumStruct& album) {
  if (!IsInitialized()) return;
  // Goes first, because the description below is read back from the base class's album data.
  SetAlbumData(album.ToAlbumStruct());
  desc_->SetText(GetAlbumData().shortDesc);
  tags_->SetText(nbase::Utf8ToWide(GetTagLine(album)));
  update_state_->SetText(nbase::Utf8ToWide(album.tvStatusDesc));
  update_state_->SetVisible(!album.tvStatusDesc.empty());
  // Until the service answers, as far as this run knows the drama.
  favorite_.SetDrama({album.dramaId, album.title, GetPlaySource()},
                     CFavoritesModel::GetInstance().Find(album.dramaId).value_or(false));
  // Follows SetDrama, which tells the toggle which drama to ask about. A drama the model does not
  // know starts as no favourite.
  favorite_.RequestFavoriteState();
}

int CPlayDateAlbumBox::ApplyDisplayMode(int mode) {
  // The range check protects the array index in ReadLayout. Any other mode leaves the sizes as
  // they are but still reaches the base class.
  if (IsInitialized() && mode >= kWide && mode <= kNarrow) {
    const CardLayout layout = ReadLayout(mode);
    SetFixedSize(layout.card);
    content_area_->SetPadding(layout.padding);
    // Keeps the content off the part that sticks out of the list: a card of 816 with an overhang
    // of 16 has 800 to fill.
    content_area_->SetMargin({.right = layout.overhang});
    poster_box_->SetFixedSize(layout.poster);
    text_column_->SetFixedWidth(layout.text_width);
    text_column_->SetMargin({.top = layout.text_top});
    desc_->SetFixedHeight(layout.description_height);
  }
  return CAlbumBox::ApplyDisplayMode(mode);
}
