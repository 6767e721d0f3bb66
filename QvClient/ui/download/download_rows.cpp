#include "QvClient/ui/download/download_rows.h"

#include <glog/logging.h>

#include <cstdio>

#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The rows' figures, the theme's, which their skins name too: a task's or a season's height, and
// that of one of a season's episodes.
int Figure(std::string_view name) {
  return ui::GetClassFigure("download_rows", name);
}

WString EpisodeTitle(const channel::DownloadTask& task) {
  return nbase::Utf8ToWide(task.title + " 第" + std::to_string(task.sort) + "集");
}

}  // namespace

WString FormatMegabytes(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(bytes) / 1024 / 1024);
  return nbase::Utf8ToWide(text);
}

void LoadDownloadPoster(CPosterRequest& request, const std::string& cover, ui::Control& poster) {
  // The cache name follows the plain address, which the service may change; a name that could
  // reach outside the cache folder is not used.
  if (cover.empty() || GetCacheExtension(cover).empty()) return;
  ui::Control* target = &poster;
  const auto weak = poster.ToWeakCallback([target](const WString& path) {
    target->SetBkImage(ui::MakeImageText(path, {.cover = true}));
  });
  request.Load(cover + kPosterW200, GetAlbumCachePath(cover),
               [weak](const WString& path) { weak(path); });
}

// The downloading row.

void CHDownloadingBox::Init() {
  if (root_) return;
  if (!LoadContent("ctx/HDownloadingBoxUI.xml") || !Require("root", root_) ||
      !Require("poster", poster_) || !Require("title", title_) || !Require("speed", speed_) ||
      !Require("size_info", size_info_) || !Require("downloading_process_slider", progress_) ||
      !Require("start_download", start_) || !Require("pause_download", pause_) ||
      !Require("delete_download", delete_)) {
    RemoveAll();
    root_ = nullptr;
    return;
  }
  idle_status_ = speed_->GetText();
  // Whether the task may start, and the question before a delete, are the tab's.
  start_->AttachClick([this] { Post(kDownloadCommandStart); });
  pause_->AttachClick([this] { Post(kDownloadCommandPause); });
  delete_->AttachClick([this] { Post(kDownloadCommandDelete); });
  SetFixedHeight(Figure("height"));
  if (!shown_.task.episodeId.empty()) Show(shown_);
}

void CHDownloadingBox::SetSizes(std::int64_t done, std::int64_t total) {
  size_info_->SetText((done >= 1 ? FormatMegabytes(done) : u"0M") + u"/" +
                      (total >= 1 ? FormatMegabytes(total) : u"0M"));
}

void CHDownloadingBox::Show(const DownloadShown& shown) {
  const bool new_cover = shown.task.cover != shown_.task.cover || !poster_loaded_;
  shown_ = shown;
  if (!root_) return;
  const channel::DownloadTask& task = shown.task;
  title_->SetText(EpisodeTitle(task));
  SetSizes(shown.done, shown.total);
  progress_->SetValue(
      shown.total > 0 ? static_cast<float>(shown.done) / static_cast<float>(shown.total) * 100 : 0);
  switch (shown.look) {
    case DownloadLook::kListed: {
      const bool paused = task.state == channel::DownloadTaskState::kPaused;
      ShowRunning(task.state == channel::DownloadTaskState::kDownloading);
      SetStatus(paused ? WString(u"暂停中") : idle_status_);
      break;
    }
    case DownloadLook::kWaiting:
      ShowRunning(true);
      SetStatus(u"等待中");
      break;
    case DownloadLook::kStopped:
      ShowRunning(false);
      SetStatus(u"等待中");
      break;
    case DownloadLook::kPaused:
      ShowRunning(false);
      SetStatus(u"暂停中");
      break;
    case DownloadLook::kSpeed:
      ShowRunning(true);
      SetStatus(shown.speed);
      break;
    case DownloadLook::kRetry:
      ShowRunning(false);
      SetStatus(u"网络异常，点击重试", true);
      break;
    case DownloadLook::kNoNetwork:
      ShowRunning(false);
      SetStatus(u"加载异常，点击重试", true);
      break;
    case DownloadLook::kDiskFull:
      ShowRunning(false);
      SetStatus(u"设备空间不足，请清理后再试", true);
      break;
    case DownloadLook::kNotMember:
      ShowRunning(false);
      SetStatus(u"VIP权益失效，请先开通VIP再继续下载", true);
      break;
    case DownloadLook::kNoFolder:
      ShowRunning(false);
      SetStatus(u"所选目录不存在，请换个目录", true);
      break;
    case DownloadLook::kWrongFile:
      ShowRunning(false);
      SetStatus(u"文件校验失败，点击重试", true);
      break;
    case DownloadLook::kRefused:
      ShowRunning(false);
      SetStatus(shown.message.empty() ? WString(u"加载异常，点击重试") : shown.message, true);
      break;
  }
  if (new_cover) {
    poster_loaded_ = true;
    LoadDownloadPoster(poster_request_, task.cover, *poster_);
  }
}

