/*
 * Shows the watch history in a paged tab and in a pop-up, both along the same path. A list is
 * sorted, stripped of unusable entries, cut, grouped into sections and laid on recycled cards; the
 * service's answer is then merged into the history model and the result goes the same way. The
 * model's generation is read when a request goes out and handed to the merge when the answer
 * arrives, and a merge that yields nothing ends the handling there. Uploading and clearing are
 * shared helpers. In both windows a null list means that the skin lacked a control, and loading
 * then does nothing.
 */
#include "QvClient/frame/personal/history_windows.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "platform/base/thread.h"

namespace {

using channel::HistoryList;
using channel::HistorySectionStruct;
namespace historyparser = channel::historyparser;

constexpr int kPageSize = 20;
// Limits a full load only. Pages that the wheel appends to the tab are added without this cut.
constexpr std::size_t kMostShown = 200;
constexpr nbase::Milliseconds kScrollRestoreDelay{200};
constexpr char kSourcePage[] = "历史记录框";

CWatchHistoryModel& History() {
  return CWatchHistoryModel::GetInstance();
}

// Whoever is signed in now owns what the service sends; nobody without a login.
std::string SignedInOwner() {
  // Asked when an answer is handled, not when the request is sent. An empty result stands for
  // nobody, which OnHistoryResponse also uses as its test for being signed out.
  const Account account = CAccountModel::GetInstance().Get();
  return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
}

// Newest first, playable, and no more than a window shows.
void PrepareForShowing(HistoryList& history, std::size_t most) {
  std::ranges::stable_sort(history, historyparser::CompareByLocalTime);
  // Filtering before the cut keeps unusable entries from using up the limit.
  historyparser::RemoveInvalidItems(history);
  if (history.size() > most) history.resize(most);
}

// The local entries that the service has not heard of go with every answer. Nothing marks them
// uploaded here: the personal centre's sync does that.
void UploadWaitingHistory(CancelableClient& requests) {
  if (!CAccountModel::GetInstance().IsSignedIn()) return;
  const HistoryList waiting = History().GetNotUploaded();
  if (waiting.empty()) return;
  requests.AddTaskToken(CDataCenter::GetInstance().UploadHistory(GetLoginToken(), waiting, {}));
}

// Signed out there is only the device's history, which the service does not keep; the request
// goes all the same.
void ClearServiceHistory(CancelableClient& requests, std::function<void(bool cleared)> done) {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    requests.AddTaskToken(CDataCenter::GetInstance().RequestClearHistory(GetLoginToken(), {}));
    // Runs the callback before this function returns, while the signed-in path runs it when the
    // answer arrives. Callers have to cope with both.
    return done(true);
  }
  requests.AddTaskToken(CDataCenter::GetInstance().RequestClearHistory(
      GetLoginToken(),
      CDataCenter::Parsed(
          json_util::ReadAck, [done = std::move(done)](const api::Reply<api::Ack>& ack) {
            // May be null, as a reply can go unread without a refusal to quote; the log line then
            // ends after the colon. Either way the caller hears false.
            const api::Refusal* refusal = ack.refusal();
            LOG_IF(ERROR, !ack.IsRead()) << "ClearServiceHistory the service kept the history: "
                                         << (refusal ? refusal->code + " " + refusal->msg : "");
            done(ack.IsRead());
          })));
}

void LogEmptyBody(const char* function, bool failed) {
  LOG_IF(INFO, failed) << function << " get history data empty.";
}

// The entries of a page that came; none of one that did not, which leaves the local history.
const HistoryList& EntriesOf(const api::Reply<channel::HistoryPageStruct>& answer) {
  // Static because a reference is returned: a local list would be gone by the time the caller
  // reads it. The other branch refers into the answer, which must outlive the use.
  static const HistoryList kNone;
  return answer.record() ? answer.record()->content : kNone;
}

void ExposeInView(const ui::ListBox& list) {
  // A box is told when its top lies above the lower edge of the view: at a height of 600 and a
  // scroll of 1000, any top below 1600 counts, including boxes already scrolled past.
  const int bottom = list.GetWindow()->GetSize().height + list.GetScrollPos().y;
  for (CCustomBaseBox* box : list.GetItems<CCustomBaseBox>()) {
    if (box->GetPos().top < bottom) box->OnEnterView();
  }
}

}  // namespace

// The personal centre's tab.

