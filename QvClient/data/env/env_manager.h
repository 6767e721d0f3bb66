#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QvClient/data/config/global_config.h"
#include "QvClient/data/env/client_settings.h"
#include "platform/base/text.h"

enum class LaunchMode { kAutorun = 0, kNormal = 1, kOpenFile = 2 };

// The client's environment: who it is, how it was started, its settings and the service's clock.
// Start-up fills it and everything else reads it. Any thread.
class CQvClientEnvManager {
 public:
  static constexpr int kStartCostNotMeasured = 9999;

  static CQvClientEnvManager& GetInstance();

  // Forgets all that an earlier run of the client in this process has set.
  void Reset();

  // Three parts, as in "1.0.0".
  std::string GetVersion() const;
  // The edition's code, followed by the channel id when there is one.
  std::string GetClientType() const;

  // Never empty. The id that is set holds for this run, also when it could not be stored.
  std::string GetClientId() const;
  void SetClientId(std::string id) { Set(&State::client_id, std::move(id)); }

  std::string GetChannelId() const { return Get(&State::channel_id); }
  void SetChannelId(std::string id) { Set(&State::channel_id, std::move(id)); }
  std::string GetSubChannelId() const { return Get(&State::sub_channel_id); }
  void SetSubChannelId(std::string id) { Set(&State::sub_channel_id, std::move(id)); }
  // Empty when "channels.csv" does not list the channel.
  std::string GetChannelDisplayName() const;

  LaunchMode GetLaunchMode() const { return Get(&State::launch_mode); }
  void SetLaunchMode(LaunchMode mode) { Set(&State::launch_mode, mode); }
  std::string GetLaunchModeArg() const { return Get(&State::launch_mode_arg); }
  void SetLaunchModeArg(std::string mode) { Set(&State::launch_mode_arg, std::move(mode)); }
  WString GetLaunchFile() const { return Get(&State::launch_file); }
  void SetLaunchFile(WString path) { Set(&State::launch_file, std::move(path)); }

  // Times are milliseconds since the epoch. Call the setter as soon as the time was received.
  std::int64_t GetServerTimestamp() const { return Get(&State::server_clock).timestamp; }
  void SetServerTimestamp(std::int64_t timestamp);
  // The local clock until a server time was received.
  std::int64_t GetServerNow() const;

  // A file that is missing or empty leaves the settings as they are. So does one that cannot be
  // read, and then no save replaces it before it has been read; a damaged one is kept beside it
  // as ".damaged" when it is first replaced.
  env::ClientSettingsStruct load_settings();
  env::ClientSettingsStruct GetSettings() const { return Get(&State::settings); }
  // False when the file could not be written; the new settings hold for this run all the same.
  bool SaveSettings(const env::ClientSettingsStruct& settings);
  // Reads, changes and saves in one step, so that no other thread's change is lost.
  bool ChangeSettings(const std::function<void(env::ClientSettingsStruct&)>& change);

  config::GlobalConfigStruct GetGlobalConfig() const { return Get(&State::global_config); }
  void SetGlobalConfig(config::GlobalConfigStruct config) { Set(&State::global_config, config); }

  bool IsTitanStarted() const { return Get(&State::titan_started); }
  void SetTitanStarted(bool started) { Set(&State::titan_started, started); }

  // Milliseconds from a play request to the first picture.
  int GetPlayerStartCost() const { return Get(&State::player_start_cost); }
  void SetPlayerStartCost(int cost) { Set(&State::player_start_cost, cost); }

  bool IsCdnPlayOnBlock() const { return Get(&State::cdn_play_on_block); }
  void SetCdnPlayOnBlock(bool allowed) { Set(&State::cdn_play_on_block, allowed); }

  // Asks the partner's library, which may block, until it has given an id.
  std::string GetPartnerDeviceId();

 private:
  struct ServerClock {
    std::int64_t timestamp = 0;
    std::uint64_t tick = 0;
  };

  struct State {
    std::string client_id;
    std::string channel_id;
    std::string sub_channel_id;
    std::map<std::string, std::string> channel_names;
    LaunchMode launch_mode = LaunchMode::kAutorun;
    std::string launch_mode_arg;
    WString launch_file;
    ServerClock server_clock;
    env::ClientSettingsStruct settings;
    config::GlobalConfigStruct global_config;
    bool titan_started = false;
    int player_start_cost = kStartCostNotMeasured;
    bool cdn_play_on_block = true;
  };

  CQvClientEnvManager();

  template <typename T>
  T Get(T State::*member) const {
    std::lock_guard lock(mutex_);
    return state_.*member;
  }

  template <typename T>
  void Set(T State::*member, T value) {
    std::lock_guard lock(mutex_);
    state_.*member = std::move(value);
  }

  mutable std::mutex mutex_;
  State state_;

  // How load_settings found the file. Under save_mutex_.
  enum class SettingsFile { kUsable, kUnread, kDamaged };
  using SettingsChange = std::function<void(env::ClientSettingsStruct&)>;

  // Under save_mutex_.
  void ReadSettingsFile();
  bool WriteSettingsFile(const env::ClientSettingsStruct& settings);

  // Slow work has locks of its own, so that readers never wait for it.
  std::mutex save_mutex_;
  SettingsFile settings_file_ = SettingsFile::kUsable;
  std::string damaged_settings_;
  // Made while the file could not be read, for the settings that it holds.
  std::vector<SettingsChange> unsaved_changes_;
  std::mutex partner_mutex_;
  std::string partner_device_id_;
};
