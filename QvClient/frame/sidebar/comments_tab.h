#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/frame/sidebar/comment_publisher.h"
#include "QvClient/frame/sidebar/sidebar_page.h"
#include "QvClient/ui/comment/comment_action.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CCommentDetailBox;
class CCommentSimplifiedBox;
class CPlayerControls;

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

// What the comments tab asks of the panel that holds it.
class CCommentsTabHost {
 public:
  virtual bool ShowPage(SidebarPage page) = 0;
  virtual SidebarPage GetPage() const = 0;
  virtual SidebarPage GetPreviousPage() const = 0;
  // Shows a short text for two seconds.
  virtual void ShowTip(const WString& text) = 0;
  // The drama on show, whose comments the tab lists.
  virtual std::int64_t GetDramaId() const = 0;

 protected:
  ~CCommentsTabHost() = default;
};

// The side panel's comments tab: the reviews of the drama with their score summary and the user's
// own review, the discussions, their detail pages and the picture page, the comment menu, and the
// writing of reviews and replies. Its controls are the panel's; the panel switches the pages and
// hands it the messages that the comment boxes post. UI thread only.
class CCommentsTab : public nbase::SupportWeakCallback {
 public:
  CCommentsTab(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player);
  ~CCommentsTab() override;
  CCommentsTab(const CCommentsTab&) = delete;
  CCommentsTab& operator=(const CCommentsTab&) = delete;

  // Finds the tab's controls and binds their events; false, with nothing bound, when the skin
  // lacks one.
  bool Bind();
  // After the panel switched to `page`: the tab's own part of the switch.
  void OnPageShown(SidebarPage page);
  // True for the messages that the tab handles.
  bool HandleMessage(const ui::Message& message);
  // A turn of the wheel over the list of the page shown.
  void OnListWheel(int delta);

  // The drama's details came: both lists, unless they were loaded for this drama already.
  void OnDramaDetails();
  // A new drama or episode plays.
  void OnEpisodeChanged(const std::string& drama_id);

 private:
  // Visits the comment rows of a list from `first` on, until `visit` answers true.
  template <typename Visit>
  static void ForEachCommentItem(ui::ListBox* list, int first, Visit visit) {
    for (int i = first; i < list->GetCount(); ++i) {
      if (auto* item = dynamic_cast<CCommentSimplifiedBox*>(list->GetItemAt(i))) {
        if (visit(*item)) return;
      }
    }
  }

  SidebarPage Page() const { return host_.GetPage(); }
  std::int64_t CurrentDramaId() const { return host_.GetDramaId(); }

  // The tab (comments_tab.cpp).
  bool BindControls();
  void BindEvents();
  void ShowHeadImage(ui::Button* button);
  void ApplyAccount();
  void OnAccountChanged();
  void ReloadDramaComments();
  void ReloadComments();
  TaskToken RequestDramaCommentPage(int page, CPager::Completion done);
  TaskToken RequestCommentPage(int page, CPager::Completion done);
  void OnDramaCommentPage(const CPager::Page& page);
  void OnCommentPage(const CPager::Page& page);
  void ShowReviewCount(int total);
  void OnListScroll(ui::ListBox* list);
  void ClearDramaCommentList();
  void ClearCommentList();
  void LoadCommentScore();
  void OnCommentScoreResponse(const std::string& body);
  void ApplyCommentScore(const channel::CommentScoreStruct& summary);
  bool CanWriteComment(int* played_ms = nullptr);
  int GetDramaPlayedTime(const std::string& user_id, std::int64_t drama_id) const;
  // Finds the user's own drama comment in the list and shows it in the header; true when found.
  bool RefreshOwnScore();
  bool FindOwnComment(channel::CommentStruct& comment) const;
  // Whether the service or the list has told whether the user reviewed the drama on show.
  bool IsOwnReviewKnown() const;
  void SetOwnReview(std::optional<channel::CommentStruct> review);
  void ForgetOwnReview();
  void ShowOwnComment(const channel::CommentStruct& comment);
  void SetOwnScoreStars(int score);
  bool HideDramaCommentItem(std::int64_t comment_id);
  // Pins the user's drama comment at the top of the drama-comment list, shown or hidden.
  void InsertOwnComment(const channel::CommentStruct& comment, bool visible);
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
  void AppendComments(ui::ListBox* list, const std::vector<channel::CommentStruct>& comments,
                      bool review);
  CCommentSimplifiedBox* MakeCommentItem(ui::ListBox* list, int index, bool review);