void CHDownloadingBox::SetStatus(const WString& text, bool failure) {
  speed_->SetText(text);
  speed_->SetAttribute("class", failure ? "download_failure" : "download_status");
}

void CHDownloadingBox::ShowRunning(bool running) {
  start_->SetVisible(!running);
  pause_->SetVisible(running);
}

void CHDownloadingBox::Post(DownloadCommand command) {
  const ui::Window* window = GetWindow();
  if (!window) return;
  ui::PostMessage(window->GetHWND(),
                  {.id = UWM_DOWNLOAD_TASK_COMMAND,
                   .wparam = command,
                   .payload = DownloadBoxUserData(shown_.task.seasonId, shown_.task.episodeId,
                                                  shown_.task.quality)});
}

// The downloaded episode.

void CHDownloadedItem::Init() {
  if (root_) return;
  ui::Box* title_root = nullptr;
  ui::Box* size_root = nullptr;
  ui::Button* play = nullptr;
  ui::Button* remove = nullptr;
  if (!LoadContent("ctx/HDownloadedItemUI.xml") || !Require("root", root_) ||
      !Require("title_root", title_root) || !Require("title", title_) ||
      !Require("size_info_root", size_root) || !Require("size_info", size_info_) ||
      !Require("play", play) || !Require("delete", remove)) {
    RemoveAll();
    root_ = nullptr;
    return;
  }
  play->AttachClick(nbase::Bind(&CHDownloadedItem::OnPlayClick, this));
  remove->AttachClick(nbase::Bind(&CHDownloadedItem::OnDeleteClick, this));
  SetFixedHeight(Figure("itemheight"));
  if (!task_.episodeId.empty()) SetDownloadTask(task_);
}

void CHDownloadedItem::SetDownloadTask(const channel::DownloadTask& task) {
  task_ = task;
  if (!root_) return;
  title_->SetText(nbase::Utf8ToWide("第" + std::to_string(task.sort) + "集"));
  size_info_->SetText(FormatMegabytes(task.downloadedSize));
}

void CHDownloadedItem::OnPlayClick() {
  const ui::Window* window = GetWindow();
  if (!window) return;
  // Whether this user may play it offline is for the list window to say; it has the dialogs.
  ui::PostMessage(
      window->GetHWND(),
      {.id = UWM_DELETE_DOWNLOADED_TASK, .wparam = kPlayDownloadedEpisode, .payload = task_});
}

void CHDownloadedItem::OnDeleteClick() {
  const ui::Window* window = GetWindow();
  if (!window) return;
  ui::PostMessage(
      window->GetHWND(),
      {.id = UWM_DELETE_DOWNLOADED_TASK, .wparam = kDeleteDownloadedEpisode, .payload = task_});
}

// The downloaded season.

