#include "utility/service_config.h"

#include <glog/logging.h>
#include <sys/stat.h>

#include <atomic>
#include <boost/json/parse.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>

#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "utility/system.h"

namespace utility {
namespace {

// The settings are asked for at every request, and a broken file must not flood the log.
constexpr unsigned kFailuresPerLogLine = 100;

// A file's time stamps advance in coarse steps, so a file changed this recently may change again
// without showing it: what was read of it is not kept.
constexpr std::chrono::seconds kSettledAge{2};

constexpr std::pair<const char*, std::string ServiceConfig::*> kTextKeys[] = {
    {"ca_file", &ServiceConfig::ca_file},
    {"api_base", &ServiceConfig::api_base},
    {"domain_list_url", &ServiceConfig::domain_list_url},
    {"danmu_host", &ServiceConfig::danmu_host},
    {"tracking_host", &ServiceConfig::tracking_host},
    {"upload_host", &ServiceConfig::upload_host},
    {"mobile_site", &ServiceConfig::mobile_site},
    {"vip_page", &ServiceConfig::vip_page},
    {"feedback_page", &ServiceConfig::feedback_page},
    {"app_download_page", &ServiceConfig::app_download_page},
    {"signing_secret", &ServiceConfig::signing_secret},
    {"stream_iv", &ServiceConfig::stream_iv},
    {"acceleration_token", &ServiceConfig::acceleration_token},
    {"partner_appid", &ServiceConfig::partner_appid},
    {"partner_mch_id", &ServiceConfig::partner_mch_id},
    {"partner_key", &ServiceConfig::partner_key},
};

void Require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

std::string Text(const boost::json::value& value, const std::string& key) {
  Require(value.is_string(), key + " must be text");
  return std::string(value.get_string());
}

// Keys that are absent leave their members as they are.
void Apply(const boost::json::value& value, ServiceConfig& config) {
  Require(value.is_object(), "the settings must be a JSON object");
  const boost::json::object& settings = value.get_object();
  for (const auto& [key, member] : kTextKeys) {
    if (const auto* text = settings.if_contains(key)) config.*member = Text(*text, key);
  }
  if (const auto* hosts = settings.if_contains("subtitle_hosts")) {
    Require(hosts->is_array() && hosts->get_array().size() == config.subtitle_hosts.size(),
            "subtitle_hosts must list three hosts");
    for (std::size_t i = 0; i < config.subtitle_hosts.size(); ++i) {
      config.subtitle_hosts[i] = Text(hosts->at(i), "a subtitle host");
    }
  }
}

// The settings, or why the file cannot give them.
using Reading = std::variant<ServiceConfig, std::string>;

// Both readings of one file. A broken "test" object spoils only the one that uses it.
struct Readings {
  Reading production;
  Reading with_test_overrides;
};

ServiceConfig ReadProduction(const std::filesystem::path& path, boost::json::value& settings) {
  const auto text = os::ReadWholeFile(path);
  Require(text.has_value(), "the file is missing or unreadable");
  boost::json::error_code error;
  settings = boost::json::parse(*text, error);
  if (error) throw std::runtime_error("not JSON: " + error.message());
  ServiceConfig config{.loaded = true};
  Apply(settings, config);
  return config;
}

Readings Read(const std::filesystem::path& path) {
  boost::json::value settings;
  ServiceConfig production;
  try {
    production = ReadProduction(path, settings);
  } catch (const std::runtime_error& error) {
    return {std::string(error.what()), std::string(error.what())};
  }
  Readings readings{production, production};
  if (const auto* test = settings.get_object().if_contains("test")) {
    try {
      Apply(*test, std::get<ServiceConfig>(readings.with_test_overrides));
    } catch (const std::runtime_error& error) {
      readings.with_test_overrides = std::string(error.what());
    }
  }
  for (Reading* reading : {&readings.production, &readings.with_test_overrides}) {
    auto* config = std::get_if<ServiceConfig>(reading);
    if (config && !config->ca_file.empty()) {
      config->ca_file = path.parent_path() / config->ca_file;
    }
  }
  return readings;
}

// What tells one version of a file from another: any write changes its change time, which no
// program can set back.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;
  timespec changed;

  bool operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           Same(modified, other.modified) && Same(changed, other.changed);
  }
  static bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }
};

std::optional<FileVersion> VersionOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// Whether the file has stood unchanged long enough to be kept. The file system's time, not the
// client's: a test may move that on.
bool IsSettled(const FileVersion& version) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto newest = std::max(std::chrono::seconds(version.modified.tv_sec),
                               std::chrono::seconds(version.changed.tv_sec));
  return now - newest >= kSettledAge;
}

// The last file read, and what it gave.
class Cache {
 public:
  Reading Get(const std::string& path, bool with_test_overrides) {
    const std::optional<FileVersion> version = VersionOf(path);
    if (!version) return std::string("the file is missing or unreadable");
    const std::lock_guard lock(mutex_);
    if (path_ != path || version_ != version) {
      path_ = path;
      version_ = IsSettled(*version) ? version : std::nullopt;
      readings_ = Read(path);
    }
    return with_test_overrides ? readings_.with_test_overrides : readings_.production;
  }

 private:
  std::mutex mutex_;
  std::string path_;
  // Empty while the file may still change unseen.
  std::optional<FileVersion> version_;
  Readings readings_;
};

ServiceConfig Load(bool with_test_overrides) {
  static Cache cache;
  const char* named = std::getenv("QV_SERVICE_CONFIG");
  const std::string path = named && *named ? named : os::ProgramFolder() + "service.json";
  Reading reading = cache.Get(path, with_test_overrides);
  if (auto* config = std::get_if<ServiceConfig>(&reading)) return std::move(*config);
  static std::atomic<unsigned> failures;
  if (failures++ % kFailuresPerLogLine == 0) {
    LOG(ERROR) << "GetServiceConfig cannot use " << path << ": " << std::get<std::string>(reading);
  }
  return {};
}

}  // namespace

ServiceConfig GetServiceConfig() {
  return Load(system::IsTest());
}

ServiceConfig GetProductionServiceConfig() {
  return Load(false);
}

}  // namespace utility
