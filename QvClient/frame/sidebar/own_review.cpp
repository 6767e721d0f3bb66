/*
 * Keeps one answer at a time, a drama id with an optional review, and at most one publication
 * parked until that answer is known. Request asks the service; OnAnswer stores the result through
 * Set and then has SendWaiting release the parked post. Publish parks its post and asks nothing
 * itself, so for a drama not yet known the caller also needs Request.
 */
#include "QvClient/frame/sidebar/own_review.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/model/account_model.h"

bool COwnReview::IsKnownFor(std::int64_t drama_id) const {
  return drama_id_ != 0 && drama_id_ == drama_id && CAccountModel::GetInstance().IsSignedIn();
}

const channel::CommentStruct* COwnReview::Find(std::int64_t drama_id) const {
  return IsKnownFor(drama_id) && review_ ? &*review_ : nullptr;
}

void COwnReview::Set(std::int64_t drama_id, std::optional<channel::CommentStruct> review) {
  drama_id_ = drama_id;
  review_ = std::move(review);
}

void COwnReview::Forget() {
  drama_id_ = 0;
  review_.reset();
  request_.CancelTaskTokens();
  waiting_.reset();
}

void COwnReview::Request(std::int64_t drama_id, std::function<void(bool answered)> done) {
  if (!GetEdition().has_comments || !CAccountModel::GetInstance().IsSignedIn()) return;
  request_.CancelTaskTokens();
  request_.AddTaskToken(CDataCenter::GetInstance().RequestCommentAuthorDetail(
      CAccountModel::GetInstance().GetToken(), drama_id,
      CDataCenter::Parsed(channel::comment_parser::ReadOwnReview,
                          [this, drama_id, done = std::move(done)](const auto& answer) {
                            OnAnswer(drama_id, answer, done);
                          })));
}

void COwnReview::OnAnswer(std::int64_t drama_id,
                          const api::Reply<std::optional<channel::CommentStruct>>& answer,
                          const std::function<void(bool)>& done) {
  // Without an answer the review stays unknown, and nothing is published as a new one.
  if (!answer.record()) {
    LOG(WARNING) << "COwnReview::OnAnswer no answer for drama " << drama_id;
    SendWaiting(false);
    if (done) done(false);
    return;
  }
  // Two levels: record() tells whether an answer came, the optional inside it whether a review
  // exists. Storing nullopt under the drama's id makes "no review" a known fact.
  if (!*answer.record()) {
    Set(drama_id, std::nullopt);
  } else {
    channel::CommentStruct comment = **answer.record();
    if (comment.author.nickName.empty()) {
      comment.author.nickName = nbase::WideToUtf8(CAccountModel::GetInstance().GetUser().nickName);
    }
    Set(drama_id, comment);
  }
  if (done) done(true);
  SendWaiting(true);
}

void COwnReview::Publish(DramaCommentPost post, std::function<void(DramaCommentPost)> send,
                         std::function<void()> refused) {
  waiting_ = Waiting{std::move(post), std::move(send), std::move(refused)};
  if (IsKnownFor(waiting_->post.dramaId)) SendWaiting(true);
}

void COwnReview::SendWaiting(bool answered) {
  if (!waiting_) return;
  Waiting waiting = std::move(*waiting_);
  // Emptied before a callback runs, so that a callback may call Publish again without losing the
  // new post, and no post goes out twice.
  waiting_.reset();
  if (!answered) {
    if (waiting.refused) waiting.refused();
    return;
  }
  const channel::CommentStruct* own = Find(waiting.post.dramaId);
  // 0 stands for a first review; otherwise the post carries the id of the review it edits.
  waiting.post.commentId = own ? own->id : 0;
  waiting.send(std::move(waiting.post));
}
