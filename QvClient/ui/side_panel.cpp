/*
 * Looks the width up in the theme at each call.
 */
#include "QvClient/ui/side_panel.h"

#include "platform/kit/theme.h"

int GetSidePanelColumnWidth() {
  return ui::GetClassFigure("side_panel_column", "width");
}
