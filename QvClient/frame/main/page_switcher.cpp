/*
 * Turns a page key into what the main window shows: a channel that the delegate fills, or a window
 * laid over the host control. The key is looked up as both before anything changes; then the old
 * page is hidden, the new one recorded and shown, and the delegate told last. Windows are made on
 * first use and held weakly, so one that was destroyed is made again when its key is next asked
 * for.
 */
#include "QvClient/frame/main/page_switcher.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/page_id.h"
#include "utility/string.h"

namespace {

// The other pages are called what the navigator calls them.
constexpr std::pair<int, const char*> kPageNames[] = {{kPageSearch, "搜索页面"},
                                                      {kPagePersonalCenter, "个人中心"},
                                                      {kPageCategory, "分类页"},
                                                      {kPageLoading, "Loading页面"}};

}  // namespace

CPageSwitcher::CPageSwitcher(Delegate& delegate, ui::Control& host, const CatalogueIndex& index,
                             const EditionPages& edition_pages)
    : delegate_(delegate),
      host_(host),
      index_(index),
      edition_pages_(edition_pages),
      factories_(GetPageFactories(edition_pages)) {
  host_.Attach(ui::EventType::kResize, nbase::Bind(&CPageSwitcher::PlaceCurrentWindow, this));
}

bool CPageSwitcher::Show(PageKey page, const PageArgument& argument) {
  const channel::ChannelNavigatorStruct* channel = FindChannel(page);
  ui::Window* window = GetPageWindow(page);
  if (!channel && !window) {
    LOG(WARNING) << "CPageSwitcher::Show page " << page.id << " is not available.";
    return false;
  }

  // Showing the current page again leaves previous_ alone but still delivers the argument: after
  // A, B, B the way back leads to A.
  if (page != current_) {
    HideCurrentPage();
    // The key came by value, so ShowPrevious can pass previous_ although it is overwritten here.
    previous_ = std::exchange(current_, page);
    current_window_ = window;
  }
  delegate_.HideChannel();
  if (channel) {
    delegate_.ShowChannel(*channel);
  } else {
    // The layout is brought up to date before PlaceCurrentWindow reads the host's rectangle, and
    // the window is placed before it is seen.
    host_.GetWindow()->UpdateLayout();
    PlaceCurrentWindow();
    window->Show();
    if (CMainPage* shown = GetCurrentPage()) {
      if (!std::holds_alternative<std::monostate>(argument)) shown->OnPageArgument(argument);
      shown->OnPageShown();
    }
  }
  delegate_.OnPageChanged(current_);
  return true;
}

const channel::ChannelNavigatorStruct* CPageSwitcher::GetCurrentChannel() const {
  return FindChannel(current_);
}

CMainPage* CPageSwitcher::GetCurrentPage() const {
  return dynamic_cast<CMainPage*>(current_window_.get());
}

std::string CPageSwitcher::GetCurrentPageName() const {
  // A rank list's id is looked up among the rank lists alone, so one that equals a page's or
  // channel's id cannot take that name.
  if (current_.is_rank_list) {
    const auto* rank_list = index_.FindRankList(current_.id);
    return rank_list ? rank_list->name : std::string();
  }
  for (const auto& [id, name] : kPageNames) {
    if (id == current_.id) return name;
  }
  const auto* entry = index_.FindChannel(current_.id);
  return entry ? utility::string::ws2s(entry->name) : std::string();
}

ui::Window* CPageSwitcher::GetPageWindow(PageKey page) {
  // A key without a window leaves an empty entry here, and the next call tries to create it again.
  auto& window = windows_[page];
  if (!window) window = CreatePageWindow(page);
  return window.get();
}

const PageFactory* CPageSwitcher::FindFactory(PageKey page) const {
  const auto found = std::ranges::find(factories_, page.id, &PageFactory::id);
  return page.is_rank_list || found == factories_.end() ? nullptr : &*found;
}

// The navigator lists some of the main window's own pages among the channels.
const channel::ChannelNavigatorStruct* CPageSwitcher::FindChannel(PageKey page) const {
  return page.is_rank_list || FindFactory(page) ? nullptr : index_.FindChannel(page.id);
}

ui::Window* CPageSwitcher::CreatePageWindow(PageKey page) const {
  const auto create = [this](std::unique_ptr<ui::Window> window, WStringView name) {
    return ui::Window::Create(std::move(window), {.kind = ui::WindowKind::kChild,
                                                  .parent = host_.GetWindow()->GetHWND(),
                                                  .title = EditionName(name)});
  };
  // A listed page without a create function gets no window, and FindChannel turns it down as well,
  // so Show returns false for it.
  if (const PageFactory* factory = FindFactory(page); factory && factory->create) {
    return create(factory->create(), factory->window_name);
  }
  const auto* rank_list = page.is_rank_list ? index_.FindRankList(page.id) : nullptr;
  if (rank_list && edition_pages_.create_rank_page) {
    return create(edition_pages_.create_rank_page(*rank_list), u"RankListWindow");
  }
  return nullptr;
}

// Must run before current_window_ is replaced, as both lines reach the old page through it.
void CPageSwitcher::HideCurrentPage() {
  if (current_window_) current_window_->Hide();
  if (CMainPage* page = GetCurrentPage()) page->OnPageHidden();
}

void CPageSwitcher::PlaceCurrentWindow() const {
  if (current_window_) current_window_->SetRect(host_.GetScreenRect());
}
