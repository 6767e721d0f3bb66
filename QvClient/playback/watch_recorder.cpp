/*
 * Turns the session's position into watch history records, uploads and a count of seconds watched.
 * OnStreamOpened clears the counters and loads what the account watched of the episode earlier;
 * OnMediaPlaying then sets the clock and position that CountPlayedSeconds measures from.
 * OnPositionChanged decides when to record, and RecordHistory hands one record to the history
 * model, at times to the service, and to the local play info. FollowAccount runs before seconds
 * are added or recorded, so they stay with the account that watched them.
 */
#include "QvClient/playback/watch_recorder.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/login/user.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/playback/play_session.h"
#include "utility/time.h"

namespace {

constexpr int kRecordEverySeconds = 10;
constexpr int kLastSecondMs = 1000;
// At one record every ten seconds, this comes to an upload about every five minutes of steady
// playing.
constexpr int kUploadEveryRecords = 30;
// From then on the service lets the user review the drama.
constexpr int kCommentAfterSeconds = 300;

std::string CoverUrl(const channel::DramaInfoStruct& drama) {
  if (!drama.imageList.empty() && !drama.imageList.front().url.empty()) {
    return drama.imageList.front().url;
  }
  return drama.cover3Url.empty() ? drama.cover : drama.cover3Url;
}

}  // namespace

std::optional<int> GetHistorySeekPosition(const std::string& episode_id) {
  if (episode_id.empty()) return std::nullopt;
  const channel::HistoryList history = CWatchHistoryModel::GetInstance().GetList();
  const auto found =
      std::ranges::find(history, episode_id, &channel::HistoryAlbumStruct::episodeId);
  if (found == history.end()) return std::nullopt;
  // Resumed there, an episode that was watched to its end would end again at once.
  const bool at_end =
      found->totalLen > 0 && found->seekToPosition >= found->totalLen - kLastSecondMs;
  // With a length of 2,700,000 ms, a position of 2,699,000 answers 0, while 2,698,999 is resumed
  // as it is. A length of 0 skips the check.
  return at_end ? 0 : found->seekToPosition;
}

void CWatchRecorder::OnStreamOpened() {
  record_count_ = 0;
  last_recorded_second_ = 0;
  played_seconds_ = 0;
  counted_for_ = CLocalData::GetInstance().GetOwnerId();
  // Loaded before this stream saves anything: SavePlayInfo stores the total, so reading it again
  // later would count this stream's seconds twice.
  earlier_seconds_ = LoadPlayedSeconds(counted_for_);
}

int CWatchRecorder::LoadPlayedSeconds(const std::string& owner) const {
  channel::HistoryAlbumStruct stored;
  const bool known = CLocalData::GetInstance().LoadPlayInfoFromDB(
      owner, session_.episode().drama_id, session_.episode().episode_id, stored);
  return known ? stored.realPlayTime / 1000 : 0;
}

void CWatchRecorder::FollowAccount() {
  const std::string owner = CLocalData::GetInstance().GetOwnerId();
  if (owner == counted_for_) return;
  if (played_seconds_ > 0 && IsRecordable()) {
    channel::HistoryAlbumStruct record = MakeRecord();
    // MakeRecord fills in the present account, so the owner is set back to the one that watched.
    record.uid = counted_for_;
    record.realPlayTime += earlier_seconds_ * 1000;
    SavePlayInfo(record);
  }
  counted_for_ = owner;
  played_seconds_ = 0;
  earlier_seconds_ = LoadPlayedSeconds(owner);
}

bool CWatchRecorder::IsRecordable() const {
  const PlayEpisodeInfo& episode = session_.episode();
  return episode.is_online && episode.is_full_episode && episode.drama_id != -1 &&
         !episode.episode_id.empty() && session_.length_ms() > 0;
}

// Has to run when playing starts or resumes, or the next CountPlayedSeconds would take the pause
// for time watched.
void CWatchRecorder::OnMediaPlaying() {
  last_tick_ = nbase::Clock::now();
  last_counted_position_ = session_.position_ms();
}

void CWatchRecorder::OnPositionChanged() {
  const int second = session_.position_ms() / 1000;
  const bool is_first = last_recorded_second_ < 1;
  if (!is_first && second - last_recorded_second_ < kRecordEverySeconds) return;
  RecordHistory(is_first ? Upload::kNow : Upload::kWhenDue);
  // Kept at 1 or more, since a lower value makes the next position a first one. A record at second
  // 0 sets 1, and the next is due at second 11.
  last_recorded_second_ = std::max(second, 1);
  LOG(INFO) << "CPlayerWindow::OnPlayerPositionChanged on position changed:"
            << session_.position_ms();
}

void CWatchRecorder::OnSeek(Upload upload) {
  // For kNow, 0 makes the next position count as the first, which uploads. Otherwise the mark goes
  // back one interval: at 125 s it becomes 115, so 125 is due.
  last_recorded_second_ =
      upload == Upload::kNow ? 0 : session_.position_ms() / 1000 - kRecordEverySeconds;
  last_counted_position_ = session_.position_ms();
}

void CWatchRecorder::CountPlayedSeconds() {
  const nbase::Clock::time_point now = nbase::Clock::now();
  // Whole seconds: what is left over is dropped.
  const auto elapsed = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(now - std::exchange(last_tick_, now))
          .count());
  // Time counts only if the position has moved forward. The clock was already advanced above, so
  // the seconds of a stall are dropped, not added to the next tick.
  if (std::exchange(last_counted_position_, session_.position_ms()) >= session_.position_ms())
    return;
  FollowAccount();
  const int before = earlier_seconds_ + played_seconds_;
  played_seconds_ += elapsed;
  // True only in the tick that crosses the mark: 299 plus 1 reports, 300 plus 1 does not. Seconds
  // from earlier streams of the episode count as well.
  if (before < kCommentAfterSeconds && before + elapsed >= kCommentAfterSeconds) {
    ReportFiveMinutesWatched();
  }
}

