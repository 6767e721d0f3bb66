#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/channel/drama.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/sidebar/comment_publisher.h"
#include "QvClient/main/interfaces/play_state.h"
#include "QvClient/ui/catalogue/favorite_toggle.h"
#include "QvClient/ui/comment/comment_action.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CCommentDetailBox;
class CCommentSimplifiedBox;
class CPlayerControls;
class CPlayerSelectorTopBox;
class CPlayerDetailsRecommendBox;

// The pages of the side panel. The comment pages are laid out, and are filled by the comments tab.
enum class SidebarPage {
  kSelector = 0,      // The drama's details with its episodes.
  kTrailers = 1,      // The same for a drama that has only trailers.
  kIntroduction = 2,  // Overview and cast.
  kAllEpisodes = 3,
  kComments = 4,
  kCommentDetail = 5,
  kDramaComments = 6,  // The scored reviews of the drama.
  kDramaCommentDetail = 7,
  kCommentImage = 8,  // Lies over the page below it.
  kCommentWriting = 9,
};

// Who the reply being written answers; filled from a comment box's reply request. Levels 1-3;
// target kinds 1 and 2 lie inside drama comments, the others are the kTarget kinds of
// comment_publisher.h.
struct CommentReplyTarget {
  int level = 0;
  std::int64_t target_id = 0;
  std::int64_t second_id = 0;
  std::string reply_to_name;
  int target_kind = 0;
};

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
// trailers, its seasons, its introduction and cast, dramas like it, and the user's favourite. The
// player's stage creates it, hosts it and feeds it; it acts on the player through the controls it
// was given, which outlive it. UI thread only.
class CPlayerSidebarWindow : public ui::WindowImplBase, public CancelableClient {
 public:
  explicit CPlayerSidebarWindow(CPlayerControls& player);
  ~CPlayerSidebarWindow() override;

