/*
 * Shows the finished episodes as one box per season and carries out the play, delete and picker
 * requests that come from those boxes. A load or a finish notice starts a read on the database
 * thread; the answer returns to the UI thread, where the list is rebuilt whole. Starting another
 * read or clearing the list cancels a pending answer, so an outdated one cannot overwrite a newer
 * list. Deletes share one step, which has the model delete each episode before its row goes and
 * drops a box once it is empty.
 */
#include "QvClient/frame/download/downloaded_task_window.h"

#include <glog/logging.h>

#include <map>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/frame/download/player_download_window.h"
#include "QvClient/frame/shell/download_path_window.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/ui/download/download_rows.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "utility/string.h"

using channel::DownloadTask;
using channel::DownloadTaskGroup;
using channel::DownloadTaskState;

std::vector<DownloadTaskGroup> GroupDownloadedTasks(const std::vector<DownloadTask>& tasks) {
  std::map<std::string, std::vector<DownloadTask>> seasons;
  for (const DownloadTask& task : tasks) seasons[task.seasonId].push_back(task);
  std::vector<DownloadTaskGroup> groups;
  for (auto& [season, episodes] : seasons) {
    // The header fields come from the season's first episode in input order, before the sort
    // below. Input S2/E1, S1/E3, S2/E2 gives S1 with E3, and S2 headed by E1.
    const DownloadTask& oldest = episodes.front();
    DownloadTaskGroup group{.seasonId = season,
                            .seasonTag = oldest.seasonTag,
                            .title = oldest.title,
                            .cover = oldest.cover,
                            .quality = oldest.quality,
                            .tasks = std::move(episodes)};
    std::ranges::sort(group.tasks, channel::compare_download_task);
    groups.push_back(std::move(group));
  }
  std::ranges::sort(groups, channel::compare_download_task_group);
  return groups;
}

std::string CDownloadedTaskWindow::GetWindowClassName() const {
  return EditionName("DownloadedTaskUI");
}

void CDownloadedTaskWindow::InitWindow() {
  ui::Button* delete_all = nullptr;
  ui::Button* setting = nullptr;
  // list_ is reset if any of the four controls is missing, even when the list itself was found. A
  // set list_ therefore also vouches for empty_, which is used later without a check; the text and
  // retry button below are optional.
  if (!Require("vlist_root", list_) || !Require("empty_box", empty_) ||
      !Require("delete_all_download", delete_all) || !Require("setting", setting)) {
    list_ = nullptr;
    return;
  }
  empty_text_ = Find<ui::Label>("empty_text");
  retry_ = Find<ui::Button>("retry_btn");
  if (retry_) retry_->AttachClick([this] { LoadDownloadTask(); });
  LoadDownloadTask();
  delete_all->AttachClick(nbase::Bind(&CDownloadedTaskWindow::OnDeleteAllDownloadClick, this));
  // A folder chosen there holds for the episodes whose address is asked for afterwards.
  setting->AttachClick([this] { CSettingsDownloadPathWindow::Run(GetHWND()); });
  CDownloadsModel::GetInstance().Subscribe(
      nbase::Bind(&CDownloadedTaskWindow::OnModelChanged, this));
}

void CDownloadedTaskWindow::OnModelChanged(CDownloadsModel::Change change, const DownloadTask&) {
  // Other changes are ignored, among them the kRemoved that this window announces itself: its
  // deletes have already updated the list.
  if (change == CDownloadsModel::Change::kFinished) OnNewDownloadTask();
}

LRESULT CDownloadedTaskWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_DELETE_DOWNLOADED_TASK) {
    OnDeleteTaskMessage(message.wparam, message);
    return 0;
  }
  return WindowImplBase::HandleMessage(message);
}

void CDownloadedTaskWindow::LoadDownloadTask() {
  if (!list_) return;
  // Until the owner's episodes come, the list says nothing: neither the former ones nor none.
  ClearTasks();
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (!login) {
    LOG(ERROR) << "CDownloadedTaskWindow::LoadDownloadTask query login interface failed.";
    return;
  }
  std::string owner = SignedInUserId();
  // With nobody signed in, the saved user's episodes are listed: a saved id of 42 gives the owner
  // "42", and an id of 0 means there is no saved user.
  if (owner.empty() && login->GetSavedUserInfo().id != 0) {
    owner = std::to_string(login->GetSavedUserInfo().id);
  }
  if (owner.empty()) return ShowEmpty(false);
  ReadFinished(owner);
}

