#include "QvClient/data/env/env_manager.h"

#include <glog/logging.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/partner_device_id.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "platform/os/tick_count.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/time.h"
#include "utility/version.h"

namespace {

using utility::fs::FileSystem;

WString SettingsPath() {
  return FileSystem::get_appdata_dir() + EditionName(u".json");
}

// The installer leaves rows of a display name and a channel id.
std::map<std::string, std::string> ReadChannelNames() {
  std::map<std::string, std::string> names;
  const WString path = FileSystem::GetCurrentProcessDirectory() + u"channels.csv";
  for (const auto& row : FileSystem::read_csv_file(path)) {
    if (row.size() >= 2 && !row[0].empty() && !row[1].empty()) names[row[1]] = row[0];
  }
  return names;
}

}  // namespace

CQvClientEnvManager& CQvClientEnvManager::GetInstance() {
  static CQvClientEnvManager manager;
  return manager;
}

CQvClientEnvManager::CQvClientEnvManager() {
  Reset();
}

void CQvClientEnvManager::Reset() {
  std::scoped_lock lock(mutex_, save_mutex_, partner_mutex_);
  state_ = {.channel_names = ReadChannelNames()};
  settings_file_ = SettingsFile::kUsable;
  damaged_settings_.clear();
  unsaved_changes_.clear();
  partner_device_id_.clear();
}

std::string CQvClientEnvManager::GetVersion() const {
  static const std::string version = utility::client::GetClientVersion().ToShortString();
  return version;
}

std::string CQvClientEnvManager::GetClientType() const {
  const std::string type(GetEdition().client_type);
  const std::string channel = GetChannelId();
  return channel.empty() ? type : type + "_" + channel;
}

std::string CQvClientEnvManager::GetClientId() const {
  std::string id = Get(&State::client_id);
  if (id.empty()) id = utility::client::ReadClientID();
  return id.empty() ? utility::client::GenerateClientID() : id;
}

std::string CQvClientEnvManager::GetChannelDisplayName() const {
  std::lock_guard lock(mutex_);
  const auto entry = state_.channel_names.find(state_.channel_id);
  return entry == state_.channel_names.end() ? std::string() : entry->second;
}

void CQvClientEnvManager::SetServerTimestamp(std::int64_t timestamp) {
  Set(&State::server_clock, {timestamp, os::GetTickCount64()});
}

std::int64_t CQvClientEnvManager::GetServerNow() const {
  const ServerClock clock = Get(&State::server_clock);
  if (clock.timestamp == 0) return utility::time::GetCurrentTimestampInMS();
  return clock.timestamp + (os::GetTickCount64() - clock.tick);
}

env::ClientSettingsStruct CQvClientEnvManager::load_settings() {
  const WString path = SettingsPath();
  LOG(INFO) << "CQvClientEnvManager::load_settings load setting file "
            << utility::string::ws2s(path) << ".";
  std::lock_guard lock(save_mutex_);
  // A client that ended while saving leaves its unfinished copy beside the file. Other folders are
  // cleared at their first save, these also now, as files there may not be saved for a long time.
  for (const WString& folder :
       {FileSystem::get_appdata_dir(), FileSystem::get_history_cache_dir(),
        FileSystem::get_local_history_cache_dir(), utility::string::s2ws(os::ConfigFolder())}) {
    os::DeleteUnfinishedSaves(utility::string::ws2s(folder));
  }
  if (!FileSystem::path_file_exists(path)) {
    LOG(ERROR) << "CQvClientEnvManager::load_settings setting file not exist.";
  } else {
    ReadSettingsFile();
  }
  return GetSettings();
}

void CQvClientEnvManager::ReadSettingsFile() {
  std::string text;
  if (!FileSystem::load_local_string_file(SettingsPath(), text)) {
    // A file that has gone meanwhile has nothing to lose.
    if (errno == ENOENT) return;
    LOG(ERROR) << "CQvClientEnvManager::load_settings cannot read the setting file: "
               << std::generic_category().message(errno);
    settings_file_ = SettingsFile::kUnread;
    return;
  }
  settings_file_ = SettingsFile::kUsable;
  if (text.empty()) return;
  env::SettingsRead read = env::ReadSettings(text);
  if (!read.unread.empty()) {
    std::string keys;
    for (const std::string& key : read.unread) keys += (keys.empty() ? "" : ", ") + key;
    LOG(WARNING) << "CQvClientEnvManager::load_settings cannot read " << keys << " in "
                 << utility::string::ws2s(SettingsPath()) << "; the defaults stand in.";
    settings_file_ = SettingsFile::kDamaged;
    damaged_settings_ = std::move(text);
  }
  Set(&State::settings, std::move(read.settings));
}

bool CQvClientEnvManager::SaveSettings(const env::ClientSettingsStruct& settings) {
  return ChangeSettings([&](env::ClientSettingsStruct& current) { current = settings; });
}

bool CQvClientEnvManager::ChangeSettings(
    const std::function<void(env::ClientSettingsStruct&)>& change) {
  std::lock_guard lock(save_mutex_);
  if (settings_file_ == SettingsFile::kUnread) {
    unsaved_changes_.push_back(change);
    ReadSettingsFile();
  }
  env::ClientSettingsStruct settings = GetSettings();
  if (settings_file_ == SettingsFile::kUnread || unsaved_changes_.empty()) {
    change(settings);
  } else {
    // The file has been read at last, and what changed meanwhile goes on its settings.
    for (const SettingsChange& unsaved : std::exchange(unsaved_changes_, {})) unsaved(settings);
  }
  Set(&State::settings, settings);
  return WriteSettingsFile(settings);
}

bool CQvClientEnvManager::WriteSettingsFile(const env::ClientSettingsStruct& settings) {
  const std::string path = utility::string::ws2s(SettingsPath());
  if (settings_file_ == SettingsFile::kUnread) {
    LOG(ERROR) << "CQvClientEnvManager::SaveSettings kept " << path
               << " as it is: it could not be read.";
    return false;
  }
  if (settings_file_ == SettingsFile::kDamaged) {
    LOG(WARNING) << path << " is damaged; it is set aside as .damaged and started anew.";
    if (!os::ReplaceFile(path + ".damaged", damaged_settings_)) {
      LOG(ERROR) << "CQvClientEnvManager::SaveSettings cannot set " << path
                 << " aside: " << std::generic_category().message(errno);
      return false;
    }
    settings_file_ = SettingsFile::kUsable;
    damaged_settings_.clear();
  }
  if (FileSystem::save_local_string_file(SettingsPath(), env::SerializeSettings(settings))) {
    return true;
  }
  LOG(ERROR) << "CQvClientEnvManager::SaveSettings cannot save " << path << ": "
             << std::generic_category().message(errno);
  return false;
}

std::string CQvClientEnvManager::GetPartnerDeviceId() {
  std::lock_guard lock(partner_mutex_);
  if (partner_device_id_.empty()) partner_device_id_ = installer::QueryPartnerDeviceId();
  return partner_device_id_;
}
