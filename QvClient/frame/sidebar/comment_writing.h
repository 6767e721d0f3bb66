#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/frame/sidebar/comment_publisher.h"
#include "QvClient/frame/sidebar/comments_tab_host.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_image_box.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class COwnReview;
class CPlayerControls;

// Who the reply being written answers; filled from a comment box's reply request. Levels 1-3;
// target kinds 1 and 2 lie inside reviews, the others are the kTarget kinds of
// comment_publisher.h.
struct CommentReplyTarget {
  int level = 0;
  std::int64_t target_id = 0;
  std::int64_t second_id = 0;
  std::string reply_to_name;
  int target_kind = 0;
};

// The writing of the comments tab: the page on which the user writes or edits a review, and the
// reply editor over the comment pages, with their pictures, their checks and their publication.
// UI thread only.
class CCommentWriting : public nbase::SupportWeakCallback {
 public:
  // What the tab does with what the service confirmed.
  struct Events {
    // A review of the drama on show.
    std::function<void(const channel::CommentStruct& review)> review_published;
    std::function<void(const CommentReplyTarget& target, const channel::CommentStruct& reply)>
        reply_published;
    // The own review is not known, and a review waits for it.
    std::function<void()> own_review_needed;
    // The drama that a new discussion goes to.
    std::function<std::int64_t()> discussion_drama;
  };

  CCommentWriting(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player,
                  COwnReview& own_review);
  CCommentWriting(const CCommentWriting&) = delete;
  CCommentWriting& operator=(const CCommentWriting&) = delete;

  // Finds the controls and binds their events; false when the skin lacks one.
  bool Bind(Events events);

  // Every page switch closes the reply editor.
  void OnPageShown(SidebarPage page);
  void EnablePublish(bool enabled);
  // Opens the reply editor for a comment box's reply request.
  void OpenReply(WPARAM request, const CommentActionParam* param);
  // Fills the writing page with the user's review, unless `keep_edit` and the page holds an edit
  // of it already, which is kept as a draft of a new review is.
  void LoadForEdit(const channel::CommentStruct& review, bool keep_edit);
  // The word of the score's option, empty for a score that has none.
  WString ScoreWord(int score) const;
  // Empties the writing page: a review begun for the last drama is not one for the next.
  void Reset();
  // Closes and empties the reply editor.
  void ClearReply();
  // After a thumbnail closed itself.
  void UpdatePictureButtons(bool reply);

  // One editor's controls: the writing page's for a review, or the reply editor's.
  struct PictureEditor {
    ui::Box* list = nullptr;
    ui::Control* add = nullptr;
    ui::Control* second_add = nullptr;
    CCommentImageBox::Editor kind;
  };

 private:
  void PickPicture(PictureEditor& editor);
  void OnReviewTextChanged();
  void OnReplyTextChanged();
  void ShowReplyEditor(bool open, bool action);
  void StartNewDiscussion();
  void OnPostReview();
  void PublishReview(DramaCommentPost post, const std::vector<WString>& pictures);
  void OnPostReply();
  void OnReviewAnswer(std::int64_t drama_id, const api::Reply<channel::CommentStruct>& posted);
  void OnReplyAnswer(const CommentReplyTarget& target,
                     const api::Reply<channel::CommentStruct>& posted);
  // False, after the tip and the log line, unless the service made a comment of what was posted.
  bool WasPosted(std::string_view handler, const api::Reply<channel::CommentStruct>& posted);
  void ClearReplyEditor();

  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  COwnReview& own_review_;
  Events events_;
  CommentReplyTarget reply_target_;
  // The review that the writing page was filled with; 0 for a new one.
  std::int64_t edited_review_id_ = 0;
  CCommentPublisher publisher_;

  PictureEditor review_pictures_{.kind = CCommentImageBox::Editor::kComment};
  PictureEditor reply_pictures_{.kind = CCommentImageBox::Editor::kReply};
  ui::Box* levels_ = nullptr;
  ui::RichEdit* review_edit_ = nullptr;
  ui::Label* review_count_ = nullptr;
  ui::Button* post_review_ = nullptr;
  ui::Control* reply_box_ = nullptr;
  ui::RichEdit* reply_edit_ = nullptr;
  ui::Label* reply_count_ = nullptr;
  ui::Label* reply_limit_ = nullptr;
  ui::Button* post_reply_ = nullptr;
};
