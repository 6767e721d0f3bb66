#include "QvClient/frame/download/downloading_task_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/shell/download_path_window.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/download/download_rows.h"
#include "QvClient/ui/window_messages.h"

using channel::DownloadTask;
using channel::DownloadTaskState;

namespace {

constexpr std::chrono::seconds kSpeedPeriod{1};
constexpr std::chrono::seconds kTipPeriod{3};

}  // namespace

std::string SignedInUserId() {
  const Account account = CAccountModel::GetInstance().Get();
  return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
}

CDownloadingTaskWindow::CDownloadingTaskWindow()
    : engine_(std::make_unique<CDownloadEngine>(static_cast<CDownloadEngineHost&>(*this))) {}

CDownloadingTaskWindow::~CDownloadingTaskWindow() = default;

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
  LoadDownloadTask();
  ShowAllButtons(engine_->ContinueDownloadTask());
  start_all_->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnStartAllDownloadClick, this));
  pause_all_->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnPauseAllDownloadClick, this));
  delete_all->AttachClick(nbase::Bind(&CDownloadingTaskWindow::OnDeleteAllDownloadClick, this));
  // A folder chosen there holds for the episodes whose address is asked for afterwards.
  setting->AttachClick([this] { CSettingsDownloadPathWindow::Run(GetHWND()); });
  SetTimer(kSpeedTimer, kSpeedPeriod);
  CDownloadsModel::GetInstance().Subscribe(
      nbase::Bind(&CDownloadingTaskWindow::OnModelChanged, this));
}

void CDownloadingTaskWindow::OnModelChanged(CDownloadsModel::Change change, const DownloadTask&) {
  // The picker stores new rows, wherever it was opened.
  if (change == CDownloadsModel::Change::kAdded) OnNewDownloadTask();
}

LRESULT CDownloadingTaskWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_DOWNLOAD_TASK_COMMAND) {
    OnDownloadTask(message.wparam, message);
    return 0;
  }
  return WindowImplBase::HandleMessage(message);
}

void CDownloadingTaskWindow::OnTimer(WPARAM id) {
  if (id == kSpeedTimer) engine_->OnSpeedTick();
  if (id == kTipTimer && tip_) {
    KillTimer(kTipTimer);
    tip_->SetVisible(false);
  }
}

CHDownloadingBox* CDownloadingTaskWindow::FindDownloadingBox(const DownloadTask& task) {
  if (!list_ || task.episodeId.empty()) return nullptr;
  for (CHDownloadingBox* row : list_->GetItems<CHDownloadingBox>()) {
    const auto* key = row->GetUserData<DownloadBoxUserData>();
    if (key && key->Matches(task)) return row;
  }
  return nullptr;
}

void CDownloadingTaskWindow::RemoveRow(const DownloadTask& task) {
  if (CHDownloadingBox* row = FindDownloadingBox(task)) list_->Remove(row);
  ShowEmptyWhenEmpty();
}

void CDownloadingTaskWindow::ShowEmptyWhenEmpty() {
  if (list_) empty_->SetVisible(list_->GetCount() == 0);
}

void CDownloadingTaskWindow::ShowTip(const WString& text) {
  if (!tip_) return;
  tip_->SetText(text);
  tip_->SetVisible(true);
  SetTimer(kTipTimer, kTipPeriod);
}

void CDownloadingTaskWindow::AddRow(const DownloadTask& task) {
  auto* row = list_->Add(std::make_unique<CHDownloadingBox>());
  row->SetUserData(
      std::make_unique<DownloadBoxUserData>(task.seasonId, task.episodeId, task.quality));
  row->SetTask(task);
}

void CDownloadingTaskWindow::LoadDownloadTask() {
  if (!list_) return;
  list_->RemoveAll();
  const std::string uid = SignedInUserId();
  if (uid.empty()) {
    LOG(INFO)
        << "CDownloadingTaskWindow::LoadDownloadTask can only load download task of vip users.";
    ShowEmptyWhenEmpty();
    return;
  }
  auto& tasks = engine_->tasks();
  CLocalData::GetInstance().LoadDownloadTasksNotState(uid, DownloadTaskState::kFinished, tasks);
  for (const DownloadTask& task : tasks) AddRow(task);
  if (tasks.empty()) LOG(INFO) << "download task of " << uid << " is empty.";
  ShowEmptyWhenEmpty();
}

void CDownloadingTaskWindow::OnNewDownloadTask() {
  if (!list_ || !CAccountModel::GetInstance().IsVip()) {
    LOG(INFO)
        << "CDownloadingTaskWindow::OnNewDownloadTask can only load download task of vip users.";
    return;
  }
  std::vector<DownloadTask> added;
  CLocalData::GetInstance().LoadDownloadTasks(SignedInUserId(), DownloadTaskState::kInit, added);
  auto& tasks = engine_->tasks();
  for (const DownloadTask& task : added) {
    if (std::ranges::any_of(tasks, [&](const DownloadTask& had) { return had.IsSameTask(task); })) {
      continue;
    }
    tasks.push_back(task);
    AddRow(task);
  }
  ShowEmptyWhenEmpty();
  if (!engine_->current().IsValid()) ShowAllButtons(engine_->ContinueDownloadTask());
}

