#pragma once

#include <optional>
#include <string>

#include "QvClient/data/channel/history.h"
#include "QvClient/model/change_signal.h"

// Where a drama was left.
struct WatchedEpisode {
  std::string episode_id;
  int position_ms = 0;

  bool operator==(const WatchedEpisode&) const = default;
};

// The one owner of the watch history that the player records and that cards, the player's panel
// and the personal centre show. Entries live in the local store, newest first, under the owner who
// is signed in. Reads from any thread; changes and subscriptions on the UI thread.
class CWatchHistoryModel {
 public:
  static CWatchHistoryModel& GetInstance();

  channel::HistoryList GetList() const;
  std::optional<WatchedEpisode> FindDrama(int drama_id) const;
  // The position stored for an episode; 0 when there is none.
  int FindEpisodePosition(const std::string& episode_id) const;

  // Each of these tells the subscribers.
  // Puts the entry first, in place of its drama's older one.
  void Record(const channel::HistoryAlbumStruct& entry);
  // Reads the owner's entries again, as after a sign-in or a sign-out.
  void Reload();
  // Forgets the history of every owner.
  void Clear();

  // Writes the entries to the database, `now` or shortly. Changes nothing that a window shows.
  void Save(bool now) const;

  void Subscribe(CChangeSignal<>::Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  CWatchHistoryModel() = default;

  CChangeSignal<> changed_;
};