  std::string GetWindowClassName() const override { return "PlayerSidebarWindow"; }

  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }
  // False, with nothing changed, when the skin lacks the pages.
  bool ShowPage(SidebarPage page);
  SidebarPage GetPage() const { return page_; }
  SidebarPage GetPreviousPage() const { return previous_page_; }

  // For each new drama or episode the player calls these six, in this order.
  void ClearSelectors();
  void SetDramaDetail(const channel::DramaDetailStruct& detail, const std::string& episode_sid);
  bool RefreshSelectors();
  // While a drama loads both look disabled, and a click only says why nothing happens.
  bool EnableDownloadButton(bool enabled);
  bool EnableFavoriteButton(bool enabled);
  void SetPlayingEpisode(const std::string& episode_sid);

  // For each new drama.
  void OnEpisodeChanged(const std::string& drama_id);
  void OnDramaDetailLoaded();
  void SetDramaDescription(const channel::DramaDescStruct& desc);

  // Shows a short text for two seconds.
  void ShowTip(const WString& text);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerSidebarUI.xml"; }
  void InitWindow() override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;

  // Binding (sidebar_window.cpp).
  bool BindPages();
  bool BindControls();
  void BindEvents();
  void ApplyAccount();
  void OnAccountChanged();
  bool ShowPageControls(SidebarPage page);
  void ShowCommentPageHolders(bool full_selector, bool drama_detail, bool comment_detail,
                              bool lists);
  void ShowHeadImage(ui::Button* button);
  void OnWheel(int delta);
  void HandleCommentMessage(const ui::Message& message);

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
  void OnDramaSeasonResponse(const std::string& body);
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
  bool MayChangeFavorite();
  void OnFavoriteChanged(bool favorite);
  bool OnDownloadClick();
  void OnUpcomingDramaInfoDataResponse(const std::string& body);
  void RefreshAfterLogin();

  // The introduction and the recommendations (sidebar_intro.cpp).
  bool LoadShortDescPage();
  void RequestRecommendDramas();
  void OnRecommendDramasResponse(const std::string& body);
  bool LoadRecommendDramas(const std::vector<channel::RecommendAlbumStruct>& dramas);
  void RestoreListScroll(int y);
  void ClearRecommendBoxes();
  bool OnSelectorsListScroll();
  bool OnTrailerListScroll();

  // The comments tab (sidebar_comments.cpp), which writing relies on.
  bool CanWriteComment(int* played_ms = nullptr);
  // Finds the user's own drama comment in the list and shows it in the header; true when found.
  bool RefreshOwnScore();
  bool HideDramaCommentItem(std::int64_t comment_id);
  // Pins the user's drama comment at the top of the drama-comment list, shown or hidden.
  void InsertOwnComment(const channel::CommentStruct& comment, bool visible);

  // The comments tab's own (sidebar_comments.cpp and sidebar_comment_actions.cpp).
  bool BindCommentTabControls();
  void BindCommentTabEvents();
  void ReloadDramaComments();
  void ReloadComments();
  // Both lists, unless they were loaded for this drama already.
  void ReloadCommentListsForDrama();
  void LoadNextDramaCommentPage();
  void LoadNextCommentPage();
  void RequestDramaCommentPage(int page);
  void RequestCommentPage(int page);
  void OnDramaCommentPageResponse(int page, const std::string& body);
  void OnCommentPageResponse(int page, const std::string& body);
  void ClearDramaCommentList();
  void ClearCommentList();
  void OnCommentListWheel(int delta);
  void LoadCommentScore();
  void OnCommentScoreResponse(const std::string& body);
  void ApplyCommentScore(const channel::CommentScoreStruct& summary);
  int GetDramaPlayedTime(const std::string& user_id, std::int64_t drama_id) const;
  bool FindOwnComment(channel::CommentStruct& comment) const;
  void ShowOwnComment(const channel::CommentStruct& comment);
  void SetOwnScoreStars(int score);
  void ShowWriteTip(bool floating);
  void HideWriteTip();
  bool OnWriteCommentClick();
  bool OnCommentTabSelected();
  bool OnDramaCommentTabSelected();
  void RequestOwnComment();
  void OnOwnCommentLoaded(std::int64_t drama_id, const std::string& body);
  void ScrollListToTop(ui::ListBox* list);
  void RestoreCommentListScroll(ui::ListBox* list, int y);
  bool ShowDramaCommentDetail(std::int64_t id, bool deleted);
  void RequestDramaCommentDetail(std::int64_t id);
  void OnDramaCommentDetailResponse(std::int64_t id, const std::string& body);
  void ShowCommentDetail(const channel::CommentStruct& comment);
  void ShowCommentImage(const WString& path);
  void OnCommentAccountChanged();
  void AppendComments(ui::ListBox* list, const std::vector<channel::CommentStruct>& comments,
                      bool review);
  CCommentSimplifiedBox* MakeCommentItem(ui::ListBox* list, int index, bool review);
  // Actions that the comment boxes ask for (sidebar_comment_actions.cpp).
  void OnCommentReplyRequest(WPARAM request, const CommentActionParam* param);
  void OnCommentLikeRequest(WPARAM action, std::int64_t comment_id);
  void OnCommentMenuRequest(const CommentActionParam* param, ui::Point click);
  void HideCommentMenu(bool force);
  bool OnCopyCommentClick();
  bool OnReportCommentClick();
  bool OnDeleteCommentClick();
  void OnDeleteCommentResponse(const std::string& body);
  void OnDeleteCommentDetailResponse(const std::string& body);
  void OnDeleteCommentReplyResponse(bool nested, const std::string& body);
  void OnDeleteDramaCommentResponse(const std::string& body);
  void OnReportCommentResponse(const std::string& body);
  // False, after the tip and the log line, unless the answer says it was done.
  bool CommentActionSucceeded(std::string_view handler, std::string_view empty_text,
                              const std::string& body);
  void OnAddUserLikeResponse(const std::string& body);
  void OnCancelUserLikeResponse(const std::string& body);

  // Writing and publishing (sidebar_comment_writing.cpp), which the tab relies on.
  void ShowReplyEditor(bool open, bool action);
  void ResetCommentWriting();
  void LoadMyCommentForEdit();

  // Writing and publishing, the rest (sidebar_comment_writing.cpp).
  void BindWritingEvents();
  // True for the messages that writing handles.
  bool HandleWritingMessage(const ui::Message& message);
  void UpdateCommentImageButtons();
  void UpdateReplyImageButtons();
  void PickImage(bool reply);
  void OnCommentTextChanged();
  void OnReplyTextChanged();
  void StartNewComment();
  void OnPostComment();
  void OnPostReply();
  void OnUploadCommentResponse(std::int64_t drama_id, const std::string& body);
  void OnUploadReplyResponse(const CommentReplyTarget& target, const std::string& body);
  void InsertPostedReply(std::int64_t target_id, const channel::CommentStruct& reply);
  void ClearCommentWritingImages();
  void ClearReplyWritingImages();
  void ClearReplyEditor();

  std::int64_t CurrentDramaId() const { return detail_.dramaInfo.dramaId; }
  ui::ListBox* CurrentRootList() const { return selectors_mode_ ? selectors_list_ : trailer_list_; }

  CPlayerControls& player_;
  // The pages can be switched; and everything else is there too.
  bool pages_bound_ = false;
  bool bound_ = false;

  channel::DramaDetailStruct detail_;
  channel::DramaDescStruct desc_;
  std::string current_episode_sid_;
  SidebarPage page_ = SidebarPage::kSelector;
  SidebarPage previous_page_ = SidebarPage::kSelector;
  bool selectors_mode_ = true;
  bool introduction_built_ = false;
  DisplayMode display_mode_ = DisplayMode::kNormal;
  std::int64_t last_loaded_drama_id_ = 0;
  bool recommend_request_pending_ = false;
  // Whether the account was signed in, and whose it was, when this panel last looked.
  std::string seen_token_;

  // Shared by the comments tab and writing.
  CommentReplyTarget reply_target_;
  // The drama whose comments the comment list holds; also where a new comment goes.
  std::int64_t comment_drama_id_ = 0;

  // The comments tab's state (sidebar_comments.cpp and sidebar_comment_actions.cpp).
  int drama_comment_page_ = 0;  // The last page asked for; 0 for none.
  int comment_page_ = 0;
  bool drama_comment_list_end_ = false;
  bool comment_list_end_ = false;
  bool page_request_pending_ = false;
  std::string comment_sort_key_ = "likeCount";
  std::int64_t drama_comment_drama_id_ = 0;
  // The drama for which the details last loaded both lists.
  std::int64_t comment_lists_drama_id_ = 0;
  channel::CommentScoreStruct score_summary_;
  std::int64_t deleted_drama_comment_id_ = 0;  // The review that page 7 opened last.
  bool reload_comments_on_show_ = false;
  CommentActionParam comment_menu_;  // What the menu opened last acts on.
  CancelableClient drama_comment_page_request_;
  CancelableClient comment_page_request_;
  CancelableClient comment_score_request_;
  CancelableClient drama_comment_detail_request_;
  CancelableClient own_comment_request_;
  ui::ListBox* drama_comment_list_ = nullptr;
  ui::ListBox* comment_list_ = nullptr;
  ui::Control* comment_empty_box_ = nullptr;
  ui::Control* no_more_comments_box_ = nullptr;
  ui::Control* no_more_drama_comments_box_ = nullptr;
  ui::Label* comment_count_ = nullptr;
  ui::Label* drama_comment_count_ = nullptr;
  ui::Button* iwant_comment_ = nullptr;
  ui::Control* my_comment_box_ = nullptr;
  ui::Box* my_score_star_box_ = nullptr;
  ui::Button* edit_my_comment_ = nullptr;
  ui::Box* comment_writing_levels_ = nullptr;
  ui::Button* post_comment_writing_ = nullptr;
  ui::Control* write_tip_box_ = nullptr;
  CCommentDetailBox* comment_detail_box_ = nullptr;
  CCommentDetailBox* drama_comment_detail_box_ = nullptr;
  ui::Control* comment_detail_empty_box_ = nullptr;
  ui::Control* drama_comment_detail_empty_box_ = nullptr;
  ui::Button* comment_image_ = nullptr;
  ui::Control* comment_menu_box_ = nullptr;

  // Writing and publishing (sidebar_comment_writing.cpp).
  CCommentPublisher publisher_;

  CFavoriteToggle detail_favorite_;
  CFavoriteToggle trailer_favorite_;
  CancelableClient season_request_;
  CancelableClient upcoming_request_;
  CancelableClient recommend_request_;

  // The page holders.
  ui::HBox* tab_box_ = nullptr;
  ui::Option* details_opt_ = nullptr;
  ui::Option* comment_opt_ = nullptr;
  ui::Option* drama_comment_opt_ = nullptr;
  ui::Control* selector_page_ = nullptr;
  ui::Control* trailer_page_ = nullptr;
  ui::Control* intro_page_ = nullptr;
  ui::Control* full_selector_page_ = nullptr;
  ui::Control* lists_holder_ = nullptr;
  ui::Control* details_area_ = nullptr;
  ui::Control* comment_area_ = nullptr;
  ui::Control* drama_comment_area_ = nullptr;
  ui::Control* comment_detail_page_ = nullptr;
  ui::Control* drama_comment_detail_page_ = nullptr;
  ui::Control* comment_image_page_ = nullptr;
  ui::Control* comment_writing_page_ = nullptr;
  ui::Control* reply_writing_box_ = nullptr;
  ui::Label* tip_ = nullptr;
  ui::Control* vip_box_ = nullptr;
  ui::Button* i_want_comment_ = nullptr;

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

  // The user's picture on the comment pages.
  ui::Button* comments_head_img_ = nullptr;
  ui::Button* detail_head_img_ = nullptr;
  ui::Button* comment_detail_head_img_ = nullptr;
};
