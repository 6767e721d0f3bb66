/*
 * Keeps the facts of the play and tells the followers which of them changed. Single writes
 * announce at once, while an Edit gathers the facts of several writes and announces them together,
 * so followers read a finished change and not its steps. Leaving a play needs an order:
 * ArchiveCurrentEpisode copies it while its page and episode are still there, and ClearEpisode
 * then empties them. ReportPreviousPlay hands the copy to the usage hook and makes room for the
 * next one.
 */
#include "QvClient/playback/play_session.h"

#include <algorithm>

// State and clock are both set before the announcement, so a subscriber that reads them back finds
// them in step. The owner's hook comes last. Publishing the same state again announces it again.
void PlaySession::Publish(PlayState new_state) {
  state_ = new_state;
  clock_.SetRunning(new_state == PlayState::kPlaying, nbase::Clock::now());
  Announce(PlayChange::kState);
  if (hooks_.state_changed) hooks_.state_changed(new_state);
}

void PlaySession::SetRate(float rate, std::int64_t drama) {
  clock_.SetRate(rate, nbase::Clock::now());
  rate_drama_id_ = drama;
  Announce(PlayChange::kRate);
}

void PlaySession::SetVolume(int volume) {
  volume_ = volume;
  Announce(PlayChange::kVolume);
}

// The exchange yields the old value, so writing the same value twice announces once. A failed page
// is told as a change of the drama.
void PlaySession::SetPageFailed(bool failed) {
  if (std::exchange(page_failed_, failed) != failed) Announce(PlayChange::kDrama);
}

void PlaySession::SetEngineStarted(bool started) {
  if (std::exchange(engine_started_, started) != started) Announce(PlayChange::kEngine);
}

void PlaySession::SetPendingQuality(std::string code) {
  pending_quality_ = std::move(code);
  Announce(PlayChange::kQuality);
}

// A page that arrives also ends an earlier failure; otherwise followers would go on reading the
// drama as failed.
void PlaySession::Edit::SetPage(const channel::DramaDetailStruct& page) {
  session_.detail_ = page;
  session_.page_failed_ = false;
  session_.qualities_ = page.watchInfo.sortedItems;
  touched_ |= PlayChange::kDrama | PlayChange::kQuality;
}

void PlaySession::Edit::SetQualities(std::vector<channel::QualityStruct> qualities) {
  session_.qualities_ = std::move(qualities);
  touched_ |= PlayChange::kQuality;
}

void PlaySession::Edit::SetSubtitles(bool visible, std::vector<channel::SubTitleStruct> subtitles,
                                     std::vector<channel::SubTitleStruct> list, int track) {
  session_.subtitles_visible_ = visible;
  session_.subtitles_ = std::move(subtitles);
  session_.subtitle_list_ = std::move(list);
  session_.subtitle_track_ = track;
  touched_ |= PlayChange::kSubtitles;
}

// Leaves the length as it is, unlike SetProgress, and marks only the facts that the caller names.
void PlaySession::Edit::SetPosition(int ms, PlayChange facts) {
  session_.clock_.SetPosition(ms, nbase::Clock::now());
  touched_ |= facts.facts();
}

void PlaySession::Edit::SetPendingQuality(std::string code) {
  session_.pending_quality_ = std::move(code);
  touched_ |= PlayChange::kQuality;
}

void PlaySession::Edit::SetProgress(int position_ms, int length_ms) {
  session_.clock_.SetPosition(position_ms, nbase::Clock::now());
  session_.length_ms_ = length_ms;
  touched_ |= PlayChange::kProgress;
}

void PlaySession::Edit::ClearLength() {
  if (std::exchange(session_.length_ms_, 0) != 0) touched_ |= PlayChange::kProgress;
}

// The set is emptied before the announcement, so the destructor after an explicit Tell finds 0 and
// stays silent, and later writes start a new set.
void PlaySession::Edit::Tell() {
  if (const unsigned touched = std::exchange(touched_, 0)) session_.Announce(touched);
}

// The result points into the page's own list, so it must not be kept across SetPage or
// ClearEpisode.
const channel::EpisodeStruct* PlaySession::FindListedEpisode() const {
  const auto found =
      std::ranges::find(detail_.episodeList, episode_.episode_id, &channel::EpisodeStruct::sid);
  return found == detail_.episodeList.end() ? nullptr : &*found;
}

