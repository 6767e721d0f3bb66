#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "QvClient/model/change_signal.h"
#include "platform/base/weak_callback.h"

// Which dramas the signed-in user has made a favourite (or reserved, for one still to come), as far
// as this run has learnt: from the service's answers and from the user's own changes. Every toggle
// of a drama shows the same. It forgets all when another user signs in or out. Reads from any
// thread; changes and subscriptions on the UI thread.
class CFavoritesModel : public virtual nbase::SupportWeakCallback {
 public:
  static CFavoritesModel& GetInstance();

  // Empty when nothing is known of the drama.
  std::optional<bool> Find(std::int64_t drama_id) const;

  // Tells the subscribers when the state is new.
  void Set(std::int64_t drama_id, bool favorite);
  void Forget();

  // Runs with the drama and its state; after Forget and when another user signs in or out, with
  // drama 0.
  using Callback = CChangeSignal<std::int64_t, bool>::Callback;
  void Subscribe(Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  CFavoritesModel();

  void OnAccountChanged();

  mutable std::mutex mutex_;
  std::map<std::int64_t, bool> favorites_;
  int user_id_ = 0;
  CChangeSignal<std::int64_t, bool> changed_;
};
