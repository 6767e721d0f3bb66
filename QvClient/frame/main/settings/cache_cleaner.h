#pragma once

#include <cstdint>

#include "platform/base/text.h"

// The client's caches as the settings show them: posters, pictures of the user, history, search,
// danmaku, logs, dumps and subtitles. Videos and update packages are not counted. Any thread, but
// each call walks the folders and so belongs on a worker.
//
// Some files in those folders are in use, and clearing passes over them: the local store with its
// journals, the saved login, the signed-in user's head pictures, files still being downloaded, and
// files that someone holds under a lock: the logs being written and the pictures on a comment that
// is still being written. The size leaves them out too, so that it shows what clearing frees.
namespace cache_cleaner {

std::int64_t MeasureCache();

void ClearCache();

// As the cache button shows it: megabytes with two decimals, then " >".
WString FormatCacheSize(std::int64_t bytes);

}  // namespace cache_cleaner
