/*
 * Carries a play from the request to the opened stream. A play starts from a drama's page, whose
 * answer holds a stream, from the answer to a request for one episode, or at once from a local
 * file or a given address. Plays that the user starts first archive the old one and reset its part
 * of the record; answers arrive later, at handlers that check whether they still fit.
 * `awaits_play_data_` ties the two requests together: while an episode's address is on its way, an
 * arriving page fills the panel but starts nothing. Failures end either in "no resource" or in a
 * network error that can be retried.
 */
#include "QvClient/playback/play_pipeline.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/vod_url.h"
#include "utility/file_system.h"
#include "utility/net/network.h"

namespace {

// Stands in when an episode's request names no quality. The page requests send an empty quality as
// it is.
constexpr char kDefaultQuality[] = "HD";
// The service's value for "list the subtitle files".
constexpr int kWithSubtitles = 3;

// What the next play asks for, unless it names a quality: the user's pick, else the quality on
// show, unless an account that has gone picked that.
std::string CarriedQuality(const PlayEpisodeInfo& episode) {
  // With no pick and "HD" on show this gives "HD", or an empty string if an earlier account picked
  // that "HD".
  if (!episode.chosen_quality.empty()) return episode.chosen_quality;
  return episode.OwnQuality();
}

// The values of playRestricted.
constexpr int kPlayable = 1;
// Playable only through the page's trailers, so an empty trailer list makes it a refusal.
constexpr int kTrailersOnly = 2;

bool IsOffline() {
  return utility::network::GetNetworkState() == NET_STATE_DISCONNECTED;
}

// Any value other than the two above is a refusal, 0 included. A page that passes with
// kTrailersOnly has at least one trailer, which StartPageStream relies on.
bool IsRefused(const channel::DramaDetailStruct& page) {
  const int access = page.authorityInfo.playRestricted;
  return access != kPlayable && (access != kTrailersOnly || page.trailerList.empty());
}

bool HasTrailer(const channel::DramaDetailStruct& page, const std::string& id) {
  return std::ranges::any_of(page.trailerList,
                             [&](const auto& trailer) { return std::to_string(trailer.id) == id; });
}

using Edit = PlaySession::Edit;

}  // namespace

// A membership may have begun or ended since the user's record was fetched.
void CPlayPipeline::CheckRights(bool privilege) {
  // `privilege` is what the service's answer says of the user. The account is fetched again only
  // when that disagrees with the stored record, and not while the network is down, when the fetch
  // could not succeed.
  const auto& refresh = session_.hooks().refresh_account;
  if (refresh && privilege != CAccountModel::GetInstance().IsVip() && !IsOffline()) refresh();
}

// The flag has to fall with the play request: left set, it would make the next page's handler wait
// for an address that nobody has asked for, and start nothing.
void CPlayPipeline::CancelRequests() {
  page_request_.CancelTaskTokens();
  play_request_.CancelTaskTokens();
  awaits_play_data_ = false;
}

void CPlayPipeline::LeaveCurrentPlay(Edit& edit) {
  session_.Publish(PlayState::kNone);
  // Archiving comes before the stream is dropped and the fields below are reset, while the record
  // still describes the play that ends.
  session_.ArchiveCurrentEpisode(session_.rate(), edit);
  playback_.DropStream(edit);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kUsage | PlayChange::kTrial);
  episode.auto_played = false;
  episode.quality_switching = false;
  episode.try4k_ended = false;
  episode.continuous_kind = ContinuousKind::kFirst;
  // This ends the run of episodes, so a caller that continues one must read the count before it
  // gets here, as PlayEpisodeWithInfo does.
  episode.continuous_count = 0;
}

