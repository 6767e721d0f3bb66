// The panel's frame: its controls, its pages, its messages and the account it follows.

#include "QvClient/frame/sidebar/sidebar_window.h"

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"
#include "QvClient/ui/window_messages.h"

namespace {

constexpr WPARAM kTipTimer = 1;
constexpr std::chrono::milliseconds kTipTime{2000};

void SetShown(ui::Control* control, bool shown) {
  if (control) control->SetVisible(shown);
}

bool FileExists(const WString& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(nbase::WideToUtf8(path), error);
}

// The controls of the comment pages that only the comments tab uses. They must be there, so that a
// skin without them is noticed at once, but the panel itself binds nothing to them.
struct NamedControl {
  const char* name;
  bool (*is_kind)(ui::Control*);
};

template <typename T>
bool IsA(ui::Control* control) {
  return dynamic_cast<T*>(control) != nullptr;
}

constexpr NamedControl kCommentControls[] = {
    {"simplified_drama_comment_list_box", IsA<ui::ListBox>},
    {"simplified_comment_list_box", IsA<ui::ListBox>},
    {"simplified_comment_empty_box", IsA<ui::VBox>},
    {"no_more_comments_box", IsA<ui::VBox>},
    {"no_more_drama_comments_box", IsA<ui::VBox>},
    {"player_comment_count", IsA<ui::Label>},
    {"player_drama_comment_count", IsA<ui::Label>},
    {"comment_list_score_title", IsA<ui::Label>},
    {"comment_list_score", IsA<ui::Label>},
    {"comment_list_score_subtitle", IsA<ui::Button>},
    {"comment_list_score_warning", IsA<ui::Button>},
    {"comment_score_1_slider", IsA<ui::Slider>},
    {"comment_score_2_slider", IsA<ui::Slider>},
    {"comment_score_3_slider", IsA<ui::Slider>},
    {"comment_score_4_slider", IsA<ui::Slider>},
    {"comment_score_5_slider", IsA<ui::Slider>},
    {"comment_rules_tip_box", IsA<ui::VBox>},
    {"iwant_comment_tip_box", IsA<ui::VBox>},
    {"iwant_comment_activity_tip", IsA<ui::Label>},
    {"comment_played_time_tip", IsA<ui::Label>},
    {"comment_played_time_slider", IsA<ui::Slider>},
    {"iwant_comment", IsA<ui::Button>},
    {"my_comment_box", IsA<ui::VBox>},
    {"my_score_star_box", IsA<ui::HBox>},
    {"edit_my_comment", IsA<ui::Button>},
    {"comment_sort_hot_opt", IsA<ui::Option>},
    {"comment_sort_new_opt", IsA<ui::Option>},
    {"comments_write_comment", IsA<ui::Button>},
    {"drama_comment_detail_box", IsA<CCommentDetailBox>},
    {"comment_detail_box", IsA<CCommentDetailBox>},
    {"drama_comment_detail_empty_box", IsA<ui::VBox>},
    {"comment_detail_empty_box", IsA<ui::VBox>},
    {"drama_comment_detail_listbox", IsA<ui::ListBox>},
    {"comment_detail_listbox", IsA<ui::ListBox>},
    {"detail_write_reply", IsA<ui::Button>},
    {"comment_detail_write_reply", IsA<ui::Button>},
    {"player_drama_comment_detail_close", IsA<ui::Button>},
    {"player_comment_detail_close", IsA<ui::Button>},
    {"player_comment_img", IsA<ui::Button>},
    {"player_comment_img_close", IsA<ui::Button>},
    {"comment_writing_levels", IsA<ui::HBox>},
    {"comment_writing_edit", IsA<ui::RichEdit>},
    {"comment_writing_img_list", IsA<ui::ListBox>},
    {"comment_writing_words_tip", IsA<ui::Label>},
    {"comment_writing_add_img", IsA<ui::Button>},
    {"comment_writing_add_img1", IsA<ui::Button>},
    {"post_comment_writing", IsA<ui::Button>},
    {"player_comment_writing_close", IsA<ui::Button>},
    {"reply_writing_edit", IsA<ui::RichEdit>},
    {"reply_writing_words_tip", IsA<ui::Label>},
    {"reply_writing_limit_words_tip", IsA<ui::Label>},
    {"reply_writing_img_list", IsA<ui::ListBox>},
    {"reply_writing_add_img", IsA<ui::Button>},
    {"reply_writing_add_img1", IsA<ui::Button>},
    {"post_reply_writing", IsA<ui::Button>},
    {"cancel_reply_writing", IsA<ui::Button>},
    {"comment_operation_box", IsA<ui::VBox>},
    {"comment_copy", IsA<ui::Button>},
    {"comment_report", IsA<ui::Button>},
    {"comment_delete", IsA<ui::Button>},
};

}  // namespace

