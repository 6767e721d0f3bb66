/*
 * Keeps the account and the restoring mark under one mutex and hands out copies. Each change that
 * is announced is made in a locked scope that ends before the signal goes out, because a
 * subscriber that reads the account back takes the same non-recursive mutex. The picture paths are
 * worked out from such a copy.
 */
#include "QvClient/model/account_model.h"

#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"

CAccountModel& CAccountModel::GetInstance() {
  static CAccountModel model;
  return model;
}

Account CAccountModel::Get() const {
  std::lock_guard lock(mutex_);
  return account_;
}

WString CAccountModel::GetHeadImagePath() const {
  return HeadImagePath(u".header.jpg");
}

WString CAccountModel::GetSquareHeadImagePath() const {
  return HeadImagePath(u".header_s.jpg");
}

bool CAccountModel::IsRestoring() const {
  std::lock_guard lock(mutex_);
  return restoring_;
}

void CAccountModel::SetRestoring(bool restoring) {
  {
    std::lock_guard lock(mutex_);
    if (std::exchange(restoring_, restoring) == restoring) return;
  }
  changed_.Emit();
}

void CAccountModel::SetAccount(Account account) {
  {
    std::lock_guard lock(mutex_);
    account_ = std::move(account);
    restoring_ = false;
  }
  changed_.Emit();
}

void CAccountModel::SignOut() {
  const bool changed = [&] {
    std::lock_guard lock(mutex_);
    // The single | runs both exchanges; with || a signed-in account would end the expression early
    // and leave restoring_ as it was.
    return std::exchange(account_, {}).IsSignedIn() | std::exchange(restoring_, false);
  }();
  if (changed) changed_.Emit();
}

void CAccountModel::Reset() {
  std::lock_guard lock(mutex_);
  account_ = {};
  restoring_ = false;
}

WString CAccountModel::HeadImagePath(WStringView suffix) const {
  const login::PersonalInfo user = GetUser();
  if (user.headImgUrl.empty()) return {};
  // User 7 gives "qvclient7", the MD5 of the picture's address and then the suffix, so a changed
  // address leads to a new file name.
  const std::string stem =
      "qvclient" + std::to_string(user.id) + utility::encrypt::md5::GetMD5(user.headImgUrl);
  return utility::fs::FileSystem::get_user_cache_dir() + utility::string::s2ws(stem).append(suffix);
}
