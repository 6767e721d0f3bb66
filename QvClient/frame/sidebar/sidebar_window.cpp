// The panel's frame: its controls, its pages, its messages and the account it follows.

#include "QvClient/frame/sidebar/sidebar_window.h"

#include <glog/logging.h>

#include <algorithm>
#include <initializer_list>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"
#include "QvClient/ui/window_messages.h"

namespace {

// Turns changes in the play model, the account and the window's own messages into what the panel
// shows. InitWindow finds the skin's elements first, and bound_ is set only when the required ones
// are there. A drama change clears the lists; FollowDrama then picks episode or trailer mode,
// RefreshSelectors fills the cards, and MarkPlayingEpisode marks the playing one and asks for its
// page. Page switches go through ShowPage, which sets the panel's own holders and then tells the
// comments tab.
constexpr WPARAM kTipTimer = 1;
constexpr std::chrono::milliseconds kTipTime{2000};

void SetShown(ui::Control* control, bool shown) {
  if (control) control->SetVisible(shown);
}

}  // namespace

CPlayerSidebarWindow::CPlayerSidebarWindow(CPlayerControls& player, const CPlayModel& play)
    : player_(player), play_(play), comments_(*this, *this, player) {
  // Play changes can arrive before InitWindow has run, which is why the methods they reach test
  // bound_ before they touch a control.
  play_.Subscribe(nbase::Bind(&CPlayerSidebarWindow::OnPlayChanged, this));
}

// A new drama starts the panel afresh; a new episode of the drama shown only moves the mark.
void CPlayerSidebarWindow::OnPlayChanged(PlayChange change) {
  if (change.Has(PlayChange::kDrama)) {
    ClearSelectors();
    EnableDownloadButton(true);
    EnableFavoriteButton(true);
    ShowPageFailure(play_.page_failed());
  }
  if (!change.Has(PlayChange::kDrama | PlayChange::kEpisode)) return;
  // The order counts: FollowDrama sets selectors_mode_ and drops the seasons and description of
  // the drama before, RefreshSelectors fills the cards, and MarkPlayingEpisode walks those cards
  // and returns at once when there are none.
  FollowDrama();
  RefreshSelectors();
  MarkPlayingEpisode();
}

const channel::DramaDetailStruct& CPlayerSidebarWindow::Page() const {
  return play_.detail();
}

const std::string& CPlayerSidebarWindow::PlayingSid() const {
  return play_.episode().episode_id;
}

void CPlayerSidebarWindow::ShowPageFailure(bool failed) {
  if (!bound_) return;
  if (failed) {
    page_failure_.ShowFailure();
  } else {
    page_failure_.Hide();
  }
  // On failure both areas are hidden and the notice stands alone; otherwise exactly one shows, as
  // selectors_mode_ says.
  pages_.selector->SetVisible(!failed && selectors_mode_);
  pages_.trailers->SetVisible(!failed && !selectors_mode_);
}

CPlayerSidebarWindow::~CPlayerSidebarWindow() {
  LOG(WARNING) << "CPlayerSidebarWindow::~CPlayerSidebarWindow sidebar window is released.";
}

std::unique_ptr<ui::Control> CPlayerSidebarWindow::CreateControl(std::string_view element) {
  if (element == "PlayerSelectorTopBox") return std::make_unique<CPlayerSelectorTopBox>();
  if (element == "PlayerDetailsRecommendBox") {
    return std::make_unique<CPlayerDetailsRecommendBox>(player_);
  }
  if (element == "CommentDetailPageBox") return std::make_unique<CCommentDetailBox>(player_);
  return CreateWindowBox(element);
}

void CPlayerSidebarWindow::InitWindow() {
  // The heading of the trailer page opens the introduction even in a skin that lacks other parts.
  if (Require("trailer_desc_top_box", trailer_top_box_)) {
    if (auto* button = trailer_top_box_->Find<ui::Button>("selector_top_short_desc_btn")) {
      button->AttachClick([this] { ShowPage(SidebarPage::kIntroduction); });
    }
  }
  // ShowPage needs pages_bound_ alone, while bound_ also promises the controls and the comments
  // tab. If a later stage fails, pages can still be switched, but no events, favourite toggles or
  // account subscription are set up.
  pages_bound_ = BindPages();
  // The comments tab binds its own controls, which must be there too.
  if (!pages_bound_ || !BindControls() || !comments_.Bind()) return;
  if (auto* details = Find<ui::VBox>("player_details_box")) {
    page_failure_.Attach(*details, [this] { player_.play().ReloadDramaPage(); });
  }
  // BindEvents uses the pointers checked in BindControls without testing them again, so it must
  // not run before this point.
  bound_ = true;
  BindEvents();
  BindFavoriteToggles();
  // Recorded before subscribing, so that a first notice with the same token is not taken for a new
  // sign-in.
  seen_token_ = CAccountModel::GetInstance().GetToken();
  ApplyAccount();
  CAccountModel::GetInstance().Subscribe(
      nbase::Bind(&CPlayerSidebarWindow::OnAccountChanged, this));
}