CPlayerSidebarWindow::CPlayerSidebarWindow(CPlayerControls& player) : player_(player) {}

CPlayerSidebarWindow::~CPlayerSidebarWindow() {
  LOG(WARNING) << "CPlayerSidebarWindow::~CPlayerSidebarWindow sidebar window is released.";
}

std::unique_ptr<ui::Control> CPlayerSidebarWindow::CreateControl(std::string_view element) {
  if (element == "PlayerSelectorTopBox") return std::make_unique<CPlayerSelectorTopBox>();
  if (element == "PlayerDetailsRecommendBox") return std::make_unique<CPlayerDetailsRecommendBox>();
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
  pages_bound_ = BindPages();
  if (!pages_bound_ || !BindControls()) return;
  bound_ = true;
  BindEvents();
  BindFavoriteToggles();
  seen_token_ = CAccountModel::GetInstance().GetToken();
  ApplyAccount();
  CAccountModel::GetInstance().Subscribe(
      nbase::Bind(&CPlayerSidebarWindow::OnAccountChanged, this));
}

bool CPlayerSidebarWindow::BindPages() {
  details_opt_ = Find<ui::Option>("player_details_opt");
  comment_opt_ = Find<ui::Option>("player_comment_opt");
  drama_comment_opt_ = Find<ui::Option>("player_drama_comment_opt");
  selector_page_ = Find<ui::HBox>("selector_side_bar_box");
  trailer_page_ = Find<ui::HBox>("trailer_side_bar_box");
  intro_page_ = Find<ui::HBox>("short_desc_side_bar_box");
  full_selector_page_ = Find<ui::HBox>("full_details_selector_box");
  lists_holder_ = Find<ui::VBox>("player_selector_cmt_parent_box");
  details_area_ = Find<ui::VBox>("player_details_box");
  comment_area_ = Find<ui::VBox>("player_comment_box");
  drama_comment_area_ = Find<ui::VBox>("player_drama_comment_box");
  comment_detail_page_ = Find<ui::VBox>("player_comment_detail_box");
  drama_comment_detail_page_ = Find<ui::VBox>("player_drama_comment_detail_box");
  comment_image_page_ = Find<ui::VBox>("player_comment_img_box");
  // Not needed to switch, but hidden or shown with the pages when they are there.
  tab_box_ = Find<ui::HBox>("player_sidebar_tab_box");
  comment_writing_page_ = Find<ui::VBox>("player_comment_writing_box");
  reply_writing_box_ = Find<ui::VBox>("player_reply_writing_box");
  i_want_comment_ = Find<ui::Button>("i_want_comment");
  for (const ui::Control* control :
       {static_cast<ui::Control*>(details_opt_), static_cast<ui::Control*>(comment_opt_),
        static_cast<ui::Control*>(drama_comment_opt_), selector_page_, trailer_page_, intro_page_,
        full_selector_page_, lists_holder_, details_area_, comment_area_, drama_comment_area_,
        comment_detail_page_, drama_comment_detail_page_, comment_image_page_}) {
    if (!control) return false;
  }
  return true;
}

