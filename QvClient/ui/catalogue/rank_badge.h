#pragma once

namespace ui {
class Label;
}

// Makes the label the badge of that place in a rank list. The first three have colours of their
// own.
void ShowRankBadge(ui::Label& badge, int rank);
