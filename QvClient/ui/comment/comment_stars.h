#pragma once

#include "platform/kit/box.h"

// Lights the first `lit` of the stars in `row` and dims the rest, with the theme's star classes.
// UI thread only.
void ShowStars(ui::Box& row, int lit);