bool CPlayerSidebarWindow::BindControls() {
  const bool frame = tab_box_ && comment_writing_page_ && reply_writing_box_ && i_want_comment_ &&
                     Require("sidebar_tip", tip_) && Require("vip_box", vip_box_);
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
  const bool heads = Require("comments_head_img", comments_head_img_) &&
                     Require("detail_head_img", detail_head_img_) &&
                     Require("comment_detail_head_img", comment_detail_head_img_);
  if (!frame || !details || !heads) return false;
  for (const NamedControl& control : kCommentControls) {
    if (!control.is_kind(Find(control.name))) {
      LOG(WARNING) << "CPlayerSidebarWindow::InitWindow the skin has no " << control.name;
      return false;
    }
  }
  // The introduction page may be left out of a skin, and so may the trailer page's seasons.
  short_desc_parent_ = Find<ui::ListBox>("short_desc_parent");
  if (!Require("trailer_season_box", trailer_season_box_) ||
      !Require("trailer_season_list_box", trailer_season_list_) ||
      !Require("trailer_more_seasons_btn", trailer_more_seasons_)) {
    trailer_season_box_ = nullptr;
  }
  return BindCommentTabControls();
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
    ShowPage(selectors_mode_ ? SidebarPage::kSelector : SidebarPage::kTrailers);
  });
  details_opt_->Attach(ui::EventType::kSelect, [this] { ShowPage(SidebarPage::kSelector); });

  selectors_list_->Attach(ui::EventType::kScrollChange,
                          nbase::Bind(&CPlayerSidebarWindow::OnSelectorsListScroll, this));
  trailer_list_->Attach(ui::EventType::kScrollChange,
                        nbase::Bind(&CPlayerSidebarWindow::OnTrailerListScroll, this));

  for (const SeasonRow& row : SeasonRows()) {
    row.more->AttachClick(nbase::Bind(&CPlayerSidebarWindow::OnMoreSeasonsClick, this));
    // The pointer may be on its way into the drop-down.
    row.more->Attach(ui::EventType::kMouseLeave, [this] {
      nbase::MessageLoop::Current()->PostTask(
          nbase::Bind(&CPlayerSidebarWindow::HideFullSeasonsIfOutside, this),
          std::chrono::milliseconds(500));
    });
  }
  full_seasons_box_->Attach(ui::EventType::kMouseLeave,
                            nbase::Bind(&CPlayerSidebarWindow::HideFullSeasonsIfOutside, this));
  download_btn_->AttachClick(nbase::Bind(&CPlayerSidebarWindow::OnDownloadClick, this));

  // What the comment pages' own buttons ask of the panel.
  const auto back_on_click = [this](std::string_view name) {
    Find(name)->AttachClick([this] { ShowPage(previous_page_); });
  };
  back_on_click("player_comment_img");
  back_on_click("player_comment_img_close");
  back_on_click("player_comment_writing_close");
  page_on_click("player_drama_comment_detail_close", SidebarPage::kDramaComments);
  page_on_click("player_comment_detail_close", SidebarPage::kComments);
  Find("cancel_reply_writing")->AttachClick([this] { reply_writing_box_->SetVisible(false); });
  Find("comment_operation_box")->Attach(ui::EventType::kMouseLeave, [this] {
    ui::PostMessage(GetHWND(), UWM_COMMENT_MENU_LEAVE);
  });
  BindCommentTabEvents();
  BindWritingEvents();
}

// Sign-in dependent parts.

void CPlayerSidebarWindow::ApplyAccount() {
  const Account account = CAccountModel::GetInstance().Get();
  vip_box_->SetVisible(!account.IsVip());
  const WString head = account.IsSignedIn() ? CAccountModel::GetInstance().GetHeadImagePath() : u"";
  for (ui::Button* button : {detail_head_img_, comments_head_img_, comment_detail_head_img_}) {
    button->SetStateImage(ui::State::kNormal, FileExists(head) ? ui::ImageText(head) : "");
  }
}

