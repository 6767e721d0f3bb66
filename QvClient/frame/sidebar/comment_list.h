#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/frame/sidebar/comments_tab_host.h"
#include "QvClient/frame/sidebar/sidebar_page.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/load_failure_view.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CCommentDetailBox;
class CPlayerControls;

// The two lists of the comments tab: the scored reviews of the drama and its discussions.
enum class CommentListKind { kReviews, kDiscussions };

// What tells one list from the other: the skin's names of its controls, its pages, where its
// comments begin and the kind of its rows.
struct CommentListSkin {
  CommentListKind kind;
  SidebarPage page;
  SidebarPage detail_page;
  // The boxes of the two pages, each of which holds its own failure view.
  const char* holder;
  const char* detail_holder;
  const char* option;
  const char* list;
  const char* count;
  const char* empty;  // Beside the list; the review list has its own mark as its second row.
  const char* no_more;
  const char* detail;
  const char* detail_empty;
  const char* detail_list;
  const char* detail_gone;  // Says that the comment was removed; null where nothing asks for it.
  const char* detail_close;
  const char* write_reply;  // Answers the comment of the detail page.
  // Rows ahead of the comments: the reviews' score header and their mark of an empty list.
  int first_row;
  CCommentSimplifiedBox::Kind row_kind;
};

const CommentListSkin& SkinOf(CommentListKind kind);

// One of the tab's comment lists with its page and its detail page: its pager, its rows, its
// count, its end marks and its tab option. It is loaded for one drama at a time. UI thread only.
class CCommentList : public nbase::SupportWeakCallback {
 public:
  CCommentList(CommentListKind kind, ui::Window& window, CCommentsTabHost& host,
               CPlayerControls& player);
  CCommentList(const CCommentList&) = delete;
  CCommentList& operator=(const CCommentList&) = delete;

  const CommentListSkin& Skin() const { return skin_; }

  // Finds the tab option, which the page switch selects; false when the skin lacks it.
  bool BindPages();
  // Finds the other controls of its pages and binds their events; false when the skin lacks one.
  bool Bind();

  // Shows the tab option, and binds its selection.
  void SetTabSelected(std::function<void()> selected);
  // After the panel switched to `page`.
  void OnPageShown(SidebarPage page);
  // Called after each page has been shown, also an empty one.
  void SetPageShown(std::function<void()> shown) { page_shown_ = std::move(shown); }

  // Starts over from the first page of the drama on show.
  void Reload();
  // What the failure view's retry does; Reload unless the owner says otherwise.
  void SetReload(std::function<void()> reload) { reload_ = std::move(reload); }
  // Forgets the rows that belong to another drama than `drama_id`.
  void Reset(std::int64_t drama_id);
  // The list holds, or is fetching, the comments of `drama_id`.
  bool Holds(std::int64_t drama_id) const;
  std::int64_t GetDramaId() const { return drama_id_; }
  // Loads the list again in another order. The rows shown stay until the first page comes; when it
  // does not, the list goes back to their order and tells `shown`.
  void Resort(std::string key);
  void SetSortShown(std::function<void(const std::string& key)> shown) {
    sort_shown_ = std::move(shown);
  }

  // A turn of the wheel over the list.
  void OnWheel(int delta);
  void ScrollToEnd();
  void ScrollToTopLater();
  int GetScrollY() const { return list_->GetScrollPos().y; }
  int GetDetailScrollY() const { return detail_list_->GetScrollPos().y; }
  // Runs on every scroll of the list.
  void SetScrolled(std::function<void(int y)> scrolled) { scrolled_ = std::move(scrolled); }

