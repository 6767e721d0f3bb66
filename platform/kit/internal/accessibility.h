#pragma once

namespace ui {

// Lets screen readers see every shown control: its name, role, text, state and rectangle.
void InstallAccessibility();

}  // namespace ui