// The kind is set after LeaveCurrentPlay, which puts it back to kFirst. The drama and the episode
// are left for the caller to set.
void CPlayPipeline::BeginUserPlay(Edit& edit, const std::string& play_id, const PlaySource& source,
                                  ContinuousKind kind) {
  LeaveCurrentPlay(edit);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kUsage);
  episode.is_online = true;
  episode.play_uuid = play_id;
  episode.source_page = source.page;
  episode.source_group = source.group;
  episode.source_section = source.section;
  episode.source_channel = source.channel;
  episode.continuous_kind = kind;
}

// What the next play is to inherit must be read before this call, and what identifies it must be
// written after, as Play does with the quality and the play id.
void CPlayPipeline::ClearEpisode(Edit& edit) {
  session_.ClearEpisode(edit);
  session_.fault_replays = 0;
  playback_.watchdog().OnEpisodeChanged();
  view_.Clear();
}

// Asks for the drama's page alone; the page's own stream is what then plays, if `mode` is kPlay.
// No episode is named here: the id comes with the answer.
void CPlayPipeline::Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                         const PlaySource& source, ContinuousKind kind) {
  CancelRequests();
  Edit edit(session_);
  BeginUserPlay(edit, play_id, source, kind);
  const PlayEpisodeInfo& was = session_.episode();
  const std::string quality = CarriedQuality(was);
  ClearEpisode(edit);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kQuality);
  episode.drama_id = drama_id;
  episode.play_uuid = play_id;
  episode.quality = quality;
  // The drama's id has to be in the record before the page arrives, because the handler turns down
  // a page that names another drama.
  edit.Tell();
  page_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaDetail(
      CAccountModel::GetInstance().GetToken(),
      {.dramaId = drama_id,
       .quality = quality,
       .retry = IsCdnRetryDay(),
       .tria4k = CPlayerTrials::MayTry4K()},
      CDataCenter::Parsed(channel::drama_parser::ReadDetail,
                          std::bind_front(&CPlayPipeline::OnDramaDetailDataResponse, this, mode))));

  session_.Publish(PlayState::kRequesting);
  view_.ShowDramaLoading();
}

// Does not cancel a page request: a page of the same drama that is still on its way remains
// welcome, and InternalPlayId replaces only the pending play request.
void CPlayPipeline::PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                        const std::string& episode_id, int position_ms,
                                        const std::string& quality, const PlaySource& source,
                                        ContinuousKind kind) {
  Edit edit(session_);
  // Read before BeginUserPlay sets it to 0. From a count of 2, kNextEpisode gives 3,
  // kQualitySwitch keeps 2, and any other kind starts again at 0.
  const int played_in_a_row = session_.episode().continuous_count;
  BeginUserPlay(edit, play_id, source, kind);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kUsage);
  if (kind == ContinuousKind::kNextEpisode) episode.continuous_count = played_in_a_row + 1;
  if (kind == ContinuousKind::kQualitySwitch) episode.continuous_count = played_in_a_row;
  episode.drama_id = drama_id;

  // The user's pick wins over the quality asked for, which wins over the one carried on.
  const std::string asked =
      episode.chosen_quality.empty() && !quality.empty() ? quality : CarriedQuality(episode);
  view_.ShowPlayerWindow();
  InternalPlayId(edit, {.episode_id = episode_id, .quality = asked, .start = {position_ms}});
}

void CPlayPipeline::PlayLocalEpisode(const WString& path, const WString& title,
                                     const std::string& quality, const std::string& extra) {
  CancelRequests();
  Edit edit(session_);
  LeaveCurrentPlay(edit);
  // The report on the old play has to go out before ClearEpisode empties the record.
  session_.ReportPreviousPlay();
  ClearEpisode(edit);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kQuality);
  episode.is_online = false;
  episode.quality = quality;
  episode.local_extra = extra;
  edit.Tell();
  view_.ExitFullScreen();
  view_.ShowSidePanel(false);
  // "/videos/a.mp4" gives "a.mp4". Without a slash rfind returns npos, and npos + 1 wraps to 0, so
  // the whole path is shown.
  view_.SetTitle(title.empty() ? path.substr(path.rfind(u'/') + 1) : title);

  if (utility::fs::FileSystem::path_file_exists(path)) {
    session_.EditEpisode(PlayChange::kStream, [&](PlayEpisodeInfo& episode) {
      episode.local_url = player::FileUrl(nbase::WideToUtf8(path));
    });
    return playback_.DoInternalLocalPlay(0);
  }
  // By now the earlier play has been archived and cleared, so a missing file does not bring it
  // back: the player ends in kNoResource with nothing to play.
  view_.SetOnlineFeatures(false);
  session_.Publish(PlayState::kNoResource);
  view_.ShowNoResource();
  view_.ShowNotice(u"文件不存在");
}

