/*
 * Holds the query of the upcoming page and offers its choices in one popup, of whose panels one
 * shows at a time. The table of choices drives it all: a selected option writes its value into the
 * query, a reset finds the options to mark, and the captions are looked up there. After each
 * change the parent gets a message and can then fetch the query.
 */
#include "QvClient/frame/catalogue/upcoming/option_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"

namespace {

using Kind = CUpcomingOptionWindow::Kind;
using enum Kind;

// Each panel's height is an attribute of the theme's "upcoming_options".
struct Panel {
  Kind kind;
  const char* box;
  const char* height;
};

constexpr Panel kPanels[] = {{kOrder, "time_box", "orderheight"},
                             {kMonth, "month_box", "monthheight"},
                             {kCountry, "country_box", "countryheight"},
                             {kCategory, "category_box", "categoryheight"}};

// One option of a panel. The kind decides whether number or text is used, and the other one is
// ignored.
struct Choice {
  Kind kind;
  const char* option;
  WStringView caption;
  int number;        // What an order or a month writes into the query.
  const char* text;  // What a country or a category does.

  // Works on a copy and sets a single field, so the choices of the other kinds are kept.
  UpcomingQueryStruct AppliedTo(UpcomingQueryStruct query) const {
    if (kind == kOrder) query.orderType = number;
    if (kind == kMonth) query.playMonthType = number;
    if (kind == kCountry) query.location = text;
    if (kind == kCategory) query.dramaType = text;
    return query;
  }

  // A choice is made when applying it changes nothing. With orderType 2, the row numbered 2 leaves
  // the query equal, while the row numbered 1 would alter it. Rows of one kind therefore need
  // distinct values.
  bool IsMadeIn(const UpcomingQueryStruct& query) const { return AppliedTo(query) == query; }
};

// The "all" rows of month, country and category have the heading itself as their caption, such as
// 国别, because GetCaption supplies the text of the bar's button.
constexpr Choice kChoices[] = {
    {kOrder, "orderby_time_hot", u"按热度", 1, ""},
    {kOrder, "orderby_time_time", u"按时间排序", 2, ""},
    {kMonth, "orderby_month_all", u"上线月份", 0, ""},
    {kMonth, "orderby_month_current", u"当月", 1, ""},
    {kMonth, "orderby_month_next", u"下个月", 2, ""},
    {kCountry, "orderby_country_all", u"国别", 0, ""},
    {kCountry, "orderby_country_america", u"美国", 0, "%E7%BE%8E%E5%9B%BD"},
    {kCountry, "orderby_country_korea", u"韩国", 0, "%E9%9F%A9%E5%9B%BD"},
    {kCountry, "orderby_country_japan", u"日本", 0, "%E6%97%A5%E6%9C%AC"},
    {kCountry, "orderby_country_thailand", u"泰国", 0, "%E6%B3%B0%E5%9B%BD"},
    {kCountry, "orderby_country_england", u"英国", 0, "%E8%8B%B1%E5%9B%BD"},
    {kCategory, "orderby_category_all", u"类型", 0, ""},
    {kCategory, "orderby_category_film", u"电影", 0, "MOVIE"},
    {kCategory, "orderby_category_tv", u"电视剧", 0, "TV"},
    {kCategory, "orderby_category_zongyi", u"综艺", 0, "VARIETY"},
    {kCategory, "orderby_category_series", u"纪录片", 0, "DOCUMENTARY"},
    {kCategory, "orderby_category_cartoon", u"动漫", 0, "COMIC"},
};

}  // namespace

std::string CUpcomingOptionWindow::GetWindowClassName() const {
  return EditionName("UpComingOptionUI");
}

void CUpcomingOptionWindow::InitWindow() {
  for (const Choice& choice : kChoices) {
    ui::Option* option = nullptr;
    if (!Require(choice.option, option)) continue;
    // The reference to the row stays valid, as the table lives as long as the program.
    option->Attach(ui::EventType::kSelect, [this, &choice] {
      query_ = choice.AppliedTo(query_);
      NotifyQueryChanged();
    });
  }
}

LRESULT CUpcomingOptionWindow::HandleMessage(const ui::Message& message) {
  // The key is still passed to the base class after the popup hides.
  if (message.id == WM_KEYDOWN && message.wparam == VK_ESCAPE) Hide();
  return CMouseSenseBaseWindow::HandleMessage(message);
}

void CUpcomingOptionWindow::ShowOptions(Kind kind, ui::Point top_center) {
  for (const Panel& panel : kPanels) {
    // Every panel is visited, so the one shown before is hidden in the same pass.
    if (ui::Control* box = Find(panel.box)) box->SetVisible(panel.kind == kind);
    if (panel.kind == kind) {
      const int width = ui::GetClassFigure("upcoming_options", "width");
      // Centres the popup on the given point: a width of 120 at x 500 puts its left edge at 440.
      // The height differs from panel to panel.
      SetRect(ui::Rect::At({top_center.x - width / 2, top_center.y},
                           {width, ui::GetClassFigure("upcoming_options", panel.height)}));
    }
  }
  // Shown once its size and panel are set. It takes the focus so that the Escape key reaches
  // HandleMessage.
  Show(ui::Activation::kTakeFocus);
}

void CUpcomingOptionWindow::ResetQuery() {
  query_ = {};
  for (const Choice& choice : kChoices) {
    auto* option = Find<ui::Option>(choice.option);
    // Marked without notification, or each option could run its handler and post a message of its
    // own. One message follows for the whole reset.
    if (option && choice.IsMadeIn(query_)) option->SetSelected(true, ui::Notify::kNo);
  }
  NotifyQueryChanged();
}

WStringView CUpcomingOptionWindow::GetCaption(Kind kind) const {
  for (const Choice& choice : kChoices) {
    if (choice.kind == kind && choice.IsMadeIn(query_)) return choice.caption;
  }
  // Reached when no row of that kind matches the query; the button's text is then empty.
  return {};
}

void CUpcomingOptionWindow::NotifyQueryChanged() const {
  // Posted, so the parent handles it after this call has returned and reads the query as it is by
  // then. query_ must therefore be updated first.
  ui::PostMessage(GetParent(), UWM_UPCOMING_QUERY_CHANGED);
}
