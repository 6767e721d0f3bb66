/*
 * Turns a review or reply with pictures into a series of requests that ends in one post. Both
 * public methods feed Start, which keeps the whole publication in `pending_` and starts the
 * uploads. Each upload's answer updates its picture's state and calls SendWhenUploaded, which
 * posts the text once no picture is pending. `pending_` stays set until OnAnswer, so it also
 * serves as the busy flag.
 */
#include "QvClient/frame/sidebar/comment_publisher.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "utility/file_system.h"
#include "utility/string.h"

std::string ReplyTypeOf(int target_kind, int level) {
  const bool discussion = target_kind == kTargetNewDiscussion ||
                          target_kind == kTargetInDiscussion ||
                          target_kind == kTargetInDiscussionReply;
  // Kind 1 at level 1 gives "DRAMA_COMMENT", while kind 2 at level 3 gives "DRAMA" through its
  // level alone.
  return discussion || level == 2 || level == 3 ? "DRAMA" : "DRAMA_COMMENT";
}

bool CCommentPublisher::PublishDramaComment(const std::string& token, DramaCommentPost post,
                                            const std::vector<WString>& images, Answer done) {
  // Keys set by the caller are dropped; SendWhenUploaded fills the list from the uploads.
  post.imageKeys.clear();
  return Start(token, std::move(post), images, std::move(done));
}

bool CCommentPublisher::PublishCommentReply(const std::string& token, CommentReplyPost post,
                                            const std::vector<WString>& images, Answer done) {
  post.imageKeys.clear();
  return Start(token, std::move(post), images, std::move(done));
}

bool CCommentPublisher::Start(const std::string& token,
                              std::variant<DramaCommentPost, CommentReplyPost> post,
                              const std::vector<WString>& images, Answer done) {
  if (pending_) {
    LOG(WARNING) << "CCommentPublisher::Start a publication is still under way.";
    return false;
  }
  pending_ = Pending{.token = token, .post = std::move(post), .done = std::move(done)};
  for (const WString& path : images) {
    const bool exists = utility::fs::FileSystem::path_file_exists(path);
    // The map is keyed by path, so a path listed twice is uploaded once and yields one key.
    pending_->image_states[path] =
        exists ? CommentImageState::kPending : CommentImageState::kMissing;
  }
  // Every upload is started before any can answer: they are completions of the UI thread.
  for (const auto& [path, state] : pending_->image_states) {
    if (state != CommentImageState::kPending) continue;
    requests_.AddTaskToken(CDataCenter::GetInstance().UploadPicture(
        token, path, [this, path](const std::string& key) { OnImageUploaded(path, key); }));
  }
  // With no pictures, or only missing ones, no upload will answer, so this call is what sends the
  // text.
  SendWhenUploaded();
  return true;
}

void CCommentPublisher::OnImageUploaded(const WString& path, const std::string& key) {
  if (!pending_) return;
  pending_->image_states[path] =
      key.empty() ? CommentImageState::kFailed : CommentImageState::kDone;
  pending_->image_keys[path] = key;
  LOG_IF(WARNING, key.empty()) << "CCommentPublisher::OnImageUploaded a picture was not stored.";
  SendWhenUploaded();
}

void CCommentPublisher::SendWhenUploaded() {
  std::vector<std::string> keys;
  for (const auto& [path, state] : pending_->image_states) {
    // With a.png done, b.png failed and c.png pending, this returns at c.png; once c.png is
    // stored, the keys of a.png and c.png are sent.
    if (state == CommentImageState::kPending) return;
    if (state == CommentImageState::kDone) keys.push_back(pending_->image_keys[path]);
  }
  CDataCenter& api = CDataCenter::GetInstance();
  const auto on_answer = [this] {
    return CDataCenter::Parsed(channel::comment_parser::ReadUploadedComment,
                               std::bind_front(&CCommentPublisher::OnAnswer, this));
  };
  if (auto* review = std::get_if<DramaCommentPost>(&pending_->post)) {
    review->imageKeys = std::move(keys);
    requests_.AddTaskToken(api.UploadDramaComment(pending_->token, *review, on_answer()));
  } else {
    auto& reply = std::get<CommentReplyPost>(pending_->post);
    reply.imageKeys = std::move(keys);
    requests_.AddTaskToken(api.UploadCommentReply(pending_->token, reply, on_answer()));
  }
}

void CCommentPublisher::OnAnswer(const api::Reply<channel::CommentStruct>& posted) {
  // The callback is moved out before the reset destroys its holder. As `pending_` is empty when it
  // runs, it can start the next publication itself.
  const Answer done = std::move(pending_->done);
  pending_.reset();
  if (done) done(posted);
}
