#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/weak_callback.h"

// Tells the windows that follow a model that it changed:
//
//   CAccountModel::GetInstance().Subscribe(nbase::Bind(&CTopBar::UpdateLoginState, this));
//
// A subscription lasts as long as the callback's owner, so a window never has to leave. Subscribe
// and Emit on the UI thread: a weak callback may only be tested on the thread that destroys its
// owner.
template <typename... Args>
class CChangeSignal {
 public:
  using Callback = nbase::WeakCallback<std::function<void(const Args&...)>>;

  CChangeSignal() = default;
  CChangeSignal(const CChangeSignal&) = delete;
  CChangeSignal& operator=(const CChangeSignal&) = delete;

  void Subscribe(Callback callback) {
    std::lock_guard lock(mutex_);
    std::erase_if(subscribers_, [](const Callback& other) { return other.Expired(); });
    subscribers_.push_back(std::move(callback));
  }

  // Calls the subscribers in their order. One that an earlier one destroyed hears nothing, and one
  // that subscribes meanwhile hears the next change.
  void Emit(const Args&... args) const {
    const auto subscribers = [&] {
      std::lock_guard lock(mutex_);
      return subscribers_;
    }();
    for (const Callback& subscriber : subscribers) subscriber(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Callback> subscribers_;
};
