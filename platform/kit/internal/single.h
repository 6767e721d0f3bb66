#pragma once

#include <glog/logging.h>

namespace ui {

// Base of the parts of the running Kit, through which the rest of the kit reaches them.
template <typename T>
class Single {
 public:
  Single(const Single&) = delete;
  Single& operator=(const Single&) = delete;

  static bool Exists() { return instance_ != nullptr; }
  static T& Get() {
    CHECK(instance_) << "no ui::Kit is running";
    return static_cast<T&>(*instance_);
  }

 protected:
  Single() {
    CHECK(!instance_) << "a ui::Kit is running already";
    instance_ = this;
  }
  ~Single() { instance_ = nullptr; }

 private:
  static inline Single* instance_ = nullptr;
};

}  // namespace ui
