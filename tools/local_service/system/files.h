#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace local_service {

// Nothing unless `path` is a readable, regular file.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Readers see the old file or the whole new one, and only the owner may read it. Throws on failure.
void WriteFile(const std::filesystem::path& path, std::string_view content);

}  // namespace local_service
