/*
 * Keeps windows in one list, higher ones later, and applies it to the widgets of a surface. Add
 * and Raise change the list alone; nothing moves on screen until Apply.
 */
#include "platform/kit/internal/stacking.h"

#include "platform/kit/internal/window_widget.h"

namespace ui {

// Passes over child windows to the nearest owner of another kind, or null.
const Window* Stacking::OwnerOf(const Window& window) {
  const Window* owner = Window::FromHandle(window.GetParent());
  return owner && owner->GetKind() == WindowKind::kChild ? OwnerOf(*owner) : owner;
}

void Stacking::Add(Window& window) {
  // A new cover must not bury a dialog that is open already.
  const auto is_open_sibling = [&](const Window* other) {
    return window.GetKind() == WindowKind::kCover && other->GetKind() == WindowKind::kPopup &&
           other->IsVisible() && OwnerOf(*other) == OwnerOf(window);
  };
  // Without such a sibling the search yields the end, which is the top.
  order_.insert(std::ranges::find_if(order_, is_open_sibling), &window);
}

void Stacking::Raise(Window& window) {
  Remove(window);
  order_.push_back(&window);
}

void Stacking::CollectOwned(const Window& owner, std::vector<Window*>& stack) const {
  // Topmost windows follow the others of the same owner, and each window is followed directly by
  // those it owns.
  for (const bool topmost : {false, true}) {
    for (Window* window : order_) {
      if (window->GetKind() == WindowKind::kChild || window->widget().isWindow()) continue;
      if (window->IsTopmost() != topmost || OwnerOf(*window) != &owner) continue;
      stack.push_back(window);
      CollectOwned(*window, stack);
    }
  }
}

void Stacking::Apply(Window& surface) const {
  std::vector<Window*> stack;
  CollectOwned(surface, stack);
  // Walks a copy, since the loop moves windows to just beneath their `below_`.
  for (Window* window : std::vector(stack)) {
    const Window* upper = Window::FromHandle(window->below_);
    if (std::ranges::find(stack, upper) == stack.end()) continue;
    std::erase(stack, window);
    stack.insert(std::ranges::find(stack, upper), window);
  }
  // Raised from the bottom up, so the last one ends on top.
  for (Window* window : stack) window->widget().RaiseWithShadow();
}

}  // namespace ui
