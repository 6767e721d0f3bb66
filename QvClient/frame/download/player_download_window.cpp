#include "QvClient/frame/download/player_download_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_episode_info.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/download/download_rows.h"
#include "QvClient/ui/episode_titles.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"
#include "platform/kit/user_data.h"

using channel::DownloadTask;
using channel::DownloadTaskState;

namespace {

constexpr WPARAM kQualityTipTimer = 1;
constexpr WPARAM kStartedTipTimer = 1;
// How long the quality list stays once the pointer has left its button, and the tip after the
// picker stays.
constexpr std::chrono::milliseconds kQualityTipLinger{2000};
constexpr std::chrono::milliseconds kStartedTipLife{2000};
// The player gives way to the download list a moment after it opens.
constexpr int kMinimizeDelayMs = 500;
constexpr int kRowUnits = 10;

// The tiles' figures, the theme's: a row's height, the gap between tiles and between rows, and each
// tile's width by how much of a row it takes.
int Figure(std::string_view name) {
  return ui::GetClassFigure("episode_tiles_download_picker", name);
}

// The quality list's figures, the theme's: its width, its rows' height and its padding above and
// below them.
int QualityListFigure(std::string_view name) {
  return ui::GetClassFigure("download_quality_list", name);
}

struct TileClass {
  const char* width;
  int units;
};
constexpr TileClass kTileClasses[] = {
    {"unitwidth", 1}, {"doublewidth", 2}, {"doublewidth", 2}, {"rowwidth", 5}, {"rowwidth", 5}};

// The tile's look for its state, a class of the skin, and whether it can still be chosen.
struct TileLook {
  const char* skin_class;
  bool enabled;
};
constexpr TileLook kTileLooks[] = {
    {"download_tile_available", true},    // kAvailable
    {"download_tile_playing", true},      // kAvailablePlaying
    {"download_tile_queued", false},      // kQueued
    {"download_tile_downloaded", false},  // kDownloaded
    {"download_tile_queued", false},      // kQueuedPlaying
    {"download_tile_downloaded", false},  // kDownloadedPlaying
};

std::string CoverOf(const channel::DramaInfoStruct& info) {
  for (const auto& image : info.imageList) {
    if (!image.url.empty()) return image.url;
  }
  return info.cover3Url;
}

// What a tile stands for.
struct EpisodeTile : ui::UserDataBase {
  explicit EpisodeTile(channel::EpisodeStruct episode) : episode(std::move(episode)) {}
  channel::EpisodeStruct episode;
};

const channel::EpisodeStruct* EpisodeOf(const ui::Control& tile) {
  const auto* data = tile.GetUserData<EpisodeTile>();
  return data ? &data->episode : nullptr;
}

}  // namespace

EpisodeItemState TileState(const std::vector<DownloadTask>& rows, const std::string& sid,
                           bool playing) {
  const DownloadTask* newest = nullptr;
  for (const DownloadTask& row : rows) {
    if (row.episodeId == sid) newest = &row;
  }
  if (!newest) return playing ? EpisodeItemState::kAvailablePlaying : EpisodeItemState::kAvailable;
  if (newest->state == DownloadTaskState::kFinished) {
    return playing ? EpisodeItemState::kDownloadedPlaying : EpisodeItemState::kDownloaded;
  }
  return playing ? EpisodeItemState::kQueuedPlaying : EpisodeItemState::kQueued;
}

bool ShowDownloadingList() {
  CMainInterface* main = CInterfaceComponent::GetMainInterface();
  if (!main) return false;
  if (CPlayerInterface* player = CInterfaceComponent::GetPlayerInterface();
      player && ui::IsWindowVisible(player->GetWindowHandle())) {
    player->MinimizeLater(kMinimizeDelayMs);
  }
  return main->ShowPersonalCenterTab(PersonalCenterTab::kDownloading);
}

