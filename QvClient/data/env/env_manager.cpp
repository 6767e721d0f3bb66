#include "QvClient/data/env/env_manager.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/partner_device_id.h"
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
  std::scoped_lock lock(mutex_, partner_mutex_);
  state_ = {.channel_names = ReadChannelNames()};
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
  std::string text;
  if (!FileSystem::path_file_exists(path)) {
    LOG(ERROR) << "CQvClientEnvManager::load_settings setting file not exist.";
  } else if (FileSystem::load_local_string_file(path, text) && !text.empty()) {
    Set(&State::settings, env::ParseSettings(text));
  }
  return GetSettings();
}

bool CQvClientEnvManager::SaveSettings(const env::ClientSettingsStruct& settings) {
  return ChangeSettings([&](env::ClientSettingsStruct& current) { current = settings; });
}

bool CQvClientEnvManager::ChangeSettings(
    const std::function<void(env::ClientSettingsStruct&)>& change) {
  std::lock_guard lock(save_mutex_);
  env::ClientSettingsStruct settings = GetSettings();
  change(settings);
  Set(&State::settings, settings);
  return FileSystem::save_local_string_file(SettingsPath(), env::SerializeSettings(settings));
}

std::string CQvClientEnvManager::GetPartnerDeviceId() {
  std::lock_guard lock(partner_mutex_);
  if (partner_device_id_.empty()) partner_device_id_ = installer::QueryPartnerDeviceId();
  return partner_device_id_;
}
