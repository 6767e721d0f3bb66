#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "platform/base/clock.h"
#include "platform/base/weak_callback.h"

class PlaySession;
namespace channel {
struct HistoryAlbumStruct;
}

// Writes the user's progress in an online episode to the watch history, uploads that history, and
// counts the seconds really played. UI thread only.
class CWatchRecorder : public virtual nbase::SupportWeakCallback {
 public:
  enum class Upload { kWhenDue, kNow };

  explicit CWatchRecorder(const PlaySession& session) : session_(session) {}

  void OnStreamOpened();
  void OnMediaPlaying();
  // Records every ten seconds.
  void OnPositionChanged();
  // Makes the next position a recorded one.
  void OnSeek(Upload upload);
  // Once a second while the media plays.
  void CountPlayedSeconds();

  // Does nothing before the current stream has reported a position, so that a position can never
  // land under another episode.
  void RecordHistory(Upload upload);

  int played_seconds() const { return played_seconds_; }

 private:
  // The seconds counted are the account's that watched them: another account that signs in during
  // the stream starts from what it has stored of the episode.
  void FollowAccount();
  int LoadPlayedSeconds(const std::string& owner) const;
  // An online full episode of a known drama, whose stream has reported a position.
  bool IsRecordable() const;
  channel::HistoryAlbumStruct MakeRecord() const;
  void UploadHistory(const channel::HistoryAlbumStruct& record);
  void OnUploadHistoryResponse(const api::Reply<api::Ack>& last,
                               const std::vector<std::string>& seasons);
  void SavePlayInfo(const channel::HistoryAlbumStruct& record) const;
  void ReportFiveMinutesWatched() const;

  const PlaySession& session_;
  int record_count_ = 0;
  int last_recorded_second_ = 0;
  int played_seconds_ = 0;   // Of this stream.
  int earlier_seconds_ = 0;  // Of this episode, before this stream.
  std::string counted_for_;  // The owner in the local store whose seconds these are.
  nbase::Clock::time_point last_tick_;
  int last_counted_position_ = 0;
  CancelableClient requests_;
};

// Where the watch history has left that episode: nothing when it has no entry for it, 0 when the
// entry is at the episode's end.
std::optional<int> GetHistorySeekPosition(const std::string& episode_id);
