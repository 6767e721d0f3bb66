/*
 * Turns a page request into rows of the list. An answer is stamped with its position and handed to
 * the virtual LoadChannelPageData, which empties the list into two pools and takes rows out of
 * them again, section by section. The pools keep the boxes and the list merely shows them, so both
 * have to be emptied together, in RecycleRows. Scrolling then tells the rows within reach that
 * they have come into view.
 */
#include "QvClient/frame/main/channel_page_window.h"

#include <glog/logging.h>

#include "QvClient/data/channel/page.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/magic_cube_box.h"
#include "platform/kit/window_functions.h"

namespace {

constexpr char kCardSection[] = "VIDEO_RECOMMEND";
constexpr char kMagicCubeSection[] = "MAGIC_CUBE";

// A channel arrives whole.
constexpr int kOnlyPage = 1;

void StampPosition(channel::ChannelPageStruct& page, const std::string& position) {
  for (channel::SectionStruct& section : page.sections) {
    section.pagePosition = position;
    for (channel::AlbumStruct& album : section.sectionContents) album.pagePosition = position;
  }
}

}  // namespace

struct CChannelPageWindow::RowPools {
  CBoxPool<CHCacheCardBox> cards;
  CBoxPool<CHCacheMagicCubeCardBox> magic_cubes;
};

CChannelPageWindow::CChannelPageWindow() : pools_(std::make_unique<RowPools>()) {}

// Defined here, where RowPools is complete: a unique_ptr cannot destroy a type that is only
// declared.
CChannelPageWindow::~CChannelPageWindow() = default;

std::string CChannelPageWindow::GetWindowClassName() const {
  return EditionName("ChannelPageFrame");
}

void CChannelPageWindow::InitWindow() {
  if (!Require("client", page_list_)) return;
  page_list_->SetAttribute("autohidescroll", "false");
  page_list_->Attach(ui::EventType::kScrollChange,
                     nbase::Bind(&CChannelPageWindow::OnListScrolled, this));
}

void CChannelPageWindow::RequestChannelPageData(const std::string& position) {
  // The callback carries the position that was asked for, which lets an override tell a late
  // answer from a current one. Binding a pointer to a virtual method still calls the override.
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestChannelPage(
      GetLoginToken(), position, kOnlyPage,
      CDataCenter::Parsed(
          channel::page_parser::Read,
          std::bind_front(&CChannelPageWindow::OnRequestChannelPageResponse, this, position))));
}

// A page that did not come, or was refused, leaves the rows as they are.
void CChannelPageWindow::OnRequestChannelPageResponse(
    const std::string& position, const api::Reply<channel::ChannelPageStruct>& page) {
  if (!page_list_ || !page.record()) return;
  LoadParsedPage(position, *page.record());
}

void CChannelPageWindow::LoadParsedPage(const std::string& position,
                                        channel::ChannelPageStruct page) {
  // The page came by value, so the stamp goes on this copy. It has to precede the loading, which
  // gets the page as const.
  StampPosition(page, position);
  LoadChannelPageData(position, page);
}

bool CChannelPageWindow::LoadChannelPageData(const std::string& /*position*/,
                                             const channel::ChannelPageStruct& page) {
  LOG_IF(ERROR, page.IsEmpty())
      << "CChannelPageWindow::LoadChannelPageData channel page data of id " << page.id
      << " is empty.";
  if (page.sections.empty()) return false;

  RecycleRows();
  for (const channel::SectionStruct& section : page.sections) {
    // AddRowFor would supply a magic cube row as well, so the restriction to cards has to be made
    // here.
    if (section.sectionType != kCardSection) continue;
    if (CHCacheCardBox* row = AddRowFor(section, page.id)) row->SetCardData(section);
  }
  return true;
}

void CChannelPageWindow::RecycleRows() {
  // The list lets go of the rows before the pools take them back; otherwise a box could be handed
  // out for a new section while it is still listed.
  page_list_->RemoveAll();
  // The next channel starts at its top and not at the offset where the last one was left.
  page_list_->SetScrollPosY(0);
  pools_->cards.RecycleAllBoxes();
  pools_->magic_cubes.RecycleAllBoxes();
}

CHCacheCardBox* CChannelPageWindow::AddRowFor(const channel::SectionStruct& section, int page_id) {
  if (section.IsEmpty()) {
    LOG(ERROR) << "CChannelPageWindow::LoadChannelPageData card data of card"
               << nbase::WideToUtf8(section.name) << "in channel" << page_id << "is null.";
    return nullptr;
  }

  CHCacheCardBox* row = nullptr;
  if (section.sectionType == kCardSection) row = pools_->cards.TakeRecycledBox();
  if (section.sectionType == kMagicCubeSection) row = pools_->magic_cubes.TakeRecycledBox();
  if (row) page_list_->AddUnowned(row);
  return row;
}

void CChannelPageWindow::OnListScrolled() {
  // Emptying the list scrolls it too, and that is none of the user's doing.
  if (page_list_->GetCount() == 0) return;
  // A window of this one's own keeps the keyboard: the bar over the banner, while it shows.
  if (ui::GetParent(ui::GetFocus()) != GetHWND()) SetFocus();

  // The window's lower edge in the list's coordinates: scrolled by 600 in a window 800 high it is
  // 1400, and a row whose top is at 1399 is told. Rows above the view are told as well, and again
  // on every scroll, so OnEnterView has to bear repeated calls.
  const int view_bottom = page_list_->GetScrollPos().y + GetSize().height;
  for (CHCacheCardBox* row : page_list_->GetItems<CHCacheCardBox>()) {
    if (row->GetPos().top < view_bottom) row->OnEnterView();
  }
}
