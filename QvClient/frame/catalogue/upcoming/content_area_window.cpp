/*
 * Shows the upcoming dramas as a list of cards, with a preview player that follows the list.
 * Loading replaces the cards, appending adds a page, and both then request details that are
 * matched to cards by drama id. Further pages are asked of the parent by message. The player is
 * created last, so a non-null player_ also means that every control was found, and the methods
 * test it before touching them. Two timers start the first preview and rotate the posters.
 */
#include "QvClient/frame/catalogue/upcoming/content_area_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/catalogue/column_wheel.h"
#include "QvClient/frame/catalogue/upcoming/column.h"
#include "QvClient/frame/catalogue/upcoming/preview_player.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/ui/catalogue/upcoming_album_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"

namespace {

constexpr WPARAM TIMER_ID_UPCOMING_POSTER = 1;
constexpr WPARAM TIMER_ID_FIRST_PREVIEW = 2;
constexpr std::chrono::milliseconds kPosterTime{3000};
constexpr std::chrono::milliseconds kFirstPreviewDelay{300};

constexpr char kSourcePage[] = "即将上线频道页";

}  // namespace

// Defined here because the unique_ptr member needs the complete player class, which the header
// only declares.
CUpcomingPageContentAreaWindow::CUpcomingPageContentAreaWindow() = default;
CUpcomingPageContentAreaWindow::~CUpcomingPageContentAreaWindow() = default;

std::string CUpcomingPageContentAreaWindow::GetWindowClassName() const {
  return EditionName("UpcomingContentAreaWindow");
}

std::unique_ptr<ui::Control> CUpcomingPageContentAreaWindow::CreateControl(
    std::string_view element) {
  return CreateWindowBox(element);
}

void CUpcomingPageContentAreaWindow::InitWindow() {
  if (!Require("client", list_) || !Require("empty_box", empty_box_) ||
      !Require("upcoming_page_root", page_root_) || !failure_.Attach(*GetRoot(), [this] {
        ui::PostMessage(GetParent(), UWM_UPCOMING_LOAD_MORE);
      })) {
    return;
  }
  // Reached only when all the controls above were found, which is what the tests of player_
  // elsewhere rely on.
  player_ = CUpcomingPreviewPlayer::Create(*list_);
  if (player_) list_->Attach(ui::EventType::kScrollChange, [this] { player_->FollowList(); });
}

LRESULT CUpcomingPageContentAreaWindow::HandleMessage(const ui::Message& message) {
  if (player_ && message.id == UWM_PLAYER_ANCHOR_MOUSE_ENTER) player_->OnVideoMouseEnter();
  if (message.id == UWM_SHOW_NOTICE) {
    if (const auto* text = message.GetPayload<WString>()) {
      ShowNotice(GetParent(), *text, NoticeKind::kSuccess);
    }
    return 0;
  }
  if (player_ && message.id == WM_MOUSEWHEEL) {
    // Only a downward turn asks for more. An empty list counts as being at its end, so the wheel
    // can also ask again after a failed first page. The turn is still passed on below.
    if (message.GetWheelDelta() < 0 && (list_->GetCount() == 0 || list_->IsAtEnd())) {
      ui::PostMessage(GetParent(), UWM_UPCOMING_LOAD_MORE);
    }
    return WindowImplBase::HandleMessage(AimWheelAtColumn(message, *list_));
  }
  return WindowImplBase::HandleMessage(message);
}

void CUpcomingPageContentAreaWindow::OnSize(SizeType /*type*/, ui::Size size) {
  if (!player_) return;
  list_->SetFixedWidth(UpcomingColumn::ForPageWidth(size.width).width);
  // Existing cards must be switched along with the column, while cards appended later get their
  // mode when they are created.
  for (auto* card : list_->GetItems<CUpComingAlbumBox>()) card->SetDisplayMode(GetDisplayMode());
  // The main window tells of its new size before this one has its own.
  nbase::ThreadManager::PostTask(
      kThreadUi, nbase::Bind(&CUpcomingPageContentAreaWindow::RelayoutPreviewPlayer, this));
}

int CUpcomingPageContentAreaWindow::GetDisplayMode() const {
  return UpcomingColumn::ForPageWidth(GetSize().width).is_wide ? CUpComingAlbumBox::kWide
                                                               : CUpComingAlbumBox::kNarrow;
}

// Any id other than the first preview's is taken for the poster timer, so another timer would need
// its own branch.
void CUpcomingPageContentAreaWindow::OnTimer(WPARAM id) {
  if (id == TIMER_ID_FIRST_PREVIEW) {
    PreviewFirstCard();
  } else if (!ui::IsWindowVisible(GetParent())) {
    KillTimer(TIMER_ID_UPCOMING_POSTER);  // Each showing of the page loads a list, and restarts it.
  } else {
    for (auto* card : list_->GetItems<CUpComingAlbumBox>()) card->RotatePoster();
  }
}

