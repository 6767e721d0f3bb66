/*
 * Fills the main window's list for whichever channel is open. Opening a channel stores its entry
 * and sends a request; the answer is matched against that entry, then goes through the base
 * class's LoadParsedPage and back into LoadChannelPageData, which puts in the banner, then the
 * rows, then the card sizes. The stored entry is the shared state: it decides which answers count
 * and supplies the names that the rows carry.
 */
#include "QvClient/frame/main/channel_host_window.h"

#include <glog/logging.h>

#include "QvClient/ui/card_grid.h"
#include "QvClient/ui/catalogue/cache_card_box.h"
#include "QvClient/ui/catalogue/empty_page_box.h"
#include "platform/kit/theme.h"

namespace {

constexpr char kSourcePage[] = "首页";
constexpr char kSlideDisplay[] = "SLIDE";

// The list reaches under the navigator, for the banner's sake.
ui::Insets BesideNavigator() {
  return {.left = GetNavigatorWidth()};
}

}  // namespace

ui::Size GetChannelCardSize(int window_width) {
  return ComputeCardGrid(ReadGridFigures("channel_grid"), window_width).item_size;
}

void CChannelHostWindow::InitWindow() {
  CChannelPageWindow::InitWindow();
  // The base class leaves the list null when the skin has none; there is then nothing to size.
  if (!page_list()) return;
  page_list()->Attach(ui::EventType::kResize, nbase::Bind(&CChannelHostWindow::SizeRows, this));
}

void CChannelHostWindow::OpenChannel(const channel::ChannelNavigatorStruct& entry) {
  const bool is_another = entry.id != entry_.id || entry.target != entry_.target;
  // Stored before the request goes out, because the response handler compares each answer's
  // position with entry_.target.
  entry_ = entry;
  if (is_another) {
    RecycleRows();
    LoadBanner(entry_, {});
  }
  page_list()->SetVisible(true);
  RequestChannelPageData(entry_.target);
}

void CChannelHostWindow::CloseChannel() {
  page_list()->SetVisible(false);
}

void CChannelHostWindow::OnRequestChannelPageResponse(
    const std::string& position, const api::Reply<channel::ChannelPageStruct>& page) {
  // An answer for "a" is dropped once "b" is open. The list's visibility doubles as the record of
  // whether a channel is open at all.
  if (position != entry_.target || !page_list()->IsVisible()) return;
  // An error page, a refusal or an answer that does not parse is no answer at all: it must not
  // pass for an empty channel.
  if (!page.record()) {
    // When a refresh of a filled channel fails, its present rows stay up.
    if (page_list()->GetCount() == 0) OnChannelUnreachable();
    return;
  }
  LoadParsedPage(position, *page.record());
}

bool CChannelHostWindow::LoadChannelPageData(const std::string& /*position*/,
                                             const channel::ChannelPageStruct& page) {
  RecycleRows();
  LoadBanner(entry_, page.bannerTop);
  for (const channel::SectionStruct& section : page.sections) AddSection(section);
  // The banner counts as an item too, so a page whose sections were all skipped is not empty if it
  // has one.
  if (page_list()->GetCount() == 0) {
    AddEmptyPage();
    return false;
  }
  // The resize handler reaches only rows that are in the list, so those just taken from the pools
  // get their size here.
  SizeRows();
  return true;
}

void CChannelHostWindow::AddSection(const channel::SectionStruct& section) {
  CHCacheCardBox* row = AddRowFor(section, entry_.id);
  if (!row) return;

  const std::string channel_name = nbase::WideToUtf8(entry_.name);
  // Id 12 with the name "Drama" gives "12#@#Drama".
  const std::string label = std::to_string(section.id) + "#@#" + nbase::WideToUtf8(section.name);
  // A pooled row may have served another section, so everything is set on each use; a false slide
  // mode has to undo an earlier true.
  row->SetSourcePage(kSourcePage);
  row->SetSourceChannel(channel_name);
  row->SetPlaySource({kSourcePage, label, label, channel_name});
  row->SetMargin(BesideNavigator());
  const int padding = ui::GetClassFigure("channel_grid", "rowpadding");
  row->SetPadding({.left = padding, .right = padding});
  row->SetSlideMode(section.display == kSlideDisplay);
  row->SetCardData(section);
}

void CChannelHostWindow::AddEmptyPage() {
  LOG(ERROR) << "CChannelHostWindow::LoadChannelPageData channel page data of id " << entry_.id
             << " is empty.";
  if (!CChannelEmptyPageBox::IsAvailable()) return;
  page_list()->Emplace<CChannelEmptyPageBox>()->SetMargin(BesideNavigator());
}

void CChannelHostWindow::SizeRows() {
  const ui::Size card_size = GetChannelCardSize(GetSize().width);
  for (CHCacheCardBox* row : page_list()->GetItems<CHCacheCardBox>()) {
    row->SetChildItemSize(card_size);
  }
}
