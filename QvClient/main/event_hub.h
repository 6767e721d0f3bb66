#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/base/weak_callback.h"

enum class PlayState;
namespace login {
struct LoginInfo;
}

// An event of the hub, and the type of the datum that comes with it.
template <typename... Datum>
struct HubEvent {
  int id;
};

struct AppEvent {
  static constexpr HubEvent<> kPlayerKernelInited{0};
  static constexpr HubEvent<int> kPlayPosition{1};
  static constexpr HubEvent<PlayState> kPlayState{2};
  static constexpr HubEvent<int> kPlayRate{3};  // In percent.
  static constexpr HubEvent<> kPlayStopped{4};
  static constexpr HubEvent<int> kPlaySeek{5};  // The new position in seconds.
  static constexpr HubEvent<> kPlayDetailLoaded{6};
  static constexpr HubEvent<int> kDanmuMode{7};
  static constexpr HubEvent<login::LoginInfo> kLoginWindowDone{8};
  static constexpr HubEvent<> kLoginSucceed{9};
  static constexpr HubEvent<> kLogout{10};
  static constexpr HubEvent<> kHistoryCardPlayed{11};
  static constexpr HubEvent<> kHistoryWindowHidden{12};
  static constexpr HubEvent<> kHistoryCleared{13};
  static constexpr HubEvent<> kMainRestored{14};
  static constexpr HubEvent<> kDownloadAdded{15};
  static constexpr HubEvent<> kDownloadFinished{16};
  static constexpr HubEvent<> kHeadImageReady{17};
  static constexpr HubEvent<> kCacheCleared{18};  // The cache folders have just been emptied.
  static constexpr int kCount = 19;
};

// Lets windows and services that don't know each other react to the same happenings:
//
//   CEventHub::GetInstance().Subscribe(AppEvent::kPlayState, nbase::Bind(&CFoo::OnState, this));
//   CEventHub::GetInstance().Notify(AppEvent::kPlayState, PlayState::kPaused);
//
// Callbacks run on the notifying thread, which is the UI thread for every event above.
class CEventHub {
 public:
  static CEventHub& GetInstance();

  // The subscription lasts as long as the callback's owner. A callback returns nothing, or a bool
  // whose false keeps the event from the later subscribers.
  template <typename... Datum, typename Function>
  void Subscribe(HubEvent<Datum...> event, nbase::WeakCallback<Function> callback) {
    Add(event.id, {[callback] { return callback.Expired(); },
                   [callback]([[maybe_unused]] const void* datum) {
                     return Call(callback, *static_cast<const Datum*>(datum)...);
                   }});
  }

  // Calls the subscribers in their order. False when one of them stopped the delivery.
  bool Notify(HubEvent<> event) { return Deliver(event.id, nullptr); }

  template <typename Datum>
  bool Notify(HubEvent<Datum> event, const std::type_identity_t<Datum>& datum) {
    return Deliver(event.id, &datum);
  }

 private:
  struct Subscriber {
    std::function<bool()> is_gone;
    std::function<bool(const void*)> call;
  };

  template <typename Callback, typename... Datum>
  static bool Call(const Callback& callback, const Datum&... datum) {
    if constexpr (std::is_void_v<decltype(callback(datum...))>) {
      callback(datum...);
      return true;
    } else {
      return callback(datum...);
    }
  }

  void Add(int id, Subscriber subscriber);
  bool Deliver(int id, const void* datum);

  std::mutex mutex_;
  std::array<std::vector<Subscriber>, AppEvent::kCount> subscribers_;
};
