#include "QvClient/data/local/schema.h"

#include "QvClient/data/json/json_util.h"

namespace local_data {
namespace {

constexpr Rule kId = json_util::IsIdText;
constexpr Rule kAddress = json_util::IsAddress;
constexpr Rule kShort = json_util::IsShortText;

using Watched = channel::HistoryAlbumStruct;
constexpr Column<Watched> kWatchedColumns[] = {
    Column<Watched>::Of<&Watched::uid>("UID", "TEXT NOT NULL", kShort),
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
constexpr std::string_view kSeasonKey[] = {"UID", "SEASON_ID"};
constexpr std::string_view kEpisodeKey[] = {"UID", "SEASON_ID", "EPISODE_ID"};

using Trial = channel::TryWatch4KStruct;
constexpr Column<Trial> kTrialColumns[] = {
    Column<Trial>::Of<&Trial::uid>("UID", "TEXT NOT NULL", kShort),
    Column<Trial>::Of<&Trial::dramaId>("SEASON_ID", "INT NOT NULL"),
    Column<Trial>::Of<&Trial::episodeId>("EPISODE_ID", "TEXT NOT NULL", kId),
    Column<Trial>::Of<&Trial::title>("TITLE", "TEXT", kShort),
    Column<Trial>::Of<&Trial::time>("TIME", "INT"),
};

using Popup = channel::PopupWindowItemStruct;
constexpr Column<Popup> kPopupColumns[] = {
    Column<Popup>::Of<&Popup::id>("ID", "INT NOT NULL"),
    Column<Popup>::Of<&Popup::title>("TITLE", "TEXT", kShort),
    Column<Popup>::Of<&Popup::icon>("ICON", "TEXT", kAddress),
    Column<Popup>::Of<&Popup::targetId>("TARGET_ID", "TEXT", kAddress),
};
constexpr std::string_view kPopupKey[] = {"ID"};

using Task = channel::DownloadTask;
constexpr Column<Task> kTaskColumns[] = {
    Column<Task>::Of<&Task::uid>("UID", "VARCHAR(100) NOT NULL", kShort),
    Column<Task>::Of<&Task::seasonId>("SEASON_ID", "VARCHAR(64) NOT NULL", kId),
    Column<Task>::Of<&Task::episodeId>("EPISODE_ID", "VARCHAR(50) NOT NULL", kId),
    Column<Task>::Of<&Task::title>("TITLE", "VARCHAR(100)", kShort),
    Column<Task>::Of<&Task::seasonTag>("SEASON_TAG", "VARCHAR(200)", kShort),
    Column<Task>::Of<&Task::sort>("SORT", "INT"),
    Column<Task>::Of<&Task::cover>("COVER", "VARCHAR(512)", kAddress),
    Column<Task>::Of<&Task::quality>("QUALITY", "VARCHAR(10)", kShort),
    Column<Task>::Of<&Task::state>("STATE", "INT"),
    Column<Task>::Of<&Task::srcUrl>("SRC_URL", "VARCHAR(512)", kAddress),
    Column<Task>::Of<&Task::downloadUrl>("DOWNLOAD_URL", "VARCHAR(512)", kAddress),
    Column<Task>::Of<&Task::fileSize>("FILESIZE", "VARCHAR(12)"),
    Column<Task>::Of<&Task::downloadedSize>("DOWNLOADED_SIZE", "VARCHAR(12)"),
    Column<Task>::Of<&Task::localPath>("LOCAL_PATH", "VARCHAR(512)", kAddress),
    Column<Task>::Of<&Task::etag>("ETAG", "VARCHAR(64)", kShort),
    Column<Task>::Of<&Task::extraData>("EXTRA_DATA", "VARCHAR(1024)", kAddress),
};
constexpr std::string_view kTaskKey[] = {"UID", "EPISODE_ID", "QUALITY"};

}  // namespace

constexpr Table<Watched> kPlayHistory{"play_history", kWatchedColumns, kSeasonKey};
constexpr Table<Watched> kPlayInfo{"play_info", kWatchedColumns, kEpisodeKey};
constexpr Table<Trial> kTry4k{"try4k", kTrialColumns, kEpisodeKey, /*stamped=*/true};
constexpr Table<Popup> kPopup{"popup", kPopupColumns, kPopupKey, /*stamped=*/true};
constexpr Table<Task> kDownload{"download", kTaskColumns, kTaskKey, /*stamped=*/true};

std::vector<std::string> Schema() {
  return {kPlayHistory.CreateStatement(), kPlayInfo.CreateStatement(), kTry4k.CreateStatement(),
          kPopup.CreateStatement(), kDownload.CreateStatement()};
}

}  // namespace local_data
