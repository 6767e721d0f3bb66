#pragma once

#include <memory>

#include "QvClient/frame/download/download_engine.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/model/downloads_model.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

// The personal centre's "downloading" tab: one row for each unfinished task of the signed-in
// user, the buttons for all of them, and the engine that downloads them. There is one of it, and
// it lives until shutdown. UI thread only.
class CDownloadingTaskWindow : public ui::WindowImplBase,
                               public CDownloadTaskWindowInterface,
                               private CDownloadEngineHost {
 public:
  static constexpr WPARAM kSpeedTimer = 1;
  static constexpr WPARAM kTipTimer = 2;

  CDownloadingTaskWindow();
  ~CDownloadingTaskWindow() override;

  std::string GetWindowClassName() const override;

  HWND GetHwnd() const override { return GetHWND(); }
  void OnNewDownloadTask() override;
  void ReloadTasks() override;
  void StopAllDownloadTasks() override;
  void ClearTasks() override {}

  CDownloadEngine& engine() { return *engine_; }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "DownloadingTaskUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;

  // The engine's host.
  CHDownloadingBox* FindDownloadingBox(const channel::DownloadTask& task) override;
  void RemoveRow(const channel::DownloadTask& task) override;
  void ShowTip(const WString& text) override;

  void LoadDownloadTask();
  void AddRow(const channel::DownloadTask& task);
  void ShowEmptyWhenEmpty();
  void ShowAllButtons(bool started);
  void FollowStore();
  void OnDownloadTask(WPARAM command, const ui::Message& message);
  void OnStartAllDownloadClick();
  void OnPauseAllDownloadClick();
  void OnDeleteAllDownloadClick();
  void OnModelChanged(CDownloadsModel::Change change, const channel::DownloadTask& task);

  std::unique_ptr<CDownloadEngine> engine_;
  ui::ListBox* list_ = nullptr;
  ui::Box* empty_ = nullptr;
  ui::Button* start_all_ = nullptr;
  ui::Button* pause_all_ = nullptr;
  ui::Label* tip_ = nullptr;
};

// The signed-in user's id in decimal; empty when nobody is.
std::string SignedInUserId();
