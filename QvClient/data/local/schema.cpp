/*
 * Declares the tables of the store in one place: their columns, keys and the rule that each
 * column's text must meet. The same declarations yield the statements that create the tables,
 * through Schema, and the checks that a salvaged value must pass, through RuleOf. Each column ties
 * a member of a record type to a name, an SQL type and, where the type alone does not suffice, a
 * rule. A new table has to be added both to Schema and to RuleOf.
 */
#include "QvClient/data/local/schema.h"

#include <algorithm>
#include <charconv>

#include "QvClient/data/json/json_util.h"

namespace local_data {

// Accepts the printable ASCII characters from '!' to '~', quotation marks included, and an empty
// text too. Bytes of 0x80 and above fail whether char is signed or not: as negative numbers they
// miss the first bound, as positive ones the second.
bool IsEntityTag(std::string_view text) {
  return text.size() <= json_util::kMaxShortTextBytes &&
         std::ranges::all_of(text, [](char c) { return c > ' ' && c < 0x7F; });
}

namespace {

constexpr std::size_t kMaxOwner = 100;
// Counted in bytes. It exceeds the VARCHAR(512) of LOCAL_PATH, which SQLite does not enforce.
constexpr std::size_t kMaxPath = 4096;
// Enough for 999,999,999,999 bytes.
constexpr std::size_t kMaxSizeDigits = 12;

// Compares with ASCII directly, so it depends on no locale and takes a negative char without harm.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A user's id, or the client's: a digest or a GUID.
bool IsOwner(std::string_view text) {
  return !text.empty() && text.size() <= kMaxOwner && std::ranges::all_of(text, [](char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
           c == '{' || c == '}';
  });
}

// A path, or none yet. Folders were once stored as they were typed, relative ones too, and the
// episodes there stay the user's.
bool IsPath(std::string_view text) {
  return text.size() <= kMaxPath &&
         std::ranges::none_of(text, [](char c) { return c >= 0 && c < ' '; });
}

// An address that is fetched as it stands, where white space could only be damage.
bool IsFetchedAddress(std::string_view text) {
  return json_util::IsAddress(text) &&
         std::ranges::none_of(text, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
}

// A count of bytes, or none yet.
bool IsSize(std::string_view text) {
  // An empty text passes, a sign or a decimal point does not.
  return text.size() <= kMaxSizeDigits && std::ranges::all_of(text, IsDigit);
}

bool IsDownloadState(std::string_view text) {
  using channel::DownloadTaskState;
  if (text.empty()) return true;  // Reads as kNone.
  int state = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), state);
  // The number must fill the text: "1x" stops before the x and is refused. The bounds rely on
  // kNone being the lowest state and kReset the highest, so a state added after kReset has to move
  // the upper one.
  return error == std::errc() && end == text.data() + text.size() &&
         state >= static_cast<int>(DownloadTaskState::kNone) &&
         state <= static_cast<int>(DownloadTaskState::kReset);
}

constexpr Rule kOwner = IsOwner;
constexpr Rule kId = json_util::IsIdText;
constexpr Rule kAddress = json_util::IsAddress;
constexpr Rule kFetched = IsFetchedAddress;
constexpr Rule kShort = json_util::IsShortText;
constexpr Rule kPath = IsPath;
constexpr Rule kSize = IsSize;
constexpr Rule kState = IsDownloadState;
constexpr Rule kTag = IsEntityTag;

using Watched = channel::HistoryAlbumStruct;
// Both tables of watched entries use this list and differ in their key alone. A column without a
// rule, such as EPISODE, is checked for its type and nothing more.
constexpr Column<Watched> kWatchedColumns[] = {
    Column<Watched>::Of<&Watched::uid>("UID", "TEXT NOT NULL", kOwner),
    Column<Watched>::Of<&Watched::seasonId>("SEASON_ID", "TEXT NOT NULL", kId),
    Column<Watched>::Of<&Watched::episodeId>("EPISODE_ID", "TEXT NOT NULL", kId),
    Column<Watched>::Of<&Watched::title>("TITLE", "TEXT", kShort),
    Column<Watched>::Of<&Watched::episode>("EPISODE", "INT"),
    Column<Watched>::Of<&Watched::coverUrl>("COVER_URL", "TEXT", kAddress),
    Column<Watched>::Of<&Watched::totalLen>("TOTAL_LEN", "INT"),
    Column<Watched>::Of<&Watched::seekToPosition>("SEEK_TO_POSITION", "INT"),
    Column<Watched>::Of<&Watched::closeMovieTime>("CLOSE_MOVIE_TIME", "TEXT", kShort),
    Column<Watched>::Of<&Watched::quality>("QUALITY", "TEXT", kShort),
    Column<Watched>::Of<&Watched::type>("TYPE", "INT"),
    Column<Watched>::Of<&Watched::localTime>("LOCAL_TIME", "INT"),
    Column<Watched>::Of<&Watched::finish>("FINISH", "INT"),
    Column<Watched>::Of<&Watched::realPlayTime>("REAL_PLAY_TIME", "INT"),
    Column<Watched>::Of<&Watched::state>("STATE", "INT"),
};
// One row for each owner and season, so a later episode of a season shares the row of the earlier
// one.
constexpr std::string_view kSeasonKey[] = {"UID", "SEASON_ID"};
// Adds the episode, which gives each one a row of its own; the 4K trials use this key too.
constexpr std::string_view kEpisodeKey[] = {"UID", "SEASON_ID", "EPISODE_ID"};

using Trial = channel::TryWatch4KStruct;
// SEASON_ID is an integer here and text in the other tables, yet the same rule serves, since it is
// given the number's decimal text.
constexpr Column<Trial> kTrialColumns[] = {
    Column<Trial>::Of<&Trial::uid>("UID", "TEXT NOT NULL", kOwner),
    Column<Trial>::Of<&Trial::dramaId>("SEASON_ID", "INT NOT NULL", kId),
    Column<Trial>::Of<&Trial::episodeId>("EPISODE_ID", "TEXT NOT NULL", kId),
    Column<Trial>::Of<&Trial::title>("TITLE", "TEXT", kShort),
    Column<Trial>::Of<&Trial::time>("TIME", "INT"),
};

using Popup = channel::PopupWindowItemStruct;
// There is no UID, so a pop-up is noted for the machine and not for a user.
constexpr Column<Popup> kPopupColumns[] = {
    Column<Popup>::Of<&Popup::id>("ID", "INT NOT NULL", kId),
    Column<Popup>::Of<&Popup::title>("TITLE", "TEXT", kShort),
    Column<Popup>::Of<&Popup::icon>("ICON", "TEXT", kAddress),
    Column<Popup>::Of<&Popup::targetId>("TARGET_ID", "TEXT", kAddress),
};
constexpr std::string_view kPopupKey[] = {"ID"};

using Task = channel::DownloadTask;
// The two sizes are kept as decimal text, which is why they have a rule for digits while SORT
// needs none.
constexpr Column<Task> kTaskColumns[] = {
    Column<Task>::Of<&Task::uid>("UID", "VARCHAR(100) NOT NULL", kOwner),
    Column<Task>::Of<&Task::seasonId>("SEASON_ID", "VARCHAR(64) NOT NULL", kId),
    Column<Task>::Of<&Task::episodeId>("EPISODE_ID", "VARCHAR(50) NOT NULL", kId),
    Column<Task>::Of<&Task::title>("TITLE", "VARCHAR(100)", kShort),
    Column<Task>::Of<&Task::seasonTag>("SEASON_TAG", "VARCHAR(200)", kShort),
    Column<Task>::Of<&Task::sort>("SORT", "INT"),
    Column<Task>::Of<&Task::cover>("COVER", "VARCHAR(512)", kAddress),
    Column<Task>::Of<&Task::quality>("QUALITY", "VARCHAR(10)", kShort),
    Column<Task>::Of<&Task::state>("STATE", "INT", kState),
    Column<Task>::Of<&Task::srcUrl>("SRC_URL", "VARCHAR(512)", kFetched),
    Column<Task>::Of<&Task::downloadUrl>("DOWNLOAD_URL", "VARCHAR(512)", kFetched),
    Column<Task>::Of<&Task::fileSize>("FILESIZE", "VARCHAR(12)", kSize),
    Column<Task>::Of<&Task::downloadedSize>("DOWNLOADED_SIZE", "VARCHAR(12)", kSize),
    Column<Task>::Of<&Task::localPath>("LOCAL_PATH", "VARCHAR(512)", kPath),
    Column<Task>::Of<&Task::etag>("ETAG", "VARCHAR(64)", kTag),
    Column<Task>::Of<&Task::extraData>("EXTRA_DATA", "VARCHAR(1024)", kAddress),
};
// With QUALITY in the key, a user can hold one episode in two qualities as two tasks. The season
// is not part of it.
constexpr std::string_view kTaskKey[] = {"UID", "EPISODE_ID", "QUALITY"};

}  // namespace