void CPlayerSidebarWindow::OnAccountChanged() {
  const std::string token = CAccountModel::GetInstance().GetToken();
  ApplyAccount();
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
  OnCommentAccountChanged();
}

void CPlayerSidebarWindow::ShowHeadImage(ui::Button* button) {
  if (!button || !button->GetStateImage(ui::State::kNormal).empty()) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) return;
  const WString head = CAccountModel::GetInstance().GetHeadImagePath();
  if (FileExists(head)) button->SetStateImage(ui::State::kNormal, head);
}

// Pages.

bool CPlayerSidebarWindow::ShowPage(SidebarPage page) {
  if (!pages_bound_) return false;
  previous_page_ = page_;
  page_ = page;
  SetShown(reply_writing_box_, false);
  return ShowPageControls(page);
}

void CPlayerSidebarWindow::ShowCommentPageHolders(bool full_selector, bool drama_detail,
                                                  bool comment_detail, bool lists) {
  full_selector_page_->SetVisible(full_selector);
  drama_comment_detail_page_->SetVisible(drama_detail);
  comment_detail_page_->SetVisible(comment_detail);
  lists_holder_->SetVisible(lists);
  comment_image_page_->SetVisible(false);
  SetShown(comment_writing_page_, false);
}

bool CPlayerSidebarWindow::ShowPageControls(SidebarPage page) {
  const auto show_lists = [this](ui::Control* area) {
    for (ui::Control* each : {details_area_, comment_area_, drama_comment_area_}) {
      each->SetVisible(each == area);
    }
  };
  switch (page) {
    case SidebarPage::kSelector:
    case SidebarPage::kTrailers: {
      const bool episodes = page == SidebarPage::kSelector;
      intro_page_->SetVisible(false);
      ShowCommentPageHolders(false, false, false, true);
      show_lists(details_area_);
      selector_page_->SetVisible(episodes);
      trailer_page_->SetVisible(!episodes);
      if (episodes) details_opt_->SetSelected(true, ui::Notify::kNo);
      SetShown(tab_box_, episodes);
      break;
    }
    case SidebarPage::kIntroduction:
      intro_page_->SetVisible(true);
      ShowCommentPageHolders(false, false, false, false);
      if (!introduction_built_) LoadShortDescPage();
      break;
    case SidebarPage::kAllEpisodes:
      intro_page_->SetVisible(false);
      ShowCommentPageHolders(true, false, false, false);
      LoadFullSelector();
      break;
    case SidebarPage::kComments:
    case SidebarPage::kDramaComments: {
      const bool comments = page == SidebarPage::kComments;
      intro_page_->SetVisible(false);
      ShowCommentPageHolders(false, false, false, true);
      show_lists(comments ? comment_area_ : drama_comment_area_);
      (comments ? comment_opt_ : drama_comment_opt_)->SetSelected(true, ui::Notify::kNo);
      ShowHeadImage(comments_head_img_);
      if (comments && reload_comments_on_show_) {
        reload_comments_on_show_ = false;
        ReloadComments();
      }
      break;
    }
    case SidebarPage::kCommentDetail:
    case SidebarPage::kDramaCommentDetail: {
      const bool comment = page == SidebarPage::kCommentDetail;
      intro_page_->SetVisible(false);
      ShowCommentPageHolders(false, !comment, comment, false);
      SetShown(Find(comment ? "comment_detail_empty_box" : "drama_comment_detail_empty_box"),
               false);
      SetShown(Find(comment ? "comment_detail_box" : "drama_comment_detail_box"), true);
      ShowHeadImage(comment ? comment_detail_head_img_ : detail_head_img_);
      break;
    }
    case SidebarPage::kCommentImage:
      comment_image_page_->SetVisible(true);
      break;
    case SidebarPage::kCommentWriting:
      for (ui::Control* each : {intro_page_, full_selector_page_, drama_comment_detail_page_,
                                lists_holder_, comment_image_page_}) {
        each->SetVisible(false);
      }
      SetShown(comment_writing_page_, true);
      if (ui::Control* post = Find("post_comment_writing")) post->SetEnabled(CanWriteComment());
      break;
  }
  // The floating write button belongs to the reviews, and comes back with their scrolling.
  if (page != SidebarPage::kDramaComments && page != SidebarPage::kCommentImage) {
    SetShown(i_want_comment_, false);
  }
  return true;
}

