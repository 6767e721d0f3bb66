#pragma once

#include <cstdint>

#include "platform/base/text.h"

// The client's caches as the settings show them: pictures of the user, history, search, danmaku,
// logs, dumps and subtitles. Posters, videos and update packages are not counted. Any thread, but
// each call walks the folders and so belongs on a worker.
namespace cache_cleaner {

std::int64_t MeasureCache();

// Deletes the files of those folders. The saved login stays, so the user remains signed in, and
// so do the log files being written, which are locked.
void ClearCache();

// As the cache button shows it: megabytes with two decimals, then " >".
WString FormatCacheSize(std::int64_t bytes);

}  // namespace cache_cleaner
