#include "utility/service_config.h"

#include <glog/logging.h>

#include <atomic>
#include <boost/json/parse.hpp>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "utility/system.h"

namespace utility {
namespace {

// The settings are read for every request, and a broken file must not flood the log.
constexpr unsigned kFailuresPerLogLine = 100;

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

ServiceConfig Read(const std::filesystem::path& path, bool with_test_overrides) {
  const auto text = os::ReadWholeFile(path);
  Require(text.has_value(), "the file is missing or unreadable");
  boost::json::error_code error;
  const boost::json::value settings = boost::json::parse(*text, error);
  if (error) throw std::runtime_error("not JSON: " + error.message());

  ServiceConfig config{.loaded = true};
  Apply(settings, config);
  if (with_test_overrides && settings.get_object().contains("test")) {
    Apply(settings.at("test"), config);
  }
  if (!config.ca_file.empty()) config.ca_file = path.parent_path() / config.ca_file;
  return config;
}

ServiceConfig Load(bool with_test_overrides) {
  const char* named = std::getenv("QV_SERVICE_CONFIG");
  const std::string path = named && *named ? named : os::ProgramFolder() + "service.json";
  try {
    return Read(path, with_test_overrides);
  } catch (const std::runtime_error& error) {
    static std::atomic<unsigned> failures;
    if (failures++ % kFailuresPerLogLine == 0) {
      LOG(ERROR) << "GetServiceConfig cannot use " << path << ": " << error.what();
    }
    return {};
  }
}

}  // namespace

ServiceConfig GetServiceConfig() {
  return Load(system::IsTest());
}

ServiceConfig GetProductionServiceConfig() {
  return Load(false);
}

}  // namespace utility