void CHistoryModuleWindow::InitWindow() {
  // The chain stops at the first missing part, and clearing the list then speaks for all of them.
  // Code that finds a list may therefore use the empty box and the failure view without further
  // tests.
  if (!Require("client", list_) || !Require("empty_box", empty_box_) ||
      !failure_.Attach(*GetRoot(), [this] { ReloadHistory(); })) {
    list_ = nullptr;
    return;
  }
  // Needed before the first load, because AddCard hands this grid to each card.
  grid_ = ComputeHistoryGrid(GetSize().width);
  list_->Attach(ui::EventType::kScrollChange, [this] {
    SetFocus();
    ExposeInView(*list_);
  });
  // Local entries only; the service is not asked until ReloadHistory is called.
  LoadHistoryData(History().GetList());
  CAccountModel::GetInstance().Subscribe(ToWeakCallback([this] {
    if (!reload_when_restored_ || CAccountModel::GetInstance().IsRestoring()) return;
    // After the windows that reload for a new sign-in, so that the history is asked only once.
    nbase::ThreadManager::PostTask(kThreadUi,
                                   nbase::Bind(&CHistoryModuleWindow::ReloadPending, this));
  }));
}

void CHistoryModuleWindow::ReloadHistory() {
  // Read before the load below, which hides the failure view. It is true only with a list, so the
  // next test may use the list without checking it.
  const bool failed = list_ && failure_.IsShown();
  LoadHistoryData(History().GetList());
  // Until the answer comes, the tab says that it is trying again rather than that there is none.
  if (failed && list_->GetCount() == 0) {
    empty_box_->SetVisible(false);
    failure_.ShowLoading();
  }
  // Asked during a saved sign-in, the service would answer as to somebody signed out.
  reload_when_restored_ = CAccountModel::GetInstance().IsRestoring();
  // The reload stops at the local list here. The account subscription made in InitWindow sees the
  // flag once the restoring is over and posts ReloadPending.
  if (reload_when_restored_) return pager_.Reset();
  pager_.Reload();
}

void CHistoryModuleWindow::ReloadPending() {
  // Tested again because another reload may have run between the post and this task; it will have
  // cleared the flag and asked the service already.
  if (reload_when_restored_) ReloadHistory();
}

void CHistoryModuleWindow::ClearAllHistory(std::function<void(bool cleared)> done) {
  ClearServiceHistory(requests_, [this, done = std::move(done)](bool cleared) {
    if (cleared) {
      // Paging starts over, as the pages read so far belong to a history that is gone.
      pager_.Reset();
      if (list_) {
        list_->RemoveAll();
        cards_.RecycleAllBoxes();
        failure_.Hide();
        empty_box_->SetVisible(true);
      }
    }
    // Called last, on an emptied tab: the personal centre answers with an event that may reload
    // this very window.
    done(cleared);
  });
}

LRESULT CHistoryModuleWindow::HandleMessage(const ui::Message& message) {
  // A negative delta is a turn towards the user, which scrolls down. The position is tested before
  // the base class scrolls, so the turn that reaches the bottom loads nothing and the next one
  // asks for the page.
  const bool wheels_down = message.id == WM_MOUSEWHEEL && message.GetWheelDelta() < 0;
  if (wheels_down && list_ && list_->IsAtEnd()) pager_.LoadMore();
  return WindowImplBase::HandleMessage(message);
}

void CHistoryModuleWindow::OnSize(SizeType /*type*/, ui::Size size) {
  if (!list_) return;
  const CardGrid grid = ComputeHistoryGrid(size.width);
  // A width that yields no columns keeps the last usable grid, and an unchanged grid spares the
  // relayout while the window is dragged.
  if (grid.columns == 0 || grid == grid_) return;
  grid_ = grid;
  for (const auto& card : cards_.boxes_in_use()) card->Relayout(grid_);
  Expose();
}

void CHistoryModuleWindow::Expose() {
  // ExposeInView compares card positions, so the layout must be current first.
  UpdateLayout();
  ExposeInView(*list_);
}

CHistoryModuleCardBox* CHistoryModuleWindow::AddCard(const HistorySectionStruct& section) {
  CHistoryModuleCardBox* card = cards_.TakeRecycledBox();
  card->SetSourcePage(kSourcePage);
  card->SetSourceChannel("");
  // A recycled card may still carry the grid of an earlier width, so it is set each time. Later
  // changes of width reach the card through OnSize.
  card->SetGridLayout(grid_);
  list_->AddUnowned(card);
  card->SetCardData(section);
  return card;
}

