#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace nbase {

// Expires when its owner is destroyed.
using WeakFlag = std::weak_ptr<void>;

// A callable that does nothing, and answers a default value, once its owner is gone.
//
// It may be copied and carried anywhere, but only called on the thread that destroys the owner:
// elsewhere the owner could die between the test and the call.
template <typename Function>
class WeakCallback {
 public:
  WeakCallback() = default;
  WeakCallback(WeakFlag owner, Function function)
      : owner_(std::move(owner)), function_(std::move(function)) {}

  // Erases the type but keeps Expired(), as in WeakCallback<std::function<bool(int)>>.
  template <std::convertible_to<Function> Other>
  WeakCallback(WeakCallback<Other> other)
      : owner_(std::move(other.owner_)), function_(std::move(other.function_)) {}

  bool Expired() const { return owner_.expired(); }

  template <typename... Args>
  std::invoke_result_t<Function&, Args...> operator()(Args&&... args) const {
    if (Expired()) return std::invoke_result_t<Function&, Args...>();
    return std::invoke(function_, std::forward<Args>(args)...);
  }

 private:
  template <typename>
  friend class WeakCallback;

  WeakFlag owner_;
  mutable Function function_;
};

// A member that ties callbacks to its own life, and can drop those given out so far.
class WeakCallbackFlag {
 public:
  WeakCallbackFlag() = default;
  // A copy is another owner.
  WeakCallbackFlag(const WeakCallbackFlag&) {}
  WeakCallbackFlag& operator=(const WeakCallbackFlag&) { return *this; }

  WeakFlag GetWeakFlag() const { return alive_; }

  template <typename Function>
  WeakCallback<Function> ToWeakCallback(Function function) const {
    return {alive_, std::move(function)};
  }

  void Cancel() { alive_ = std::make_shared<char>(); }

 private:
  std::shared_ptr<void> alive_ = std::make_shared<char>();
};

// Base of objects that give out callbacks. Derive from it virtually.
class SupportWeakCallback {
 public:
  virtual ~SupportWeakCallback() = default;

  WeakFlag GetWeakFlag() const { return flag_.GetWeakFlag(); }

  template <typename Function>
  WeakCallback<Function> ToWeakCallback(Function function) const {
    return flag_.ToWeakCallback(std::move(function));
  }

 protected:
  // For an object whose life has ended before its deletion: expires all it has given out so far.
  void CancelWeakCallbacks() { flag_.Cancel(); }

 private:
  WeakCallbackFlag flag_;
};

// Binds a member function, and its leading arguments, weakly to `owner`.
template <typename Method, typename Owner, typename... Args>
auto Bind(Method method, Owner* owner, Args&&... args) {
  return owner->ToWeakCallback(std::bind_front(method, owner, std::forward<Args>(args)...));
}

// A pointer that reads as null once its object is gone. Same thread rule as WeakCallback.
template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(T* object) : object_(object), alive_(object ? object->GetWeakFlag() : WeakFlag()) {}

  T* get() const { return alive_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* object_ = nullptr;
  WeakFlag alive_;
};

}  // namespace nbase
