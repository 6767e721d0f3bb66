#pragma once

#include <array>
#include <string>

namespace utility {

// The service's hosts and keys, from "service.json" beside the program or the file that
// QV_SERVICE_CONFIG names. Members are named like their keys. Hosts and bases have the form
// "scheme://host:port", without a closing slash.
struct ServiceConfig {
  // False when the file is missing or malformed. All members then have their defaults, so every
  // request fails like one to an unreachable service.
  bool loaded = false;

  // Trusted besides the system's authorities. In the file it may be relative to the file's folder.
  std::string ca_file;

  std::string api_base;
  std::string domain_list_url;
  std::string danmu_host;
  std::string tracking_host;
  std::string upload_host;
  std::array<std::string, 3> subtitle_hosts;

  std::string mobile_site;
  std::string vip_page;
  std::string feedback_page;
  std::string app_download_page;

  std::string signing_secret;
  std::string stream_iv = "7c1f06d3a98e4b20";
  std::string acceleration_token;
  std::string partner_appid;
  std::string partner_mch_id;
  std::string partner_key;
};

// The settings in force: under the "QV_TEST" marker, the keys of the object "test" override the
// others. The file is read once and kept; a change to it, or to the marker, is seen at the next
// call. Any thread.
ServiceConfig GetServiceConfig();

// The same, but never with the overrides.
ServiceConfig GetProductionServiceConfig();

}  // namespace utility
