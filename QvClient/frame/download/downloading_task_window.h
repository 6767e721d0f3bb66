#pragma once

#include "QvClient/downloads/download_queue.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/model/downloads_model.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CHDownloadingBox;

// The personal centre's "downloading" tab: one row for each task of the download queue, and the
// buttons for all of them. It follows the queue through `CDownloadsModel` and sends it the user's
// commands; making it begins the queue. UI thread only.
class CDownloadingTaskWindow : public ui::WindowImplBase, public CDownloadTaskWindowInterface {
 public:
  static constexpr WPARAM kTipTimer = 2;

  explicit CDownloadingTaskWindow(CDownloadQueue& queue) : queue_(queue) {}

  std::string GetWindowClassName() const override;

  HWND GetHwnd() const override { return GetHWND(); }
  // The queue follows the account itself.
  void ReloadTasks() override;
  void ClearTasks() override {}

  CDownloadQueue& queue() { return queue_; }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "DownloadingTaskUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;

  CHDownloadingBox* FindDownloadingBox(const channel::DownloadTask& task) const;
  void ShowTip(const WString& text);
  // Makes the rows those of the queue's tasks, in its order; all of them anew when `rebuild`.
  void FollowQueue(bool rebuild);
  void ShowAllButtons(bool started);
  void OnDownloadTask(WPARAM command, const ui::Message& message);
  void OnRefused(StartRefusal refusal);
  void OnStartAllDownloadClick();
  void OnPauseAllDownloadClick();
  void OnDeleteAllDownloadClick();
  void OnModelChanged(CDownloadsModel::Change change, const channel::DownloadTask& task);
  void OnShown(const DownloadShown& shown);

  CDownloadQueue& queue_;
  ui::ListBox* list_ = nullptr;
  ui::Box* empty_ = nullptr;
  ui::Label* empty_text_ = nullptr;
  ui::Button* retry_ = nullptr;
  ui::Button* start_all_ = nullptr;
  ui::Button* pause_all_ = nullptr;
  ui::Label* tip_ = nullptr;
};
