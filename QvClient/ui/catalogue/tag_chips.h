#pragma once

#include <string>
#include <vector>

namespace ui {
class HBox;
}

// Replaces the children of `box` by a small chip for each text that is not empty, up to the first
// that would not fit into `width`.
void FillTagChips(ui::HBox& box, const std::vector<std::string>& texts, int width);
