#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/channel/history.h"
#include "QvClient/data/channel/popup.h"
#include "QvClient/data/local/table.h"

namespace local_data {

inline constexpr int kSchemaVersion = 1;

extern const Table<channel::HistoryAlbumStruct> kPlayHistory;  // A row for each owner and season.
extern const Table<channel::HistoryAlbumStruct> kPlayInfo;     // A row for each owner and episode.
extern const Table<channel::TryWatch4KStruct> kTry4k;
extern const Table<channel::PopupWindowItemStruct> kPopup;
extern const Table<channel::DownloadTask> kDownload;

// The rule that every read checks `column` of `table` by, and the salvage of a damaged file too;
// null where it has none.
Rule RuleOf(std::string_view table, std::string_view column);

// Whether a server's entity tag, without its quotes, may be stored: printable, without spaces, and
// within the bound of a short text. A download's row with any other tag would not be read back.
bool IsEntityTag(std::string_view text);

// The statements that create whichever tables are missing.
std::vector<std::string> Schema();

}  // namespace local_data