void CPlayPipeline::ShowAndPlayUrl(const WString& title, const std::string& url) {
  CancelRequests();
  Edit edit(session_);
  LeaveCurrentPlay(edit);
  // The drama's page stays, since trailers are chosen from it; nothing of its episode does.
  PlayEpisodeInfo& episode =
      edit.episode(PlayChange::kEpisode | PlayChange::kProgress | PlayChange::kTrial |
                   PlayChange::kSubtitles | PlayChange::kStream);
  episode.episode_id.clear();
  episode.is_full_episode = false;
  // Takes the default of a fresh record, so that the fee mode of the episode before does not stick
  // to this address.
  episode.fee_mode = PlayEpisodeInfo().fee_mode;
  episode.episode_length_ms = 0;
  episode.preroll_length_ms = 0;
  episode.stream_subtitles.clear();
  episode.ResetTry4K();
  episode.origin_url = url;
  session_.fault_replays = 0;
  view_.SetTitle(title);
  playback_.watchdog().ResetPositionTracking(true);
  playback_.InternalPlayUrl(edit, edit, url, StartPosition::Exactly(0));
}

// Describes the same play going on, so it asks for the quality on show without the check in
// CarriedQuality of which account picked it.
CPlayPipeline::Request CPlayPipeline::Continue(int position_ms) const {
  return {session_.episode().episode_id, session_.episode().quality,
          StartPosition::Exactly(position_ms)};
}

void CPlayPipeline::InternalPlayId(Request request) {
  Edit edit(session_);
  InternalPlayId(edit, std::move(request));
}

// Every request for an episode's address passes through here. The request carries no drama, so the
// record's drama_id must be right before the call.
void CPlayPipeline::InternalPlayId(Edit& edit, Request request) {
  playback_.DropStream(edit);
  // A replay, or a switch of quality, names the same episode and so keeps its known length and the
  // count of fault replays. Resetting that count on each replay would make it useless as a limit.
  if (session_.episode().episode_id != request.episode_id) {
    PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kProgress);
    episode.episode_id = request.episode_id;
    episode.episode_length_ms = 0;
    session_.fault_replays = 0;
    playback_.watchdog().OnEpisodeChanged();
  }
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kTrial | PlayChange::kSubtitles);
  episode.ResetTry4K();
  episode.default_subtitle_request = request.default_subtitles;
  // The start position is on show while the address is still being fetched, and not the place
  // where the old stream stopped.
  edit.SetPosition(request.start.ms, PlayChange::kProgress);
  session_.Publish(PlayState::kRequesting);
  // The episode is the one asked for from now on, although its address is still to come.
  edit.Tell();

  play_request_.CancelTaskTokens();
  // From here until the answer comes, OnDramaDetailDataResponse neither starts the page's stream
  // nor changes the state on account of the page.
  awaits_play_data_ = true;
  // bind_front stores a copy of the request, so the handler still has the start position when the
  // answer comes. The default quality goes into the call only, not into that copy.
  play_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaPlay(
      CAccountModel::GetInstance().GetToken(),
      {.dramaId = episode.drama_id,
       .episodeSid = request.episode_id,
       .quality = request.quality.empty() ? kDefaultQuality : request.quality,
       .retry = request.retry || IsCdnRetryDay(),
       .tria4k = CPlayerTrials::MayTry4K()},
      request.with_subtitles ? kWithSubtitles : 0,
      CDataCenter::Parsed(
          channel::drama_parser::ReadPlay,
          std::bind_front(&CPlayPipeline::OnDramaPlayDataResponse, this, request))));
}

