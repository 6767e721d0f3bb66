/*
 * Keeps a mutex-guarded map from interface names to services and offers typed lookups on top of
 * it. A service's CInterfaceRegistration enters it under its interface's name and withdraws it on
 * destruction; the typed getters find it through Get. Withdrawing leaves an empty entry behind, so
 * a name can be used once until Reset clears the map.
 */
#include "QvClient/main/interface_component.h"

#include "QvClient/main/interfaces/banner_player_interface.h"
#include "QvClient/main/interfaces/history_interface.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_interface.h"

namespace {

// Null when the name is unknown, when its service has gone, or when the registered object doesn't
// implement the interface.
template <typename Interface>
Interface* Get() {
  return dynamic_cast<Interface*>(CInterfaceComponent::GetInstance().Find(Interface::kName));
}

}  // namespace

CInterfaceComponent& CInterfaceComponent::GetInstance() {
  static CInterfaceComponent registry;
  return registry;
}

bool CInterfaceComponent::Register(std::string_view name, CInterface* service) {
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone, so the first service under a name stays and a later
  // one is refused.
  return services_.emplace(name, service).second;
}

bool CInterfaceComponent::Unregister(std::string_view name) {
  std::lock_guard lock(mutex_);
  const auto entry = services_.find(name);
  if (entry == services_.end()) return false;
  // The entry stays, with null in it: Find then reports nothing, while Register still sees the
  // name as taken.
  entry->second = nullptr;
  return true;
}

CInterface* CInterfaceComponent::Find(std::string_view name) const {
  // The lock covers the lookup only, not what the caller does with the pointer.
  std::lock_guard lock(mutex_);
  const auto entry = services_.find(name);
  return entry == services_.end() ? nullptr : entry->second;
}

void CInterfaceComponent::Reset() {
  std::lock_guard lock(mutex_);
  services_.clear();
}

CBannerPlayerInterface* CInterfaceComponent::GetBannerPlayerInterface() {
  return Get<CBannerPlayerInterface>();
}

CHistoryInterface* CInterfaceComponent::GetHistoryInterface() {
  return Get<CHistoryInterface>();
}

CLoginInterface* CInterfaceComponent::GetLoginInterface() {
  return Get<CLoginInterface>();
}

CMainInterface* CInterfaceComponent::GetMainInterface() {
  return Get<CMainInterface>();
}

CPlayerInterface* CInterfaceComponent::GetPlayerInterface() {
  return Get<CPlayerInterface>();
}

CPlayInterface* CInterfaceComponent::GetPlayInterface() {
  return Get<CPlayInterface>();
}

CUpcomingPlayerInterface* CInterfaceComponent::GetUpcomingPlayerInterface() {
  return Get<CUpcomingPlayerInterface>();
}

CInterfaceRegistration::~CInterfaceRegistration() {
  // The name is set only when registering succeeded, so an owner that was refused doesn't
  // unregister the one that holds the name.
  if (!name_.empty()) CInterfaceComponent::GetInstance().Unregister(name_);
}

// Like the two reads below, it asks the account model directly, so the caller has no interface
// pointer to test.
std::string GetLoginToken() {
  return CAccountModel::GetInstance().GetToken();
}

bool IsUserSignedIn() {
  return CAccountModel::GetInstance().IsSignedIn();
}

bool IsUserVip() {
  return CAccountModel::GetInstance().IsVip();
}
