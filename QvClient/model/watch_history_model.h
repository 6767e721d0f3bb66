#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  std::optional<WatchedEpisode> FindDrama(std::int64_t drama_id) const;
  // The position stored for an episode; 0 when there is none.
  int FindEpisodePosition(const std::string& episode_id) const;
  // How long `owner` has watched the drama, summed over its episodes; 0 when nothing is stored.
  int GetPlayedMs(const std::string& owner, std::int64_t drama_id) const;

  // Each of these tells the subscribers.
  // Puts the entry first, in place of its drama's older one.
  void Record(const channel::HistoryAlbumStruct& entry);
  // Reads the owner's entries again, as after a sign-in or a sign-out.
  void Reload();
  // Forgets the history of every owner.
  void Clear();

  // Writes the entries to the database, `now` or shortly. Changes nothing that a window shows.
  void Save(bool now) const;

  // The service's history, merged into the local one.

  // Changes with every Reload and Clear. A page of the service's history that was asked for under
  // another generation belongs to another user, or to what was cleared, and must be dropped.
  std::uint64_t GetGeneration() const { return generation_; }

  struct Merged {
    channel::HistoryList list;   // The whole history, newest first, one entry for each season.
    channel::HistoryList added;  // The page's seasons that the local history lacked.
  };
  // Merges a page that was asked for under `generation`, stamped with `owner`, keeps the result
  // and tells the subscribers. Nothing, with nothing changed, for a page of another generation.
  std::optional<Merged> MergeServicePage(channel::HistoryList page, std::uint64_t generation,
                                         const std::string& owner);

  // The local entries that the service has not received, the user's and the device's.
  channel::HistoryList GetNotUploaded() const;
  void MarkUploaded(const std::vector<std::string>& season_ids);

  void Subscribe(CChangeSignal<>::Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  CWatchHistoryModel() = default;

  std::atomic<std::uint64_t> generation_ = 1;
  CChangeSignal<> changed_;
};
