/*
 * Puts the service together: six loopback servers, one interceptor in front of them and one shared
 * state. At the start it makes sure of media, certificates and ports, writes the client's
 * configuration, and only then lets the servers answer. A request passes through the interceptor
 * to Impl::Answer, which tries the sources in turn. The public methods read or change the same
 * state under its mutex, or go to the interceptor, which has a mutex of its own.
 */
#include "tools/local_service/local_service.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <deque>
#include <mutex>

#include "tools/local_service/api/api.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/http/file_response.h"
#include "tools/local_service/http/interceptor.h"
#include "tools/local_service/http/server.h"
#include "tools/local_service/site/site.h"
#include "tools/local_service/system/files.h"
#include "tools/local_service/system/process.h"

namespace local_service {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

constexpr char kConfigFile[] = "service.json";
constexpr char kAuthorityFile[] = "ca.pem";
constexpr char kIdentityFile[] = "server.pem";
constexpr char kPortsFile[] = "ports.json";
constexpr char kAccountsFile[] = "accounts.json";

// Positions in the list of servers and in the saved ports. There are three subtitle hosts, at 3 to
// 5, so the count is 6. Those before kMedia speak TLS.
enum Listener { kApi, kMirror, kMedia, kFirstSubtitles, kListenerCount = kFirstSubtitles + 3 };

// The studio is a program of its own, because it needs a Qt application and ours may have one.
fs::path EnsureMedia() {
  const fs::path folder = media::Folder();
  // Runs only while the folder is absent; the program is looked for beside the running executable.
  if (!fs::exists(folder)) Run({fs::read_symlink("/proc/self/exe").parent_path() / "media_studio"});
  return folder;
}

// The client keeps addresses, in its history and as the names of cached pictures, so the ports of
// the last run are taken again where they are free.
std::deque<Server> Listen(const fs::path& folder) {
  // If either file is missing, both are made again: the authority's key isn't kept, so no new
  // server certificate could be signed to match the old authority.
  if (!fs::exists(folder / kAuthorityFile) || !fs::exists(folder / kIdentityFile)) {
    CreateCertificates(folder / kAuthorityFile, folder / kIdentityFile);
  }
  json::error_code ignored;
  // A missing or broken file isn't an error; it just leaves no saved ports.
  const json::value saved = json::parse(ReadFile(folder / kPortsFile).value_or(""), ignored);
  json::array ports = saved.is_array() ? saved.as_array() : json::array();
  // Missing entries become null, which below means port 0, any free port.
  ports.resize(kListenerCount);

  std::deque<Server> servers;
  for (json::value& port : ports) {
    // The number of servers so far is the position of the one about to be made.
    const bool tls = servers.size() < kMedia;
    // Replaces the saved port with the one really taken, which is then written back.
    port =
        servers
            .emplace_back(port.is_int64() ? port.as_int64() : 0, tls ? folder / kIdentityFile : "")
            .port();
  }
  WriteFile(folder / kPortsFile, json::serialize(ports));
  return servers;
}

Hosts HostsOf(const std::deque<Server>& servers) {
  Hosts hosts{servers[kApi].origin(), servers[kMirror].origin(), servers[kMedia].origin()};
  for (std::size_t i = 0; i < hosts.subtitles.size(); ++i) {
    hosts.subtitles[i] = servers[kFirstSubtitles + i].origin();
  }
  return hosts;
}

void WriteClientConfig(const fs::path& folder, const Hosts& hosts) {
  json::object config{
      {"ca_file", (folder / kAuthorityFile).string()},
      {"api_base", hosts.api},
      {"domain_list_url", hosts.mirror + kDomainListPath},
      {"danmu_host", hosts.media},
      {"tracking_host", hosts.api},
      {"upload_host", hosts.api},
      {"mobile_site", hosts.media},
      {"vip_page", hosts.MediaUrl("vip")},
      {"feedback_page", hosts.MediaUrl("feedback")},
      {"app_download_page", hosts.MediaUrl("app")},
      {"subtitle_hosts", json::array(hosts.subtitles.begin(), hosts.subtitles.end())},
      {"signing_secret", kSigningSecret},
      {"stream_iv", kStreamIv}};
  // Under "test" the API address is that of the mirror.
  config["test"] = json::object{{"api_base", hosts.mirror}};
  WriteFile(folder / kConfigFile, json::serialize(config) + "\n");
}

// Throws for an unknown id, so callers can use the reference without a check.
const Drama& KnownDrama(int id) {
  if (const Drama* drama = FindDrama(id)) return *drama;
  throw std::out_of_range("no drama has the id " + std::to_string(id));
}

// The state, for as long as this object lives.
class LockedState {
 public:
  LockedState(std::mutex& mutex, State& state) : lock_(mutex), state_(state) {}
  State* operator->() const { return &state_; }
  State& operator*() const { return state_; }

 private:
  const std::lock_guard<std::mutex> lock_;
  State& state_;
};

}  // namespace

class LocalService::Impl {
 public:
  Impl(const fs::path& folder, Scenario scenario, Announcer announcer)
      : media_folder_(EnsureMedia()),
        state_{.folder = folder,
               .scenario = std::move(scenario),
               .announce = announcer ? std::move(announcer) : [](const std::string&) {},
               .accounts = Accounts(folder / kAccountsFile)},
        servers_(Listen(folder)) {
    // The servers already listen, but connections queue until Start, so no handler sees the state
    // without its hosts.
    state_.hosts = HostsOf(servers_);
    WriteClientConfig(folder, state_.hosts);
    for (Server& server : servers_) {
      server.Start([this](const Request& request) {
        return interceptor_.Handle(request, std::bind_front(&Impl::Answer, this));
      });
    }
  }

