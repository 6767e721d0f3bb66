#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/request_params.h"

// The signed-in user's review of one drama, as the list or the service last told it: whether there
// is one, and so whether publishing edits it or adds a first one. A user has one review of a drama,
// and while it is not known whether there is one, a publication waits to learn it. Knows no
// control. UI thread only.
class COwnReview {
 public:
  COwnReview() = default;
  COwnReview(const COwnReview&) = delete;
  COwnReview& operator=(const COwnReview&) = delete;

  // Whether the service or the list has told whether the user reviewed `drama_id`.
  bool IsKnownFor(std::int64_t drama_id) const;
  // The review, when there is one and it is known for `drama_id`.
  const channel::CommentStruct* Find(std::int64_t drama_id) const;
  void Set(std::int64_t drama_id, std::optional<channel::CommentStruct> review);
  // Forgets the review, the question to the service and the publication waiting for its answer.
  void Forget();
  std::int64_t GetDramaId() const { return drama_id_; }

  // Asks the service for the user's review of `drama_id`. `done` gets whether it answered; the
  // review is known from then on. An earlier question is dropped.
  void Request(std::int64_t drama_id, std::function<void(bool answered)> done);

  // A review to send, as an edit when there is one: `send` runs at once when the review is known
  // for the post's drama, or after the service answered; `refused` when it gave no answer.
  void Publish(DramaCommentPost post, std::function<void(DramaCommentPost)> send,
               std::function<void()> refused);

 private:
  void OnAnswer(std::int64_t drama_id,
                const api::Reply<std::optional<channel::CommentStruct>>& answer,
                const std::function<void(bool)>& done);
  void SendWaiting(bool answered);

  struct Waiting {
    DramaCommentPost post;
    std::function<void(DramaCommentPost)> send;
    std::function<void()> refused;
  };

  // 0 while unknown.
  std::int64_t drama_id_ = 0;
  std::optional<channel::CommentStruct> review_;
  std::optional<Waiting> waiting_;
  CancelableClient request_;
};
