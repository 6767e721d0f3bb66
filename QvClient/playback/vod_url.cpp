/*
 * Decrypts a stream's address and, for one source type, swaps in an address from the acceleration
 * library once that has started. It also marks today as a retry day: BeginCdnRetryDay stores the
 * local day's end in the settings, and IsCdnRetryDay holds that mark against the server's clock,
 * so it lapses at midnight without being cleared.
 */
#include "QvClient/playback/vod_url.h"

#include <glog/logging.h>

#include <ctime>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/env/env_manager.h"
#include "platform/os/acceleration.h"

namespace {

constexpr char kAcceleratedSource[] = "qn";
// The settings hold the day's end less this.
constexpr std::int64_t kRetryMarkOffset = 100'000'000;

std::time_t ServerSeconds() {
  return CQvClientEnvManager::GetInstance().GetServerNow() / 1000;
}

std::time_t EndOfLocalDay(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 23;
  local.tm_min = 59;
  local.tm_sec = 59;
  // With -1, mktime works out daylight saving for 23:59:59 itself, which can differ from that at
  // `now`.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace

VodPlayUrl DecodeVodPlayUrl(const std::string& encrypted, const std::string& new_sign,
                            const std::string& source_type) {
  const std::string origin = channel::DecryptStreamUrl(encrypted, new_sign);
  if (origin.empty()) return {};
  LOG(ERROR) << "CPlayerWindow::DecodeVodPlayUrl [PLAY] origin play url before pcdn:"
             << channel::WithoutQueries(origin);
  if (source_type != kAcceleratedSource || !CQvClientEnvManager::GetInstance().IsTitanStarted()) {
    return {origin, origin};
  }
  const std::string accelerated = os::GetAccelerator().GetVodUrl(origin).value_or("");
  LOG_IF(ERROR, accelerated.empty()) << "CPlayerWindow::DecodeVodPlayUrl TitanSDK_GetVodUrl failed:"
                                     << channel::WithoutQueries(origin);
  return {origin, accelerated.empty() ? origin : accelerated};
}

bool IsCdnRetryDay() {
  const auto& env = CQvClientEnvManager::GetInstance();
  const std::int64_t stored = env.GetSettings().player.retry_ts;
  const std::time_t now = ServerSeconds();
  // With the offset added back, the mark has to lie after now and no later than today's end, so
  // yesterday's mark fails, and so does one from a later day.
  return env.IsCdnPlayOnBlock() && now - kRetryMarkOffset < stored &&
         stored <= EndOfLocalDay(now) - kRetryMarkOffset;
}

long long BeginCdnRetryDay() {
  auto& env = CQvClientEnvManager::GetInstance();
  const std::time_t end = EndOfLocalDay(ServerSeconds());
  const std::int64_t stored = end - kRetryMarkOffset;
  if (env.GetSettings().player.retry_ts == stored) return 0;
  env.ChangeSettings([stored](auto& settings) { settings.player.retry_ts = stored; });
  return end;
}
