#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/album.h"
#include "QvClient/data/http/reply.h"

namespace channel {

// The values are stored.
enum class HistoryState : int {
  kNotUploaded = 0,
  kUploaded = 1,
  kFromService = 2,
};

// How far a season, or one episode of it, has been watched. Lengths are milliseconds.
struct HistoryAlbumStruct {
  std::string title;
  std::string seasonId;
  std::string episodeId;
  int episode = 0;
  std::string coverUrl;
  int totalLen = 0;
  int seekToPosition = 0;
  std::string closeMovieTime;
  std::string quality;
  int type = 0;                 // 1 for a film, 2 for a series.
  std::uint64_t localTime = 0;  // When it was last watched, in milliseconds since 1970.
  bool finish = false;
  int realPlayTime = 0;
  std::string id;  // The service's own.
  std::uint64_t userId = 0;
  std::uint64_t tag = 0;
  HistoryState state = HistoryState::kNotUploaded;
  std::string uid;  // The owner in the store: a user id, or the client id when signed out.

  bool IsEmpty() const { return episodeId.empty() && id.empty(); }

  bool operator==(const HistoryAlbumStruct&) const = default;
};

using HistoryList = std::vector<HistoryAlbumStruct>;

struct HistoryPageStruct {
  HistoryList content;
  int total = 0;
  bool end = false;
  int currentPage = 0;
};

// One span of time on the history page.
struct HistorySectionStruct {
  int id = -1;
  WString key;
  WString label;
  HistoryList items;
};

// A 4K trial that was used.
struct TryWatch4KStruct {
  std::string uid;
  std::string title;
  std::int64_t dramaId = 0;
  std::string episodeId;
  int time = 0;                 // Milliseconds watched.
  std::uint64_t timestamp = 0;  // Local time as yyyymmddhhmmss; set by the store.
};

namespace historyparser {

api::Reply<HistoryPageStruct> ReadHistoryData(std::string_view body);

// The body of an upload.
std::string SerializeHistory(const HistoryList& history);

// Newest first.
bool CompareByLocalTime(const HistoryAlbumStruct& a, const HistoryAlbumStruct& b);

// Drops the entries that name no episode or have no length.
void RemoveInvalidItems(HistoryList& history);

// Both sort `history` newest first and answer three sections, empty ones included: today (UTC),
// the six days before it, and back to sixty days. Older entries are in none.
std::vector<HistorySectionStruct> GroupHistoryByTime(HistoryList& history);
std::vector<SectionStruct> GroupHistoryForTip(HistoryList& history);

// The later entry of each season, newest first. Appends to `added` the seasons that `base` lacked,
// and to `replaced` the incoming entries that won over one of `base`.
HistoryList MergeHistory(const HistoryList& incoming, const HistoryList& base, HistoryList& added,
                         HistoryList& replaced);

}  // namespace historyparser
}  // namespace channel
