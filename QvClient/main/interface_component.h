#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "QvClient/data/interface.h"

class CBannerPlayerInterface;
class CHistoryInterface;
class CLoginInterface;
class CMainInterface;
class CPlayInterface;
class CPlayerInterface;
class CUpcomingPlayerInterface;

// The registry through which windows reach each other's services. Any thread.
//
// It keeps nothing alive: look an interface up at each use, test it for null, and don't keep it
// across a return to the message loop.
class CInterfaceComponent {
 public:
  static CInterfaceComponent& GetInstance();

  // False when the name is taken, or ever was.
  bool Register(std::string_view name, CInterface* service);
  // False when the name was never registered.
  bool Unregister(std::string_view name);
  CInterface* Find(std::string_view name) const;

  // Frees every name, for the next run of the client in this process.
  void Reset();

  static CBannerPlayerInterface* GetBannerPlayerInterface();
  static CHistoryInterface* GetHistoryInterface();
  static CLoginInterface* GetLoginInterface();
  static CMainInterface* GetMainInterface();
  static CPlayerInterface* GetPlayerInterface();
  static CPlayInterface* GetPlayInterface();
  static CUpcomingPlayerInterface* GetUpcomingPlayerInterface();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, CInterface*, std::less<>> services_;
};

// A member that keeps its owner registered until the owner is destroyed:
//
//   registration_.Register<CPlayerInterface>(this);
class CInterfaceRegistration {
 public:
  CInterfaceRegistration() = default;
  CInterfaceRegistration(const CInterfaceRegistration&) = delete;
  CInterfaceRegistration& operator=(const CInterfaceRegistration&) = delete;
  ~CInterfaceRegistration();

  template <typename Interface>
  void Register(std::type_identity_t<Interface>* service) {
    if (CInterfaceComponent::GetInstance().Register(Interface::kName, service)) {
      name_ = Interface::kName;
    }
  }

 private:
  std::string_view name_;
};

// Short for the reads of CAccountModel. Any thread.

// The signed-in user's token, or an empty text.
std::string GetLoginToken();

// Both are false while there is no login service.
bool IsUserSignedIn();
bool IsUserVip();
