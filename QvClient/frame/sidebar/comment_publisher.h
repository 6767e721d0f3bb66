#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/data/http/request_params.h"
#include "platform/base/text.h"

// The side panel's reply target kinds in discussions: a new one on the drama, a reply inside one,
// and a reply to such a reply.
inline constexpr int kTargetNewDiscussion = 3;
inline constexpr int kTargetInDiscussion = 4;
inline constexpr int kTargetInDiscussionReply = 5;

// The service's type text of a reply: "DRAMA" in discussions, and for any reply below the first
// level, even inside a review; "DRAMA_COMMENT" for a first-level answer to a review. Target kinds
// are those of the side panel's reply target.
std::string ReplyTypeOf(int target_kind, int level);

// How far one picture of a publication has come.
enum class CommentImageState {
  kPending = 0,
  kMissing = 1,  // The file was gone when the publication started.
  kDone = 2,
  kFailed = 3,
};

// Sends the review or reply that the side panel publishes: first its pictures, one upload each,
// then the text with the keys of those that were stored. One publication at a time. Destroying
// it cancels what is under way, and its answer is then never given. UI thread only.
class CCommentPublisher {
 public:
  // What the service made of the review or reply that was posted.
  using Answer = std::function<void(const api::Reply<channel::CommentStruct>& posted)>;

  CCommentPublisher() = default;
  CCommentPublisher(const CCommentPublisher&) = delete;
  CCommentPublisher& operator=(const CCommentPublisher&) = delete;

  // Both answer false, and send nothing, while another publication has not been answered yet.
  // Pictures whose file is missing, or whose upload fails, are left out; their keys go in the
  // order of the pictures' paths. `done` gets the service's answer.
  bool PublishDramaComment(const std::string& token, DramaCommentPost post,
                           const std::vector<WString>& images, Answer done);
  bool PublishCommentReply(const std::string& token, CommentReplyPost post,
                           const std::vector<WString>& images, Answer done);

  bool IsPending() const { return pending_.has_value(); }

 private:
  struct Pending {
    std::string token;
    std::variant<DramaCommentPost, CommentReplyPost> post;
    Answer done;
    std::map<WString, CommentImageState> image_states;
    std::map<WString, std::string> image_keys;
  };

  bool Start(const std::string& token, std::variant<DramaCommentPost, CommentReplyPost> post,
             const std::vector<WString>& images, Answer done);
  void OnImageUploaded(const WString& path, const std::string& key);
  void SendWhenUploaded();
  void OnAnswer(const api::Reply<channel::CommentStruct>& posted);

  std::optional<Pending> pending_;
  CancelableClient requests_;
};
