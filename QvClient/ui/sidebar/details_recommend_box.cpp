/*
 * Shows recommended dramas in two columns that grow batch by batch, and the card of an actor. The
 * cards belong to the box, in cards_, while the columns hold bare pointers to them; clearing moves
 * the cards to a spare queue, from which the next batch takes them. The box works out its own
 * height: each batch adds to the row's fixed height, and FitHeight derives the whole from it.
 * Layout and scrolling both lead to the same check of which cards are in the window.
 */
#include "QvClient/ui/sidebar/details_recommend_box.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The cards' figures, the theme's: a card's height without and with a reason, and the gap between
// two cards of a column.
int Figure(std::string_view name) {
  return ui::GetClassFigure("details_recommend", name);
}

// The actor card's figures, the theme's: its size, and the square of the head picture's narrow
// copy that it shows.
int ActorFigure(std::string_view name) {
  return ui::GetClassFigure("actor_card", name);
}

}  // namespace

// The card.

bool CDetailsRecomAlbumBox::InitBox() {
  if (!CAlbumBox::InitBox()) return false;
  // The height of a card without a reason; LoadRecommendDramas sets the final one once the drama
  // is known.
  SetFixedSize({ui::kStretch, Figure("cardheight")});
  return true;
}

bool CDetailsRecomAlbumBox::InitExtraControls(ui::Box& root) {
  return root.Require("recommend_reason", reason_) && root.Require("favor_btn", favor_) &&
         root.Require("favored_btn", favored_);
}

bool CDetailsRecomAlbumBox::BindEvents() {
  // The window is looked up when the toggle changes, not when it is bound. A card outside a window
  // tells nobody.
  favorite_.Attach(*favor_, *favored_, [this](bool favorite) {
    if (const ui::Window* window = GetWindow()) {
      ui::PostMessage(window->GetHWND(), UWM_FAVORITE_STATE_CHANGED, favorite ? 1 : 0);
    }
  });
  // Refuses the change while nobody is signed in and opens the player's login instead.
  favorite_.SetGate([this](bool) {
    if (CAccountModel::GetInstance().IsSignedIn()) return true;
    player_.ShowLogin(nullptr);
    return false;
  });
  return CAlbumBox::BindEvents();
}

void CDetailsRecomAlbumBox::SetAlbumData(const channel::RecommendAlbumStruct& album) {
  if (!IsInitialized()) return;
  CAlbumBox::SetAlbumData(album);
  record_ = album;
  // Has to follow the base call: the short description only fills a line that the base class left
  // empty.
  if (desc_->GetText().empty()) desc_->SetText(album.shortDesc);
  reason_->SetText(nbase::Utf8ToWide(album.hitTag));
  reason_->SetVisible(!album.hitTag.empty());
  // What this run has learnt since the list was made comes first.
  const bool favorite = CFavoritesModel::GetInstance().Find(album.dramaId).value_or(album.favorite);
  // The model's answer wins even when it is false: a drama that the list calls a favourite shows
  // as none if the model says so. The list's flag counts only when the model has no answer.
  favorite_.SetDrama(
      {static_cast<std::int64_t>(album.dramaId), nbase::WideToUtf8(album.title), GetPlaySource()},
      favorite);
}

void CDetailsRecomAlbumBox::Reset() {
  CAlbumBox::Reset();
  record_ = {};
  // Takes the former drama from the toggle, so that a reused card does not keep it.
  if (IsInitialized()) favorite_.SetDrama({}, false);
}

// The columns.

CPlayerDetailsRecommendBox::~CPlayerDetailsRecommendBox() {
  // The columns only show the cards; they must let go of them before the cards go.
  if (IsInitialized()) {
    // This body runs before the members are destroyed, and cards_ is one of them, so the columns
    // are empty by then.
    left_->RemoveAll();
    right_->RemoveAll();
  }
}

bool CPlayerDetailsRecommendBox::InitBox() {
  const bool complete = LoadSkin() && Require("recommend_dramas_title", title_) &&
                        Require("left_recommend_parent_box", left_) &&
                        Require("right_recommend_parent_box", right_) &&
                        Require("recommend_dramas_box", row_) &&
                        Require("recommend_dramas_failed", failed_);
  ui::Control* retry = nullptr;
  if (!complete || !Require("recommend_dramas_retry", retry)) {
    // Removes the loaded skin, so that a failed box stays empty.
    RemoveAll();
    return false;
  }
  SetFixedWidth(ui::kStretch);
  retry->AttachClick([this] {
    HideFailure();
    if (retry_) retry_();
  });
  ClearItems();
  return true;
}

int CPlayerDetailsRecommendBox::GetCardCount() const {
  return IsInitialized() ? left_->GetCount() + right_->GetCount() : 0;
}

std::unique_ptr<CDetailsRecomAlbumBox> CPlayerDetailsRecommendBox::TakeCard() {
  // The caller has to keep the returned card in cards_, because a column does not own it. A spare
  // card is reset when it is taken out, not when it is put away.
  if (spare_cards_.empty()) return std::make_unique<CDetailsRecomAlbumBox>(player_);
  std::unique_ptr<CDetailsRecomAlbumBox> card = std::move(spare_cards_.front());
  spare_cards_.pop_front();
  card->Reset();
  return card;
}

