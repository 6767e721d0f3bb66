#pragma once

#include "platform/base/text.h"

// Creates the client's folders, and deletes the temporary files that an earlier run left. A folder
// that cannot be created is only logged.
void CheckCacheDirs();

// The folder for downloaded episodes. When the one in the settings is gone, finds another and saves
// it there. Empty when there never was one and none can be made.
WString ChooseDownloadFolder();
