#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/sidebar/comments_tab.h"
#include "QvClient/frame/sidebar/sidebar_page.h"
#include "QvClient/playback/play_state.h"
#include "QvClient/ui/catalogue/favorite_toggle.h"
#include "QvClient/ui/load_failure_view.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CPlayerControls;
class CPlayModel;
class PlayChange;
class CPlayerSelectorTopBox;
class CPlayerDetailsRecommendBox;

// What an episode or season button carries for its click.
struct EpisodeData : ui::UserDataBase {
  explicit EpisodeData(const channel::EpisodeStruct& episode) : episode(episode) {}
  channel::EpisodeStruct episode;
};
struct SeasonData : ui::UserDataBase {
  explicit SeasonData(const channel::SeasonTitle& season) : season(season) {}
  channel::SeasonTitle season;
};

// The panel beside the video, about the drama that is playing: its details and episodes or
// trailers, its seasons, its introduction and cast, dramas like it, and the user's favourite; its
// comments tab has a class of its own. The player's stage creates and hosts it; it follows the
// play's model for each new drama and episode, and acts on the player through the controls it was
// given. Both outlive it. UI thread only.
class CPlayerSidebarWindow : public ui::WindowImplBase,
                             public CancelableClient,
                             private CCommentsTabHost {
 public:
  CPlayerSidebarWindow(CPlayerControls& player, const CPlayModel& play);
  ~CPlayerSidebarWindow() override;

  std::string GetWindowClassName() const override { return "PlayerSidebarWindow"; }

  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }
  // False, with nothing changed, when the skin lacks the pages.
  bool ShowPage(SidebarPage page) override;
  SidebarPage GetPage() const override { return page_; }
  SidebarPage GetPreviousPage() const override { return previous_page_; }

  // The drama's page and the playing episode are the model's; the panel keeps only what it asks
  // for itself, and follows each change of them.
  void OnPlayChanged(PlayChange change);
  // While a drama loads both look disabled, and a click only says why nothing happens.
  bool EnableDownloadButton(bool enabled);
  bool EnableFavoriteButton(bool enabled);

  // For each new drama.
  void OnEpisodeChanged(const std::string& drama_id);
  void OnDramaDetailLoaded();
  void SetDramaDescription(const channel::DramaDescStruct& desc);

  // Shows a short text for two seconds.
  void ShowTip(const WString& text) override;
  // The same tip, in the look of something that could not be done.
  void ShowFailureTip(const WString& text);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerSidebarUI.xml"; }
  void InitWindow() override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;

  // For each new drama or episode, these four steps.
  void ClearSelectors();
  void FollowDrama();
  bool RefreshSelectors();
  // Lights the tile or the card of the model's episode.
  void MarkPlayingEpisode();
  const channel::DramaDetailStruct& Page() const;
  const std::string& PlayingSid() const;
  // The drama's page did not come: the details give way to the failure and its retry.
  void ShowPageFailure(bool failed);

  // Binding (sidebar_window.cpp).
  bool BindPages();
  bool BindControls();
  void BindEvents();
  void ApplyAccount();
  void OnAccountChanged();
  // The panel's own holders for `page`; the comments tab shows its own.
  void ShowOwnHolders(SidebarPage page);
  void OnWheel(int delta);

  // The episodes and seasons (sidebar_selector.cpp).
  bool LoadSelectorPage();
  void ClearSelectorPage();
  bool LoadFullSelector();
  void BuildSelector(bool long_layout, int start, bool full_page);
  std::unique_ptr<ui::Button> MakeEpisodeButton(const channel::EpisodeStruct& episode);
  void ApplyEpisodeNormalStyle(ui::Button* button, const channel::EpisodeStruct& episode);
  void ApplyEpisodePlayingStyle(ui::Button* button, const channel::EpisodeStruct& episode);
  bool OnEpisodeClick(const ui::EventArgs& event);
  void RequestSeasons();
  void OnDramaSeasonResponse(const api::Reply<channel::SeasonListStruct>& reply);
  // The episode page's season row, and the trailer page's where the skin has one.
  struct SeasonRow {
    ui::Control* box;
    ui::ListBox* list;
    ui::Button* more;
  };
  std::vector<SeasonRow> SeasonRows() const;
  void FillSeasonRow(const SeasonRow& row);
  bool OnMoreSeasonsClick(const ui::EventArgs& event);
  void HideFullSeasonsIfOutside();
  void HideFullSeasons();
  bool OnSeasonSelected(const ui::EventArgs& event);

  // Favourites, downloads and trailers (sidebar_trailers.cpp).
  bool LoadTrailerPage();
  void ClearTrailerPage();
  void BindFavoriteToggles();
  void ShowTipIn(const WString& text, const char* look);
  bool MayChangeFavorite();
  void OnFavoriteChanged(bool favorite);
  bool OnDownloadClick();
  void OnUpcomingDramaInfoDataResponse(const api::Reply<channel::ShareRewardStruct>& answer);
  void RefreshAfterLogin();

  // The introduction and the recommendations (sidebar_intro.cpp).
  bool LoadShortDescPage();
  void RequestRecommendDramas();
  void OnRecommendDramasResponse(
      const api::Reply<std::vector<channel::RecommendAlbumStruct>>& answer);
  bool LoadRecommendDramas(const std::vector<channel::RecommendAlbumStruct>& dramas);
  void RestoreListScroll(int y);
  void ClearRecommendBoxes();
  bool OnSelectorsListScroll();
  bool OnTrailerListScroll();

  std::int64_t CurrentDramaId() const { return Page().dramaInfo.dramaId; }
  std::int64_t GetDramaId() const override { return CurrentDramaId(); }
  ui::ListBox* CurrentRootList() const { return selectors_mode_ ? selectors_list_ : trailer_list_; }

  CPlayerControls& player_;
  const CPlayModel& play_;
  // The pages can be switched; and everything else is there too.
  bool pages_bound_ = false;
  bool bound_ = false;

  // Of `followed_drama_`, which they stay good for: each comes in an answer of its own.
  std::int64_t followed_drama_ = 0;
  channel::SeasonListStruct seasons_;
  channel::DramaDescStruct desc_;
  // The page's episodes, each with the width of tile that its title needs here.
  std::vector<channel::EpisodeStruct> episodes_;
  SidebarPage page_ = SidebarPage::kSelector;
  SidebarPage previous_page_ = SidebarPage::kSelector;
  bool selectors_mode_ = true;
  bool introduction_built_ = false;
  DisplayMode display_mode_ = DisplayMode::kNormal;
  std::int64_t last_loaded_drama_id_ = 0;
  bool recommend_request_pending_ = false;
  // Whether the account was signed in, and whose it was, when this panel last looked.
  std::string seen_token_;

  CCommentsTab comments_;
  CLoadFailureView page_failure_;

  CFavoriteToggle detail_favorite_;
  CFavoriteToggle trailer_favorite_;
  CancelableClient season_request_;
  CancelableClient upcoming_request_;
  CancelableClient recommend_request_;

  // What the page switch shows and hides of the panel's own pages.
  struct PageHolders {
    ui::HBox* tab_box = nullptr;
    ui::Option* details_opt = nullptr;
    ui::Control* selector = nullptr;
    ui::Control* trailers = nullptr;
    ui::Control* intro = nullptr;
    ui::Control* full_selector = nullptr;
    // Holds the details and the comment lists.
    ui::Control* lists = nullptr;
    ui::Control* details_area = nullptr;
  };
  PageHolders pages_;
  ui::Label* tip_ = nullptr;
  ui::Control* vip_box_ = nullptr;

  // The details.
  ui::ListBox* selectors_list_ = nullptr;
  ui::ListBox* trailer_list_ = nullptr;
  CPlayerSelectorTopBox* drama_top_box_ = nullptr;
  CPlayerSelectorTopBox* trailer_top_box_ = nullptr;
  ui::Label* selector_title_ = nullptr;
  ui::Label* selector_tag_text_ = nullptr;
  ui::Button* selector_update_text_ = nullptr;
  ui::Box* selector_cards_ = nullptr;
  ui::Button* more_selectors_ = nullptr;
  ui::Box* full_selector_cards_ = nullptr;
  ui::Label* full_selector_update_text_ = nullptr;
  ui::Control* season_box_ = nullptr;
  ui::ListBox* season_list_ = nullptr;
  ui::Button* more_seasons_ = nullptr;
  ui::Control* trailer_season_box_ = nullptr;
  ui::ListBox* trailer_season_list_ = nullptr;
  ui::Button* trailer_more_seasons_ = nullptr;
  ui::Control* full_seasons_box_ = nullptr;
  ui::ListBox* full_seasons_list_ = nullptr;
  ui::Button* favor_btn_ = nullptr;
  ui::Button* favored_btn_ = nullptr;
  ui::Button* download_btn_ = nullptr;
  ui::Control* subscribe_box_ = nullptr;
  ui::Control* trailer_title_box_ = nullptr;
  ui::Box* trailer_cards_ = nullptr;
  ui::Label* trailer_title_ = nullptr;
  ui::Label* trailer_tag_text_ = nullptr;
  ui::Label* trailer_online_time_ = nullptr;
  ui::Button* trailer_update_text_ = nullptr;
  ui::Button* trailer_subscribe_ = nullptr;
  ui::Button* trailer_unsubscribe_ = nullptr;
  ui::ListBox* short_desc_parent_ = nullptr;
  CPlayerDetailsRecommendBox* selectors_recommend_ = nullptr;
  CPlayerDetailsRecommendBox* trailers_recommend_ = nullptr;
};