  // Actions that the comment boxes ask for (comments_tab_actions.cpp).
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

  // Writing and publishing (comments_tab_writing.cpp).
  void BindWritingEvents();
  void ShowReplyEditor(bool open, bool action);
  void ResetCommentWriting();
  void LoadMyCommentForEdit();
  void UpdateCommentImageButtons();
  void UpdateReplyImageButtons();
  void PickImage(bool reply);
  void OnCommentTextChanged();
  void OnReplyTextChanged();
  void StartNewComment();
  void OnPostComment();
  // Sends a review, as an edit of the own one when there is one.
  void PublishReview(DramaCommentPost post, const std::vector<WString>& pictures);
  void OnPostReply();
  void OnUploadCommentResponse(std::int64_t drama_id, const std::string& body);
  void OnUploadReplyResponse(const CommentReplyTarget& target, const std::string& body);
  void InsertPostedReply(std::int64_t target_id, const channel::CommentStruct& reply);
  void ClearCommentWritingImages();
  void ClearReplyWritingImages();
  void ClearReplyEditor();

  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  bool bound_ = false;
  // Whether the account was signed in, and whose it was, when the tab last looked.
  std::string seen_token_;

  // The user's own review of the drama `own_review_drama_id_`, or none; 0 while unknown.
  std::int64_t own_review_drama_id_ = 0;
  std::optional<channel::CommentStruct> own_review_;
  // A review that waits to learn whether it edits the own one.
  std::function<void()> publish_when_own_known_;
  CommentReplyTarget reply_target_;
  // The drama whose comments the comment list holds; also where a new comment goes.
  std::int64_t comment_drama_id_ = 0;
  std::string comment_sort_key_ = "likeCount";
  int review_total_ = 0;  // As the header shows it.
  std::int64_t drama_comment_drama_id_ = 0;
  // The drama for which the details last loaded both lists.
  std::int64_t comment_lists_drama_id_ = 0;
  channel::CommentScoreStruct score_summary_;
  std::int64_t deleted_drama_comment_id_ = 0;  // The review that its detail page opened last.
  bool reload_comments_on_show_ = false;
  CommentActionParam comment_menu_;  // What the menu opened last acts on.
  CancelableClient comment_score_request_;
  CancelableClient drama_comment_detail_request_;
  CancelableClient own_comment_request_;
  CancelableClient requests_;  // Likes, reports and deletions.
  CCommentPublisher publisher_;
  // Last, so that their requests go before anything that their answers touch.
  CPager reviews_;
  CPager discussions_;

  ui::Option* comment_opt_ = nullptr;
  ui::Option* drama_comment_opt_ = nullptr;
  ui::ListBox* drama_comment_list_ = nullptr;
  ui::ListBox* comment_list_ = nullptr;
  ui::Control* comment_empty_box_ = nullptr;
  ui::Control* no_more_comments_box_ = nullptr;
  ui::Control* no_more_drama_comments_box_ = nullptr;
  ui::Label* comment_count_ = nullptr;
  ui::Label* drama_comment_count_ = nullptr;
  ui::Button* iwant_comment_ = nullptr;
  ui::Button* i_want_comment_ = nullptr;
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
  ui::Control* reply_writing_box_ = nullptr;
  // The user's picture on the comment pages.
  ui::Button* comments_head_img_ = nullptr;
  ui::Button* detail_head_img_ = nullptr;
  ui::Button* comment_detail_head_img_ = nullptr;
};
