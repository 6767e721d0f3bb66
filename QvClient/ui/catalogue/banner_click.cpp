/*
 * Answers a click on a banner with a usage report and then with one action that depends on the
 * banner's type. A season goes to ResumeDrama by its id, and any other type goes to
 * DoTargetAction. Both ways try targetUrl first and fall back on what ParseZELKJump reads from
 * redirectUrl; a banner that yields nothing usable is only reported.
 */
#include "QvClient/ui/catalogue/banner_click.h"

#include "QvClient/data/channel/page.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "utility/encrypt.h"
#include "utility/net/url.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace {

constexpr char kSeason[] = "season";

void OpenWebTarget(const channel::BannerAlbumStruct& banner) {
  if (!banner.targetUrl.empty()) {
    CCustomBaseBox::DoTargetAction(banner.type, banner.targetUrl, {});
    return;
  }
  utility::url::ParamMap params;
  const std::string target = utility::url::ParseZELKJump(banner.redirectUrl, params);
  if (!params.contains("url")) return;
  CCustomBaseBox::DoTargetAction(target, utility::encrypt::url::UrlDecode(params["url"]), {});
}

// Below 1 when the banner names none.
std::int64_t GetSeasonId(const channel::BannerAlbumStruct& banner) {
  // For a season targetUrl can hold the id itself: "1234" gives 1234 at once, while 0 or less
  // moves on to the redirect.
  if (const std::int64_t id = utility::string::stoll(banner.targetUrl); id > 0) return id;
  utility::url::ParamMap params;
  if (utility::url::ParseZELKJump(banner.redirectUrl, params) != kSeason) return 0;
  return utility::string::stoll(params["seasonId"]);
}

}  // namespace

bool IsDramaBanner(const channel::BannerAlbumStruct& banner) {
  return banner.type == kSeason;
}

void OpenBanner(const channel::BannerAlbumStruct& banner, const PlaySource& source) {
  // The same id goes into the report and into ResumeDrama, which ties the click to the playback.
  const std::string request_id = utility::uuid::GenerateGUID();
  analytics::ReportContentClickFromSection(request_id, nbase::WideToUtf8(banner.title),
                                           std::to_string(banner.id), source.page, source.group,
                                           source.section, kBannerContent, source.channel);
  if (!IsDramaBanner(banner)) return OpenWebTarget(banner);
  if (const std::int64_t season_id = GetSeasonId(banner); season_id > 0) {
    ResumeDrama(season_id, request_id, source);
  }
}