bool CPlayerSidebarWindow::BindPages() {
  pages_.details_opt = Find<ui::Option>("player_details_opt");
  pages_.selector = Find<ui::HBox>("selector_side_bar_box");
  pages_.trailers = Find<ui::HBox>("trailer_side_bar_box");
  pages_.intro = Find<ui::HBox>("short_desc_side_bar_box");
  pages_.full_selector = Find<ui::HBox>("full_details_selector_box");
  pages_.lists = Find<ui::VBox>("player_selector_cmt_parent_box");
  pages_.details_area = Find<ui::VBox>("player_details_box");
  // Not needed to switch, but hidden or shown with the pages when it is there.
  pages_.tab_box = Find<ui::HBox>("player_sidebar_tab_box");
  for (const ui::Control* control :
       {static_cast<ui::Control*>(pages_.details_opt), pages_.selector, pages_.trailers,
        pages_.intro, pages_.full_selector, pages_.lists, pages_.details_area}) {
    if (!control) return false;
  }
  return comments_.BindPages();
}

bool CPlayerSidebarWindow::BindControls() {
  // BindPages lets the tab box be absent, but here it is required: without it pages can switch,
  // yet bound_ stays false. The && chains stop at the first element not found, so the pointers
  // after it are not filled in.
  const bool frame = pages_.tab_box && Require("sidebar_tip", tip_) && Require("vip_box", vip_box_);
  // Elements looked up with plain Find are kept in no member. BindEvents finds them again by name
  // and uses the result untested, which holds only because their presence is checked here.
  const bool details =
      Require("selectors_root_list_box", selectors_list_) &&
      Require("trailer_root_list_box", trailer_list_) &&
      Require("drama_desc_top_box", drama_top_box_) && Require("selector_title", selector_title_) &&
      Require("selector_tag_text", selector_tag_text_) &&
      Require("selector_update_text", selector_update_text_) &&
      Require("sidebar_selector_card_parent", selector_cards_) &&
      Require("more_selectors_btn", more_selectors_) &&
      Require("full_details_selector_card_parent", full_selector_cards_) &&
      Require("full_details_selector_update_text", full_selector_update_text_) &&
      Find<ui::Button>("full_details_selector_close") && Require("season_box", season_box_) &&
      Require("season_list_box", season_list_) && Require("more_seasons_btn", more_seasons_) &&
      Require("full_seasons_box", full_seasons_box_) &&
      Require("full_seasons_list_box", full_seasons_list_) &&
      Require("detail_favor_btn", favor_btn_) && Require("detail_favored_btn", favored_btn_) &&
      Require("download_btn", download_btn_) && Require("subscribe_box", subscribe_box_) &&
      Require("sidebar_trailer_title_box", trailer_title_box_) &&
      Require("sidebar_trailer_parent", trailer_cards_) &&
      Require("trailer_title", trailer_title_) && Require("trailer_tag_text", trailer_tag_text_) &&
      Require("trailer_online_time", trailer_online_time_) &&
      Require("trailer_update_text", trailer_update_text_) &&
      Require("trailer_subscribe", trailer_subscribe_) &&
      Require("trailer_un_subscribe", trailer_unsubscribe_) &&
      Find<ui::Button>("trailer_short_desc_btn") && Find<ui::Button>("player_short_desc_close") &&
      Require("selectors_recommend_box", selectors_recommend_) &&
      Require("trailers_recommend_box", trailers_recommend_);
  if (!frame || !details) return false;
  // The introduction page may be left out of a skin, and so may the trailer page's seasons.
  short_desc_parent_ = Find<ui::ListBox>("short_desc_parent");
  // A missing part here does not fail the binding. The three belong together, so clearing the box
  // pointer leaves one thing to test for the whole set.
  if (!Require("trailer_season_box", trailer_season_box_) ||
      !Require("trailer_season_list_box", trailer_season_list_) ||
      !Require("trailer_more_seasons_btn", trailer_more_seasons_)) {
    trailer_season_box_ = nullptr;
  }
  return true;
}