bool CHistoryModuleWindow::LoadHistoryData(HistoryList history) {
  if (!list_) {
    LOG(ERROR) << "CHistoryModuleWindow::LoadHistoryData client is null.";
    return false;
  }
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  failure_.Hide();
  // Shown up front so that the early return for an empty list leaves the tab saying so; a list
  // with entries hides it again below.
  empty_box_->SetVisible(true);
  if (history.empty()) {
    LOG(INFO) << "CHistoryModuleWindow::LoadHistoryData history data is empty.";
    return false;
  }
  empty_box_->SetVisible(false);
  PrepareForShowing(history, kMostShown);
  for (const HistorySectionStruct& section : historyparser::GroupHistoryByTime(history)) {
    if (section.items.empty()) {
      LOG(INFO) << "CHistoryModuleWindow::LoadHistoryData card data of card "
                << nbase::WideToUtf8(section.label) << " in history is null.";
      continue;
    }
    AddCard(section);
  }
  list_->SetScrollPosY(0);
  Expose();
  return true;
}

bool CHistoryModuleWindow::AppendHistoryData(HistoryList history) {
  // Appending needs cards that are already on show; a first list goes through LoadHistoryData
  // instead.
  if (!list_ || list_->GetCount() == 0) {
    LOG(ERROR) << "CHistoryModuleWindow::AppendHistoryData client is null.";
    return false;
  }
  if (history.empty()) {
    LOG(INFO) << "CHistoryModuleWindow::AppendHistoryData history data is empty.";
    return false;
  }
  empty_box_->SetVisible(false);
  // The list's own length as the limit means that nothing is cut.
  PrepareForShowing(history, history.size());
  // Taken before any card is added, so that it is the place where the user was reading.
  const int position = list_->GetScrollPos().y;
  for (const HistorySectionStruct& section : historyparser::GroupHistoryByTime(history)) {
    if (section.items.empty()) continue;
    const auto& in_use = cards_.boxes_in_use();
    // A page may continue a section that is already on show. With a card of the same key, the
    // entries join that card; otherwise a new card goes to the end of the list. The boxes in use
    // are fetched again for each section, as AddCard takes another one from the pool.
    const auto same = std::ranges::find(in_use, section.key, &CHistoryModuleCardBox::GetKey);
    if (same == in_use.end()) {
      AddCard(section);
    } else {
      (*same)->AppendCardData(section);
    }
  }
  // The position is put back once the delay is over, so a reader at 900 is at 900 again with the
  // new entries below.
  nbase::ThreadManager::PostDelayedTask(
      kThreadUi, nbase::Bind(&CHistoryModuleWindow::RestoreScroll, this, position),
      kScrollRestoreDelay);
  Expose();
  return true;
}

void CHistoryModuleWindow::RestoreScroll(int position) {
  if (!list_) return;
  list_->SetScrollPosY(position);
  // The view may have moved, so the cards now in it have to be told.
  ExposeInView(*list_);
}

TaskToken CHistoryModuleWindow::RequestHistoryPage(int page, CPager::Completion done) {
  // Kept until OnHistoryResponse hands it to the merge, which compares it with the state of the
  // history by then.
  requested_generation_ = History().GetGeneration();
  return CDataCenter::GetInstance().RequestHistoryData(GetLoginToken(), page, kPageSize,
                                                       std::move(done));
}

void CHistoryModuleWindow::OnHistoryResponse(const CPager::Page& page) {
  LogEmptyBody("CHistoryModuleWindow::OnHistoryResponse", page.body.empty());
  // The wheel asks for a page that failed, was refused or does not read again, rather than pass
  // over it. Such a first page still shows the local history.
  const auto answer = pager_.Read(page, historyparser::ReadHistoryData);
  if (!answer.IsRead() && !page.IsFirst()) return;

  // Either the service's end mark or an empty page stops the paging. An answer that could not be
  // read has no record, so it never does.
  if (const channel::HistoryPageStruct* received = answer.record();
      received && (received->end || received->content.empty())) {
    pager_.MarkEnd();
  }
  // For a first page that failed this merges no entries, and the merged list is then what the
  // device has.
  auto merged =
      History().MergeServicePage(EntriesOf(answer), requested_generation_, SignedInOwner());
  if (!merged) return;
  // A later page adds only the entries that were new, which keeps the cards and the scroll
  // position. The first page rebuilds the tab from the whole merged list.
  if (!page.IsFirst()) {
    historyparser::RemoveInvalidItems(merged->added);
    AppendHistoryData(std::move(merged->added));
  } else {
    historyparser::RemoveInvalidItems(merged->list);
    // Signed in, an empty device and no answer tell nothing of the user's history.
    if (!answer.IsRead() && merged->list.empty() && !SignedInOwner().empty()) {
      ShowFailure();
    } else {
      LoadHistoryData(std::move(merged->list));
    }
  }
  UploadWaitingHistory(requests_);
}

