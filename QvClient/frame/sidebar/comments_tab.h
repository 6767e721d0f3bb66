#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/sidebar/comment_list.h"
#include "QvClient/frame/sidebar/comment_menu.h"
#include "QvClient/frame/sidebar/comment_writing.h"
#include "QvClient/frame/sidebar/comments_tab_host.h"
#include "QvClient/frame/sidebar/own_review.h"
#include "QvClient/frame/sidebar/review_header.h"
#include "QvClient/frame/sidebar/sidebar_page.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CPlayerControls;

// The side panel's comments tab: the reviews of the drama with their head and the user's own
// review, the discussions, their detail pages and the picture page, the comment menu, and the
// writing of reviews and replies. It shows its own pages when the panel switches to them, and
// takes the messages that the comment boxes post. UI thread only.
class CCommentsTab : public nbase::SupportWeakCallback {
 public:
  CCommentsTab(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player);
  ~CCommentsTab() override;
  CCommentsTab(const CCommentsTab&) = delete;
  CCommentsTab& operator=(const CCommentsTab&) = delete;

  // Finds what the page switch shows of the tab; false when the skin lacks it.
  bool BindPages();
  // Has each part find its controls and bind their events; false when the skin lacks one, and
  // the tab then acts on nothing.
  bool Bind();
  // After the panel switched to `page`, the tab's pages are shown or hidden.
  void OnPageShown(SidebarPage page);
  // True for the messages that the tab handles.
  bool HandleMessage(const ui::Message& message);
  // A turn of the wheel; false when no comment list is shown.
  bool OnWheel(int delta);

  // A drama opened: both lists from their first pages.
  void OnDramaDetails();
  // A new drama or episode plays.
  void OnEpisodeChanged(const std::string& drama_id);

 private:
  CCommentList* ShownList();
  // The sort options and the buttons of the picture and writing pages.
  bool BindOwnControls();
  void BindEvents();
  int MenuScrollOf(SidebarPage page) const;
  void ApplyAccount();
  void OnAccountChanged();
  void ShowHeadImage(SidebarPage page);
  void OnTabSelected(CCommentList& list);
  void ReloadReviews();

  // The own review.
  void RequestOwnReview();
  // Shows the own review in the header, as the list has it if it does; true when there is one.
  bool RefreshOwnReview();
  void LoadOwnReviewForEdit(bool keep_edit);
  void PinOwnReview(const channel::CommentStruct& review, bool shown);

  // What the writing, the menu and the boxes did.
  void OnReviewPublished(const channel::CommentStruct& review);
  void OnReplyPublished(const CommentReplyTarget& target, const channel::CommentStruct& reply);
  void OnDeleted(DeletedComment deleted);
  void OnLikeRequest(WPARAM action, std::int64_t comment_id);
  void ShowPicture(const WString& path);

  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  bool bound_ = false;
  // Whether the account was signed in, and whose it was, when the tab last looked.
  std::string seen_token_;

  COwnReview own_review_;
  CReviewHeader header_;
  CCommentWriting writing_;
  CCommentMenu menu_;
  CancelableClient likes_;
  // Each of the tab's pages, and the holder that shows it.
  std::vector<std::pair<SidebarPage, ui::Control*>> holders_;
  // The user's picture on the pages that show it.
  std::vector<std::pair<SidebarPage, ui::Button*>> head_images_;
  ui::Button* picture_ = nullptr;
  // Last, so that their requests go before anything that their answers touch.
  CCommentList reviews_;
  CCommentList discussions_;
};