bool CPlayerDetailsRecommendBox::LoadRecommendDramas(
    const std::vector<channel::RecommendAlbumStruct>& dramas) {
  if (dramas.empty()) {
    LOG(ERROR) << "CPlayerDetailsRecommendBox::LoadRecommendDramas drama list empty.";
    return false;
  }
  if (!IsInitialized()) return false;

  // A batch begins in the shorter column, so that the two stay level.
  const int start = right_->GetCount() < left_->GetCount() ? 1 : 0;
  // Earlier batches' height, to which this one is added. A negative fixed height counts as 0, so
  // that it cannot shrink the sum.
  const int base_height = std::max(row_->GetFixedHeight(), 0);
  int left_added = 0;
  int right_added = 0;
  for (int index = 0; index < std::ssize(dramas); ++index) {
    const channel::RecommendAlbumStruct& drama = dramas[index];
    if (drama.dramaId == 0) continue;
    // With 3 cards on the left and 2 on the right, start is 1: index 0 goes right and index 1
    // left. Level columns begin on the left.
    const bool left = (start + index) % 2 == 0;
    ui::Box& column = left ? *left_ : *right_;
    std::unique_ptr<CDetailsRecomAlbumBox> card = TakeCard();
    card->SetSourceChannel("");
    card->SetSourcePage("详情页");
    // Has to come before SetAlbumData, which hands the play source on to the favourite toggle.
    card->SetPlaySource(GetPlaySource());
    // The card joins its column before it gets its drama, because SetAlbumData ignores a card that
    // is not initialized.
    column.AddUnowned(card.get());
    card->SetAlbumData(drama);
    // The card is already in the column, so a count of 1 means that it is the first.
    const bool first = column.GetCount() == 1;
    card->SetMargin({.top = first ? 0 : Figure("cardgap")});
    // Set for each card, since a reused one may still have the height of its former drama.
    const int height = Figure(drama.hitTag.empty() ? "cardheight" : "reasoncardheight");
    card->SetFixedHeight(height);
    (left ? left_added : right_added) += height + Figure("cardgap");
    // Moving the pointer leaves the card where it is in memory, so the column's bare pointer stays
    // valid.
    cards_.push_back(std::move(card));
  }
  title_->SetVisible(true);
  // The taller side of the batch counts. With cards of 100 and a gap of 10, three plain cards from
  // the left add 220 on the left and 110 on the right, so the row grows by 220.
  row_->SetFixedHeight(std::max(left_added, right_added) + base_height);
  HideFailure();
  return true;
}

void CPlayerDetailsRecommendBox::ShowFailure(std::function<void()> retry) {
  if (!IsInitialized()) return;
  retry_ = std::move(retry);
  // The heading shows even without cards, so that the failure line does not stand alone.
  title_->SetVisible(true);
  failed_->SetVisible(true);
  FitHeight();
}

void CPlayerDetailsRecommendBox::HideFailure() {
  failed_->SetVisible(false);
  // Without cards the heading goes together with the failure line.
  title_->SetVisible(!cards_.empty());
  FitHeight();
}

void CPlayerDetailsRecommendBox::FitHeight() {
  // A row of 220, a heading of 40 and a visible failure line of 30 make 290; with the line hidden,
  // 260. Callers therefore set the line's visibility first.
  SetFixedHeight(std::max(row_->GetFixedHeight(), 0) + title_->GetFixedHeight() +
                 (failed_->IsVisible() ? failed_->GetFixedHeight() : 0));
}

void CPlayerDetailsRecommendBox::ClearItems() {
  if (!IsInitialized()) return;
  // The columns let go before the cards become spare, so that a card handed out again is not still
  // in its old column.
  left_->RemoveAll();
  right_->RemoveAll();
  for (std::unique_ptr<CDetailsRecomAlbumBox>& card : cards_) {
    spare_cards_.push_back(std::move(card));
  }
  cards_.clear();
  // The next batch adds to this height, so it has to start from 0 again.
  row_->SetFixedHeight(0);
  HideFailure();
}

void CPlayerDetailsRecommendBox::SetPos(const ui::Rect& rect) {
  // The base class places the children first; the check below needs their new positions.
  CCustomBaseBox::SetPos(rect);
  CheckExposure();
}

void CPlayerDetailsRecommendBox::OnParentScroll() {
  CheckExposure();
}

// Scrolling lays nothing out, so the cards that scroll in are told here: they load their posters,
// and report that they were seen.
void CPlayerDetailsRecommendBox::CheckExposure() {
  for (const std::unique_ptr<CDetailsRecomAlbumBox>& card : cards_) {
    if (!IsInsideWindow(*card)) continue;
    // Asked at each check while the card is in the window, whereas the exposure is reported only
    // until the card has marked it as done.
    card->HandlePosterImage();
    if (!card->IsExposureReported()) card->OnEnterView();
  }
}

// The actor.

std::string MakeActorImageText(const WString& path, const ui::Rect& head_part) {
  return ui::MakeImageText(path, {.source = head_part});
}

bool CVActorBox::InitBox() {
  if (!LoadSkin() || !Require("poster", poster_) || !Require("name", name_)) {
    RemoveAll();
    return false;
  }
  SetFixedSize({ActorFigure("width"), ActorFigure("height")});
  return true;
}

bool CVActorBox::BindEvents() {
  // The service has no page of an actor to open.
  poster_->AttachClick([] {});
  return true;
}

std::string CVActorBox::GetPosterSuffix() const {
  return kPosterW200;
}

void CVActorBox::SetActorData(const channel::AlbumStruct& actor) {
  if (!IsInitialized()) return;
  StoreAlbum(actor);
  // An actor comes in the same record as a drama, with the name as its title.
  name_->SetText(actor.title);
}

void CVActorBox::ApplyPosterFile(const WString& path) {
  // The four edges are measured on the copy that GetPosterSuffix names, so a change of that suffix
  // needs new figures in the theme.
  poster_->SetBkImage(
      MakeActorImageText(path, {ActorFigure("headleft"), ActorFigure("headtop"),
                                ActorFigure("headright"), ActorFigure("headbottom")}));
}
