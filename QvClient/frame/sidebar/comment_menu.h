#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/frame/sidebar/comments_tab_host.h"
#include "QvClient/ui/comment/comment_action.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CPlayerControls;

// What a deletion that the service confirmed took away.
enum class DeletedComment {
  kReview,
  kReviewReply,  // A reply, or a reply to a reply, inside a review.
  kDiscussion,
  kDiscussionReply,
  kNestedDiscussionReply,  // A reply to a reply inside a discussion.
};

// The small menu of a comment or reply, with copy, report and delete, and the answers to the last
// two. UI thread only.
class CCommentMenu : public nbase::SupportWeakCallback {
 public:
  using Deleted = std::function<void(DeletedComment)>;
  // What each answer's handler is called, and the line it logs when no answer came.
  struct Handler {
    std::string_view name;
    std::string_view no_answer;
  };

  CCommentMenu(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player);
  CCommentMenu(const CCommentMenu&) = delete;
  CCommentMenu& operator=(const CCommentMenu&) = delete;

  // Finds the controls and binds their events; false when the skin lacks one. `deleted` runs
  // once the service has deleted what the menu was opened on.
  bool Bind(Deleted deleted);

  // Opens the menu for `param` under the button whose bottom centre is `click`, as laid out
  // before its list scrolled by `scroll_y`.
  void Open(const CommentActionParam* param, ui::Point click, int scroll_y);
  // It stays while the pointer rests on it, unless `force`.
  void Hide(bool force);

 private:
  void Copy();
  void Report();
  void Delete();
  void OnDeleted(DeletedComment deleted, Handler handler, const api::Reply<api::Ack>& answer);
  void OnReported(const api::Reply<api::Ack>& answer);
  // False, after the tip and the log line, unless the answer says it was done.
  bool Succeeded(Handler handler, const api::Reply<api::Ack>& answer);

  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  Deleted deleted_;
  CommentActionParam comment_;  // What the menu opened last acts on.
  CancelableClient requests_;

  ui::Control* box_ = nullptr;
  ui::Button* report_ = nullptr;
  ui::Button* delete_ = nullptr;
};