void CHDownloadedBox::Init() {
  if (root_) return;
  ui::Box* title_root = nullptr;
  ui::Box* size_root = nullptr;
  ui::Button* add = nullptr;
  ui::Button* remove = nullptr;
  if (!LoadContent("ctx/HDownloadedBoxUI.xml") || !Require("root", root_) ||
      !Require("poster", poster_) || !Require("title_root", title_root) ||
      !Require("title", title_) || !Require("size_info_root", size_root) ||
      !Require("size_info", size_info_) || !Require("expand_sub_episodes", expand_) ||
      !Require("fold_sub_episodes", fold_) || !Require("add_download", add) ||
      !Require("delete_season", remove) || !Require("episode_list_parent_box", list_parent_) ||
      !Require("episode_list_box", list_)) {
    RemoveAll();
    root_ = nullptr;
    list_ = nullptr;
    fold_ = nullptr;
    return;
  }
  tag_ = Find<ui::Label>("tag");
  expand_->AttachClick([this] { ExpandEpisodes(true); });
  fold_->AttachClick([this] { ExpandEpisodes(false); });
  add->AttachClick(nbase::Bind(&CHDownloadedBox::OnAddDownloadClick, this));
  remove->AttachClick(nbase::Bind(&CHDownloadedBox::OnDeleteSeasonClick, this));
  SetFixedHeight(Figure("height"));
  if (!group_.seasonId.empty()) SetTaskGroup(group_);
}

void CHDownloadedBox::SetTaskGroup(const channel::DownloadTaskGroup& group) {
  group_ = group;
  if (!root_ || !tag_) return;
  title_->SetText(nbase::Utf8ToWide(group.title));
  tag_->SetText(nbase::Utf8ToWide(group.seasonTag));
  std::int64_t bytes = 0;
  for (const auto& task : group.tasks) bytes += task.downloadedSize;
  ShowCounts(bytes);
  LoadDownloadPoster(poster_request_, group.cover, *poster_);
}

void CHDownloadedBox::ShowCounts(std::int64_t bytes) {
  const WString count = nbase::Utf8ToWide("共" + std::to_string(group_.tasks.size()) + "个视频");
  expand_->SetText(count);
  fold_->SetText(count);
  size_info_->SetText(FormatMegabytes(bytes));
}

void CHDownloadedBox::ExpandEpisodes(bool expand) {
  if (!root_) return;
  if (!expand) {
    list_parent_->SetVisible(false);
    SetFixedHeight(Figure("height"));
    expand_->SetVisible(true);
    fold_->SetVisible(false);
    return;
  }
  if (group_.tasks.empty()) return;
  list_->RemoveAll();
  int rows = 0;
  for (const channel::DownloadTask& task : group_.tasks) {
    if (!task.IsValid()) continue;
    auto* item = list_->Add(std::make_unique<CHDownloadedItem>());
    item->SetUserData(
        std::make_unique<DownloadBoxUserData>(task.seasonId, task.episodeId, task.quality));
    item->SetDownloadTask(task);
    ++rows;
  }
  list_parent_->SetVisible(true);
  list_parent_->SetFixedHeight(Figure("itemheight") * rows);
  SetFixedHeight(Figure("height") + Figure("itemheight") * rows);
  expand_->SetVisible(false);
  fold_->SetVisible(true);
}

void CHDownloadedBox::RemoveEpisode(const channel::DownloadTask& task) {
  for (auto* item :
       list_ ? list_->GetItems<CHDownloadedItem>() : std::vector<CHDownloadedItem*>{}) {
    const auto* key = item->GetUserData<DownloadBoxUserData>();
    if (!key || !key->Matches(task)) continue;
    list_->Remove(item);
    break;
  }
  std::erase_if(group_.tasks, [&](const channel::DownloadTask& entry) {
    return entry.episodeId == task.episodeId && entry.quality == task.quality;
  });
  ShowLeft();
}

void CHDownloadedBox::ShowLeft() {
  if (!root_) return;
  std::int64_t recorded = 0;
  for (const auto& left : group_.tasks) recorded += left.fileSize;
  ShowCounts(recorded);
  const int rows = IsExpanded() ? GetEpisodeItemCount() : 0;
  list_parent_->SetFixedHeight(Figure("itemheight") * rows);
  SetFixedHeight(Figure("height") + Figure("itemheight") * rows);
}

void CHDownloadedBox::OnAddDownloadClick() {
  if (open_picker_) open_picker_(group_);
}

void CHDownloadedBox::OnDeleteSeasonClick() {
  const ui::Window* window = GetWindow();
  if (!window) return;
  ui::PostMessage(window->GetHWND(), {.id = UWM_DELETE_DOWNLOADED_TASK,
                                      .wparam = kDeleteDownloadedSeason,
                                      .payload = group_.seasonId});
}