void CDownloadedTaskWindow::OnNewDownloadTask() {
  if (!list_ || !CAccountModel::GetInstance().IsVip()) {
    LOG(ERROR)
        << "CDownloadedTaskWindow::OnNewDownloadTask can only load download task of vip users.";
    return;
  }
  // Unlike LoadDownloadTask, this clears nothing first, so the present list stays up until the
  // answer comes.
  ReadFinished(SignedInUserId());
}

// On the database thread, which does the download writes that wait first. A later read, or a
// sign-out, drops the answer of an earlier one.
void CDownloadedTaskWindow::ReadFinished(const std::string& owner) {
  reads_.Cancel();
  const auto done = reads_.ToWeakCallback(
      [this, owner](const FinishedRows& tasks) { OnFinishedRead(owner, tasks); });
  // Captures owner and done by value, because the task runs on after this call has returned, and
  // leaves the window itself alone. The answer is delivered on the UI thread, the one that cancels
  // reads_, so a cancel cannot fall into the middle of it.
  nbase::ThreadManager::PostTask(kThreadDb, [owner, done] {
    FinishedRows tasks = CDownloadsModel::GetInstance().ReadFinished(owner);
    nbase::ThreadManager::PostTask(kThreadUi, [done, tasks = std::move(tasks)] { done(tasks); });
  });
}

// Episodes that could not be read are not known to be none: a list that is there stays, and an
// empty one says that it could not load.
void CDownloadedTaskWindow::OnFinishedRead(const std::string& owner, const FinishedRows& tasks) {
  if (!list_) return;
  if (!tasks) {
    if (list_->GetCount() == 0) ShowEmpty(true);
    return;
  }
  if (tasks->empty()) {
    LOG(INFO) << "CDownloadedTaskWindow::OnFinishedRead downloaded task of " << owner
              << " is empty.";
    list_->RemoveAll();
    groups_.clear();
    return ShowEmpty(false);
  }
  empty_->SetVisible(false);
  AddDownloadTasks(*tasks);
}

void CDownloadedTaskWindow::ShowEmpty(bool failed) {
  if (empty_text_) empty_text_->SetText(failed ? u"加载失败" : u"暂无已下载的视频");
  if (retry_) retry_->SetVisible(failed);
  empty_->SetVisible(true);
}

void CDownloadedTaskWindow::AddDownloadTasks(const std::vector<DownloadTask>& tasks) {
  if (!list_) return;
  // Remembered before the boxes go, so that the season the user opened stays open.
  std::string expanded;
  // With several seasons open, the last one is remembered. If it is gone from the new tasks, no
  // box is opened.
  for (CHDownloadedBox* box : list_->GetItems<CHDownloadedBox>()) {
    if (box->IsExpanded()) expanded = box->GetSeasonId();
  }
  list_->RemoveAll();
  groups_ = GroupDownloadedTasks(tasks);
  for (const DownloadTaskGroup& group : groups_) {
    auto* box = list_->Add(std::make_unique<CHDownloadedBox>(
        [this](const DownloadTaskGroup& season) { OpenPicker(season); }));
    // This key is what FindSeasonBox compares; a box without it could not be found for a delete.
    box->SetUserData(std::make_unique<DownloadBoxUserData>(group.seasonId, "", ""));
    box->SetTaskGroup(group);
    if (group.seasonId == expanded) box->ExpandEpisodes(true);
  }
}

CHDownloadedBox* CDownloadedTaskWindow::FindSeasonBox(const std::string& season_id) const {
  if (!list_ || season_id.empty()) return nullptr;
  for (CHDownloadedBox* box : list_->GetItems<CHDownloadedBox>()) {
    const auto* key = box->GetUserData<DownloadBoxUserData>();
    if (key && key->seasonId == season_id) return box;
  }
  return nullptr;
}

void CDownloadedTaskWindow::RemoveBox(CHDownloadedBox* box) {
  list_->Remove(box);
  if (list_->GetCount() == 0) ShowEmpty(false);
}

void CDownloadedTaskWindow::OnDeleteTaskMessage(WPARAM kind, const ui::Message& message) {
  // This window may be destroyed while the confirm box is open. The flag is therefore taken first
  // and tested before any member is used again.
  const nbase::WeakFlag alive = GetWeakFlag();
  if (kind == kPlayDownloadedEpisode) {
    if (const auto* task = message.GetPayload<DownloadTask>()) PlayEpisode(*task);
  } else if (kind == kDeleteDownloadedEpisode) {
    const auto* posted = message.GetPayload<DownloadTask>();
    if (!posted) return;
    // Copied so that nothing depends on the message's payload while the question is open.
    const DownloadTask task = *posted;
    if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定删除吗") || alive.expired()) return;
    // The list may have been rebuilt while the question was open.
    CHDownloadedBox* box = FindSeasonBox(task.seasonId);
    if (!box || !DeleteEpisodes(box, {task})) return;
    CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, task);
  } else if (kind == kDeleteDownloadedSeason) {
    const auto* season = message.GetPayload<std::string>();
    if (!season || season->empty()) return;
    CHDownloadedBox* box = FindSeasonBox(*season);
    if (!box) return;
    // The call may take the box out of the list, so the box must not be used afterwards.
    DeleteEpisodes(box, box->GetGroup().tasks);
    CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved,
                                            {.seasonId = *season});
  }
}