void CPlayerSidebarWindow::BindEvents() {
  const auto page_on_click = [this](std::string_view name, SidebarPage page) {
    Find(name)->AttachClick([this, page] { ShowPage(page); });
  };
  page_on_click("more_selectors_btn", SidebarPage::kAllEpisodes);
  page_on_click("full_details_selector_close", SidebarPage::kSelector);
  page_on_click("trailer_short_desc_btn", SidebarPage::kIntroduction);
  if (auto* button = drama_top_box_->Find<ui::Button>("selector_top_short_desc_btn")) {
    button->AttachClick([this] { ShowPage(SidebarPage::kIntroduction); });
  }
  Find("player_short_desc_close")->AttachClick([this] {
    // The mode is read at the click, so closing after a change of drama leads to the list of the
    // new one.
    ShowPage(selectors_mode_ ? SidebarPage::kSelector : SidebarPage::kTrailers);
  });
  pages_.details_opt->Attach(ui::EventType::kSelect, [this] { ShowPage(SidebarPage::kSelector); });

  selectors_list_->Attach(ui::EventType::kScrollChange,
                          nbase::Bind(&CPlayerSidebarWindow::OnSelectorsListScroll, this));
  trailer_list_->Attach(ui::EventType::kScrollChange,
                        nbase::Bind(&CPlayerSidebarWindow::OnTrailerListScroll, this));

  for (const SeasonRow& row : SeasonRows()) {
    row.more->AttachClick(nbase::Bind(&CPlayerSidebarWindow::OnMoreSeasonsClick, this));
    // The pointer may be on its way into the drop-down.
    row.more->Attach(ui::EventType::kMouseLeave, [this] {
      // Half a second passes between leaving the button and the check; leaving the drop-down
      // itself, below, checks at once.
      nbase::MessageLoop::Current()->PostTask(
          nbase::Bind(&CPlayerSidebarWindow::HideFullSeasonsIfOutside, this),
          std::chrono::milliseconds(500));
    });
  }
  full_seasons_box_->Attach(ui::EventType::kMouseLeave,
                            nbase::Bind(&CPlayerSidebarWindow::HideFullSeasonsIfOutside, this));
  download_btn_->AttachClick(nbase::Bind(&CPlayerSidebarWindow::OnDownloadClick, this));
}

// Sign-in dependent parts.

void CPlayerSidebarWindow::ApplyAccount() {
  const Account account = CAccountModel::GetInstance().Get();
  vip_box_->SetVisible(!account.IsVip());
}

void CPlayerSidebarWindow::OnAccountChanged() {
  const std::string token = CAccountModel::GetInstance().GetToken();
  // Applied before the tokens are compared, since membership can change while the token stays the
  // same.
  ApplyAccount();
  // With seen_token_ at "a", a notice carrying "a" ends here, an empty token clears both
  // favourites, and "b" asks for the state of the one that selectors_mode_ selects.
  if (token == seen_token_) return;
  const bool signed_out = token.empty();
  seen_token_ = token;
  if (signed_out) {
    // Nobody's favourite now.
    detail_favorite_.SetFavoriteState(false);
    trailer_favorite_.SetFavoriteState(false);
  } else {
    RefreshAfterLogin();
  }
}

// Pages.

bool CPlayerSidebarWindow::ShowPage(SidebarPage page) {
  if (!pages_bound_) return false;
  // Showing one page twice running makes both fields equal, so previous_page_ then no longer tells
  // where the player came from.
  previous_page_ = page_;
  page_ = page;
  ShowOwnHolders(page);
  comments_.OnPageShown(page);
  return true;
}