int CPlayerDownloadWindow::Open(const CPlayModel* play, HWND owner,
                                CModalParentWindow* modal_parent, std::int64_t drama_id,
                                const std::string& quality) {
  auto* picker = Create(std::make_unique<CPlayerDownloadWindow>(play),
                        {ui::WindowKind::kPopup, owner, EditionName(u"DownloadWindow")});
  if (!picker) return 2;
  const HWND handle = picker->GetHWND();
  picker->LoadDrama(drama_id, quality);
  picker->CenterWindow();
  const int result = modal_parent ? picker->RunModal(modal_parent) : picker->RunModal(owner);
  ui::DestroyWindow(handle);
  return result;
}

void CPlayerDownloadWindow::InitWindow() {
  if (!Require("sidebar_selector_card_parent", container_) ||
      !Require("download_quality_btn", quality_button_) || !Require("start_download", start_) ||
      !Require("go_to_download_center", go_to_list_) || !Require("select_all", select_all_) ||
      !Require("close", close_) || !Require("episode_scroll", episodes_) ||
      !rows_failure_.Attach(*GetRoot(), nbase::Bind(&CPlayerDownloadWindow::ReadRows, this))) {
    if (ui::Control* close = Find("close")) close->AttachClick([this] { Finish(kDismissed); });
    return;
  }
  close_->AttachClick([this] { Finish(kDismissed); });
  quality_button_->Attach(ui::EventType::kMouseEnter,
                          nbase::Bind(&CPlayerDownloadWindow::ShowQualityTip, this));
  quality_button_->AttachClick(nbase::Bind(&CPlayerDownloadWindow::ShowQualityTip, this));
  quality_button_->Attach(ui::EventType::kMouseLeave,
                          [this] { SetTimer(kQualityTipTimer, kQualityTipLinger); });
  select_all_->Attach(ui::EventType::kSelect, [this] { SelectAll(true); });
  select_all_->Attach(ui::EventType::kUnselect, [this] { SelectAll(false); });
  go_to_list_->AttachClick(nbase::Bind(&CPlayerDownloadWindow::ShowDownloadList, this));
  start_->AttachClick(nbase::Bind(&CPlayerDownloadWindow::OnStartDownloadClicked, this));
  start_->SetEnabled(false);
  CDownloadsModel::GetInstance().Subscribe(
      nbase::Bind(&CPlayerDownloadWindow::OnDownloadsChanged, this));
  CAccountModel::GetInstance().Subscribe(
      nbase::Bind(&CPlayerDownloadWindow::OnAccountChanged, this));
}

void CPlayerDownloadWindow::LoadDrama(std::int64_t drama_id, const std::string& quality) {
  selection_.clear();
  quality_request_.CancelTaskTokens();
  detail_request_.CancelTaskTokens();
  quality_request_.AddTaskToken(CDataCenter::GetInstance().RequestVideoQualityPriorityList(
      GetLoginToken(), drama_id, false,
      CDataCenter::Parsed(channel::drama_parser::ReadQualityList,
                          std::bind_front(&CPlayerDownloadWindow::OnQualityList, this))));
  detail_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaDetail(
      GetLoginToken(), DramaQuery{.dramaId = drama_id, .quality = quality},
      CDataCenter::Parsed(channel::drama_parser::ReadDetail,
                          std::bind_front(&CPlayerDownloadWindow::OnDramaDetail, this))));
  for (ui::Control* control :
       {static_cast<ui::Control*>(close_), static_cast<ui::Control*>(go_to_list_),
        static_cast<ui::Control*>(start_)}) {
    if (control) control->SetEnabled(false);
  }
}