bool CDownloadedTaskWindow::DeleteEpisodes(CHDownloadedBox* box,
                                           const std::vector<DownloadTask>& tasks) {
  bool all = true;
  // Loops over a copy, because callers pass the box's own episode list and RemoveEpisode works on
  // that box meanwhile.
  for (const DownloadTask& task : std::vector(tasks)) {
    const bool deleted = CDownloadsModel::GetInstance().DeleteFinished(task);
    if (deleted) box->RemoveEpisode(task);
    // One failure does not end the loop. If the second of three episodes fails, it alone stays in
    // the box, the box stays in the list and the answer is false.
    all = deleted && all;
  }
  if (box->GetTaskCount() <= 0) RemoveBox(box);
  return all;
}

void CDownloadedTaskWindow::PlayEpisode(const DownloadTask& task) {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (!login) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    // The last user's own downloads play without a login: that is what offline viewing is for.
    if (utility::string::stoull(task.uid) != login->GetSavedUserInfo().id) {
      login->ShowLoginWindow(nullptr, nullptr, true);
      return;
    }
  } else if (!CAccountModel::GetInstance().IsVip()) {
    CMessageBoxWindow::Ask(GetHWND(), {.kind = CMessageBoxWindow::Kind::kNotice,
                                       .text = u"会员已到期，请先开通会员",
                                       .ok_text = u"取消"});
    return;
  }
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return;
  // A title "A" with sort 3 becomes "A 第3集".
  const WString title = nbase::Utf8ToWide(task.title + " 第" + std::to_string(task.sort) + "集");
  play->PlayLocalEpisode(nbase::Utf8ToWide(task.localPath), title, task.quality,
                         channel::parse_download_extra(task.extraData).quality_desc);
}

// Stricter than PlayEpisode: being the saved user is not enough here, the user must be signed in
// and a member.
void CDownloadedTaskWindow::OpenPicker(const DownloadTaskGroup& group) {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (!login) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    login->ShowLoginWindow(nullptr, nullptr, true);
    return;
  }
  if (!CAccountModel::GetInstance().IsVip()) {
    CMessageBoxWindow::Ask(GetHWND(), {.kind = CMessageBoxWindow::Kind::kNotice,
                                       .text = u"会员已到期，请先开通会员",
                                       .ok_text = u"取消"});
    return;
  }
  CPlayerDownloadWindow::Open(nullptr, GetHWND(), nullptr,
                              static_cast<std::int64_t>(utility::string::stoull(group.seasonId)),
                              group.quality);
}

void CDownloadedTaskWindow::OnDeleteAllDownloadClick() {
  const nbase::WeakFlag alive = GetWeakFlag();
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定全部删除吗") || alive.expired()) return;
  if (!CAccountModel::GetInstance().IsVip()) {
    LOG(ERROR)
        << "CDownloadedTaskWindow::OnDeleteAllDownloadClick can only download task by vip users.";
    return;
  }
  // Each episode's file goes before its row; those whose file stays keep their rows.
  bool all = true;
  for (CHDownloadedBox* box : list_->GetItems<CHDownloadedBox>()) {
    // The call stands left of && so that the remaining boxes are tried even after a failure.
    all = DeleteEpisodes(box, box->GetGroup().tasks) && all;
  }
  // Skipped after a failed delete, as a bulk clean-up would also take the rows of episodes whose
  // files are still there.
  if (all && !CDownloadsModel::GetInstance().CleanFinished(SignedInUserId())) all = false;
  LOG_IF(ERROR, !all)
      << "CDownloadedTaskWindow::OnDeleteAllDownloadClick delete all downloaded task failed.";
  if (list_->GetCount() == 0) {
    groups_.clear();
    ShowEmpty(false);
  }
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, {});
}

void CDownloadedTaskWindow::ClearTasks() {
  // Cancelled first, and even without a list, so that an answer still on its way for the former
  // user cannot refill the list after it was cleared.
  reads_.Cancel();
  groups_.clear();
  if (!list_) return;
  list_->RemoveAll();
  empty_->SetVisible(false);
}