// Serves both Play and ReloadDramaPage; with kPageOnly the page is taken in but its stream is not
// opened.
void CPlayPipeline::OnDramaDetailDataResponse(DetailMode mode,
                                              const api::Reply<channel::DramaDetailStruct>& reply) {
  LOG_IF(ERROR, reply.IsFailed())
      << "CPlayerWindow::OnDramaDetailDataResponse request drama detail data failed.";
  if (!view_.IsOpen()) return;
  const channel::DramaDetailStruct* read = reply.record();
  if (!read) return OnDramaPageMissing(mode, reply.IsFailed());
  // The episode's drama is the one that plays. A page that names another does not fit; one whose
  // drama could not be read is taken for the drama that was asked for.
  const std::int64_t named = read->dramaInfo.dramaId;
  if (named > 0 && named != session_.episode().drama_id) {
    LOG(ERROR) << "CPlayerWindow::OnDramaDetailDataResponse page of drama "
               << read->dramaInfo.dramaId << " for " << session_.episode().drama_id;
    // Passing true treats the misfit as a failed answer, so a waiting play gets the retry overlay
    // and not "no resource".
    return OnDramaPageMissing(mode, true);
  }

  Edit edit(session_);
  edit.SetPage(*read);
  // Read from the session from here on, since that is where StartPageStream and FindListedEpisode
  // look the page up.
  const channel::DramaDetailStruct& page = session_.detail();
  // A page that comes after its episode's stream, asked for again once it had failed, is the first
  // word on what that episode costs.
  if (const auto* listed = session_.FindListedEpisode()) {
    if (listed->feeMode != session_.episode().fee_mode) {
      edit.episode(PlayChange::kEpisode).fee_mode = listed->feeMode;
    }
  }
  view_.SetTitle(nbase::Utf8ToWide(page.dramaInfo.title));
  CheckRights(page.privilege);

  // An episode that was asked for meanwhile has the last word, also on whether it can be played.
  const bool failed = !awaits_play_data_ &&
                      (IsRefused(page) || (mode == DetailMode::kPlay && !StartPageStream(edit)));
  // The page is shown even if its stream could not start, so the panel has the drama's episodes
  // and trailers beside the "no resource" overlay.
  ShowDramaPage(edit);
  if (failed) {
    return ShowNoResource("drama detail failed: play_url=" + page.watchInfo.m3u8.url +
                          ";play_restricted=" + std::to_string(page.authorityInfo.playRestricted));
  }
  // Ends kRequesting when the page opened nothing, either because only the page was wanted or
  // because it came without a stream address.
  if (!awaits_play_data_ && !engine_.HasMedia()) session_.Publish(PlayState::kPaused);
}

// Without a page the panel has nothing to show and nothing to ask about the drama; it offers to
// ask again. Unless its episode is on its way, nothing plays either.
void CPlayPipeline::OnDramaPageMissing(DetailMode mode, bool failed) {
  // The mark is set before the early return, so the panel can offer to ask again even while a
  // stream plays on.
  session_.SetPageFailed(true);
  if (mode == DetailMode::kPageOnly || awaits_play_data_ || engine_.HasMedia()) return;
  const std::string report = "drama detail failed: play_url=;play_restricted=0";
  // A failed request leaves open whether the drama can be played, so it gets the retry overlay. An
  // answer that came without a record is shown as "no resource".
  if (failed) return ShowNetworkFailure(report);
  ShowNoResource(report);
}