// What the player tells the panel.

void CPlayerSidebarWindow::ClearSelectors() {
  ClearSelectorPage();
  ClearTrailerPage();
  last_loaded_drama_id_ = 0;
  // The introduction belongs to the drama that is cleared away, even if no new one comes.
  introduction_built_ = false;
  if (short_desc_parent_) short_desc_parent_->RemoveAll();
}

void CPlayerSidebarWindow::SetDramaDetail(const channel::DramaDetailStruct& detail,
                                          const std::string& episode_sid) {
  // The seasons and the description come in answers of their own, which stay good for the drama.
  const bool same_drama = detail.dramaInfo.dramaId == detail_.dramaInfo.dramaId;
  channel::SeasonListStruct seasons = std::move(detail_.seasonList);
  detail_ = detail;
  if (same_drama) {
    detail_.seasonList = std::move(seasons);
  } else {
    desc_ = {};
  }
  current_episode_sid_ = episode_sid;
  selectors_mode_ = !detail_.episodeList.empty();
}

bool CPlayerSidebarWindow::RefreshSelectors() {
  const int restricted = detail_.authorityInfo.playRestricted;
  if (restricted == 1 || !detail_.episodeList.empty()) {
    selectors_mode_ = true;
    LoadSelectorPage();
  } else if (restricted == 2 || !detail_.trailerList.empty()) {
    LoadTrailerPage();
  }
  if (page_ == SidebarPage::kIntroduction) LoadShortDescPage();
  return true;
}

void CPlayerSidebarWindow::SetPlayingEpisode(const std::string& episode_sid) {
  current_episode_sid_ = episode_sid;
  if (!bound_) return;
  if (selectors_mode_) {
    if (selector_cards_->GetCount() == 0) return;
    for (ui::Box* row : selector_cards_->GetItems<ui::Box>()) {
      for (ui::Button* button : row->GetItems<ui::Button>()) {
        const auto* data = button->GetUserData<EpisodeData>();
        if (!data) continue;
        if (data->episode.sid == current_episode_sid_) {
          ApplyEpisodePlayingStyle(button, data->episode);
        } else {
          ApplyEpisodeNormalStyle(button, data->episode);
        }
      }
    }
    ShowPage(SidebarPage::kSelector);
  } else {
    if (trailer_cards_->GetCount() == 0) return;
    for (CHSmallAlbumBox* card : trailer_cards_->GetItems<CHSmallAlbumBox>()) {
      card->SetSelected(card->GetAlbumData().episodeId == current_episode_sid_);
    }
    ShowPage(SidebarPage::kTrailers);
  }
}

void CPlayerSidebarWindow::OnDramaDetailLoaded() {
  if (!detail_.episodeList.empty()) {
    selectors_mode_ = true;
    LoadSelectorPage();
    ShowPage(SidebarPage::kSelector);
  } else {
    selectors_mode_ = false;
    LoadTrailerPage();
    ShowPage(SidebarPage::kTrailers);
  }
}

void CPlayerSidebarWindow::SetDramaDescription(const channel::DramaDescStruct& desc) {
  desc_ = desc;
  introduction_built_ = false;
  if (drama_top_box_) drama_top_box_->SetDescriptionText(desc.intro);
  if (trailer_top_box_) trailer_top_box_->SetDescriptionText(desc.intro);
}

