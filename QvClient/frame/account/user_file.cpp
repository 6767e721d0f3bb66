#include "QvClient/frame/account/user_file.h"

#include "platform/os/file.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace user_file {
namespace {

namespace aes = utility::encrypt::aes;

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 16;

std::string PathOf(const char* name) {
  return nbase::WideToUtf8(utility::fs::FileSystem::get_history_cache_dir()) + name;
}

std::string UserPath() {
  return PathOf("qvclient.dat");
}

std::string KeyPath() {
  return PathOf("qvclient.key");
}

std::string ReadKey() {
  const std::string key = os::ReadWholeFile(KeyPath()).value_or("");
  return key.size() == kKeyBytes ? key : std::string();
}

std::string ReadOrMakeKey() {
  if (std::string key = ReadKey(); !key.empty()) return key;
  const std::string key = utility::encrypt::RandomBytes(kKeyBytes);
  return os::ReplaceFile(KeyPath(), key) ? key : std::string();
}

}  // namespace

login::SavedUserInfo Load() {
  const std::string file = os::ReadWholeFile(UserPath()).value_or("");
  if (file.size() <= kIvBytes) return {};
  return login::login_parser::ParseSavedUserInfo(
      aes::AESDecode(file.substr(kIvBytes), ReadKey(), file.substr(0, kIvBytes)));
}

bool Save(const login::SavedUserInfo& user) {
  const std::string iv = utility::encrypt::RandomBytes(kIvBytes);
  const std::string sealed =
      aes::AESEncode(login::login_parser::SerializeSavedUserInfo(user), ReadOrMakeKey(), iv);
  return !sealed.empty() && os::ReplaceFile(UserPath(), iv + sealed);
}

void Delete() {
  os::DeleteUnlockedFile(UserPath());
}

}  // namespace user_file
