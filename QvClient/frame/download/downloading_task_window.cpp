#include "QvClient/frame/download/downloading_task_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/download_path_window.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/ui/download/download_rows.h"
#include "QvClient/ui/window_messages.h"

using channel::DownloadTask;
using Change = CDownloadsModel::Change;

namespace {

constexpr std::chrono::seconds kTipPeriod{3};

void ShowLoginWindow() {
  if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) {
    login->ShowLoginWindow(nullptr, nullptr, true);
  }
}

}  // namespace

std::string CDownloadingTaskWindow::GetWindowClassName() const {
  return EditionName("DownloadingTaskUI");
}

void CDownloadingTaskWindow::InitWindow() {
  ui::Button* delete_all = nullptr;
  ui::Button* setting = nullptr;
  if (!Require("vlist_root", list_) || !Require("empty_box", empty_) ||
      !Require("start_all_download", start_all_) || !Require("pause_all_download", pause_all_) ||
      !Require("delete_all_download", delete_all) || !Require("setting", setting) ||
      !Require("download_tip", tip_)) {
    list_ = nullptr;
    return;
  }
  CDownloadsModel& model = CDownloadsModel::GetInstance();
  model.Subscribe(nbase::Bind(&CDownloadingTaskWindow::OnModelChanged, this));
  model.SubscribeShown(nbase::Bind(&CDownloadingTaskWindow::OnShown, this));
  empty_text_ = Find<ui::Label>("empty_text");
  retry_ = Find<ui::Button>("retry_btn");
  if (retry_) retry_->AttachClick([this] { queue_.LoadAgain(); });
  queue_.Begin();
  FollowQueue(true);
  ShowAllButtons(queue_.IsBusy());
  start_all_->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnStartAllDownloadClick, this));
  pause_all_->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnPauseAllDownloadClick, this));
  delete_all->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnDeleteAllDownloadClick, this));
  // A folder chosen there holds for the episodes whose address is asked for afterwards.
  setting->AttachClick([this] { CSettingsDownloadPathWindow::Run(GetHWND()); });
}

void CDownloadingTaskWindow::OnModelChanged(Change change, const DownloadTask&) {
  // The queue has heard of the picker's new rows before this tab, and started one when it was
  // idle.
  if (change == Change::kAdded && queue_.IsBusy()) ShowAllButtons(true);
  FollowQueue(change == Change::kListed);
}

void CDownloadingTaskWindow::OnShown(const DownloadShown& shown) {
  CHDownloadingBox* row = FindDownloadingBox(shown.task);
  if (!row) return;
  row->Show(shown);
  // The disk may fill while a transfer runs, and the folder may be gone when the next task starts.
  if (shown.look == DownloadLook::kDiskFull) ShowTip(u"请先清理设备存储空间");
  if (shown.look == DownloadLook::kNoFolder) ShowTip(u"所选目录不存在，请换个目录");
}

LRESULT CDownloadingTaskWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_DOWNLOAD_TASK_COMMAND) {
    OnDownloadTask(message.wparam, message);
    return 0;
  }
  return WindowImplBase::HandleMessage(message);
}

void CDownloadingTaskWindow::OnTimer(WPARAM id) {
  if (id == kTipTimer && tip_) {
    KillTimer(kTipTimer);
    tip_->SetVisible(false);
  }
}

CHDownloadingBox* CDownloadingTaskWindow::FindDownloadingBox(const DownloadTask& task) const {
  if (!list_ || task.episodeId.empty()) return nullptr;
  for (CHDownloadingBox* row : list_->GetItems<CHDownloadingBox>()) {
    const auto* key = row->GetUserData<DownloadBoxUserData>();
    if (key && key->Matches(task)) return row;
  }
  return nullptr;
}

void CDownloadingTaskWindow::ShowTip(const WString& text) {
  if (!tip_) return;
  tip_->SetText(text);
  tip_->SetVisible(true);
  SetTimer(kTipTimer, kTipPeriod);
}

