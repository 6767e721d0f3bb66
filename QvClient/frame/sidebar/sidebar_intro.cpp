// The panel's introduction page and its recommendations.

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/side_panel.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

// Two rows of four, as the skin's tiles are laid out.
constexpr int kActorsPerTile = 8;
constexpr std::chrono::milliseconds kScrollRestoreDelay{200};

int PageFigure(std::string_view name) {
  return ui::GetClassFigure("intro_page", name);
}

ui::Label* AddHeading(ui::Box& page, WStringView text, int top) {
  auto* label = page.Emplace<ui::Label>();
  label->SetAttribute("class", "intro_heading");
  label->SetText(text);
  label->SetMargin({.top = top});
  return label;
}

// One paragraph: the service breaks its lines where the phone's screen ends.
WString FlattenOverview(WString text) {
  std::ranges::replace(text, u'\r', u' ');
  std::ranges::replace(text, u'\n', u' ');
  return text;
}

void AddOverview(ui::Box& page, const WString& overview) {
  if (GetEdition().has_selectable_overview) {
    // In a field as high as its lines.
    auto* edit = page.Emplace<ui::RichEdit>();
    edit->SetAttribute("class", "intro_overview");
    edit->SetText(overview);
    // A page that has not been laid out has no width to divide by below, so the column's width
    // stands in for it.
    const int width = page.GetWidth() > 0 ? page.GetWidth() : GetSidePanelColumnWidth();
    const ui::Size line =
        ui::MeasureText(overview, ui::GetClassAttribute("intro_overview", "font"));
    // The text is measured as one long line, which holds because FlattenOverview took out its
    // breaks. The division rounds down, and the two extra lines cover that remainder and the room
    // lost by wrapping: text 1000 wide in a column of 300 gives 3 + 2 = 5 lines.
    const int lines = line.width / width + 2;
    edit->SetFixedHeight(lines * (line.height + PageFigure("linegap")));
    return;
  }
  auto* label = page.Emplace<ui::Label>();
  label->SetAttribute("class", "intro_overview");
  label->SetText(overview);
}

ui::TileBox* AddActorTiles(ui::Box& page) {
  auto* tiles = page.Emplace<ui::TileBox>();
  tiles->SetAttribute("class", "actor_tiles");
  return tiles;
}

}  // namespace

// Builds the page from nothing each time. Without a valid drama or without the page's control it
// returns false and leaves what is shown alone.
bool CPlayerSidebarWindow::LoadShortDescPage() {
  if (desc_.dramaId < 1 || !short_desc_parent_) return false;
  ui::ListBox& page = *short_desc_parent_;
  page.RemoveAll();
  page.Emplace<CPlayerShortDescTopBox>()->SetData(desc_, Page());

  AddHeading(page, u"概述", PageFigure("overviewtop"));
  page.Emplace<ui::Control>()->SetFixedHeight(PageFigure("overviewgap"));
  AddOverview(page, FlattenOverview(desc_.intro));

  if (!desc_.actorList.empty()) AddHeading(page, u"演职表", PageFigure("casttop"));
  ui::TileBox* tiles = AddActorTiles(page);
  for (const channel::DramaActorStruct& actor : desc_.actorList) {
    if (actor.id <= 0) continue;
    // A further box is opened only when another actor has to be placed, so no empty one trails: 17
    // valid actors fill boxes of 8, 8 and 1. Actors skipped for their id take no place, since the
    // box's own count decides.
    if (tiles->GetCount() == kActorsPerTile) tiles = AddActorTiles(page);
    auto* card = tiles->Emplace<CVActorBox>();
    channel::AlbumStruct album;
    // The card is filled from an album record, so an actor borrows its fields: here `dramaId`
    // carries the actor's id.
    album.dramaId = static_cast<std::uint64_t>(actor.id);
    album.title = actor.chineseName;
    album.coverUrl = actor.headUrl;
    card->SetActorData(album);
  }
  introduction_built_ = true;
  return true;
}

void CPlayerSidebarWindow::RequestRecommendDramas() {
  // Edition B has none; a wheel at the end then asks nothing more.
  if (!GetEdition().has_recommendations) return;
  recommend_request_.AddTaskToken(CDataCenter::GetInstance().RequestRecommendDramas(
      GetLoginToken(), CurrentDramaId(),
      CDataCenter::Parsed(
          channel::drama_parser::ReadRecommendDramaList,
          std::bind_front(&CPlayerSidebarWindow::OnRecommendDramasResponse, this))));
}

void CPlayerSidebarWindow::OnRecommendDramasResponse(
    const api::Reply<std::vector<channel::RecommendAlbumStruct>>& answer) {
  // Cleared on failure too, or a failed batch would look as if it were still on its way.
  recommend_request_pending_ = false;
  if (const auto* dramas = answer.record()) {
    LoadRecommendDramas(*dramas);
    return;
  }
  LOG(ERROR) << "CPlayerSidebarWindow::OnRecommendDramasResponse request details recommend "
                "dramas failed.";
  if (!bound_) return;
  // The box is chosen when the answer arrives, not when the question was asked, so it belongs to
  // the mode shown now.
  CPlayerDetailsRecommendBox& box = selectors_mode_ ? *selectors_recommend_ : *trailers_recommend_;
  box.ShowFailure([this] { RequestRecommendDramas(); });
}

bool CPlayerSidebarWindow::LoadRecommendDramas(
    const std::vector<channel::RecommendAlbumStruct>& dramas) {
  if (dramas.empty()) {
    LOG(ERROR) << "CPlayerSidebarWindow::LoadRecommendDramas drama list empty.";
    return false;
  }
  if (!bound_) return false;
  CPlayerDetailsRecommendBox& box = selectors_mode_ ? *selectors_recommend_ : *trailers_recommend_;
  box.LoadRecommendDramas(dramas);
  // The list keeps its place while the new cards are laid out.
  const int y = CurrentRootList()->GetScrollPos().y;
  if (y < 0) return true;
  nbase::MessageLoop::Current()->PostTask(
      nbase::Bind(&CPlayerSidebarWindow::RestoreListScroll, this, y), kScrollRestoreDelay);
  return true;
}

// Runs the scroll handler of the current mode by hand, so that its recommendation box takes note
// of the place once the new cards are there.
void CPlayerSidebarWindow::RestoreListScroll(int y) {
  CurrentRootList()->SetScrollPosY(y);
  selectors_mode_ ? OnSelectorsListScroll() : OnTrailerListScroll();
}

// Both boxes are emptied although a batch fills just one: the mode may have changed between
// batches, leaving cards of the old drama in the other.
void CPlayerSidebarWindow::ClearRecommendBoxes() {
  if (!bound_) return;
  // A batch still on its way belongs to the drama before.
  recommend_request_.CancelTaskTokens();
  recommend_request_pending_ = false;
  selectors_recommend_->ClearItems();
  trailers_recommend_->ClearItems();
}

bool CPlayerSidebarWindow::OnSelectorsListScroll() {
  selectors_recommend_->OnParentScroll();
  return true;
}

bool CPlayerSidebarWindow::OnTrailerListScroll() {
  trailers_recommend_->OnParentScroll();
  return true;
}