void CHistoryModuleWindow::ShowFailure() {
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  // The empty box and the failure view exclude each other: one says that there is no history, the
  // other that it is unknown.
  empty_box_->SetVisible(false);
  failure_.ShowFailure();
}

// The full window.

void CHistoryFullWindow::InitWindow() {
  ui::Control* close = nullptr;
  ui::Control* clear = nullptr;
  if (!Require("client", list_) || !Require("wnd_close", close) || !Require("clear_all", clear)) {
    list_ = nullptr;
    return;
  }
  list_->Attach(ui::EventType::kScrollChange, [this] {
    SetFocus();
    ExposeInView(*list_);
  });
  close->AttachClick(nbase::Bind(&CHistoryFullWindow::OnCloseClicked, this));
  clear->AttachClick(nbase::Bind(&CHistoryFullWindow::OnClearAllClicked, this));
}

void CHistoryFullWindow::ReloadHistory() {
  LoadHistoryData(History().GetList());
  // A repeated reload drops the earlier question. Uploads and clears run under the other client,
  // so this does not cancel them.
  history_request_.CancelTaskTokens();
  // The generation is bound into the callback when the request is made, so each answer carries the
  // one it was asked under.
  history_request_.AddTaskToken(CDataCenter::GetInstance().RequestHistoryData(
      GetLoginToken(), 1, kPageSize,
      CDataCenter::Parsed(historyparser::ReadHistoryData,
                          std::bind_front(&CHistoryFullWindow::OnHistoryResponse, this,
                                          History().GetGeneration()))));
}

// An empty list empties the window: it must not go on showing what was cleared, or another
// user's.
bool CHistoryFullWindow::LoadHistoryData(HistoryList history) {
  if (!list_) {
    LOG(ERROR) << "CHistoryFullWindow::LoadHistoryData client is null.";
    return false;
  }
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  if (history.empty()) {
    LOG(INFO) << "CHistoryFullWindow::LoadHistoryData history data is empty.";
    return false;
  }
  // The merged list may be longer than the single page asked for, so the limit matters here too.
  PrepareForShowing(history, kMostShown);
  for (const HistorySectionStruct& section : historyparser::GroupHistoryByTime(history)) {
    if (section.items.empty()) continue;
    CHistoryFullCardBox* card = cards_.TakeRecycledBox();
    card->SetSourcePage(kSourcePage);
    card->SetSourceChannel("");
    list_->AddUnowned(card);
    card->SetCardData(section);
  }
  list_->SetScrollPosY(0);
  Expose();
  return true;
}

// An answer that did not come, or was refused, leaves the local history on show.
void CHistoryFullWindow::OnHistoryResponse(std::uint64_t generation,
                                           const api::Reply<channel::HistoryPageStruct>& answer) {
  LogEmptyBody("CHistoryFullWindow::OnHistoryResponse", answer.IsFailed());
  auto merged = History().MergeServicePage(EntriesOf(answer), generation, SignedInOwner());
  if (!merged) return;
  historyparser::RemoveInvalidItems(merged->list);
  LoadHistoryData(std::move(merged->list));
  UploadWaitingHistory(requests_);
}

void CHistoryFullWindow::OnCloseClicked() {
  // Hidden before the event goes out, as CHistoryWindows then has only the cover left to lift.
  Hide();
  CEventHub::GetInstance().Notify(AppEvent::kHistoryWindowHidden);
}

void CHistoryFullWindow::OnClearAllClicked() {
  ClearServiceHistory(requests_, std::bind_front(&CHistoryFullWindow::OnHistoryCleared, this));
}

void CHistoryFullWindow::OnHistoryCleared(bool cleared) {
  if (!cleared) return CMessageBoxWindow::Notice(GetHWND(), kHistoryClearRefused);
  // An answer still on its way would fill the emptied window again.
  history_request_.CancelTaskTokens();
  if (list_) {
    list_->RemoveAll();
    cards_.RecycleAllBoxes();
  }
  // Sent after the window is empty; the personal centre reloads its own tab on this event.
  CEventHub::GetInstance().Notify(AppEvent::kHistoryCleared);
}

void CHistoryFullWindow::Expose() {
  UpdateLayout();
  ExposeInView(*list_);
}