void CPlayerSidebarWindow::ShowTip(const WString& text) {
  if (!tip_) return;
  KillTimer(kTipTimer);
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
      if (message.wparam != kTipTimer) break;
      KillTimer(kTipTimer);
      if (tip_) tip_->SetVisible(false);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(message.GetWheelDelta());
      break;
    case UWM_FAVORITE_STATE_CHANGED:
      if (message.wparam == 0 || message.wparam == 1) ShowTip(GetFavoriteTip(message.wparam == 1));
      return 0;
    case UWM_COMMENT_OPEN_DRAMA_DETAIL:
    case UWM_COMMENT_SHOW_IMAGE:
    case UWM_COMMENT_REPLY:
    case UWM_COMMENT_IMAGE_CLOSED:
    case UWM_REPLY_IMAGE_CLOSED:
    case UWM_COMMENT_LIKE:
    case UWM_COMMENT_MENU:
    case UWM_COMMENT_MENU_LEAVE:
    case UWM_COMMENT_OPEN_DETAIL:
      HandleCommentMessage(message);
      return 0;
    default:
      break;
  }
  return WindowImplBase::HandleMessage(message);
}

// The comment items and the panel's comment buttons post these. Their records travel in the
// payload and go with the message; the comments tab shows what they ask for.
void CPlayerSidebarWindow::HandleCommentMessage(const ui::Message& message) {
  if (!bound_) return;
  switch (message.id) {
    case UWM_COMMENT_OPEN_DRAMA_DETAIL:
      ShowDramaCommentDetail(static_cast<std::int64_t>(message.wparam), message.lparam == 1);
      break;
    case UWM_COMMENT_SHOW_IMAGE:
      if (const auto* path = message.GetPayload<WString>()) ShowCommentImage(*path);
      break;
    case UWM_COMMENT_OPEN_DETAIL:
      if (const auto* comment = message.GetPayload<channel::CommentStruct>()) {
        ShowCommentDetail(*comment);
      }
      break;
    case UWM_COMMENT_REPLY:
      OnCommentReplyRequest(message.wparam, message.GetPayload<CommentActionParam>());
      break;
    case UWM_COMMENT_LIKE:
      OnCommentLikeRequest(message.wparam, static_cast<std::int64_t>(message.lparam));
      break;
    case UWM_COMMENT_MENU:
      OnCommentMenuRequest(message.GetPayload<CommentActionParam>(), message.GetPoint());
      break;
    case UWM_COMMENT_MENU_LEAVE:
      HideCommentMenu(false);
      break;
    default:
      HandleWritingMessage(message);
      break;
  }
}

void CPlayerSidebarWindow::OnWheel(int delta) {
  if (!bound_) return;
  const bool comment_list =
      (page_ == SidebarPage::kDramaComments && drama_comment_area_->IsVisible()) ||
      (page_ == SidebarPage::kComments && comment_area_->IsVisible());
  if (comment_list) return OnCommentListWheel(delta);
  // Only the details have recommendations below them.
  if (page_ != SidebarPage::kSelector && page_ != SidebarPage::kTrailers) return;
  ui::ListBox* list = CurrentRootList();
  if (!list || recommend_request_pending_ || delta >= 0) return;
  if (list->GetScrollPos().y < list->GetScrollRange().y) return;
  recommend_request_pending_ = true;
  RequestRecommendDramas();
}

HitCode CPlayerSidebarWindow::HitTest(ui::Point point) {
  if (display_mode_ == DisplayMode::kFullScreen) return HTCLIENT;
  // Only the right and bottom edges size the player; the others lie against the picture.
  const HitCode code = WindowImplBase::HitTest(point);
  return code == HTRIGHT || code == HTBOTTOM || code == HTBOTTOMRIGHT ? code : HTCLIENT;
}
