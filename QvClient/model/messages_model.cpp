/*
 * Holds two arrays of counts, one slot per message kind: unread_ as it stands, and seen_ as
 * MarkAllSeen copied it. Service answers, opened tabs and account changes alter them under the
 * mutex, and changed_ is emitted after the lock is released, as subscribers read the counts
 * through the same mutex. GetNewUnreadTotal compares the two arrays to decide whether there is
 * anything new.
 */
#include "QvClient/model/messages_model.h"

#include <algorithm>
#include <numeric>

#include "QvClient/data/login/user_message.h"
#include "QvClient/model/account_model.h"

namespace {

std::size_t IndexOf(MessageKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

CMessagesModel& CMessagesModel::GetInstance() {
  static CMessagesModel model;
  return model;
}

CMessagesModel::CMessagesModel() : token_(CAccountModel::GetInstance().GetToken()) {
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CMessagesModel::OnAccountChanged, this));
}

int CMessagesModel::GetUnreadCount(MessageKind kind) const {
  std::lock_guard lock(mutex_);
  return unread_.at(IndexOf(kind));
}

int CMessagesModel::GetNewUnreadTotal() const {
  std::lock_guard lock(mutex_);
  // Compared kind by kind, not by total: seen {2,0,0,0,0} and unread {1,3,0,0,0} count as grown
  // through the second kind, and the answer is the whole sum, 4.
  const bool grown = !std::ranges::equal(unread_, seen_, std::less_equal<>());
  return grown ? std::accumulate(unread_.begin(), unread_.end(), 0) : 0;
}

void CMessagesModel::SetCounts(const login::UserMessageCountStruct& counts) {
  // The system tab counts the membership notices: the service keeps the other system messages
  // apart and the message centre does not count them.
  Counts unread{};
  unread[IndexOf(MessageKind::kComments)] = counts.replyCount;
  unread[IndexOf(MessageKind::kLikes)] = counts.likeCount;
  unread[IndexOf(MessageKind::kFollowers)] = counts.fansMsgCount;
  unread[IndexOf(MessageKind::kSystem)] = counts.vipExtensionCount;
  unread[IndexOf(MessageKind::kFeedback)] = counts.userFeedbackCount;
  for (int& count : unread) count = std::max(count, 0);
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    changed = Replace(unread_, unread);
  }
  if (changed) changed_.Emit();
}

int CMessagesModel::MarkRead(MessageKind kind) {
  int cleared = 0;
  {
    std::lock_guard lock(mutex_);
    cleared = std::exchange(unread_.at(IndexOf(kind)), 0);
  }
  if (cleared != 0) changed_.Emit();
  return cleared;
}

void CMessagesModel::Unmark(MessageKind kind, int count) {
  {
    std::lock_guard lock(mutex_);
    int& unread = unread_.at(IndexOf(kind));
    // If MarkRead cleared 4 and SetCounts has since brought 1, the 1 stays.
    if (count <= 0 || unread != 0) return;
    unread = count;
  }
  changed_.Emit();
}

void CMessagesModel::MarkAllSeen() {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // The unread counts stay, but GetNewUnreadTotal drops to 0, so the subscribers have to hear of
    // it.
    changed = Replace(seen_, unread_);
  }
  if (changed) changed_.Emit();
}

bool CMessagesModel::Replace(Counts& counts, const Counts& value) {
  if (counts == value) return false;
  counts = value;
  return true;
}

// One sign-in's messages say nothing about the next one's, though it may be the same user's: what
// was seen then may have been read elsewhere since.
void CMessagesModel::OnAccountChanged() {
  const std::string token = CAccountModel::GetInstance().GetToken();
  // The account signal also fires for SetRestoring, which leaves the token alone; the counts then
  // stay.
  if (std::exchange(token_, token) == token) return;
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // The single | makes sure that both arrays are cleared; || would skip seen_ once unread_ had
    // changed.
    changed = Replace(unread_, {}) | Replace(seen_, {});
  }
  if (changed) changed_.Emit();
}

std::string FormatUnreadCount(int count) {
  constexpr int kLargestShown = 99;
  return count > kLargestShown ? "99+" : std::to_string(count);
}
