#include "QvClient/model/favorites_model.h"

#include "QvClient/model/account_model.h"

CFavoritesModel& CFavoritesModel::GetInstance() {
  static CFavoritesModel model;
  return model;
}

CFavoritesModel::CFavoritesModel() : user_id_(CAccountModel::GetInstance().GetUser().id) {
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CFavoritesModel::OnAccountChanged, this));
}

std::optional<bool> CFavoritesModel::Find(std::int64_t drama_id) const {
  std::lock_guard lock(mutex_);
  const auto found = favorites_.find(drama_id);
  return found == favorites_.end() ? std::nullopt : std::optional(found->second);
}

void CFavoritesModel::Set(std::int64_t drama_id, bool favorite) {
  {
    std::lock_guard lock(mutex_);
    const auto [entry, added] = favorites_.try_emplace(drama_id, favorite);
    if (!added && entry->second == favorite) return;
    entry->second = favorite;
  }
  changed_.Emit(drama_id, favorite);
}

void CFavoritesModel::Forget() {
  {
    std::lock_guard lock(mutex_);
    if (favorites_.empty()) return;
    favorites_.clear();
  }
  changed_.Emit(0, false);
}

// What one user favours says nothing about the next one's. The toggles hear of it even when
// nothing was learnt yet, as each shows what the page said for the user before.
void CFavoritesModel::OnAccountChanged() {
  const int user_id = CAccountModel::GetInstance().GetUser().id;
  if (std::exchange(user_id_, user_id) == user_id) return;
  {
    std::lock_guard lock(mutex_);
    favorites_.clear();
  }
  changed_.Emit(0, false);
}