// Also empty when the current episode is not listed. The null test has to come first: a found
// episode proves that the list has a last element to compare with.
std::string PlaySession::GetNextEpisodeId() const {
  const channel::EpisodeStruct* current = FindListedEpisode();
  return current && current != &detail_.episodeList.back() ? std::next(current)->sid : "";
}

const channel::QualityStruct* PlaySession::FindQuality(const std::string& code) const {
  const auto found = std::ranges::find(qualities_, code, &channel::QualityStruct::qualityCode);
  return found == qualities_.end() ? nullptr : &*found;
}

// With "HD" playing, HD is passed over as the current one and SD is returned if it is listed and
// playable. While try4k_playing is set, try4k_quality counts as the current one.
const channel::QualityStruct* PlaySession::SuggestLowerQuality() const {
  const std::string& current = episode_.try4k_playing ? episode_.try4k_quality : episode_.quality;
  if (current.empty() || current == "SD") return nullptr;
  for (const char* code : {"HD", "SD"}) {
    const channel::QualityStruct* quality = FindQuality(code);
    if (code != current && quality && quality->canPlay) return quality;
  }
  return nullptr;
}

void PlaySession::ArchiveCurrentEpisode(float rate, Edit& edit) {
  edit.Add(PlayChange::kSubtitles | PlayChange::kUsage);
  if (episode_.subtitle_mode != SubtitleMode::kOff)
    episode_.subtitle_mode = SubtitleMode::kAppended;
  // A request that is overtaken before it has played must not push out the last real play.
  if (!previous_ && !episode_.episode_id.empty()) {
    // Everything is copied, with the position as it stands now, so the clearing that follows
    // cannot reach it. Going from A to B and on to C before a report keeps A.
    previous_ = {detail_, episode_, length_ms_, position_ms(), rate};
  }
  episode_.resumed = false;
}

void PlaySession::ReportPreviousPlay() {
  if (!previous_) return;
  if (hooks_.left) {
    hooks_.left(previous_->detail, previous_->episode, previous_->length_ms, previous_->position_ms,
                previous_->rate);
  }
  // Dropped even without a hook, since a filled archive would keep ArchiveCurrentEpisode from
  // storing any later play.
  previous_.reset();
}

void PlaySession::ClearEpisode(Edit& edit) {
  // The fields below are written directly and not through the edit's setters, so their facts must
  // be named here. A new field that is cleared needs its fact in this list.
  edit.Add(PlayChange::kDrama | PlayChange::kEpisode | PlayChange::kQuality |
           PlayChange::kProgress | PlayChange::kTrial | PlayChange::kSubtitles |
           PlayChange::kStream | PlayChange::kUsage);
  detail_ = {};
  page_failed_ = false;
  qualities_.clear();
  clock_.SetPosition(0, nbase::Clock::now());
  // Reset field by field, because assigning a fresh record would also lose the choices that have
  // to survive.
  episode_.drama_id = 0;
  episode_.episode_id.clear();
  episode_.play_uuid.clear();
  episode_.quality.clear();
  episode_.quality_of_earlier_account = false;
  episode_.fee_mode = "vip";
  episode_.loaded_subtitles.clear();
  episode_.engine_tracks.clear();
  episode_.stream_subtitles.clear();
  subtitles_.clear();
  subtitle_list_.clear();
  subtitle_track_ = -1;
  episode_.ResetTry4K();
  episode_.episode_length_ms = 0;
  episode_.preroll_length_ms = 0;
  episode_.try4k_length_ms = 0;
  episode_.play_url.clear();
  episode_.origin_url.clear();
  episode_.local_url.clear();
}

// The last argument marks a retry: false while fault_replays is 0, true from the first replay on.
void PlaySession::ReportStage(analytics::PlayStage stage) const {
  if (hooks_.stage) hooks_.stage(stage, detail_, episode_, fault_replays != 0);
}

void PlaySession::ReportError(analytics::ErrorStage stage, const std::string& kind,
                              const std::string& text) const {
  if (hooks_.error) hooks_.error(stage, detail_, episode_, kind, text);
}