void CDownloadingTaskWindow::FollowQueue(bool rebuild) {
  if (!list_) return;
  if (rebuild) list_->RemoveAll();
  for (CHDownloadingBox* row : list_->GetItems<CHDownloadingBox>()) {
    if (!queue_.Find(row->GetTask())) list_->Remove(row);
  }
  for (const DownloadTask& task : queue_.tasks()) {
    if (FindDownloadingBox(task)) continue;
    auto* row = list_->Add(std::make_unique<CHDownloadingBox>());
    row->SetUserData(
        std::make_unique<DownloadBoxUserData>(task.seasonId, task.episodeId, task.quality));
    row->Show(CDownloadsModel::GetInstance().Shown(task).value_or(
        DownloadShown{.task = task, .total = task.fileSize}));
  }
  // Tasks that could not be read are not "none".
  const bool failed = queue_.LoadFailed();
  if (empty_text_) empty_text_->SetText(failed ? u"加载失败" : u"暂无下载中的视频");
  if (retry_) retry_->SetVisible(failed);
  empty_->SetVisible(list_->GetCount() == 0);
}

void CDownloadingTaskWindow::ReloadTasks() {
  // The queue has loaded the new user's tasks already.
  if (list_) ShowAllButtons(queue_.IsBusy());
}

void CDownloadingTaskWindow::ShowAllButtons(bool started) {
  if (!start_all_) return;
  start_all_->SetVisible(!started);
  pause_all_->SetVisible(started);
}

void CDownloadingTaskWindow::OnDownloadTask(WPARAM command, const ui::Message& message) {
  const auto* key = message.GetPayload<DownloadBoxUserData>();
  const DownloadTask task = key ? DownloadTask{.seasonId = key->seasonId,
                                               .episodeId = key->episodeId,
                                               .quality = key->quality}
                                : DownloadTask{};
  if (!FindDownloadingBox(task)) {
    LOG(INFO) << "CDownloadingTaskWindow::OnDownloadTask there is no that downloading box.";
    return;
  }
  if (!queue_.Find(task)) {
    LOG(INFO) << "CDownloadingTaskWindow::OnDownloadTask find no available download task.";
    return;
  }
  switch (command) {
    case kDownloadCommandStart:
      OnRefused(queue_.StartByUser(task));
      break;
    case kDownloadCommandPause:
      if (!queue_.PauseByUser(task)) return;
      break;
    case kDownloadCommandDelete: {
      // Only the confirm button confirms. The dialog's loop runs meanwhile, and the task may
      // finish there: the queue decides on the task as it is after the answer.
      const nbase::WeakFlag alive = GetWeakFlag();
      if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定删除吗") || alive.expired()) return;
      queue_.DeleteByUser(task);
      break;
    }
    default:
      return;
  }
  ShowAllButtons(!queue_.HasPaused());
}

void CDownloadingTaskWindow::OnRefused(StartRefusal refusal) {
  switch (refusal) {
    case StartRefusal::kNotSignedIn:
      return ShowLoginWindow();
    case StartRefusal::kNoNetwork:
      return ShowTip(u"请稍后再试");
    case StartRefusal::kNoSpace:
      return ShowTip(u"请先清理设备存储空间");
    case StartRefusal::kNoFolder:
      return ShowTip(u"所选目录不存在，请换个目录");
    default:
      return;
  }
}

void CDownloadingTaskWindow::OnStartAllDownloadClick() {
  const StartRefusal refusal = queue_.StartAll();
  OnRefused(refusal);
  if (refusal == StartRefusal::kNone) ShowAllButtons(true);
}

void CDownloadingTaskWindow::OnPauseAllDownloadClick() {
  queue_.PauseAll();
  ShowAllButtons(false);
}

void CDownloadingTaskWindow::OnDeleteAllDownloadClick() {
  const nbase::WeakFlag alive = GetWeakFlag();
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定全部删除吗") || alive.expired()) return;
  queue_.DeleteAll();
}