void CUpcomingPageContentAreaWindow::LoadUpcomingDramaList(const Albums& albums) {
  if (!player_) return;
  // Stopped before RemoveAll takes away the card that the preview may belong to.
  player_->Stop();
  failure_.Hide();
  empty_box_->SetVisible(albums.empty());
  page_root_->SetVisible(!albums.empty());
  list_->RemoveAll();
  list_->SetScrollPosY(0);
  // An empty result comes this way too: the empty box has taken the place of the page, and the
  // call only logs and returns.
  AppendUpcomingDramaList(albums);
  // The delay runs anew with each loaded list, and PreviewFirstCard ends the timer, so it fires
  // once per load.
  SetTimer(TIMER_ID_FIRST_PREVIEW, kFirstPreviewDelay);
  SetTimer(TIMER_ID_UPCOMING_POSTER, kPosterTime);
}

void CUpcomingPageContentAreaWindow::ShowLoadFailure() {
  if (!player_) return;
  player_->Stop();
  // A first preview still pending from an earlier load must not fire for the list that is emptied
  // here. The poster timer may run on, since its loop finds no cards.
  KillTimer(TIMER_ID_FIRST_PREVIEW);
  list_->RemoveAll();
  empty_box_->SetVisible(false);
  page_root_->SetVisible(false);
  failure_.ShowFailure();
}

void CUpcomingPageContentAreaWindow::AppendUpcomingDramaList(const Albums& albums) {
  if (!player_) return;
  if (albums.empty()) {
    LOG(ERROR) << "CUpcomingPageContentAreaWindow::AppendUpcomingDramaList drama list is empty.";
    return;
  }

  // Collects only the dramas that got a card in this call, so details are not requested again for
  // cards already in the list.
  std::vector<std::int64_t> added;
  for (const channel::UpcomingAlbumStruct& album : albums) {
    // The order can change between two pages, and cards are told apart by their drama.
    if (album.dramaId <= 0 || FindCard(album.dramaId)) continue;
    // The card is in the list at once, so FindCard also catches repeats within one page: ids 7, 9,
    // 7 give two cards, and only 7 and 9 are requested.
    auto* card = list_->Emplace<CUpComingAlbumBox>();
    card->SetSourcePage(kSourcePage);
    card->SetUpcomingAlbum(album);
    card->SetDisplayMode(GetDisplayMode());
    added.push_back(album.dramaId);
  }
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestUpcomingDramaInfoList(
      GetLoginToken(), added,
      CDataCenter::Parsed(
          channel::upcoming_parser::ReadUpcomingDramaInfo,
          std::bind_front(&CUpcomingPageContentAreaWindow::OnScheduleInfoResponse, this))));
}

// Looks a card up by its drama id in decimal, so each card must carry that text as its name once
// SetUpcomingAlbum has run.
CUpComingAlbumBox* CUpcomingPageContentAreaWindow::FindCard(std::int64_t drama_id) const {
  return list_->Find<CUpComingAlbumBox>(std::to_string(drama_id));
}

// Cards whose details did not come, or were refused, show none: not a count of nought.
void CUpcomingPageContentAreaWindow::OnScheduleInfoResponse(
    const api::Reply<channel::ShareRewardStruct>& info) {
  if (!info.record()) return;
  for (const channel::UpcomingScheduleStruct& schedule : info.record()->dramaDetails) {
    // The list may have been replaced since the request was made, so a drama in the reply need not
    // have a card any more.
    if (auto* card = FindCard(schedule.dramaId)) card->SetScheduleInfo(schedule);
  }
}

void CUpcomingPageContentAreaWindow::PreviewFirstCard() {
  // Makes the timer a single shot, whether or not a preview can start.
  KillTimer(TIMER_ID_FIRST_PREVIEW);
  auto* card = dynamic_cast<CUpComingAlbumBox*>(list_->GetItemAt(0));
  // The cast gives null for an item of another kind, and a window that is off screen starts no
  // preview.
  if (card && IsOnScreen()) card->StartPreview();
}

void CUpcomingPageContentAreaWindow::RelayoutPreviewPlayer() {
  if (!player_) return;
  // The layout is brought up to date first, because the player takes its place from the list.
  UpdateLayout();
  player_->FollowList();
}

void CUpcomingPageContentAreaWindow::ShowPreviewCover(bool show) {
  if (player_) player_->ShowCover(show);
}

void CUpcomingPageContentAreaWindow::LeavePreviewedCard() {
  if (player_) player_->Stop();
}
