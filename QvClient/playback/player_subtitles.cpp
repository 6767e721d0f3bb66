/*
 * Fetches a stream's subtitle files, adds them to the engine as tracks, and draws the chosen one
 * over the picture itself where it can. The list is stored first, the downloads begin when the
 * media plays, and the last one to finish adds the files together. The engine gives them track
 * ids, which GetSubtitles matches to the files by their order. The name in drawn_ marks the file
 * being drawn, tracks_ keeps the last complete match, and ended_ answers for the engine once the
 * stream is over. Changes finish with Publish, which reads the result anew and tells the session.
 */
#include "QvClient/playback/player_subtitles.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/playback/player_engine.h"
#include "QvClient/playback/subtitle_cues.h"
#include "QvClient/playback/subtitle_download.h"
#include "platform/base/thread.h"
#include "utility/file_system.h"

using namespace std::chrono_literals;

namespace {

constexpr char kLog[] = "CPlayerWindow::LoadSubtitles [SUBTITLE] ";
constexpr ThreadId kDownloadThreads[] = {kThreadSubtitle1, kThreadSubtitle2, kThreadSubtitleEnd};
constexpr int kNoTrack = -1;

// The entry that the user chose last, or else the first. The list is not empty.
const channel::SubTitleStruct& FindPreferred(const CPlayerSubtitles::List& list) {
  // The result refers into `list`, which must outlive it. LoadSubtitles and AddDownloadedSubtitles
  // compare its address to find the preferred entry.
  const std::string name = CQvClientEnvManager::GetInstance().GetSettings().subtitle.name;
  const auto found = std::ranges::find(list, name, &channel::SubTitleStruct::name);
  return found == list.end() ? list.front() : *found;
}

bool IsCached(const channel::SubTitleStruct& entry) {
  return utility::fs::FileSystem::path_file_exists(nbase::Utf8ToWide(GetSubtitleCachePath(entry)));
}

}  // namespace

void CPlayerSubtitles::SetStreamSubtitles(List subtitles) {
  int track = kFirstUnloadedTrack;
  // Until the engine has a file, its entry carries a placeholder: three entries get
  // kFirstUnloadedTrack, then one less, then two less. They stay distinct, and Select knows them
  // by this range.
  for (channel::SubTitleStruct& entry : subtitles) entry.track = track--;
  PlaySession::Edit edit(session_);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kSubtitles);
  // Asked for without its subtitles, a stream lists none although it has them.
  if (!subtitles.empty() || episode.default_subtitle_request) {
    episode.has_subtitles = !subtitles.empty();
  }
  episode.stream_subtitles = std::move(subtitles);
  Publish(edit);
}

void CPlayerSubtitles::Clear() {
  PlaySession::Edit edit(session_);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kSubtitles);
  episode.stream_subtitles.clear();
  episode.has_subtitles = false;
  episode.loaded_subtitles.clear();
  episode.engine_tracks.clear();
  episode.subtitles_added = false;
  tracks_.clear();
  StopDrawing();
  Publish(edit);
}

// A new stream has a new set of engine tracks, so matches from the one before are dropped. Files
// that could not be drawn get another try.
void CPlayerSubtitles::OnMediaPlaying() {
  StopDrawing();
  undrawable_.clear();
  PlaySession::Edit edit(session_);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kSubtitles);
  episode.subtitles_added = false;
  episode.loaded_subtitles.clear();
  tracks_.clear();
  if (GetEdition().has_subtitles) LoadSubtitles(edit);
  entrance_.Arm(5s, [this] { ShowEntrance(); });
  Publish(edit);
}

