/*
 * Examines the address of a failed stream in steps, namely parsing, DNS lookup and an HTTP
 * request, and joins what it finds into one text for the log and the usage report. It works on its
 * own copies of the episode and its details, so it can run apart from the play.
 */
#include "QvClient/playback/failure_probe.h"

#include <glog/logging.h>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/http/http_transport.h"
#include "utility/net/dns_resolver.h"

namespace {

constexpr char kLog[] = "CPlayerWindow::OnEncounteredError ";
constexpr int kHttpFound = 302;

std::string ProbeHttp(const std::string& url) {
  utility::net::HttpResponse response = CHttpTransport::GetInstance().Get(url);
  std::string findings = " http status:" + std::to_string(response.status);
  const std::string& location = response.headers["Location"];
  // A Location header is noted with any status, for instance 301, and a 302 is noted even when it
  // names no target.
  if (response.status == kHttpFound || !location.empty()) findings += " redirect_url:" + location;
  return findings;
}

std::string Probe(const std::string& url) {
  bool is_https = false;
  std::string host, port, target;
  if (!utility::net::CHttpClient::ParseUrl(url, is_https, host, port, target)) {
    LOG(ERROR) << kLog << "parse play url faild.";
    return {};
  }
  const auto addresses = utility::net::CDNSResolver().Resolve(host, port);
  // Without an address the HTTP request is skipped, as it would fail for the same reason.
  if (addresses.empty()) return "cannot resolve DNS by " + host + ":" + port;
  std::string findings = "dns results: ";
  for (const utility::net::DNSResult& result : addresses) {
    findings += result.address + ":" + std::to_string(result.port) + " ";
  }
  return findings + ProbeHttp(url);
}

}  // namespace

void PlayFailureProbe::OnEncounteredError() const {
  if (episode.play_url.empty()) {
    LOG(ERROR) << kLog << "play url is empty.";
    return;
  }
  const std::string text = std::string(is_replay ? "play failed on replay again!" : "") +
                           "player state changed: play_url=" + episode.play_url + " " +
                           Probe(episode.play_url);
  // The log gets the text through WithoutQueries, while the report below gets it whole.
  LOG(ERROR) << kLog << "play encontered error:" << channel::WithoutQueries(text);
  if (report) report(analytics::ErrorStage::kStarting, detail, episode, "播放错误", text);
}
