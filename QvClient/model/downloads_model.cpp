#include "QvClient/model/downloads_model.h"

#include <glog/logging.h>

#include "QvClient/data/local/local_data.h"

CDownloadsModel& CDownloadsModel::GetInstance() {
  static CDownloadsModel model;
  return model;
}

int CDownloadsModel::Add(const std::vector<channel::DownloadTask>& tasks) {
  int stored = 0;
  const channel::DownloadTask* last = nullptr;
  for (const channel::DownloadTask& task : tasks) {
    // A second row of the same user, episode and quality is refused by the store.
    const bool inserted = CLocalData::GetInstance().InsertDownloadTask(task);
    LOG(INFO) << "CDownloadsModel::Add InsertDownloadTask " << (inserted ? "succeed:" : "failed:")
              << task.title << task.episodeId;
    if (!inserted) continue;
    ++stored;
    last = &task;
  }
  if (last) changed_.Emit(Change::kAdded, *last);
  return stored;
}

std::vector<channel::DownloadTask> CDownloadsModel::LoadSeason(const std::string& uid,
                                                               const std::string& season_id) const {
  std::vector<channel::DownloadTask> tasks;
  if (!CLocalData::GetInstance().LoadAllDownloadTasks(uid, season_id, tasks)) {
    LOG(ERROR) << "CDownloadsModel::LoadSeason load download task of" << uid << "failed.";
    tasks.clear();
  }
  return tasks;
}
