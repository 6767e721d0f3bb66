#include "utility/file_system.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "utility/encrypt.h"
#include "utility/string.h"

namespace utility::fs {
namespace {

using std::filesystem::file_type;
using string::s2ws;
using string::ws2s;

enum class Depth { kFolder, kTree };

// Visits every entry that is no folder; a link counts as such an entry. False when `folder` cannot
// be listed.
bool ForEachFile(const std::string& folder, Depth depth,
                 const std::function<void(const std::filesystem::path&)>& visit) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) return false;
  for (; entry != end(entry); entry.increment(error)) {
    if (entry->symlink_status(error).type() != file_type::directory) {
      visit(entry->path());
    } else if (depth == Depth::kTree) {
      ForEachFile(entry->path(), depth, visit);
    }
  }
  return true;
}

}  // namespace

void FileSystem::save_string_file(const WString& path, std::string_view data) {
  std::ofstream file;
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file.open(ws2s(path), std::ios::binary);
  file << data;
  file.close();
}

void FileSystem::load_string_file(const WString& path, std::string& text) {
  auto content = os::ReadWholeFile(ws2s(path));
  if (!content) {
    const std::error_code error(errno, std::generic_category());
    throw std::ios_base::failure("cannot read " + ws2s(path), error);
  }
  text = std::move(*content);
}

bool FileSystem::save_local_string_file(const WString& path, std::string_view data) {
  return os::ReplaceFile(ws2s(path), data);
}

bool FileSystem::load_local_string_file(const WString& path, std::string& text) {
  auto file = os::File::Open(ws2s(path), os::File::Mode::kRead, os::File::Lock::kSharedBrief);
  const auto content = file ? file->ReadAll() : std::nullopt;
  if (content) text += *content;
  return content.has_value();
}

bool FileSystem::create_diretory(const WString& path) {
  return mkdir(ws2s(path).c_str(), S_IRWXU) == 0;
}

bool FileSystem::path_file_exists(const WString& path) {
  std::error_code ignored;
  return std::filesystem::exists(ws2s(path), ignored);
}

std::int64_t FileSystem::get_file_size(const WString& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(ws2s(path), error);
  return error ? 0 : size;
}

std::int64_t FileSystem::get_directory_size(const WString& directory) {
  std::int64_t total = 0;
  ForEachFile(ws2s(directory), Depth::kTree, [&](const std::filesystem::path& file) {
    struct stat status {};
    if (lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) total += status.st_size;
  });
  return total;
}

WString FileSystem::find_file_name(const WString& directory, WStringView prefix, WStringView text) {
  WString first;
  ForEachFile(ws2s(directory), Depth::kFolder, [&](const std::filesystem::path& file) {
    const WString name = s2ws(file.filename().native());
    if (!name.starts_with(prefix) || name.find(text) == WString::npos) return;
    // By name, because the order of a listing is arbitrary.
    if (const WString path = s2ws(file.native()); first.empty() || path < first) first = path;
  });
  return first;
}

bool FileSystem::clear_directory(const WString& directory) {
  return ForEachFile(ws2s(directory), Depth::kTree, os::DeleteUnlockedFile);
}

bool FileSystem::clear_directory(const WString& directory, WStringView text) {
  return ForEachFile(ws2s(directory), Depth::kFolder, [wanted = ws2s(text)](const auto& file) {
    if (file.native().find(wanted) != std::string::npos) os::DeleteUnlockedFile(file);
  });
}

bool FileSystem::rename_local_file(const WString& path, const WString& new_name,
                                   WString& new_path) {
  // Taken first: a caller may pass one variable as both paths.
  const std::string from = ws2s(path);
  return rename_file_path(path, new_name, new_path) && os::MoveFile(from, ws2s(new_path));
}

bool FileSystem::rename_file_path(const WString& path, const WString& new_name, WString& new_path) {
  const std::size_t slash = path.rfind('/');
  if (slash == WString::npos || !path_file_exists(path)) return false;
  new_path = path.substr(0, slash + 1) + new_name;
  return true;
}

bool FileSystem::IsPathOfDisk(const WString& path) {
  return os::IsMountPoint(ws2s(path));
}

WString FileSystem::generate_file_name(std::string_view url) {
  if (url.empty()) return {};
  return s2ws(encrypt::md5::GetMD5(url) + get_url_extension(url));
}

std::string FileSystem::get_url_extension(std::string_view url) {
  constexpr char kLettersAndDigits[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string_view path = url.substr(0, url.find_first_of("?#"));
  const std::size_t dot = path.find_last_not_of(kLettersAndDigits);
  if (dot == std::string_view::npos || path[dot] != '.' || path.rfind('/') > dot) return {};
  return std::string(path.substr(dot));
}

bool FileSystem::is_webp_file(const std::string& path) {
  std::array<char, 12> head;
  auto file = os::File::Open(path, os::File::Mode::kRead, os::File::Lock::kNone);
  if (!file || file->Read(head) != head.size()) return false;
  const std::string_view signature(head.data(), head.size());
  return signature.starts_with("RIFF") && signature.ends_with("WEBP");
}

}  // namespace utility::fs
