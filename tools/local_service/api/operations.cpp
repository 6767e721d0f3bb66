// What keeps the client itself going: configuration, pop-ups, updates and upload tokens.

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/site/site.h"

namespace local_service {
namespace {

// Answers what the client asks about itself: settings, pop-ups, the newest version, an offer on
// uninstalling and tokens for uploads. The scenario in call.state steers the first three, each of
// which has a plain answer when the scenario sets nothing. UploadToken is the one handler here
// that changes shared state, by storing the key it makes under its token.
json::value GlobalConfig(const Call& call) {
  json::object config{{"pcShowDownloadAppBtn", "1"},
                      {"AI4K_EXPERIENCE_CONFIG", "1"},
                      {"AI4K_EXPERIENCE_NOT_SECOND", "0"},
                      {"AI4K_EXPERIENCE_DURATION_MINUTE", "3"},
                      {"popup_frequency", "3"},
                      {"popupWindowNumMax", "3"},
                      {"ENABLE_PC120_CPU_DANMU", "0"},
                      {"ENABLE_CDN_PLAY_ON_BLOCK", "1"}};
  // These come after the defaults, so an entry with the same key replaces the default and a new
  // key is added.
  for (const auto& [key, value] : call.state.scenario.global_config) config[key] = value;
  return config;
}

json::value Popups(const Call& call) {
  json::array popups;
  // Without pop-ups the answer is still an array, only an empty one.
  if (call.state.scenario.popups) {
    popups.push_back({{"id", 1},
                      {"title", media::PopupDrama().title},
                      {"icon", call.MediaUrl(media::kPopup)},
                      {"targetId", SeasonLink(media::PopupDrama())}});
  }
  return popups;
}

// Without an offer the latest version is the one that the client has.
json::value LatestVersion(const Call& call) {
  const auto& offer = call.state.scenario.update;
  // Each use of the offer is guarded, so without one the version is the client's own "cv" header,
  // the update is not forced and the notice is empty. The download address is filled in either
  // way.
  const json::object version{{"id", 1},
                             {"clientType", call.request.Header("ct")},
                             {"clientVersion", offer ? offer->version : call.request.Header("cv")},
                             {"downloadUrl", call.state.hosts.api + kUpdatePackagePath},
                             {"needForceUpdate", offer && offer->forced},
                             {"updateNotice", offer ? offer->notice : ""}};
  return json::object{{"versionView", version}};
}

json::value UninstallOffer(const Call&) {
  return {{"flag", true}, {"days", 7}};
}

// The key is made here, and only a plain extension is taken from the client's file name.
json::value UploadToken(const Call& call) {
  // Only the last extension counts: "a.tar.gz" gives ".gz", and a name without a dot gives an
  // empty string.
  std::string extension = std::filesystem::path(call.request.Param("originalFilename")).extension();
  // The parameter is an unsigned char because std::isalnum is undefined for negative values, which
  // bytes beyond ASCII can be in a plain char.
  std::erase_if(extension, [](unsigned char c) { return c != '.' && !std::isalnum(c); });
  const std::string token = RandomHex(32);
  // At most eight characters of the extension are kept, the dot included: ".verylongname" becomes
  // ".verylon". A shorter or empty extension is used whole.
  const std::string& key = call.state.upload_keys[token] = RandomHex(16) + extension.substr(0, 8);
  return {{"token", token}, {"fileKey", key}};
}

// Two paths share LatestVersion, so a change to its answer reaches both.
constexpr Endpoint kEndpoints[] = {
    {"GET", "/ip/change", [](const Call&) { return json::value(false); }},
    {"GET", "/constant/get/all", GlobalConfig},
    {"GET", "/client/popups", Popups},
    {"GET", "/getLastestVersion", LatestVersion},
    {"GET", "/app/version/check/newest", LatestVersion},
    {"POST", "/behavior/v4/user/uninstall/cancel", UninstallOffer, Needs::kAccount},
    {"GET", "/qiniu/temporary/token", UploadToken},
};

}  // namespace

std::span<const Endpoint> OperationsEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
