#pragma once

#include "platform/base/text.h"

// Creates the client's folders, and deletes the temporary files that an earlier run left. A folder
// that cannot be created is only logged.
void CheckCacheDirs();