void CWatchRecorder::ReportFiveMinutesWatched() const {
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn() || session_.episode().drama_id < 1) return;
  CDataCenter::GetInstance().RequestCommentStatusReport(
      account.token, account.user.id, session_.episode().drama_id,
      CDataCenter::Parsed(json_util::ReadAck, [](const api::Reply<api::Ack>& reply) {
        constexpr char kName[] = "CPlayerWindow::OnCommentStatusReportResponse ";
        LOG_IF(ERROR, !reply.IsRead()) << kName << "report comment status failed.";
        LOG_IF(INFO, reply.IsRead()) << kName << "comment status reported.";
      }));
}

void CWatchRecorder::RecordHistory(Upload upload) {
  if (!IsRecordable()) return;
  FollowAccount();

  channel::HistoryAlbumStruct record = MakeRecord();
  CWatchHistoryModel::GetInstance().Record(record);
  // The count stands on the left so that it rises with immediate uploads too; on the right, the
  // short circuit would skip it.
  const bool due = ++record_count_ % kUploadEveryRecords == 0 || upload == Upload::kNow;
  if (due && CAccountModel::GetInstance().IsSignedIn()) {
    UploadHistory(record);
  } else {
    CWatchHistoryModel::GetInstance().Save(false);
  }
  // The earlier seconds are added only now: the history model and the upload above get this
  // stream's alone.
  record.realPlayTime += earlier_seconds_ * 1000;
  SavePlayInfo(record);
}

// `realPlayTime` covers this stream only; callers add `earlier_seconds_` where they need the
// episode's total. An episode that is not listed gets number 1.
channel::HistoryAlbumStruct CWatchRecorder::MakeRecord() const {
  const channel::DramaInfoStruct& drama = session_.detail().dramaInfo;
  const channel::EpisodeStruct* listed = session_.FindListedEpisode();
  const std::uint64_t now = utility::time::GetCurrentTimestampInMS();
  const int length = session_.GetDisplayLength();
  return {.title = drama.title,
          .seasonId = std::to_string(session_.episode().drama_id),
          .episodeId = session_.episode().episode_id,
          .episode = listed ? listed->episodeNo : 1,
          .coverUrl = CoverUrl(drama),
          .totalLen = length,
          .seekToPosition = session_.position_ms(),
          .closeMovieTime = utility::time::GetDateStringOfTimestampInS(now / 1000),
          .quality = session_.episode().quality,
          .type = drama.dramaType == "MOVIE" ? 1 : 2,
          .localTime = now,
          .finish = session_.position_ms() >= length,
          .realPlayTime = played_seconds_ * 1000,
          .uid = CLocalData::GetInstance().GetOwnerId()};
}

void CWatchRecorder::UploadHistory(const channel::HistoryAlbumStruct& record) {
  channel::HistoryList waiting;
  CLocalData::GetInstance().LoadNotUploadedHistory(waiting);
  // The new record replaces what still waits for the same drama, so the upload holds one entry for
  // it.
  std::erase_if(waiting, [&](const auto& entry) { return entry.seasonId == record.seasonId; });
  waiting.push_back(record);
  requests_.AddTaskToken(CDataCenter::GetInstance().UploadHistory(
      CAccountModel::GetInstance().GetToken(), waiting,
      std::bind_front(&CWatchRecorder::OnUploadHistoryResponse, this)));
}

// `seasons` are those of the batches that were accepted; the others go with the next upload.
void CWatchRecorder::OnUploadHistoryResponse(const api::Reply<api::Ack>& last,
                                             const std::vector<std::string>& seasons) {
  LOG_IF(ERROR, !last.IsRead())
      << "CPlayerWindow::OnUploadHistoryResponse upload history failed:"
      << (last.refusal() ? json_util::Quote(last.refusal()->code + " " + last.refusal()->msg) : "");
  // Done after a failure too, because `seasons` may name batches accepted before the last one.
  CLocalData::GetInstance().UpdateHistoryUploadState(seasons, true);
  CWatchHistoryModel::GetInstance().Save(false);
}

// The owner comes from the record, since FollowAccount also saves for the previous account. A
// record with less play time than the stored one is dropped whole, position included; an equal one
// is saved, so a new position gets through.
void CWatchRecorder::SavePlayInfo(const channel::HistoryAlbumStruct& record) const {
  constexpr char kName[] = "CPlayerWindow::RecordHistory ";
  auto& store = CLocalData::GetInstance();
  channel::HistoryAlbumStruct stored;
  if (!store.LoadPlayInfoFromDB(record.uid, session_.episode().drama_id, record.episodeId,
                                stored)) {
    const bool inserted = store.InsertPlayInfoIntoDB(record);
    LOG(INFO) << kName << "insert play info " << (inserted ? "succeed." : "failed.");
  } else if (record.realPlayTime < stored.realPlayTime) {
    LOG(ERROR) << kName << "save play info error: " << stored.realPlayTime << " : "
               << record.realPlayTime;
  } else {
    const bool saved = store.SavePlayInfoToDB(record);
    LOG(INFO) << kName << "save play info " << (saved ? "succeed:" : "failed:") << record.episodeId
              << " real played :" << record.realPlayTime;
  }
}