constexpr Table<Watched> kPlayHistory{"play_history", kWatchedColumns, kSeasonKey};
constexpr Table<Watched> kPlayInfo{"play_info", kWatchedColumns, kEpisodeKey};
constexpr Table<Trial> kTry4k{"try4k", kTrialColumns, kEpisodeKey, /*stamped=*/true};
constexpr Table<Popup> kPopup{"popup", kPopupColumns, kPopupKey, /*stamped=*/true};
constexpr Table<Task> kDownload{"download", kTaskColumns, kTaskKey, /*stamped=*/true};

bool IsStamp(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '0' in the shape stands for any digit and the other characters for themselves. The shape
    // alone counts: "2031-02-30 07:05:00" passes, while a "T" in place of the space does not.
    if (kShape[i] == '0' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
  }
  return true;
}

Rule RuleOf(std::string_view table, std::string_view column) {
  Rule rule = nullptr;
  // The tables are of different types, so a generic lambda visits them one by one where an array
  // could not hold them. A table name that matches none leaves the rule null, which FaultOf takes
  // as nothing to check.
  const auto look = [&](const auto& candidate) {
    if (candidate.name == table) rule = candidate.RuleOf(column);
  };
  look(kPlayHistory);
  look(kPlayInfo);
  look(kTry4k);
  look(kPopup);
  look(kDownload);
  return rule;
}

// One statement for each table.
std::vector<std::string> Schema() {
  return {kPlayHistory.CreateStatement(), kPlayInfo.CreateStatement(), kTry4k.CreateStatement(),
          kPopup.CreateStatement(), kDownload.CreateStatement()};
}

}  // namespace local_data