void CPlayerSubtitles::LoadSubtitles(PlaySession::Edit& edit) {
  const PlayEpisodeInfo& episode = session_.episode();
  const List& list = episode.stream_subtitles;
  if (list.empty()) {
    LOG(INFO) << kLog << "subtitle list of " << episode.episode_id << " is empty.";
    return;
  }
  LOG(INFO) << kLog << "begin load subtitle of " << episode.episode_id << " count " << list.size();
  const channel::SubTitleStruct& preferred = FindPreferred(list);
  edit.episode(PlayChange::kSubtitles).preferred_subtitle = preferred.name;
  // Set before the first download starts, so that a finished one counts down from the full number.
  downloads_left_ = list.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The bound callback holds its own copy of the entry, so it does not depend on the session's
    // list staying as it is.
    const auto done = std::bind_front(&CPlayerSubtitles::OnSubtitleDownloaded, this, list[i],
                                      &list[i] == &preferred);
    // Files are dealt out to the three threads in turn, the fourth going to the first thread
    // again. A callback that comes after the media has changed is dropped and cannot disturb the
    // new stream's count.
    StartSubtitleDownload({kDownloadThreads[i % std::size(kDownloadThreads)], list[i],
                           session_.detail(), episode, session_.hooks().error,
                           engine_.WhileThisMedia(done)});
  }
}

void CPlayerSubtitles::OnSubtitleDownloaded(const channel::SubTitleStruct& entry, bool preferred,
                                            bool ok) {
  LOG(INFO) << kLog << "task finished: " << entry.name << (ok ? " succeed " : " failed ")
            << channel::WithoutQueries(entry.path);
  if (preferred && !ok && session_.episode().subtitle_mode != SubtitleMode::kEmbedded) {
    nbase::ThreadManager::PostDelayedTask(kThreadUi,
                                          engine_.WhileThisMedia([this] { ShowFailureTip(); }), 1s);
  }
  // Failures count down as well, so one missing file does not hold up the others. With three files
  // the count goes 2, 1, 0, and the third call adds what has arrived.
  if (--downloads_left_ > 0) {
    LOG(INFO) << kLog << "there is un finished download task, skip.";
    return;
  }
  AddDownloadedSubtitles();
}

// Adds the files in the order of the stream's list and not as they arrived, because GetSubtitles
// pairs them with the engine's tracks by position.
void CPlayerSubtitles::AddDownloadedSubtitles() {
  const PlayEpisodeInfo& episode = session_.episode();
  List loaded;
  for (const channel::SubTitleStruct& entry : episode.stream_subtitles) {
    if (IsCached(entry)) {
      loaded.push_back(entry);
    } else {
      LOG(INFO) << kLog << "subtitle file not exists:" << entry.name
                << " url:" << channel::WithoutQueries(entry.path);
    }
  }
  LOG(INFO) << kLog << "prepare load subtitle " << loaded.size() << " in "
            << episode.stream_subtitles.size();
  // Adding the files twice would give the engine more tracks than loaded_subtitles has entries,
  // and GetSubtitles could no longer match them.
  if (episode.subtitles_added) {
    LOG(ERROR) << kLog << "subtitles loaded before, skip now.";
    return;
  }
  if (loaded.empty()) {
    LOG(ERROR) << kLog << "subtitles list is empty.";
    return;
  }
  PlaySession::Edit edit(session_);
  PlayEpisodeInfo& adding = edit.episode(PlayChange::kSubtitles);
  adding.loaded_subtitles = std::move(loaded);
  // Notes the tracks that the engine has of its own before any file is added, so that GetSubtitles
  // can leave them out.
  adding.engine_tracks.clear();
  for (const player::Subtitle& track : engine_.GetSubtitleList()) {
    adding.engine_tracks.push_back(track.id);
  }
  const bool visible = episode.subtitle_mode == SubtitleMode::kAppended;
  const List& added = episode.loaded_subtitles;
  const channel::SubTitleStruct& preferred = FindPreferred(added);
  for (std::size_t i = 0; i < added.size(); ++i) {
    const channel::SubTitleStruct& entry = added[i];
    const std::string path = GetSubtitleCachePath(entry);
    // A cache that is being cleared meanwhile.
    if (!IsCached(entry)) {
      LOG(ERROR) << kLog << "subtitle file not exists, stop loading any subtitle:" << entry.name
                 << " path:" << path << " url:" << channel::WithoutQueries(entry.path);
      return Publish(edit, visible);
    }
    // The engine shows the chosen file only when the cover cannot.
    const bool chosen = visible && &entry == &preferred;
    // Draw is tried only for the chosen file. The others are added unselected, ready for a later
    // choice.
    engine_.AddSubtitle(path, chosen && !Draw(entry));
    LOG(INFO) << kLog << "subtitle added " << i << " of " << added.size() << " " << entry.name
              << " path:" << path << " url:" << channel::WithoutQueries(entry.path);
  }
  adding.subtitles_added = true;
  Publish(edit, visible);
}

