#include "QvClient/ui/comment/comment_stars.h"

void ShowStars(ui::Box& row, int lit) {
  const std::vector<ui::Control*> stars = row.GetItems<ui::Control>();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->SetAttribute("class",
                           static_cast<int>(i) < lit ? "comment_star_lit" : "comment_star");
  }
}