void CDownloadingTaskWindow::ReloadTasks() {
  // The running row keeps its look: it is built again from the store and the transfer goes on.
  LoadDownloadTask();
  if (CHDownloadingBox* row = FindDownloadingBox(engine_->current())) {
    if (engine_->IsBusy()) row->OnStart();
  }
  ShowAllButtons(engine_->ContinueDownloadTask() || engine_->IsBusy());
}

void CDownloadingTaskWindow::StopAllDownloadTasks() {
  engine_->StopDownloadTask(engine_->current(), false, false);
  for (const DownloadTask& task : std::vector(engine_->tasks())) {
    engine_->StopDownloadTask(task, false, false);
  }
  if (list_) list_->RemoveAll();
  ShowEmptyWhenEmpty();
}

void CDownloadingTaskWindow::ShowAllButtons(bool started) {
  if (!start_all_) return;
  start_all_->SetVisible(!started);
  pause_all_->SetVisible(started);
}

void CDownloadingTaskWindow::FollowStore() {
  std::vector<DownloadTask> tasks;
  CLocalData::GetInstance().LoadDownloadTasksNotState(SignedInUserId(),
                                                      DownloadTaskState::kFinished, tasks);
  ShowAllButtons(!std::ranges::any_of(
      tasks, [](const DownloadTask& task) { return task.state == DownloadTaskState::kPaused; }));
}

void CDownloadingTaskWindow::OnDownloadTask(WPARAM command, const ui::Message& message) {
  const auto* key = message.GetPayload<DownloadBoxUserData>();
  CHDownloadingBox* row = nullptr;
  if (key) {
    row = FindDownloadingBox(
        {.seasonId = key->seasonId, .episodeId = key->episodeId, .quality = key->quality});
  }
  if (!row) {
    LOG(INFO) << "CDownloadingTaskWindow::OnDownloadTask there is no that downloading box.";
    return;
  }
  const auto entry = std::ranges::find_if(
      engine_->tasks(), [&](const DownloadTask& task) { return key->Matches(task); });
  if (entry == engine_->tasks().end()) {
    LOG(INFO) << "CDownloadingTaskWindow::OnDownloadTask find no available download task.";
    return;
  }
  const DownloadTask task = *entry;
  if (command == kDownloadCommandNoNetwork) return ShowTip(u"请稍后再试");
  if (command == kDownloadCommandNoSpace) return ShowTip(u"请先清理设备存储空间");
  if (!CAccountModel::GetInstance().IsVip()) {
    LOG(INFO) << "CDownloadingTaskWindow::OnDownloadTask can only load download task of vip users.";
    return;
  }
  switch (command) {
    case kDownloadCommandStart:
      engine_->StopDownloadTask(engine_->current(), false, false);
      engine_->StartDownloadTask(task);
      break;
    case kDownloadCommandPause:
      engine_->StopDownloadTask(task, true, false);
      engine_->ContinueDownloadTask();
      break;
    case kDownloadCommandDelete: {
      // Only the confirm button confirms; the dialog's loop runs meanwhile, so look again after.
      const nbase::WeakFlag alive = GetWeakFlag();
      if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定删除吗") || alive.expired()) return;
      engine_->DeleteDownloadTask(task);
      engine_->ContinueDownloadTask();
      break;
    }
    default:
      return;
  }
  FollowStore();
}

void CDownloadingTaskWindow::OnStartAllDownloadClick() {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) {
      login->ShowLoginWindow(nullptr, nullptr, true);
    }
    return;
  }
  if (!CAccountModel::GetInstance().IsVip()) return;
  bool failed = false;
  for (DownloadTask& task : engine_->tasks()) {
    if (task.state != DownloadTaskState::kPaused) continue;
    task.state = DownloadTaskState::kWaiting;
    CLocalData::GetInstance().UpdateDownloadTaskState(task);
    if (CHDownloadingBox* row = FindDownloadingBox(task); row && !row->OnStart()) failed = true;
  }
  if (failed) {
    LOG(WARNING)
        << "CDownloadingTaskWindow::OnStartAllDownloadClick start some download task failed.";
    return;
  }
  if (!engine_->current().IsValid()) engine_->ContinueDownloadTask();
  ShowAllButtons(true);
}

void CDownloadingTaskWindow::OnPauseAllDownloadClick() {
  engine_->StopDownloadTask(engine_->current(), false, false);
  for (const DownloadTask& task : std::vector(engine_->tasks())) {
    engine_->StopDownloadTask(task, true, false);
  }
  ShowAllButtons(false);
}

void CDownloadingTaskWindow::OnDeleteAllDownloadClick() {
  const nbase::WeakFlag alive = GetWeakFlag();
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定全部删除吗") || alive.expired()) return;
  engine_->StopDownloadTask(engine_->current(), true, true);
  for (const DownloadTask& task : std::vector(engine_->tasks())) engine_->DeleteDownloadTask(task);
  if (!CAccountModel::GetInstance().IsVip()) {
    LOG(ERROR)
        << "CDownloadingTaskWindow::OnDeleteAllDownloadClick can only download task by vip users.";
    return;
  }
  if (!CLocalData::GetInstance().CleanDownloadTasksNotState(SignedInUserId(),
                                                            DownloadTaskState::kFinished)) {
    LOG(ERROR)
        << "CDownloadingTaskWindow::OnDeleteAllDownloadClick delete all downloading task failed.";
  }
  engine_->tasks().clear();
  if (list_) list_->RemoveAll();
  ShowEmptyWhenEmpty();
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, {});
}