void CPlayerSidebarWindow::ShowOwnHolders(SidebarPage page) {
  using enum SidebarPage;
  // A page that does not replace the one shown leaves the holders alone, though page_ has already
  // changed and the comments tab is still told.
  if (!ReplacesPageShown(page)) return;
  // Each list lives only for its call: kept in a table, it would outlive its elements.
  const auto shown_on = [page](std::initializer_list<SidebarPage> pages) {
    return std::ranges::find(pages, page) != pages.end();
  };
  pages_.intro->SetVisible(shown_on({kIntroduction}));
  pages_.full_selector->SetVisible(shown_on({kAllEpisodes}));
  // Details and comments share this holder, and details_area tells them apart: kComments gives
  // true here and false on the next line.
  pages_.lists->SetVisible(shown_on({kSelector, kTrailers, kComments, kDramaComments}));
  pages_.details_area->SetVisible(shown_on({kSelector, kTrailers}));
  switch (page) {
    case kSelector:
    case kTrailers: {
      const bool episodes = page == kSelector;
      // What failed to load gives way to nothing of an earlier drama.
      const bool failed = page_failure_.IsShown();
      pages_.selector->SetVisible(episodes && !failed);
      pages_.trailers->SetVisible(!episodes && !failed);
      // Selected without notice, because the kSelect handler calls ShowPage(kSelector) and would
      // lead back here.
      if (episodes) pages_.details_opt->SetSelected(true, ui::Notify::kNo);
      // Pages other than these two leave the tab box as it was. SetShown takes null, since
      // ShowPage also works in a skin without this box.
      SetShown(pages_.tab_box, episodes);
      break;
    }
    case kIntroduction:
      // SetDramaDescription and ClearSelectors drop the flag, so the text is built again at the
      // next showing. The full selector below has no such flag and is loaded each time it is
      // shown.
      if (!introduction_built_) LoadShortDescPage();
      break;
    case kAllEpisodes:
      LoadFullSelector();
      break;
    default:
      break;
  }
}

// What the player tells the panel.

void CPlayerSidebarWindow::ClearSelectors() {
  ClearSelectorPage();
  ClearTrailerPage();
  // At zero, the next LoadTrailerPage takes even the same drama for a new one and requests its
  // seasons, recommendations and upcoming info again.
  last_loaded_drama_id_ = 0;
  // The introduction belongs to the drama that is cleared away, even if no new one comes.
  introduction_built_ = false;
  if (short_desc_parent_) short_desc_parent_->RemoveAll();
}

void CPlayerSidebarWindow::FollowDrama() {
  // Set before the id is compared, because the lists of the same drama can change while its id
  // does not.
  selectors_mode_ = !Page().episodeList.empty();
  if (CurrentDramaId() == followed_drama_) return;
  followed_drama_ = CurrentDramaId();
  // An answer about the drama before is not this one's.
  season_request_.CancelTaskTokens();
  seasons_ = {};
  desc_ = {};
}

bool CPlayerSidebarWindow::RefreshSelectors() {
  const int restricted = Page().authorityInfo.playRestricted;
  // The first match wins: a value of 2 with twelve episodes still loads the selector page, and 0
  // with no episodes and three trailers loads the trailer page. The values 1 and 2 choose a page
  // even when its list is empty; with no match nothing is loaded.
  if (restricted == 1 || !Page().episodeList.empty()) {
    // FollowDrama leaves the mode false for an empty episode list, so a value of 1 has to turn it
    // on here.
    selectors_mode_ = true;
    LoadSelectorPage();
  } else if (restricted == 2 || !Page().trailerList.empty()) {
    LoadTrailerPage();
  }
  // An introduction already on screen is rebuilt at once, whatever introduction_built_ says.
  if (page_ == SidebarPage::kIntroduction) LoadShortDescPage();
  return true;
}

void CPlayerSidebarWindow::MarkPlayingEpisode() {
  if (!bound_) return;
  if (selectors_mode_) {
    // Returning here also skips ShowPage, so an empty list never takes the place of the page on
    // screen.
    if (selector_cards_->GetCount() == 0) return;
    for (ui::Box* row : selector_cards_->GetItems<ui::Box>()) {
      for (ui::Button* button : row->GetItems<ui::Button>()) {
        const auto* data = button->GetUserData<EpisodeData>();
        // A button without episode data is no episode and keeps its look.
        if (!data) continue;
        if (data->episode.sid == PlayingSid()) {
          ApplyEpisodePlayingStyle(button, data->episode);
        } else {
          // Every other episode is set back to normal, so nobody needs to remember which one was
          // marked before.
          ApplyEpisodeNormalStyle(button, data->episode);
        }
      }
    }
    // Marking also asks for the list's page: page_ becomes kSelector even if the introduction was
    // open.
    ShowPage(SidebarPage::kSelector);
  } else {
    if (trailer_cards_->GetCount() == 0) return;
    for (CHSmallAlbumBox* card : trailer_cards_->GetItems<CHSmallAlbumBox>()) {
      // LoadTrailerPage stores the trailer's number as text, so a trailer with id 42 is selected
      // when PlayingSid() is "42".
      card->SetSelected(card->GetAlbumData().episodeId == PlayingSid());
    }
    ShowPage(SidebarPage::kTrailers);
  }
}

