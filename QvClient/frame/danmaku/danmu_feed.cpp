// Where the danmaku window's items come from: the episode's danmaku file, cached and downloaded
// again at every opening, the service's real-time list, and the user's own.

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/frame/danmaku/danmu_box.h"
#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace {

using utility::fs::FileSystem;

// The service names the file. It may only ever be a name, never a way into another folder.
bool IsPlainFileName(const std::string& name) {
  // The length 3 makes the zero character part of the set. Without it the view would end before
  // that character, and a name with a zero inside would pass.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

}  // namespace

// Each mode has its own folder, so one episode's two files do not overwrite each other. An empty
// path stands for a refused name or a mode without a file, and callers then neither read nor
// download.
WString CachePathOf(DanmuMode mode, const std::string& episode) {
  if (!IsPlainFileName(episode)) return {};
  if (mode == DanmuMode::kAll)
    return FileSystem::get_danmu_cache_dir() + nbase::Utf8ToWide(episode);
  if (mode == DanmuMode::kSelected) {
    return FileSystem::get_simplified_danmu_cache_dir() + nbase::Utf8ToWide(episode);
  }
  return {};
}

namespace {

bool ContainsFilterWord(WStringView text, const std::vector<WString>& words) {
  if (text.empty()) return false;
  return std::ranges::any_of(words, [text](const WString& word) {
    // An empty word is found in every text and would filter out everything, so it is passed over.
    // Otherwise a match anywhere in the text counts, with case as written.
    return !word.empty() && text.find(word) != WStringView::npos;
  });
}

// A missing, unreadable or empty file gives an empty string, which callers treat alike. The error
// code keeps the test from throwing.
std::string ReadWhole(const WString& path) {
  std::string text;
  std::error_code error;
  if (!std::filesystem::is_regular_file(nbase::WideToUtf8(path), error)) return {};
  if (!FileSystem::load_local_string_file(path, text)) return {};
  return text;
}

}  // namespace

bool CPlayerDanmuWindow::LoadDanmuFile(const std::string& episode) {
  // Cleared before anything can fail, so that no path out of here leaves another episode's items
  // in the list.
  file_list_.clear();
  const WString path = CachePathOf(CPlayerCtrlBox::GetDanmuMode(), episode);
  if (path.empty()) return false;
  const std::string text = ReadWhole(path);
  if (text.empty()) return false;
  file_list_ = channel::danmu_parser::ParseDanmu(text);
  return true;
}

void CPlayerDanmuWindow::StartDanmuDownload(const std::string& episode) {
  // The mode travels with the request, because the user may have switched by the time the file
  // arrives; OnDanmuDataDownload compares it with the mode of that moment.
  const DanmuMode mode = CPlayerCtrlBox::GetDanmuMode();
  const WString path = CachePathOf(mode, episode);
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(nbase::WideToUtf8(path)).parent_path(),
                                      error);
  CDataCenter& center = CDataCenter::GetInstance();
  const auto done = std::bind_front(&CPlayerDanmuWindow::OnDanmuDataDownload, this, mode, episode);
  const auto completion = [done](bool ok, std::int64_t, const WString& file) { done(ok, file); };
  // One slot for each mode, so a new download cancels only an earlier one of the same mode.
  CancelableClient& requests = file_requests_[mode == DanmuMode::kAll ? 0 : 1];
  requests.CancelTaskTokens();
  requests.AddTaskToken(mode == DanmuMode::kAll
                            ? center.DownloadDanmuFile(episode, path, completion)
                            : center.DownloadChoiceDanmuFile(episode, path, completion));
}

void CPlayerDanmuWindow::OnDanmuDataDownload(DanmuMode mode, const std::string& episode, bool ok,
                                             const WString& path) {
  // After a failed download, the list that LoadDanmuFile read from the cache stays in use.
  if (!ok) return;
  if (episode != episode_id_ || mode != CPlayerCtrlBox::GetDanmuMode()) {
    // It stays in the cache for a later opening of that episode.
    LOG(ERROR) << "CPlayerDanmuWindow::OnDanmuDataDownload danmu downloaded is out of time.";
    return;
  }
  const std::string text = ReadWhole(path);
  if (text.empty()) return;
  file_list_ = channel::danmu_parser::ParseDanmu(text);
  // No second is below 0, so the next pull takes the second now playing from the new list, even if
  // the cached one had already served it.
  last_shown_second_ = -1;
  RequestRealTimeDanmu(mode == DanmuMode::kSelected);
}

// The episode's id is bound to the answer, so OnRealTimeDanmuList can drop one that belongs to an
// episode no longer open.
void CPlayerDanmuWindow::RequestRealTimeDanmu(bool choice) {
  const PlayEpisodeSnapshot snapshot = model_.GetSnapshot();
  const std::string episode = snapshot.episode.episode_id;
  real_time_requests_.CancelTaskTokens();
  real_time_requests_.AddTaskToken(CDataCenter::GetInstance().RequestRealTimeDanmuList(
      std::to_string(snapshot.episode.drama_id), "EPISODE", episode, choice,
      CDataCenter::Parsed(
          channel::danmu_parser::ReadRealTimeDanmu,
          std::bind_front(&CPlayerDanmuWindow::OnRealTimeDanmuList, this, episode))));
}

