/*
 * Connects the four buttons of the bar to one shared drop-down, which holds the query; the bar
 * stores no choice of its own. A click opens the drop-down at the button with the matching panel.
 * Choices are announced to the parent, not to the bar, so the captions change only when
 * RefreshOptionLabels is called.
 */
#include "QvClient/frame/catalogue/upcoming/option_area_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/catalogue/upcoming/column.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

namespace {

using Kind = CUpcomingOptionWindow::Kind;

// Pairs a choice with the name of its button in the skin. The same kind selects the drop-down's
// panel and the button's caption, so a new entry needs both of those as well.
struct BarButton {
  Kind kind;
  const char* name;
};

constexpr BarButton kButtons[] = {{Kind::kOrder, "order_by_time"},
                                  {Kind::kMonth, "order_by_month"},
                                  {Kind::kCountry, "order_by_country"},
                                  {Kind::kCategory, "order_by_category"}};

// The pointer is on an open one, so that its text is in the hot colour.
void SetButtonExpanded(ui::Label& button, bool expanded) {
  button.SetAttribute("class", expanded ? "upcoming_drop_down_open" : "upcoming_drop_down");
}

}  // namespace

std::string CUpcomingPageOptionAreaWindow::GetWindowClassName() const {
  return EditionName("UpcomingOptionAreaWindow");
}

void CUpcomingPageOptionAreaWindow::InitWindow() {
  // The popup shares the bar's parent, which is therefore where its UWM_UPCOMING_QUERY_CHANGED
  // goes. Only a weak pointer is kept, so the other methods test it before use.
  drop_down_ = Create(std::make_unique<CUpcomingOptionWindow>(),
                      {.kind = ui::WindowKind::kPopup,
                       .parent = GetParent(),
                       .title = EditionName(u"UpComingOptionWindow")});
  for (const BarButton& entry : kButtons) {
    ui::Label* button = nullptr;
    // A button that the skin lacks is skipped, and the others still work.
    if (!Require(entry.name, button)) continue;
    SetButtonExpanded(*button, false);
    button->AttachClick([this, button, kind = entry.kind] {
      SetButtonExpanded(*button, true);
      ShowOptionPopup(kind, *button);
    });
    button->Attach(ui::EventType::kMouseLeave, [button] { SetButtonExpanded(*button, false); });
  }
}

void CUpcomingPageOptionAreaWindow::OnSize(SizeType /*type*/, ui::Size size) {
  if (ui::Control* box = Find("options_box")) {
    box->SetFixedWidth(UpcomingColumn::ForPageWidth(size.width).width);
  }
}

UpcomingQueryStruct CUpcomingPageOptionAreaWindow::GetUpcomingQuery() const {
  // Without a drop-down the caller gets a default query, the same value that a reset starts from.
  return drop_down_ ? drop_down_->GetQuery() : UpcomingQueryStruct();
}

void CUpcomingPageOptionAreaWindow::ResetOptions() {
  if (drop_down_) drop_down_->ResetQuery();
}

void CUpcomingPageOptionAreaWindow::RefreshOptionLabels() {
  if (!drop_down_) return;
  for (const auto& [kind, name] : kButtons) {
    if (auto* button = Find<ui::Label>(name)) button->SetText(drop_down_->GetCaption(kind));
  }
}

void CUpcomingPageOptionAreaWindow::ShowOptionPopup(Kind kind, const ui::Control& button) {
  if (!drop_down_) return;
  const ui::Rect rect = button.GetScreenRect();
  // The point is the popup's top centre: for a button from x 100 to 180 with its bottom at 40, and
  // a gap of 4, it is {140, 44}.
  drop_down_->ShowOptions(
      kind, {rect.Center().x, rect.bottom + ui::GetClassFigure("upcoming_options", "gap")});
  // The cover is a window of its own that otherwise hides when the pointer leaves it, so it is put
  // away here as the popup opens.
  if (const auto* player = CInterfaceComponent::GetUpcomingPlayerInterface()) {
    ui::HideWindow(player->GetCoverWindowHandle());
  }
}

void CUpcomingPageOptionAreaWindow::HideOptionPopup() {
  if (drop_down_) drop_down_->Hide();
}
