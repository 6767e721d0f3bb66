#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Owns the boxes of a list that is filled again and again, so that each is built from its skin only
// once. Show them with AddUnowned. `BoxType` has a Reset that empties it. UI thread only.
template <typename BoxType>
class CBoxPool {
 public:
  // The longest-idle box, reset, or else a new one made from `args`. It is in use from now on.
  template <typename... Args>
  BoxType* TakeRecycledBox(Args&&... args) {
    if (free_.empty()) {
      in_use_.push_back(std::make_unique<BoxType>(std::forward<Args>(args)...));
    } else {
      in_use_.push_back(std::move(free_.front()));
      free_.pop_front();
      in_use_.back()->Reset();
    }
    return in_use_.back().get();
  }

  // Call it along with emptying the list.
  void RecycleAllBoxes() {
    for (auto& box : in_use_) free_.push_back(std::move(box));
    in_use_.clear();
  }

  const std::vector<std::unique_ptr<BoxType>>& boxes_in_use() const { return in_use_; }

 private:
  std::vector<std::unique_ptr<BoxType>> in_use_;
  std::deque<std::unique_ptr<BoxType>> free_;
};
