// The navigator and the channel pages.

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"

namespace local_service {
namespace {

// The home page takes the first seven banner dramas and the other channels choose from the rest,
// so none of them repeats a banner of the home page.
constexpr std::size_t kHomeBanners = 7;
constexpr std::size_t kOtherBanners = 4;
constexpr std::size_t kCardsInRow = 8;
constexpr std::size_t kCardsInSlide = 16;

// Where a channel's banners come from: nowhere, the head of the banner list, the rest of that list
// filtered by the channel, or the separate VIP list.
enum class Banners { kNone, kHome, kOwn, kVip };

struct Channel {
  int id;
  std::string_view name;
  std::string_view target;
  Banners banners = Banners::kNone;
  bool (*offers)(const Drama&) = nullptr;  // Null offers all.
};

// The last three channels have no banners and no entry in kSections, so their pages answer with
// two empty lists.
constexpr Channel kChannels[] = {
    {1, "精选", demo::kHomeChannel, Banners::kHome},
    {2, "VIP会员", demo::kVipChannel, Banners::kVip, [](const Drama& d) { return d.vip; }},
    {3, "电视剧", "CHANNEL_TV", Banners::kOwn, [](const Drama& d) { return d.kind.code == "TV"; }},
    {4, "电影", "CHANNEL_MOVIE", Banners::kOwn,
     [](const Drama& d) { return d.kind.code == "MOVIE"; }},
    {5, "动漫", "CHANNEL_COMIC", Banners::kNone,
     [](const Drama& d) { return d.kind.code == "COMIC"; }},
    {6, "短剧", demo::kEmptyChannel},
    {100000005, "即将上线", "CHANNEL_UPCOMING"},
    {100000006, "播出时间表", "CHANNEL_CALENDAR"},
};

enum class Layout { kRow, kSlide, kTiles, kShowcase };

// A section's id is 100 times that of its channel, plus a number.
struct Section {
  // The channel is derived from this number, so a section with a wrong prefix would show up on
  // another channel's page.
  int id;
  std::string_view name;
  Layout layout;
  Order order = Order::kCatalogue;
  std::array<std::string_view, 2> genres;  // A drama needs one of them, if there are any.
};

constexpr Section kSections[] = {
    {101, "正在热播", Layout::kRow, Order::kHeat},
    {102, "口碑之选", Layout::kSlide, Order::kScore},
    {103, "主题片单", Layout::kTiles},
    {104, "新片速递", Layout::kRow, Order::kNewest},
    {105, "悬念迭起", Layout::kSlide, Order::kNewest, {"悬疑", "科幻"}},
    {106, "心动与治愈", Layout::kRow, Order::kScore, {"爱情", "治愈"}},
    {107, "古风长卷", Layout::kRow, Order::kHeat, {"古装", "传奇"}},
    {108, "放映实验室", Layout::kShowcase},
    {201, "会员专享", Layout::kRow, Order::kHeat},
    {202, "会员高分片库", Layout::kSlide, Order::kScore},
    {203, "会员抢先看", Layout::kRow, Order::kNewest},
    {301, "热门剧集", Layout::kRow, Order::kHeat},
    {302, "高分好剧", Layout::kSlide, Order::kScore},
    {303, "本季新剧", Layout::kRow, Order::kNewest},
    {304, "一口气追完", Layout::kRow},
    {401, "首映专区", Layout::kRow, Order::kNewest},
    {402, "影迷必看", Layout::kSlide, Order::kScore},
    {403, "周末放映", Layout::kRow, Order::kHeat},
    {501, "新番推荐", Layout::kRow, Order::kNewest},
    {502, "人气动画", Layout::kSlide, Order::kHeat},
    {503, "经典重温", Layout::kRow, Order::kScore},
};

// Shown in exactly this order, whatever their heat, score or age.
constexpr int kShowcase[] = {demo::kFreeDrama,        demo::kHlsDrama,     demo::kLongDrama,
                             demo::kVipDrama,         demo::kPrerollDrama, demo::kNoSubtitlesDrama,
                             demo::kTrailerOnlyDrama, demo::kRefusedDrama};

// Looks a row up by one of its members, which serves as the projection of the search. A miss
// throws a Refusal, so callers need no null check, and Answer turns it into the kUnknown envelope.
template <typename Row, std::size_t kSize, typename Key, typename Value>
const Row& Find(const Row (&table)[kSize], Key Row::*key, const Value& value) {
  const Row* found = std::ranges::find(table, value, key);
  if (found == std::end(table)) throw Refusal{kUnknown, "内容不存在"};
  return *found;
}

int ChannelId(const Section& section) {
  return section.id / 100;
}

// Dramas that cannot be played are left out here, also for channels without a filter of their own.
bool Offers(const Channel& channel, const Drama& drama) {
  return drama.access == Access::kPlayable && (!channel.offers || channel.offers(drama));
}

// The cards from `cursor` on, starting over at the end of what the section has.
json::array SectionCards(const Call& call, const Section& section, std::size_t cursor) {
  const Channel& channel = Find(kChannels, &Channel::id, ChannelId(section));
  const auto fits = [&](const Drama& drama) {
    // The first genre alone tells whether the section has a genre rule at all.
    const auto& [first, second] = section.genres;
    return Offers(channel, drama) &&
           (first.empty() || drama.HasGenre(first) || drama.HasGenre(second));
  };
  Selection dramas = Select(ReleasedDramas(), fits, section.order);
  if (section.layout == Layout::kShowcase) {
    // The showcase replaces the selection with its fixed list, so neither the channel's filter nor
    // the playable check applies to it, and its cursor gets no offset.
    dramas.clear();
    std::ranges::transform(kShowcase, std::back_inserter(dramas), FindDrama);
  } else {
    // Each row starts further down its list, or one favourite would lead them all.
    cursor += (section.id % 100 - 1) * 3;
  }
  // The modulo lets the cursor grow without end: 11 in a list of 10 starts at the second drama. It
  // divides by the count, so every section needs at least one fitting drama.
  std::ranges::rotate(dramas, dramas.begin() + cursor % dramas.size());
  // The smaller of the two sizes is taken, as resize would otherwise pad a short list with null
  // pointers that Cards dereferences.
  dramas.resize(
      std::min(dramas.size(), section.layout == Layout::kSlide ? kCardsInSlide : kCardsInRow));

  json::array cards = Cards(call, dramas);
  // The shared Card knows nothing of sections, so the id is added afterwards.
  for (json::value& card : cards) card.as_object()["sectionId"] = section.id;
  return cards;
}

json::array Tiles(const Call& call) {
  return ToArray(media::TileDramas(), [&](const Drama& drama) {
    return json::object{{"title", drama.title},
                        {"icon", call.MediaUrl(media::Tile(drama))},
                        {"targetType", "season"},
                        {"targetId", SeasonLink(drama)}};
  });
}

// Tiles carry links instead of drama cards, hence the other section type. Every layout but the
// slide is displayed as "SCROLL".
json::object SectionRecord(const Call& call, const Section& section) {
  const bool tiles = section.layout == Layout::kTiles;
  return {{"id", section.id},
          {"name", section.name},
          {"display", section.layout == Layout::kSlide ? "SLIDE" : "SCROLL"},
          {"sectionType", tiles ? "MAGIC_CUBE" : "VIDEO_RECOMMEND"},
          {"displayTitle", "1"},
          {"sectionContents", tiles ? Tiles(call) : SectionCards(call, section, 0)}};
}

// Banner ids are the channel's id times 10000 plus the drama's, so drama 37 on channel 2 gets
// 20037 and the same drama differs between channels. The two nine-digit channel ids would overflow
// an int here; those channels have no banners, so they never reach this.
json::object Banner(const Call& call, const Channel& channel, const Drama& drama) {
  const bool vip = channel.banners == Banners::kVip;
  // The thumbnail: the poster would print the title a second time over the client's own label.
  const std::string cover = call.MediaUrl(media::BannerCover(drama));
  json::object banner{
      {"id", channel.id * 10000 + drama.id},
      {"name", drama.title},
      {"title", drama.title},
      {"imgUrl", call.MediaUrl(vip ? media::VipBanner(drama) : media::Banner(drama))},
      {"cover", cover},
      {"cover3", cover},
      {"type", "season"},
      {"targetUrl", std::to_string(drama.id)},
      {"redirectUrl", SeasonLink(drama)},
      {"position", channel.target},
      {"filmTitle", drama.title},
      {"filmSubtitle", drama.tagline},
      {"filmScore", drama.score}};
  // Only ids are compared, so this relies on BannerVideoDramas being non-empty and covering each
  // banner drama up to its last id. VIP banners never carry a video.
  if (!vip && call.state.scenario.banner_videos &&
      drama.id <= media::BannerVideoDramas().back().id) {
    banner["relatedVideo"] = {{"id", drama.id},
                              {"videoPlayLink", call.MediaUrl(media::BannerVideo(drama))}};
  }
  return banner;
}

Selection BannerDramas(const Channel& channel) {
  switch (channel.banners) {
    case Banners::kHome:
      // first() requires at least seven banner dramas in the catalogue. The empty filter keeps
      // them all, and the default order sorts them by id.
      return Select(media::BannerDramas().first(kHomeBanners), {});
    case Banners::kOwn: {
      // Sees only what the home page left over. The filter checks the channel's own condition, not
      // whether the drama can be played, unlike Offers.
      Selection dramas = Select(media::BannerDramas().subspan(kHomeBanners), channel.offers);
      dramas.resize(std::min(dramas.size(), kOtherBanners));
      return dramas;
    }
    case Banners::kVip:
      return media::VipBannerDramas();
    case Banners::kNone:
      break;
  }
  return {};
}

json::value Navigator(const Call&) {
  return ToArray(kChannels, [](const Channel& channel) {
    return json::object{{"id", channel.id},
                        {"name", channel.name},
                        {"type", channel.banners == Banners::kVip ? channel.target : "CHANNEL"},
                        {"target", channel.target},
                        {"riskLevel", ""},
                        {"isDefault", channel.banners == Banners::kHome}};
  });
}

// Answers with the banners and sections of the channel whose target equals "position"; an unknown
// or empty one is refused by Find. Sections appear in the order of kSections, each from cursor 0.
json::value ChannelPage(const Call& call) {
  const Channel& channel =
      Find(kChannels, &Channel::target, std::string_view(call.request.Param("position")));
  json::array sections;
  for (const Section& section : kSections) {
    if (ChannelId(section) == channel.id) sections.push_back(SectionRecord(call, section));
  }
  const auto banner = [&](const Drama* drama) { return Banner(call, channel, *drama); };
  return {{"bannerTop", ToArray(BannerDramas(channel), banner)}, {"sections", std::move(sections)}};
}

// Gives a section other cards. The service remembers no position: the client sends the cursor,
// which counts cards rather than pages, so 8 moves a full row on.
json::value SectionChange(const Call& call) {
  const Section& section = Find(kSections, &Section::id, call.Number("sectionId"));
  return SectionCards(call, section, call.Number("cursor"));
}

// All three keep the default Needs::kNothing and so answer without a login or signature. A valid
// token still matters, as it fills in the favourite mark of the cards.
constexpr Endpoint kEndpoints[] = {
    {"GET", "/client/navigator", Navigator},
    {"GET", "/v3plus/index/channel", ChannelPage},
    {"GET", "/section/search/change", SectionChange},
};

}  // namespace

std::span<const Endpoint> ChannelEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
