#pragma once

#include <vector>

#include "platform/kit/internal/single.h"
#include "platform/kit/window.h"

namespace ui {

// The order of the pop-ups and covers on each native surface: above all child windows, each above
// its owner, and siblings in the order in which they were raised. GUI thread.
class Stacking : public Single<Stacking> {
 public:
  void Add(Window& window);
  void Remove(Window& window) { std::erase(order_, &window); }
  void Raise(Window& window);

  // Puts the surface's widgets in order.
  void Apply(Window& surface) const;

 private:
  // The nearest window that `window` belongs to and that is no child window.
  static const Window* OwnerOf(const Window& window);
  void CollectOwned(const Window& owner, std::vector<Window*>& stack) const;

  std::vector<Window*> order_;  // Lowest first.
};

}  // namespace ui