// With two files added but one track listed so far, the sizes differ and this returns. When the
// second is listed, the match succeeds and the button appears.
void CPlayerSubtitles::OnTrackAdded() {
  constexpr char kName[] = "CPlayerWindow::OnPlayerStateChanged [SUBTITLE] ";
  List loaded = GetSubtitles();
  if (loaded.empty()) {
    LOG(ERROR) << kName << "PlayerState_SubtitleChanged skip enable subtitle.";
    return;
  }
  tracks_ = std::move(loaded);
  view_.ShowSubtitleButton();
  LOG(INFO) << kName << "PlayerState_SubtitleChanged enable subtitle.";
  // Should the engine take up a file's track by itself, the cover draws it instead.
  const int engine_track = engine_.GetSubtitle();
  if (engine_track >= 0 &&
      std::ranges::count(tracks_, engine_track, &channel::SubTitleStruct::track)) {
    ChooseTrack(engine_track);
  }
  Publish();
}

// Offers the pop-up also when the files never arrived.
void CPlayerSubtitles::ShowEntrance() {
  const PlayEpisodeInfo& episode = session_.episode();
  if (episode.is_full_episode && episode.has_subtitles && episode.is_online) {
    view_.ShowSubtitleButton();
  }
  LOG(INFO) << "CPlayerWindow::OnTimer timer triggered, force show subtitle entrance.";
}

void CPlayerSubtitles::OnStreamEnded() {
  // Both answers are taken before ended_ is set, since the getters read from it afterwards, and
  // before StopDrawing, since GetTrack needs drawn_.
  EndedStream ended{GetSubtitles(), GetTrack()};
  ended_ = std::move(ended);
  StopDrawing();
  Publish();
}

void CPlayerSubtitles::OnStreamDropped() {
  entrance_.Cancel();
  // From here on the getters ask the engine again instead of the ended stream.
  ended_.reset();
  tracks_.clear();
  StopDrawing();
  Publish();
}

// Returns the loaded files with the engine's ids. If the engine had track 2 and then lists 2, 3
// and 4 for two loaded files, 2 is left out and the files get 3 and 4. When the numbers differ,
// the last match is returned, or nothing if there was none.
CPlayerSubtitles::List CPlayerSubtitles::GetSubtitles() const {
  if (ended_) return ended_->tracks;
  const PlayEpisodeInfo& episode = session_.episode();
  std::vector<player::Subtitle> added = engine_.GetSubtitleList();
  std::erase_if(added, [&](const player::Subtitle& track) {
    return track.id < 0 || std::ranges::count(episode.engine_tracks, track.id) > 0 ||
           track.name.find("Closed captions") != std::string::npos;
  });
  if (added.size() != episode.loaded_subtitles.size()) {
    if (!tracks_.empty()) return tracks_;
    LOG(ERROR) << "CPlayerWindow::GetSubtitles player subtitle list size not match m3u8 subtitle "
                  "list size.";
    return {};
  }
  List loaded = episode.loaded_subtitles;
  for (std::size_t i = 0; i < loaded.size(); ++i) loaded[i].track = added[i].id;
  // Kept for the stream: the engine may list its tracks fully only between two track events, and
  // forgets them before the end is heard of.
  if (!loaded.empty()) tracks_ = loaded;
  return loaded;
}

// The stream's whole list: an entry whose name is among the loaded files gets the engine's id, and
// the rest keep their placeholders.
CPlayerSubtitles::List CPlayerSubtitles::GetSubtitleList() const {
  const List loaded = GetSubtitles();
  List all = session_.episode().stream_subtitles;
  for (channel::SubTitleStruct& entry : all) {
    const auto found = std::ranges::find(loaded, entry.name, &channel::SubTitleStruct::name);
    if (found != loaded.end()) entry.track = found->track;
  }
  return all;
}

