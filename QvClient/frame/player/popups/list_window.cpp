/*
 * Styles the rows of the list pop-ups and sizes the window to fit them.
 */
#include "QvClient/frame/player/popups/list_window.h"

#include "QvClient/data/config/edition.h"
#include "platform/kit/theme.h"

std::string CVListWindow::GetWindowClassName() const {
  return EditionName("VListTipUI");
}

void CVListWindow::StyleRow(ui::Control& row) {
  row.SetAttribute("class", "player_list_row");
}

// Rows count with the theme's fixed height: 5 rows of 32 with a vertical padding of 8 make 168.
void CVListWindow::FitRows(int width) {
  Resize({width, list_->GetCount() * ui::GetClassFigure("player_list_row", "height") +
                     list_->GetPadding().Vertical()});
}

void CVListWindow::ColorChoice(ui::Label& text, bool current) {
  text.SetAttribute("class", current ? "player_list_choice_current" : "player_list_choice");
}