void CPlayerDanmuWindow::OnRealTimeDanmuList(const std::string& episode,
                                             const api::Reply<channel::DanmuMap>& list) {
  if (episode != episode_id_) return;
  // Without it only the file's items fly, and none of an earlier list.
  real_time_list_ = list.record() ? *list.record() : channel::DanmuMap();
}

// Uploads are not cancelled here, so an item already being sent can still get its answer.
void CPlayerDanmuWindow::ForgetRequests() {
  for (CancelableClient& requests : file_requests_) requests.CancelTaskTokens();
  real_time_requests_.CancelTaskTokens();
}

// Hands each second's items to the lanes once. At 12,400 ms second 12 is due, and further calls do
// nothing until 13,000. After a jump from 12 to 40 only second 40 is pulled. A jump back brings
// nothing until last_shown_second_ is lowered or passed.
void CPlayerDanmuWindow::PullDueDanmu() {
  if (!box_ || box_->lanes().lane_count() <= 0) return;
  const int position = static_cast<int>(MotionNow());
  if (position <= 0) return;
  const int second = position / 1000;
  if (last_shown_second_ >= second) return;
  const auto lane_count = static_cast<std::size_t>(box_->lanes().lane_count());
  // The real-time items go first and so get the free lanes before the file's. The limit holds for
  // each list by itself, so up to twice the lane count may be offered, and the lanes refuse what
  // does not fit.
  for (const channel::DanmuMap* list : {&real_time_list_, &file_list_}) {
    const auto found = list->find(second);
    if (found == list->end()) continue;
    // Never more of one second than there are lanes: the rest would find no room anyway.
    const std::vector<channel::DanmuStruct> due(
        found->second.begin(), found->second.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           lane_count, found->second.size())));
    for (const channel::DanmuStruct& danmu : due) AddDanmu(danmu, 0);
  }
  // Set even when neither list had items, so an empty second is not looked up again.
  last_shown_second_ = second;
}

// `upload` is 0 for items from the lists. Any other number marks the user's own item, and
// OnUploadDanmuResponse finds it again by that number. The filter words apply to both kinds.
void CPlayerDanmuWindow::AddDanmu(const channel::DanmuStruct& danmu, int upload) {
  if (!box_) return;
  WString text = nbase::Utf8ToWide(danmu.d);
  if (text.empty()) return;
  if (!filter_words_.empty() && ContainsFilterWord(text, filter_words_)) return;
  DanmuDisplayItem item;
  item.text = std::move(text);
  item.own = upload != 0;
  item.upload = upload;
  // A refused item is dropped, not queued. A frame is needed only for one that a lane took, and
  // only while running.
  if (box_->lanes().AddDanmu(std::move(item)) && running_) RequestFrame();
}

// False means that nothing was shown or sent, and `sent` will not be called. True says only that
// the upload has begun; `sent` gets the outcome later.
bool CPlayerDanmuWindow::SendDanmu(const WString& text, std::function<void(bool sent)> sent) {
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn() || text.empty()) return false;
  const std::string utf8 = nbase::WideToUtf8(text);
  // Seen at once, whatever becomes of the upload.
  AddDanmu({.d = utf8}, ++uploads_);
  const bool vip = account.IsVip();
  // The service gets whole seconds: 12,400 ms becomes 12, and a position of 0 or less becomes 0.
  const int position = static_cast<int>(MotionNow());
  const std::map<std::string, std::string> params = {
      {"codeColor", vip ? "101" : "0"},
      {"content", utility::encrypt::url::UrlEncode(utf8)},
      {"displayType", vip ? "2" : "1"},
      {"fontColor", vip ? "14463824" : "16777215"},
      {"timeline", std::to_string(position > 0 ? position / 1000 : 0)},
      {"type", "EPISODE"},
      {"typeId", model_.episode().episode_id},
  };
  // uploads_ is copied into the callback, so a later SendDanmu does not change which item this
  // answer settles.
  upload_requests_.AddTaskToken(CDataCenter::GetInstance().UploadDanmu(
      account.token, params,
      CDataCenter::Parsed(json_util::ReadAck,
                          std::bind_front(&CPlayerDanmuWindow::OnUploadDanmuResponse, this,
                                          uploads_, std::move(sent)))));
  return true;
}

// The item may have left the lanes by now. Then no item matches, and the caller still hears the
// outcome.
void CPlayerDanmuWindow::OnUploadDanmuResponse(int upload, const std::function<void(bool)>& sent,
                                               const api::Reply<api::Ack>& answer) {
  const bool done = answer.IsRead();
  if (!done) LOG(ERROR) << "CPlayerDanmuWindow::OnUploadDanmuResponse upload danmu failed.";
  if (box_) {
    box_->lanes().ForEachItem([&](DanmuDisplayItem& item) {
      if (item.upload != upload) return;
      item.upload = 0;
      if (done) return;
      // Not the user's word on screen: the service did not take it.
      item.own = false;
      // The picture shows the item as the user's own, so it is dropped, and the next Advance
      // measures the item anew. A placed item keeps its position meanwhile.
      item.image = {};
      item.needs_measure = true;
    });
  }
  if (sent) sent(done);
}
