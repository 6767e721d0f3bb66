/*
 * Reads and writes whole files; a read reports trouble by answering nothing, a write by throwing.
 */
#include "tools/local_service/system/files.h"

#include <fstream>
#include <stdexcept>

namespace local_service {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return std::nullopt;
  std::string content(size, '\0');
  if (!std::ifstream(path, std::ios::binary).read(content.data(), size)) return std::nullopt;
  return content;
}

void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  // Beside the target, so that the rename stays within one file system.
  const fs::path draft = path.string() + ".new";
  std::ofstream file(draft, std::ios::binary);
  // Narrowed before any content is in the file.
  if (file) fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
  file << content;
  // Closing flushes, so a full disk shows here and the old file stays.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + draft.string());
  fs::rename(draft, path);
}

}  // namespace local_service