void CPlayPipeline::ReloadDramaPage() {
  const std::int64_t drama_id = session_.episode().drama_id;
  // The id is -1 while no drama is known, and then there is no page to ask for.
  if (drama_id < 1) return;
  page_request_.CancelTaskTokens();
  page_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaDetail(
      CAccountModel::GetInstance().GetToken(),
      {.dramaId = drama_id,
       .quality = session_.episode().OwnQuality(),
       .retry = IsCdnRetryDay(),
       .tria4k = CPlayerTrials::MayTry4K()},
      CDataCenter::Parsed(channel::drama_parser::ReadDetail,
                          std::bind_front(&CPlayPipeline::OnDramaDetailDataResponse, this,
                                          DetailMode::kPageOnly))));
}

// To be called only for a page that IsRefused has let pass. False means that the stream's address
// did not decode or the playback did not open it; a page without any address counts as true and
// leaves the player paused.
bool CPlayPipeline::StartPageStream(Edit& edit) {
  const channel::DramaDetailStruct& page = session_.detail();
  const channel::PlayInfoStruct& stream = page.watchInfo.m3u8;
  edit.episode(PlayChange::kSubtitles).default_subtitle_request = true;

  if (page.authorityInfo.playRestricted == kTrailersOnly) {
    // front() needs a list that is not empty, which IsRefused has checked for this value of
    // playRestricted.
    const channel::TrailerStruct& trailer = page.trailerList.front();
    PlayEpisodeInfo& episode = edit.episode(PlayChange::kEpisode | PlayChange::kQuality);
    episode.episode_id = std::to_string(trailer.id);
    episode.is_full_episode = false;
    episode.quality = stream.currentQuality;
    episode.quality_of_earlier_account = false;
    // What the opening changes goes into an edit of its own, apart from the page's changes, which
    // the caller tells later in ShowDramaPage.
    Edit opening(session_);
    playback_.InternalPlayUrl(edit, opening, trailer.url, StartPosition::Exactly(0));
    return true;
  }
  if (stream.url.empty()) return true;
  if (!StartStream(edit, stream, page.newSign, {})) return false;
  // Compared after StartStream, which may have just written the episode's id from the answer.
  // Before it, the record could still lack the id and a fitting trial would be passed over.
  if (page.tria4kPlayInfo.episodeSid == session_.episode().episode_id) {
    playback_.trials().PrepareTry4K(edit, page.tria4kPlayInfo, page.newSign);
  }
  return true;
}

void CPlayPipeline::ShowDramaPage(Edit& edit) {
  edit.Add(PlayChange::kDrama | PlayChange::kEpisode);
  // Told before the hook and the view run, so both find readers that already know the new page.
  edit.Tell();
  if (const auto& loaded = session_.hooks().detail_loaded) loaded();
  view_.ShowDramaPage();
}

void CPlayPipeline::OnDramaPlayDataResponse(const Request& request,
                                            const api::Reply<channel::PlayStruct>& reply) {
  // Cleared before any return below. An answer that failed must also end the wait, or later pages
  // would never start their stream.
  awaits_play_data_ = false;
  if (session_.state() == PlayState::kClosed) {
    LOG(INFO) << "CPlayerWindow::OnDramaPlayDataResponse player was closed, skip play.";
    return;
  }
  const channel::PlayStruct* play = reply.record();
  if (!play) {
    session_.Announce(PlayChange::kEpisode);
    const std::string report = "drama play failed: play_url=";
    return reply.IsFailed() ? ShowNetworkFailure(report) : ShowNoResource(report);
  }
  CheckRights(play->privilege);
  Edit edit(session_);
  // An answer without an address leaves the earlier list of qualities in place.
  if (!play->m3u8.url.empty()) edit.SetQualities(play->sortedItems);

  // Once a trial has ended, the play that follows it gets no new one; otherwise the regular stream
  // would lead straight back into a trial. Read up front, before StartStream works on the record.
  const bool follows_trial = session_.episode().try4k_ended;
  const bool started = StartStream(edit, play->m3u8, play->newSign, request.start);
  if (started && !follows_trial) {
    playback_.trials().PrepareTry4K(edit, play->tria4kPlayInfo, play->newSign);
  }
  edit.Tell();
  if (!started) ShowNoResource("drama play failed: play_url=" + play->m3u8.url);
}

