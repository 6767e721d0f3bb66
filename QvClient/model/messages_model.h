#pragma once

#include <array>
#include <mutex>
#include <string>

#include "QvClient/model/change_signal.h"
#include "platform/base/weak_callback.h"

namespace login {
struct UserMessageCountStruct;
}

// The tabs of the message centre, each with its own unread count.
enum class MessageKind { kComments = 0, kLikes = 1, kFollowers = 2, kSystem = 3, kFeedback = 4 };
inline constexpr int kMessageKindCount = 5;

// How many messages of each kind the signed-in user has not read: the service's last count, less
// the kinds that the user has opened since. The top bar shows the total while something is new
// since the user last opened the message centre. Forgotten when another user signs in or out.
// Reads from any thread; changes and subscriptions on the UI thread.
class CMessagesModel : public virtual nbase::SupportWeakCallback {
 public:
  static CMessagesModel& GetInstance();

  int GetUnreadCount(MessageKind kind) const;
  // All kinds together while one of them has grown since MarkAllSeen; 0 otherwise.
  int GetNewUnreadTotal() const;

  // Tells the subscribers when a count differs.
  void SetCounts(const login::UserMessageCountStruct& counts);
  // The user opened that kind's list. Gives the count that it cleared.
  int MarkRead(MessageKind kind);
  // The list could not be shown after all: the count comes back, unless a newer one came.
  void Unmark(MessageKind kind, int count);
  // The user opened the message centre.
  void MarkAllSeen();

  void Subscribe(CChangeSignal<>::Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  using Counts = std::array<int, kMessageKindCount>;

  CMessagesModel();

  void OnAccountChanged();
  // Under the lock. False when nothing changed.
  bool Replace(Counts& counts, const Counts& value);

  mutable std::mutex mutex_;
  Counts unread_{};
  Counts seen_{};  // As they were when the message centre was last opened.
  // The sign-in whose counts these are: each has a token of its own.
  std::string token_;
  CChangeSignal<> changed_;
};

// The text of a badge: the count, or "99+" above 99.
std::string FormatUnreadCount(int count);