void CPlayerSidebarWindow::OnDramaDetailLoaded() {
  // Only the episode list decides here, not playRestricted as in RefreshSelectors, and the trailer
  // page is shown even when it has no cards.
  if (!Page().episodeList.empty()) {
    selectors_mode_ = true;
    LoadSelectorPage();
    ShowPage(SidebarPage::kSelector);
  } else {
    selectors_mode_ = false;
    LoadTrailerPage();
    ShowPage(SidebarPage::kTrailers);
  }
}

void CPlayerSidebarWindow::OnEpisodeChanged(const std::string& drama_id) {
  comments_.OnEpisodeChanged(drama_id);
}

void CPlayerSidebarWindow::SetDramaDescription(const channel::DramaDescStruct& desc) {
  desc_ = desc;
  introduction_built_ = false;
  // The pointers are tested rather than bound_, because the trailer heading is kept even in a skin
  // where the rest did not bind.
  if (drama_top_box_) drama_top_box_->SetDescriptionText(desc.intro);
  if (trailer_top_box_) trailer_top_box_->SetDescriptionText(desc.intro);
}

void CPlayerSidebarWindow::ShowTip(const WString& text) {
  ShowTipIn(text, "sidebar_tip_plain");
}

void CPlayerSidebarWindow::ShowFailureTip(const WString& text) {
  ShowTipIn(text, GetNoticeLook(NoticeKind::kFailure).label_class);
}

void CPlayerSidebarWindow::ShowTipIn(const WString& text, const char* look) {
  if (!tip_) return;
  // Each tip gets its full time: with one at 0 ms and the next at 1500 ms, the second hides at
  // 3500 ms, not when the first timer would have ended.
  KillTimer(kTipTimer);
  tip_->SetAttribute("class", look);
  tip_->SetText(text);
  tip_->SetVisible(true);
  SetTimer(kTipTimer, kTipTime);
}

// Messages.

LRESULT CPlayerSidebarWindow::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The player's keys are the cover's business.
      ui::PostMessage(GetParent(), message);
      break;
    case WM_TIMER:
      // Timers with other ids are not the tip's and pass on to the comments tab and the base
      // class.
      if (message.wparam != kTipTimer) break;
      // A window timer repeats until it is killed, and the tip needs just one tick.
      KillTimer(kTipTimer);
      if (tip_) tip_->SetVisible(false);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(message.GetWheelDelta());
      break;
    case UWM_FAVORITE_STATE_CHANGED:
      // Only 0 and 1 bring up a tip, but the message ends here whatever it carries.
      if (message.wparam == 0 || message.wparam == 1) ShowTip(GetFavoriteTip(message.wparam == 1));
      return 0;
    default:
      break;
  }
  if (comments_.HandleMessage(message)) return 0;
  return WindowImplBase::HandleMessage(message);
}

void CPlayerSidebarWindow::OnWheel(int delta) {
  // The comments tab gets the wheel first, and what it takes never leads to a request for
  // recommendations.
  if (!bound_ || comments_.OnWheel(delta)) return;
  // Only the details have recommendations below them.
  if (page_ != SidebarPage::kSelector && page_ != SidebarPage::kTrailers) return;
  ui::ListBox* list = CurrentRootList();
  // A negative delta is the wheel turned down. While a request is pending, further turns ask for
  // nothing, as one spin at the end of the list sends many messages.
  if (!list || recommend_request_pending_ || delta >= 0) return;
  // More is asked for only at the very end: with a range of 900, a position of 899 returns and 900
  // goes on.
  if (list->GetScrollPos().y < list->GetScrollRange().y) return;
  recommend_request_pending_ = true;
  RequestRecommendDramas();
}

HitCode CPlayerSidebarWindow::HitTest(ui::Point point) {
  if (display_mode_ == DisplayMode::kFullScreen) return HTCLIENT;
  // Only the right and bottom edges size the player; the others lie against the picture.
  const HitCode code = WindowImplBase::HitTest(point);
  // Corners count by name, not by side: HTTOPRIGHT touches the right edge but becomes HTCLIENT, as
  // do HTLEFT and HTCAPTION.
  return code == HTRIGHT || code == HTBOTTOM || code == HTBOTTOMRIGHT ? code : HTCLIENT;
}
