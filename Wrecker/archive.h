#pragma once

#include <vector>

#include "platform/base/text.h"

namespace utility::archive {

// Writes a 7z archive of `files`, each under its own name, and of everything below `folders`, each
// under the folder's name. Symbolic links are left out, never followed. `archived` receives the
// paths of the files that went in.
//
// On failure it logs the reason and leaves what it had written for the caller to remove.
bool MakeArchive(const WString& archive_path, const std::vector<WString>& files,
                 const std::vector<WString>& folders, std::vector<WString>& archived);

}  // namespace utility::archive
