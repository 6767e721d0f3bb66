#pragma once

#include "platform/kit/box.h"
#include "platform/kit/button.h"

// Pages through a line of equally wide cards that is longer than its container, by hiding the
// leading ones. Each of its two buttons shows while there are cards on its side. A member of the
// row that owns those controls. UI thread only.
class CCardSlider {
 public:
  void Attach(ui::Box* container, ui::Button* left, ui::Button* right);

  // Call it whenever the row has been laid out.
  void Update();
  // Shows every card again. Call it before taking the cards out.
  void Rewind();
  // Slides as little as brings the card at `index` into view.
  void Reveal(int index);

 private:
  // How many whole cards the container has room for; at least one.
  int GetPageSize() const;
  void SlideTo(int first);

  ui::Box* container_ = nullptr;
  ui::Button* left_ = nullptr;
  ui::Button* right_ = nullptr;
  int first_visible_ = 0;
};