  // Held requests must wake first, or the servers' destructors would wait for their threads
  // forever.
  ~Impl() { interceptor_.Stop(); }

  LockedState state() { return {mutex_, state_}; }
  Interceptor& interceptor() { return interceptor_; }

 private:
  Response Answer(const Request& request) {
    // This and the media come before the lock, so that sending large files doesn't keep other
    // requests waiting. AnswerChosenEpisode also takes the lock itself and would deadlock further
    // down.
    if (auto chosen = AnswerChosenEpisode(request)) return std::move(*chosen);
    if (auto file = AnswerMedia(request, media_folder_)) return std::move(*file);
    // Held until the answer is made, so the requests that get this far are handled one at a time.
    const LockedState locked = state();
    if (auto page = AnswerPage(request, *locked)) return std::move(*page);
    // The media and subtitle servers use plain HTTP, so storage and API are out of reach there.
    if (!request.origin.starts_with("https:")) return NotFound();
    if (auto stored = AnswerStorage(request, *locked)) return std::move(*stored);
    return AnswerApi(request, *locked);
  }

  // The scenario's video, read again for every request: it may be large, and few ask for it.
  std::optional<Response> AnswerChosenEpisode(const Request& request) {
    if (request.path != std::string("/") + media::kChosenEpisode) return std::nullopt;
    // The lock lasts for this statement only; the file is read without it.
    const fs::path file = state()->scenario.episode_video;
    auto content = file.empty() ? std::nullopt : ReadFile(file);
    // Not found when the scenario names no video or the file can't be read.
    return content ? FileResponse(request, std::move(*content), "video/mp4") : NotFound();
  }

  const fs::path media_folder_;
  std::mutex mutex_;
  State state_;  // Guarded by mutex_.
  Interceptor interceptor_;
  std::deque<Server> servers_;  // Last, so that their threads end first.
};

// An absolute folder keeps the paths in the configuration valid for a client with another working
// directory.
LocalService::LocalService(const fs::path& folder, Scenario scenario, Announcer announcer)
    : impl_(std::make_unique<Impl>(fs::absolute(folder), std::move(scenario),
                                   std::move(announcer))) {}

LocalService::~LocalService() = default;

fs::path LocalService::config_path() const {
  return impl_->state()->folder / kConfigFile;
}

fs::path LocalService::ca_path() const {
  return impl_->state()->folder / kAuthorityFile;
}

std::string LocalService::api_base() const {
  return impl_->state()->hosts.api;
}

std::string LocalService::mirror_base() const {
  return impl_->state()->hosts.mirror;
}

std::string LocalService::media_base() const {
  return impl_->state()->hosts.media;
}

std::string LocalService::DramaTitle(int drama) const {
  return std::string(KnownDrama(drama).title);
}

std::string LocalService::PosterUrl(int drama) const {
  return impl_->state()->hosts.MediaUrl(media::Poster(KnownDrama(drama)));
}

std::string LocalService::VideoUrl(int drama, std::string_view quality) const {
  const LockedState state = impl_->state();
  // Looked up first, so an unknown id throws even when the scenario's video stands in for every
  // episode and quality.
  const Drama& known = KnownDrama(drama);
  if (!state->scenario.episode_video.empty()) return state->hosts.MediaUrl(media::kChosenEpisode);
  return state->hosts.MediaUrl(media::Episode(known, media::FindQuality(quality)));
}

void LocalService::SetScenario(Scenario scenario) {
  impl_->state()->scenario = std::move(scenario);
}

std::string LocalService::SignIn(const std::string& phone) {
  // One lock spans both calls, so nothing can change the accounts between finding the account and
  // issuing its token.
  const LockedState state = impl_->state();
  return state->accounts.IssueToken(state->accounts.ByPhone(phone));
}

void LocalService::RevokeTokens() {
  impl_->state()->accounts.RevokeTokens();
}

std::string LocalService::SmsCode(const std::string& phone) const {
  const LockedState state = impl_->state();
  const auto sent = state->sms_codes.find(phone);
  // Empty when no code was sent to that number.
  return sent == state->sms_codes.end() ? "" : sent->second;
}

std::string LocalService::LastQrMark() const {
  return impl_->state()->qr_marks.last();
}

bool LocalService::ConfirmQrMark(const std::string& mark, const std::string& phone) {
  return impl_->state()->qr_marks.Confirm(mark, phone);
}

bool LocalService::ExpireQrMark(const std::string& mark) {
  return impl_->state()->qr_marks.Expire(mark);
}

std::vector<Request> LocalService::Requests(std::string_view text) const {
  // Needs only the interceptor's mutex, so it also works while a handler holds the state.
  return impl_->interceptor().Requests(text);
}

std::vector<std::string> LocalService::UsageEvents() const {
  return impl_->state()->usage_events;
}

std::vector<fs::path> LocalService::Uploads() const {
  return impl_->state()->uploads;
}

void LocalService::Inject(std::string text, Fault fault, int times) {
  impl_->interceptor().Inject(std::move(text), std::move(fault), times);
}

void LocalService::Release() {
  impl_->interceptor().Release();
}

void LocalService::ClearFaults() {
  impl_->interceptor().Clear();
}

}  // namespace local_service
