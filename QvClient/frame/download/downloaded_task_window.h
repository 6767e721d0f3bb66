#pragma once

#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/model/downloads_model.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CHDownloadedBox;

// The personal centre's "downloaded" tab: the finished episodes by season, newest season first,
// which play from disk and are deleted with their files. UI thread only.
class CDownloadedTaskWindow : public ui::WindowImplBase, public CDownloadTaskWindowInterface {
 public:
  std::string GetWindowClassName() const override;

  HWND GetHwnd() const override { return GetHWND(); }
  void ReloadTasks() override { LoadDownloadTask(); }
  void ClearTasks() override;

  CHDownloadedBox* FindSeasonBox(const std::string& season_id) const;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "DownloadedTaskUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void LoadDownloadTask();
  // An episode finished: the list is read again.
  void OnNewDownloadTask();
  using FinishedRows = std::optional<std::vector<channel::DownloadTask>>;
  void ReadFinished(const std::string& owner);
  void OnFinishedRead(const std::string& owner, const FinishedRows& tasks);
  // The empty list's word: none, or that they could not be read, with a retry.
  void ShowEmpty(bool failed);
  void AddDownloadTasks(const std::vector<channel::DownloadTask>& tasks);
  void OnDeleteTaskMessage(WPARAM kind, const ui::Message& message);
  // Deletes those episodes of the box's season, file before row; false when any of them stays.
  // The box goes once it is empty.
  bool DeleteEpisodes(CHDownloadedBox* box, const std::vector<channel::DownloadTask>& tasks);
  void PlayEpisode(const channel::DownloadTask& task);
  void OpenPicker(const channel::DownloadTaskGroup& group);
  void OnDeleteAllDownloadClick();
  void OnModelChanged(CDownloadsModel::Change change, const channel::DownloadTask& task);
  void RemoveBox(CHDownloadedBox* box);

  ui::ListBox* list_ = nullptr;
  ui::Box* empty_ = nullptr;
  ui::Label* empty_text_ = nullptr;
  ui::Button* retry_ = nullptr;
  nbase::WeakCallbackFlag
      reads_;  // Of the last read of the list; an earlier one's answer is dropped.
  std::vector<channel::DownloadTaskGroup> groups_;
};

// Groups finished tasks by season: episodes in order, the season whose first episode was queued
// last first.
std::vector<channel::DownloadTaskGroup> GroupDownloadedTasks(
    const std::vector<channel::DownloadTask>& tasks);
