/*
 * Opens the local data for the edition's database when the owner is made and closes it when the
 * owner goes. In between, events from the hub make the watch history follow the account: a login
 * or logout reloads it, and a clearing empties it.
 */
#include "QvClient/main/local_store.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/downloads/download_recovery.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

// Handed to the store as a function, not as a value, so that it can give the user of the moment it
// is called. Empty means nobody is signed in.
std::string GetSignedInUser() {
  const Account account = CAccountModel::GetInstance().Get();
  return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
}

}  // namespace

CLocalStoreOwner::CLocalStoreOwner() {
  using utility::string::ws2s;
  const WString folder = utility::fs::FileSystem::get_history_cache_dir();
  const bool opened = CLocalData::GetInstance().Open(
      {.database_path = ws2s(folder) + ws2s(GetEdition().database_file),
       .search_history_path = ws2s(folder) + "search_history.dat",
       .client_id = CQvClientEnvManager::GetInstance().GetClientId(),
       .signed_in_user = GetSignedInUser});
  // Rows that a damaged store lost come back from the files before anything lists them.
  if (opened) RestoreDownloadRows(DownloadFolder());

  auto& hub = CEventHub::GetInstance();
  auto& history = CWatchHistoryModel::GetInstance();
  // Bound to this owner's lifetime, so that an event after its end does not reach the history
  // through a closed store. The model is captured by reference because it is a singleton.
  const auto reload_history = ToWeakCallback([&history] { history.Reload(); });
  hub.Subscribe(AppEvent::kLoginSucceed, reload_history);
  hub.Subscribe(AppEvent::kLogout, reload_history);
  hub.Subscribe(AppEvent::kHistoryCleared, ToWeakCallback([&history] { history.Clear(); }));
}

CLocalStoreOwner::~CLocalStoreOwner() {
  CLocalData::GetInstance().Close();
}