// Shared by the page's answer and the episode's answer. If the address does not decode, it returns
// before it has changed the record.
bool CPlayPipeline::StartStream(Edit& edit, const channel::PlayInfoStruct& stream,
                                const std::string& new_sign, StartPosition start) {
  const VodPlayUrl url = DecodeVodPlayUrl(stream.url, new_sign, stream.ptype);
  if (url.play.empty()) return false;
  // Which episode plays was told as it was asked for; the answer tells it only if it differs.
  const PlayEpisodeInfo& asked = session_.episode();
  if (!stream.episodeSid.empty() && stream.episodeSid != asked.episode_id) {
    edit.episode(PlayChange::kEpisode).episode_id = stream.episodeSid;
  }
  // A trailer is an id found among the page's trailers and not among its episodes. An id on
  // neither list, as when the page has not come yet, counts as a full episode.
  const bool full =
      session_.FindListedEpisode() || !HasTrailer(session_.detail(), asked.episode_id);
  if (full != asked.is_full_episode) edit.episode(PlayChange::kEpisode).is_full_episode = full;
  PlayEpisodeInfo& episode =
      edit.episode(PlayChange::kQuality | PlayChange::kProgress | PlayChange::kStream);
  // The quality that the service granted replaces the one asked for. As this answer was given to
  // the present account, the mark of an earlier account falls too.
  episode.quality = stream.currentQuality;
  episode.quality_of_earlier_account = false;
  episode.origin_url = url.origin;
  episode.preroll_length_ms = stream.openingLength;
  playback_.subtitles().SetStreamSubtitles(stream.subtitle);
  Edit opening(session_);
  return playback_.InternalPlayUrl(edit, opening, url.play, start);
}

// Clears what belongs to the stream but keeps the drama, the episode and the quality, so that a
// retry can ask for the same again.
void CPlayPipeline::DropFailedStream(Edit& edit, const std::string& reason,
                                     const std::string& report) {
  // Nothing of the stream before may be offered for this one.
  playback_.subtitles().Clear();
  PlayEpisodeInfo& episode =
      edit.episode(PlayChange::kStream | PlayChange::kProgress | PlayChange::kTrial);
  episode.play_url.clear();
  episode.origin_url.clear();
  episode.preroll_length_ms = 0;
  // Without this, the next answer would still count as following a trial and would prepare none.
  episode.try4k_ended = false;
  session_.ReportError(analytics::ErrorStage::kStarting, reason, report);
}

void CPlayPipeline::ShowNoResource(const std::string& report) {
  Edit edit(session_);
  DropFailedStream(edit, "无权播放", report);
  // The service refuses a request that was signed by a wrong clock.
  if (const auto& sync = session_.hooks().sync_server_time) sync();
  // The emptied addresses are told before the state, so a reader that reacts to kNoResource does
  // not find those of the stream before.
  edit.Tell();
  session_.Publish(PlayState::kNoResource);
  view_.ShowNoResource();
  if (!view_.IsSmallWindow()) view_.ShowNoResourceNotice();
}

// The service could not be reached, or its answer did not read: nothing says that the drama
// cannot be played, so the retry overlay asks again.
void CPlayPipeline::ShowNetworkFailure(const std::string& report) {
  Edit edit(session_);
  DropFailedStream(edit, "网络错误", report);
  playback_.DropStream(edit);
  edit.Tell();
  session_.Publish(PlayState::kError);
  view_.ShowPlayerWindow();
  view_.ShowOverlay(PlayerOverlay::kNetworkError);
}
