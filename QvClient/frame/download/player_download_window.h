#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/request_params.h"
#include "QvClient/frame/shell/dialog.h"
#include "QvClient/model/downloads_model.h"
#include "QvClient/ui/load_failure_view.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/controls.h"

class CPlayModel;
class CModalParentWindow;

// How a tile of the picker shows an episode.
enum class EpisodeItemState {
  kAvailable = 0,
  kAvailablePlaying = 1,
  kQueued = 2,
  kDownloaded = 3,
  kQueuedPlaying = 4,
  kDownloadedPlaying = 5,
};

// The state of the episode's tile: the newest of its rows decides, whatever its quality.
EpisodeItemState TileState(const std::vector<channel::DownloadTask>& rows, const std::string& sid,
                           bool playing);

// The dialog in which a member picks episodes of a drama and a quality to download: it stores one
// row for each in the download table, which the downloading tab then works off. The player opens it
// for the drama that plays, the downloaded list for one of its seasons. UI thread only.
class CPlayerDownloadWindow : public CModalWindowImplBase {
 public:
  static constexpr int kStarted = 0;

  // `play` is null when it is opened apart from the player. Runs it and answers its result.
  static int Open(const CPlayModel* play, HWND owner, CModalParentWindow* modal_parent,
                  std::int64_t drama_id, const std::string& quality);

  explicit CPlayerDownloadWindow(const CPlayModel* play) : play_(play) {}

  std::string GetWindowClassName() const override { return "PlayerDownloadWindow"; }

  void LoadDrama(std::int64_t drama_id, const std::string& quality);
  void OnQualityChosen(const std::string& key, const WString& label);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerDownloadUI.xml"; }
  void InitWindow() override;
  void OnTimer(WPARAM id) override;

  void OnQualityList(const api::Reply<std::vector<channel::QualityStruct>>& reply);
  void OnDramaDetail(const api::Reply<channel::DramaDetailStruct>& reply);
  void LoadMixTitleSelector();
  using SeasonRows = std::optional<std::vector<channel::DownloadTask>>;
  void ReadRows();
  void OnRowsRead(const std::string& uid, const SeasonRows& rows);
  void MarkTiles(const std::string& uid, const SeasonRows& rows);
  void OnTileSelected(ui::CheckBox* tile, bool selected);
  void SelectAll(bool selected);
  void ShowRowsFailure(bool failed);
  void UpdateStartButton();
  void OnStartDownloadClicked();
  void ShowDownloadList();
  void ShowQualityTip();
  void OnDownloadsChanged(CDownloadsModel::Change change, const channel::DownloadTask& task);
  void OnAccountChanged();
  EpisodeDownloadParam ParamsOf(const channel::EpisodeStruct& episode) const;
  std::vector<ui::CheckBox*> Tiles() const;

  const CPlayModel* const play_;
  ui::Box* container_ = nullptr;
  ui::Button* quality_button_ = nullptr;
  ui::Button* start_ = nullptr;
  ui::Button* go_to_list_ = nullptr;
  ui::Button* close_ = nullptr;
  ui::CheckBox* select_all_ = nullptr;
  ui::Control* episodes_ = nullptr;  // The scrolling list of the tiles.
  // In place of the tiles while the rows could not be read, with a retry that reads them again.
  CLoadFailureView rows_failure_;
  HWND quality_tip_ = nullptr;

  channel::DramaDetailStruct detail_;
  std::vector<channel::QualityStruct> qualities_;
  std::string marked_uid_;         // The user whose rows the tiles show.
  nbase::WeakCallbackFlag reads_;  // Of the last read of the rows; an earlier one's is dropped.
  std::string quality_key_;
  WString quality_label_;
  std::map<std::string, EpisodeDownloadParam> selection_;
  int selected_count_ = 0;
  CancelableClient quality_request_;
  CancelableClient detail_request_;
};

// The quality list under the picker's quality button: a choice goes to the callback, and the tip
// hides. UI thread only.
class CDownloadQualityTipWindow : public ui::WindowImplBase {
 public:
  using Callback = std::function<void(const std::string& key, const WString& label)>;
  explicit CDownloadQualityTipWindow(Callback callback) : callback_(std::move(callback)) {}

  std::string GetWindowClassName() const override { return "DownloadQualityTipWindow"; }
  void SetResolutionList(const std::vector<channel::QualityStruct>& list,
                         const std::string& current);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "DownloadQualityTipUI.xml"; }

  Callback callback_;
};

// "已加入下载列表" for two seconds, with a way to the download list; or, given a failure, that in
// the failure look. UI thread only.
class CPlayerDownloadStartedTipWindow : public CModalWindowImplBase {
 public:
  CPlayerDownloadStartedTipWindow() = default;
  explicit CPlayerDownloadStartedTipWindow(WString failure) : failure_(std::move(failure)) {}

  std::string GetWindowClassName() const override { return "JzClientDownloadStartedTipWindow"; }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "DownloadStartedTipUI.xml"; }
  void InitWindow() override;
  void OnTimer(WPARAM id) override;

  const WString failure_;
};

// Shows the downloading tab of the personal centre, and gets the player out of the way.
bool ShowDownloadingList();
