#pragma once

#include <string>

// Gives every episode file in `folder` that no row of the store names its row back, from what the
// file keeps of its episode; a file of the client's own naming that nothing identifies is deleted.
// Nothing else in the folder is touched, and nothing at all when the store cannot be read. Runs
// once the store is open, before the download queue loads; any thread.
void RestoreDownloadRows(const std::string& folder);
