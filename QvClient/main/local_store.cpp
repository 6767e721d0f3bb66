#include "QvClient/main/local_store.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

std::string GetSignedInUser() {
  const auto* login = CInterfaceComponent::GetLoginInterface();
  return login && login->IsLogin() ? std::to_string(login->GetUserInfo().id) : std::string();
}

}  // namespace

CLocalStoreOwner::CLocalStoreOwner() {
  using utility::string::ws2s;
  const WString folder = utility::fs::FileSystem::get_history_cache_dir();
  CLocalData::GetInstance().Open({.database_path = ws2s(folder) + ws2s(GetEdition().database_file),
                                  .search_history_path = ws2s(folder) + "search_history.dat",
                                  .client_id = CQvClientEnvManager::GetInstance().GetClientId(),
                                  .signed_in_user = GetSignedInUser});

  auto& hub = CEventHub::GetInstance();
  const auto reload_history = ToWeakCallback([] { local_data::GetHistoryList(true); });
  hub.Subscribe(AppEvent::kLoginSucceed, reload_history);
  hub.Subscribe(AppEvent::kLogout, reload_history);
  hub.Subscribe(AppEvent::kHistoryCleared, ToWeakCallback(&local_data::ClearHistory));
}

CLocalStoreOwner::~CLocalStoreOwner() {
  CLocalData::GetInstance().Close();
}