void CPlayerDownloadWindow::OnQualityList(
    const api::Reply<std::vector<channel::QualityStruct>>& reply) {
  // A list that did not come offers no quality: nothing can be queued, as with an empty one.
  const std::vector<channel::QualityStruct> list =
      reply.IsRead() ? *reply.record() : std::vector<channel::QualityStruct>{};
  qualities_ = list;
  if (list.empty()) {
    quality_key_.clear();
    quality_label_.clear();
    LOG(WARNING)
        << "CPlayerDownloadWindow::OnQualityList request video quality priority list failed.";
    return;
  }
  if (quality_key_.empty())
    OnQualityChosen(list.front().qualityCode, list.front().qualityDescription);
}

void CPlayerDownloadWindow::OnQualityChosen(const std::string& key, const WString& label) {
  quality_key_ = key;
  quality_label_ = label;
  if (quality_button_) quality_button_->SetText(label);
  if (quality_tip_) ui::HideWindow(quality_tip_);
}

void CPlayerDownloadWindow::OnDramaDetail(const api::Reply<channel::DramaDetailStruct>& reply) {
  if (!container_) return;
  close_->SetEnabled(true);
  go_to_list_->SetEnabled(true);
  container_->RemoveAll();
  if (!reply.IsRead()) {
    LOG(WARNING) << "CPlayerDownloadWindow::OnDramaDetail request drama detail data failed.";
    return;
  }
  detail_ = *reply.record();
  selection_.clear();
  selected_count_ = 0;
  UpdateStartButton();
  ReadRows();
}

std::vector<ui::CheckBox*> CPlayerDownloadWindow::Tiles() const {
  std::vector<ui::CheckBox*> tiles;
  if (!container_) return tiles;
  for (ui::Box* row : container_->GetItems<ui::Box>()) {
    for (ui::CheckBox* tile : row->GetItems<ui::CheckBox>()) tiles.push_back(tile);
  }
  return tiles;
}

void CPlayerDownloadWindow::LoadMixTitleSelector() {
  auto& episodes = detail_.episodeList;
  if (episodes.empty()) return;
  ClassifyEpisodes(episodes, kDownloadPickerTitles);
  // A drama whose rights forbid downloads offers nothing to pick.
  if (detail_.authorityInfo.downloadRestricted) {
    LOG(INFO) << "CPlayerDownloadWindow::LoadMixTitleSelector the drama may not be downloaded.";
    return;
  }
  if (!CAccountModel::GetInstance().IsVip()) {
    LOG(INFO)
        << "CPlayerDownloadWindow::LoadMixTitleSelector can only load download task of vip users.";
    return;
  }
  ui::Box* row = nullptr;
  int units_left = 0;
  int rows = 0;
  for (const auto& episode : episodes) {
    const TileClass& tile_class = kTileClasses[episode.displayClass];
    if (!row || units_left < tile_class.units) {
      row = container_->Add(std::make_unique<ui::HBox>());
      row->SetFixedHeight(Figure("rowheight"));
      if (rows++ > 0) row->SetMargin({0, Figure("gap"), 0, 0});
      units_left = kRowUnits;
    }
    auto* tile = row->Add(std::make_unique<ui::CheckBox>());
    tile->SetFixedWidth(Figure(tile_class.width));
    if (row->GetCount() > 1) tile->SetMargin({Figure("gap"), 0, 0, 0});
    tile->SetAttribute("class", episode.title.empty() ? "download_tile download_tile_number"
                                : episode.displayClass >= 3
                                    ? "download_tile download_tile_long_title"
                                    : "download_tile download_tile_title");
    tile->SetText(episode.title.empty() ? nbase::Utf8ToWide(std::to_string(episode.episodeNo))
                                        : nbase::Utf8ToWide(episode.title));
    tile->SetUserData(std::make_unique<EpisodeTile>(episode));
    tile->Attach(ui::EventType::kSelect, [this, tile] { OnTileSelected(tile, true); });
    tile->Attach(ui::EventType::kUnselect, [this, tile] { OnTileSelected(tile, false); });
    units_left -= tile_class.units;
  }
  container_->SetFixedHeight(rows * (Figure("rowheight") + Figure("gap")));
}