// A number of zero or more is a track and is chosen. A placeholder means that the file is not
// loaded, so the choice stays and a notice appears, unless that file is the one on show.
void CPlayerSubtitles::Select(int track) {
  if (track >= 0) ChooseTrack(track);
  // The file on show may be drawn before the engine has given it a track.
  if (track <= kFirstUnloadedTrack && track != GetTrack()) ShowFailureTip();
  Publish();
}

// The drawn file is looked up before the engine is asked, because ChooseTrack turns the engine's
// own subtitles off while a file is drawn.
int CPlayerSubtitles::GetTrack() const {
  if (ended_) return ended_->shown;
  if (drawn_) {
    const List list = GetSubtitleList();
    const auto found = std::ranges::find(list, *drawn_, &channel::SubTitleStruct::name);
    if (found != list.end()) return found->track;
  }
  return engine_.GetSubtitle();
}

void CPlayerSubtitles::SetTrack(int track) {
  ChooseTrack(track);
  Publish();
}

// After the end the choice is only remembered. Before it, a loaded file is drawn if possible, and
// anything else, such as a track of the stream itself or none, is left to the engine.
void CPlayerSubtitles::ChooseTrack(int track) {
  if (ended_) {
    ended_->shown = track;
    return;
  }
  const List loaded = GetSubtitles();
  const auto file = std::ranges::find(loaded, track, &channel::SubTitleStruct::track);
  if (track >= 0 && file != loaded.end() && Draw(*file)) {
    // Without this the engine could show the same text beneath the drawn one.
    engine_.SetSubtitle(kNoTrack);
    return;
  }
  StopDrawing();
  engine_.SetSubtitle(track);
}

// True when the file is on show afterwards. A failure is remembered by name until the next stream
// plays, so the file is not read again at each choice.
bool CPlayerSubtitles::Draw(const channel::SubTitleStruct& entry) {
  if (drawn_ == entry.name) return true;
  if (undrawable_.contains(entry.name)) return false;
  // A cached file is small, and reading it at once keeps the choice and the picture in step.
  std::string content;
  SubtitleCues cues;
  if (utility::fs::FileSystem::load_local_string_file(
          nbase::Utf8ToWide(GetSubtitleCachePath(entry)), content)) {
    cues = SubtitleCues::FromSrt(content);
  }
  // An unreadable file and one without usable cues both end here. The previous drawing is removed
  // too, since the caller turns to the engine.
  if (cues.empty()) {
    LOG(ERROR) << kLog
               << "no cue of the subtitle file can be drawn, the player shows it:" << entry.name;
    undrawable_.insert(entry.name);
    StopDrawing();
    return false;
  }
  view_.DrawSubtitles(std::move(cues));
  drawn_ = entry.name;
  return true;
}

void CPlayerSubtitles::StopDrawing() {
  drawn_.reset();
  view_.HideSubtitles();
}

// Showing picks the first track with an id of zero or more, which may be one of the stream's own.
// With no such track, or when hiding, none is chosen.
void CPlayerSubtitles::ShowSubtitle(bool visible) {
  PlaySession::Edit edit(session_);
  if (ended_) {
    ended_->shown = visible && !ended_->tracks.empty() ? ended_->tracks.front().track : kNoTrack;
    return Publish(edit, visible);
  }
  const std::vector<player::Subtitle> tracks = engine_.GetSubtitleList();
  const auto first = std::ranges::find_if(tracks, [](const auto& track) { return track.id >= 0; });
  ChooseTrack(visible && first != tracks.end() ? first->id : kNoTrack);
  Publish(edit, visible);
}

void CPlayerSubtitles::Publish() {
  PlaySession::Edit edit(session_);
  Publish(edit);
}

void CPlayerSubtitles::Publish(PlaySession::Edit& edit) {
  Publish(edit, session_.subtitles_visible());
}

// The lists and the track are read at this moment, so a caller must make its change first.
void CPlayerSubtitles::Publish(PlaySession::Edit& edit, bool visible) {
  edit.SetSubtitles(visible, GetSubtitles(), GetSubtitleList(), GetTrack());
  edit.Tell();
}

void CPlayerSubtitles::ShowFailureTip() {
  view_.ShowNotice(u"字幕加载失败，请重试");
}
