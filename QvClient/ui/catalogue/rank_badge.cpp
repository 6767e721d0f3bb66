/*
 * Shows the number itself and picks the class: rank 2 gives rank_badge_2, rank 4 or 0
 * rank_badge_n.
 */
#include "QvClient/ui/catalogue/rank_badge.h"

#include "platform/kit/label.h"

void ShowRankBadge(ui::Label& badge, int rank) {
  const std::string number = std::to_string(rank);
  const bool on_podium = rank >= 1 && rank <= 3;
  badge.SetAttribute("class", "rank_badge_" + (on_podium ? number : "n"));
  badge.SetText(nbase::Utf8ToWide(number));
}