// The store is read on the database thread, which does the download writes that wait first; the
// tiles come, or change, when the rows are there.
void CPlayerDownloadWindow::ReadRows() {
  if (detail_.episodeList.empty()) return;
  const std::string uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
  const std::string season = std::to_string(detail_.dramaInfo.dramaId);
  reads_.Cancel();
  const auto done =
      reads_.ToWeakCallback([this, uid](const SeasonRows& rows) { OnRowsRead(uid, rows); });
  nbase::ThreadManager::PostTask(kThreadDb, [uid, season, done] {
    SeasonRows rows = CDownloadsModel::GetInstance().ReadSeason(uid, season);
    nbase::ThreadManager::PostTask(kThreadUi, [done, rows = std::move(rows)] { done(rows); });
  });
}

void CPlayerDownloadWindow::OnRowsRead(const std::string& uid, const SeasonRows& rows) {
  if (Tiles().empty()) LoadMixTitleSelector();
  MarkTiles(uid, rows);
}

// Rows that could not be read leave it unknown what is queued already: the tiles keep the user's
// last marks, and without any nothing can be picked.
void CPlayerDownloadWindow::MarkTiles(const std::string& uid, const SeasonRows& rows) {
  const std::vector<ui::CheckBox*> tiles = Tiles();
  ShowRowsFailure(!rows && !tiles.empty());
  if (tiles.empty() || (!rows && uid == marked_uid_)) return;
  marked_uid_ = rows ? uid : std::string();
  const std::string playing = play_ ? play_->episode().episode_id : std::string();
  for (ui::CheckBox* tile : tiles) {
    const channel::EpisodeStruct* episode = EpisodeOf(*tile);
    if (!episode) continue;
    if (!rows) {
      if (tile->IsSelected()) tile->SetSelected(false);
      tile->SetEnabled(false);
      continue;
    }
    const EpisodeItemState state = TileState(*rows, episode->sid, episode->sid == playing);
    const TileLook& look = kTileLooks[static_cast<int>(state)];
    tile->SetAttribute("class", look.skin_class);
    if (!look.enabled && tile->IsSelected()) tile->SetSelected(false);
    tile->SetEnabled(look.enabled);
    tile->SetToolTipText(state == EpisodeItemState::kDownloaded ||
                                 state == EpisodeItemState::kDownloadedPlaying
                             ? u"已下载"
                         : look.enabled ? u""
                                        : u"下载中");
  }
}

// A tile tells only whether the user has a row of the episode and whether it is finished: a row
// that starts, pauses or waits, or a queue that loads again, leaves every tile as it is.
void CPlayerDownloadWindow::OnDownloadsChanged(CDownloadsModel::Change change,
                                               const DownloadTask& task) {
  using Change = CDownloadsModel::Change;
  if (change != Change::kAdded && change != Change::kFinished && change != Change::kRemoved) return;
  // An empty task stands for all of them.
  if (task.IsValid() && task.seasonId != std::to_string(detail_.dramaInfo.dramaId)) return;
  if (task.IsValid() && !task.uid.empty() &&
      task.uid != std::to_string(CAccountModel::GetInstance().GetUser().id)) {
    return;
  }
  if (!Tiles().empty()) ReadRows();
}

void CPlayerDownloadWindow::OnAccountChanged() {
  if (!Tiles().empty() &&
      std::to_string(CAccountModel::GetInstance().GetUser().id) != marked_uid_) {
    ReadRows();
  }
}

EpisodeDownloadParam CPlayerDownloadWindow::ParamsOf(const channel::EpisodeStruct& episode) const {
  return {.seasonId = std::to_string(episode.dramaId),
          .episodeSid = episode.sid,
          .title = detail_.dramaInfo.title,
          .seasonTag = FormatHeadingTags(detail_.dramaInfo),
          .cover = CoverOf(detail_.dramaInfo),
          .quality = quality_key_,
          .episodeNo = episode.episodeNo};
}

