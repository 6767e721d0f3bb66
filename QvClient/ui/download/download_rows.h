#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "QvClient/data/channel/download.h"
#include "QvClient/model/downloads_model.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/controls.h"
#include "platform/kit/message.h"
#include "platform/kit/user_data.h"

// Which task a download row shows: season, episode and quality. A season box has only its season.
struct DownloadBoxUserData : ui::UserDataBase {
  DownloadBoxUserData(std::string season, std::string episode, std::string quality)
      : seasonId(std::move(season)), episodeId(std::move(episode)), quality(std::move(quality)) {}

  bool Matches(const channel::DownloadTask& task) const {
    return seasonId == task.seasonId && episodeId == task.episodeId && quality == task.quality;
  }

  std::string seasonId;
  std::string episodeId;
  std::string quality;
};

// What a downloading row asks of the tab that hosts it: UWM_DOWNLOAD_TASK_COMMAND's wparam. The
// payload is the row's DownloadBoxUserData, so a row that has gone in between finds nothing.
enum DownloadCommand : WPARAM {
  kDownloadCommandStart = 1,
  kDownloadCommandPause = 2,
  kDownloadCommandDelete = 3,
};

// UWM_DELETE_DOWNLOADED_TASK's wparam: the payload is the channel::DownloadTask of one episode, or
// the season id. The list window asks before it deletes an episode, and decides who may play one.
enum DeleteDownloadedKind : WPARAM {
  kDeleteDownloadedEpisode = 1,
  kDeleteDownloadedSeason = 2,
  kPlayDownloadedEpisode = 3,
};

// "3.50M" of a byte count.
WString FormatMegabytes(std::int64_t bytes);

// The poster of a download row, from the task's cover address. UI thread only.
void LoadDownloadPoster(CPosterRequest& request, const std::string& cover, ui::Control& poster);

// One unfinished task in the downloading tab: poster, title, progress, status, sizes and the
// start, pause and delete buttons. It shows what `CDownloadsModel` holds of its task, whole each
// time; its buttons ask the tab by posting UWM_DOWNLOAD_TASK_COMMAND. UI thread only.
class CHDownloadingBox : public ui::HBox {
 public:
  void Init() override;

  const channel::DownloadTask& GetTask() const { return shown_.task; }
  void Show(const DownloadShown& shown);

  WString GetStatusText() const { return speed_ ? speed_->GetText() : WString(); }

 private:
  // The skin's classes colour the text.
  void SetStatus(const WString& text, bool failure = false);
  void ShowRunning(bool running);
  void SetSizes(std::int64_t done, std::int64_t total);
  void Post(DownloadCommand command);

  DownloadShown shown_;
  WString idle_status_;  // The skin's text, for a task that neither runs nor waits.
  bool poster_loaded_ = false;
  ui::Box* root_ = nullptr;
  ui::Control* poster_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* speed_ = nullptr;
  ui::Label* size_info_ = nullptr;
  ui::Progress* progress_ = nullptr;
  ui::Button* start_ = nullptr;
  ui::Button* pause_ = nullptr;
  ui::Button* delete_ = nullptr;
  CPosterRequest poster_request_;
};

// One finished episode inside an expanded season: its number, its size on disk, play and delete.
// UI thread only.
class CHDownloadedItem : public ui::HBox {
 public:
  void Init() override;
  void SetDownloadTask(const channel::DownloadTask& task);
  const channel::DownloadTask& GetTask() const { return task_; }

 private:
  void OnPlayClick();
  void OnDeleteClick();

  channel::DownloadTask task_;
  ui::Box* root_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* size_info_ = nullptr;
};

// One season of the downloaded list: poster, title, tag, count and size, and its episodes when
// expanded. Its buttons ask the list window, which deletes. UI thread only.
class CHDownloadedBox : public ui::VBox {
 public:
  // Asked to add episodes of the season.
  using OpenPicker = std::function<void(const channel::DownloadTaskGroup& group)>;
  explicit CHDownloadedBox(OpenPicker open_picker) : open_picker_(std::move(open_picker)) {}

  void Init() override;
  void SetTaskGroup(const channel::DownloadTaskGroup& group);
  void ExpandEpisodes(bool expand);
  bool IsExpanded() const { return fold_ && fold_->IsVisible(); }
  const std::string& GetSeasonId() const { return group_.seasonId; }
  int GetEpisodeItemCount() const { return list_ ? list_->GetCount() : 0; }
  int GetTaskCount() const { return static_cast<int>(group_.tasks.size()); }
  const channel::DownloadTaskGroup& GetGroup() const { return group_; }

  // The episode in that quality is deleted: its item goes, and the counts follow.
  void RemoveEpisode(const channel::DownloadTask& task);

 private:
  void ShowCounts(std::int64_t bytes);
  void OnAddDownloadClick();
  void OnDeleteSeasonClick();
  // The counts and the height for the episodes left.
  void ShowLeft();

  OpenPicker open_picker_;
  channel::DownloadTaskGroup group_;
  ui::Box* root_ = nullptr;
  ui::Control* poster_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* tag_ = nullptr;
  ui::Label* size_info_ = nullptr;
  ui::Button* expand_ = nullptr;
  ui::Button* fold_ = nullptr;
  ui::Box* list_parent_ = nullptr;
  ui::Box* list_ = nullptr;
  CPosterRequest poster_request_;
};