  // Visits the comment rows, the hidden ones too, until `visit` answers true.
  template <typename Visit>
  void ForEachRow(Visit visit) const {
    for (int i = 0; i < list_->GetCount(); ++i) {
      if (auto* row = dynamic_cast<CCommentSimplifiedBox*>(list_->GetItemAt(i))) {
        if (visit(*row)) return;
      }
    }
  }
  // The first row of the comment `comment_id`, a hidden one too; null when there is none.
  CCommentSimplifiedBox* FindRow(std::int64_t comment_id) const;
  // A row at the head of the comments; the mark of an empty list goes when it is shown.
  CCommentSimplifiedBox* AddFirstRow(const channel::CommentStruct& comment, bool shown);
  // True when a row of that id was hidden.
  bool HideRow(std::int64_t comment_id);
  void ShowCount(int total);
  int GetCount() const { return total_; }

  // The detail page, with a comment given whole, or fetched by its id.
  void ShowDetail(const channel::CommentStruct& comment);
  void OpenDetail(std::int64_t id, bool deleted);
  // The detail opened last, by its id.
  std::int64_t GetOpenedId() const { return opened_id_; }
  // The detail page shows no comment, and acts on none.
  void ShowDetailGone();
  // As ShowDetailGone, with the failure view, whose retry asks again.
  void ShowDetailFailed();
  // As ShowDetailGone, saying that the service has removed the comment.
  void ShowDetailRemoved();
  // Whether the detail page holds a comment that came.
  bool ShowsDetail() const;
  // Fetches the detail shown again, as for another account; a discussion comes with the page of
  // the list that holds it, which the list asks for again after its first.
  void RefreshDetail();
  CCommentDetailBox& Detail() const { return *detail_; }
  // The page reloads when it shows next.
  void ReloadWhenShown() { reload_when_shown_ = true; }

 private:
  TaskToken RequestPage(int page, CPager::Completion done);
  void OnPage(const CPager::Page& page);
  void RefreshDetailFromPage(int page);
  void Clear();
  void ShowEmpty(bool empty);
  // The first page did not come: the list gives way to the failure view.
  void ShowFailure();
  void HideFailure();
  void RetryDetail();
  void AppendRows(const std::vector<channel::CommentStruct>& comments);
  void OnScroll();
  bool MayOpenDetail() const;
  void RequestDetail(std::int64_t id);
  // Puts a comment on the detail page, or none; only a comment can be answered.
  void SetDetail(const channel::CommentStruct& comment);
  void OnDetailAnswer(std::int64_t id, const api::Reply<channel::CommentStruct>& answer);

  const CommentListSkin& skin_;
  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  std::function<void()> page_shown_;
  std::function<void(int)> scrolled_;
  std::function<void()> reload_;
  // The drama whose comments the list holds; also where a new discussion goes.
  std::int64_t drama_id_ = 0;
  std::string sort_key_ = "likeCount";
  std::string shown_sort_key_ = "likeCount";  // The order of the rows on show.
  std::function<void(const std::string& key)> sort_shown_;
  int total_ = 0;  // As the count shows it.
  std::int64_t opened_id_ = 0;
  bool reload_when_shown_ = false;
  // Where the last scroll left the list, and whether the list puts itself back after a page.
  int last_scroll_y_ = 0;
  bool restoring_scroll_ = false;
  // Counts the user's own moves of the list, by the wheel or the keys.
  int user_moves_ = 0;
  int pages_shown_ = 0;  // Of the current order.
  // While a discussion shown on the detail page is to come again with the list: the last page
  // to look for it on.
  int refresh_detail_until_page_ = 0;
  std::int64_t refresh_detail_id_ = 0;
  CancelableClient detail_request_;

  ui::Option* option_ = nullptr;
  ui::ListBox* list_ = nullptr;
  ui::Label* count_ = nullptr;
  ui::Control* empty_ = nullptr;
  ui::Control* no_more_ = nullptr;
  CCommentDetailBox* detail_ = nullptr;
  ui::Control* detail_empty_ = nullptr;
  ui::ListBox* detail_list_ = nullptr;
  ui::Button* write_reply_ = nullptr;
  ui::Control* detail_gone_ = nullptr;
  CLoadFailureView failure_;
  CLoadFailureView detail_failure_;
  // Last, so that its requests go before anything that their answers touch.
  CPager pager_;
};