void CPlayerDownloadWindow::OnTileSelected(ui::CheckBox* tile, bool selected) {
  const channel::EpisodeStruct* episode = EpisodeOf(*tile);
  if (!episode) return;
  if (selected) {
    selection_[episode->sid] = ParamsOf(*episode);
    ++selected_count_;
  } else {
    selection_[episode->sid] = {};
    --selected_count_;
    if (select_all_->IsSelected()) select_all_->SetSelected(false, ui::Notify::kNo);
  }
  UpdateStartButton();
}

// The failure stands where the tiles are, so that it is seen however long the list is, and nothing
// hidden behind it can be started.
void CPlayerDownloadWindow::ShowRowsFailure(bool failed) {
  if (!episodes_) return;
  episodes_->SetVisible(!failed);
  if (failed) {
    rows_failure_.ShowFailure(u"下载记录读取失败");
  } else {
    rows_failure_.Hide();
  }
  UpdateStartButton();
}

void CPlayerDownloadWindow::UpdateStartButton() {
  if (!start_) return;
  start_->SetEnabled(selected_count_ > 0 && !rows_failure_.IsShown());
  start_->SetText(selected_count_ > 0
                      ? nbase::Utf8ToWide("开始下载(" + std::to_string(selected_count_) + ")")
                      : WString(u"开始下载"));
}

void CPlayerDownloadWindow::SelectAll(bool selected) {
  for (ui::CheckBox* tile : Tiles()) {
    if (!tile->IsEnabled() || tile->IsSelected() == selected) continue;
    tile->SetSelected(selected, ui::Notify::kNo);
    OnTileSelected(tile, selected);
  }
  if (selected && select_all_) select_all_->SetSelected(true, ui::Notify::kNo);
}

void CPlayerDownloadWindow::OnStartDownloadClicked() {
  if (!CAccountModel::GetInstance().IsVip()) {
    LOG(WARNING) << "CPlayerDownloadWindow::OnStartDownloadClicked only logined vip user can "
                    "download media.";
    return;
  }
  // Rows queued now would wait paused for another folder: nothing may say that they started.
  if (DownloadFolder().empty()) {
    LOG(WARNING) << "CPlayerDownloadWindow::OnStartDownloadClicked there's no video cache dir "
                    "available.";
    CModalWindowImplBase::Run(
        std::make_unique<CPlayerDownloadStartedTipWindow>(u"所选目录不存在，请换个目录"), GetHWND(),
        EditionName(u"PlayerDownloadStartedTipWindow"));
    return;
  }
  const std::string uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
  const std::string label = nbase::WideToUtf8(quality_label_);
  std::vector<DownloadTask> tasks;
  for (const auto& [sid, param] : selection_) {
    // The quality is the one shown at the click; without one there is nothing to ask for.
    if (param.seasonId.empty() || param.episodeSid.empty() || quality_key_.empty()) continue;
    tasks.push_back({.uid = uid,
                     .seasonId = param.seasonId,
                     .seasonTag = param.seasonTag,
                     .episodeId = param.episodeSid,
                     .title = param.title,
                     .cover = param.cover,
                     .quality = quality_key_,
                     .qualityDesc = label,
                     .extraData = channel::serialize_download_extra({.quality_desc = label}),
                     .state = DownloadTaskState::kInit,
                     .sort = param.episodeNo});
  }
  if (CDownloadsModel::GetInstance().Add(tasks) == 0) {
    // Nothing joined the list, so nothing may say it did. The choice stays for another start;
    // what is queued already leaves it.
    LOG(WARNING) << "CPlayerDownloadWindow::OnStartDownloadClicked queued none of "
                 << selected_count_ << " episodes.";
    ReadRows();
    CMessageBoxWindow::Notice(GetHWND(), u"加入下载列表失败，请稍后重试", u"确定");
    return;
  }
  selection_.clear();
  selected_count_ = 0;
  Hide();
  CEventHub::GetInstance().Notify(AppEvent::kDownloadAdded);
  const nbase::WeakFlag alive = GetWeakFlag();
  CModalWindowImplBase::Run(std::make_unique<CPlayerDownloadStartedTipWindow>(),
                            ui::GetParent(GetHWND()),
                            EditionName(u"PlayerDownloadStartedTipWindow"));
  if (!alive.expired()) Finish(kStarted);
}

void CPlayerDownloadWindow::ShowDownloadList() {
  Finish(kDismissed);
  ShowDownloadingList();
}

void CPlayerDownloadWindow::ShowQualityTip() {
  KillTimer(kQualityTipTimer);
  if (!quality_tip_ || !ui::IsWindow(quality_tip_)) {
    auto* tip = Create(
        std::make_unique<CDownloadQualityTipWindow>(
            [this](const std::string& key, const WString& label) { OnQualityChosen(key, label); }),
        {ui::WindowKind::kPopup, GetHWND(), EditionName(u"PlayerDownloadQualityTipWindow")});
    if (!tip) return;
    quality_tip_ = tip->GetHWND();
  }
  auto* tip = dynamic_cast<CDownloadQualityTipWindow*>(ui::Window::FromHandle(quality_tip_));
  if (!tip) return;
  tip->SetResolutionList(qualities_, quality_key_);
  const ui::Rect button = quality_button_->GetScreenRect();
  const int height = QualityListFigure("rowheight") * static_cast<int>(qualities_.size()) +
                     2 * QualityListFigure("padding");
  tip->SetRect({button.left, button.bottom, button.left + QualityListFigure("width"),
                button.bottom + height});
  tip->Show();
}

void CPlayerDownloadWindow::OnTimer(WPARAM id) {
  if (id != kQualityTipTimer || !quality_tip_) return;
  const ui::Window* tip = ui::Window::FromHandle(quality_tip_);
  if (!tip) return;
  const ui::Point cursor = ui::GetCursorPos();
  if (quality_button_->GetScreenRect().Contains(cursor)) return;
  if (!tip->GetRect().Contains(cursor)) ui::HideWindow(quality_tip_);
}

void CDownloadQualityTipWindow::SetResolutionList(const std::vector<channel::QualityStruct>& list,
                                                  const std::string& current) {
  ui::Box* box = Find<ui::Box>("list");
  if (!box) return;
  box->RemoveAll();
  for (const channel::QualityStruct& quality : list) {
    auto* item = box->Add(std::make_unique<ui::Button>());
    item->SetFixedHeight(QualityListFigure("rowheight"));
    item->SetAttribute("class", quality.qualityCode == current
                                    ? "download_quality download_quality_current"
                                    : "download_quality");
    item->SetText(quality.qualityDescription);
    const std::string key = quality.qualityCode;
    const WString label = quality.qualityDescription;
    item->AttachClick([this, key, label] {
      if (key.empty()) return;
      Hide();
      if (callback_) callback_(key, label);
    });
  }
}

void CPlayerDownloadStartedTipWindow::InitWindow() {
  if (ui::Control* close = Find("close")) close->AttachClick([this] { Finish(kDismissed); });
  if (!failure_.empty()) {
    if (ui::Control* icon = Find("tip_icon"))
      icon->SetAttribute("class", "download_started_failure");
    if (auto* text = Find<ui::Label>("tip_text")) text->SetText(failure_);
    if (ui::Control* link = Find("tip_link")) link->SetVisible(false);
  }
  if (ui::Control* link = Find("go_download_list")) {
    link->AttachClick([this] {
      Finish(kDismissed);
      ShowDownloadingList();
    });
  }
  SetTimer(kStartedTipTimer, kStartedTipLife);
}

void CPlayerDownloadStartedTipWindow::OnTimer(WPARAM id) {
  if (id != kStartedTipTimer) return;
  KillTimer(kStartedTipTimer);
  Finish(kDismissed);
}
