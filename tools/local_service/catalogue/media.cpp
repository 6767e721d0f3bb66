/*
 * Derives the path of every picture and video from a drama's id, its scene or a quality code,
 * without looking at the disk. The paths are relative, and Folder gives the directory they belong
 * to. Which dramas have banners or tiles is fixed by their position in the catalogue, so
 * reordering that changes these sets as well.
 */
#include "tools/local_service/catalogue/media.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace local_service::media {
namespace {

namespace fs = std::filesystem;

// The home is the account's and not $HOME, which every test replaces.
fs::path CacheRoot() {
  // An empty variable counts as unset. A relative path is resolved against the current directory
  // at the time of the call.
  if (const char* chosen = std::getenv("QV_MEDIA_CACHE"); chosen && *chosen) {
    return fs::absolute(chosen);
  }
  passwd entry{};
  passwd* found = nullptr;
  char texts[4096];
  // `found` stays null when the account has no entry or the call fails. Its strings lie in
  // `texts`, so they must be used before this function returns.
  getpwuid_r(getuid(), &entry, texts, sizeof texts, &found);
  if (found && access(found->pw_dir, W_OK) == 0) return fs::path(found->pw_dir) / ".cache/qv-media";
  // Without a writable home, the cache lies next to the executable.
  return fs::read_symlink("/proc/self/exe").parent_path() / "qv-media";
}

std::string Picture(const std::string& kind, long long number) {
  return "pictures/" + kind + "-" + std::to_string(number) + ".jpg";
}

std::string Video(const std::string& name, const Quality& quality) {
  return "videos/" + name + "-" + std::string(quality.code) + ".mp4";
}

}  // namespace

fs::path Folder() {
  return CacheRoot() / STUDIO_VERSION;
}

std::string ScaledPath(const std::string& picture, int width) {
  return picture + "-w" + std::to_string(width) + "jpg";
}

std::string Poster(const Drama& drama) {
  return Picture("poster", drama.id);
}

std::string Still(const Drama& drama) {
  return Picture("still", drama.id);
}

std::span<const Drama> BannerDramas() {
  return AllDramas().first(2 * kSceneCount);
}

std::span<const Drama> BannerVideoDramas() {
  return AllDramas().first(6);
}

// Takes the first four VIP dramas in the order of their ids: 1005, 1007, 1010 and 1015.
std::vector<const Drama*> VipBannerDramas() {
  std::vector<const Drama*> dramas;
  for (const Drama& drama : ReleasedDramas()) {
    if (drama.vip && dramas.size() < 4) dramas.push_back(&drama);
  }
  return dramas;
}

std::span<const Drama> TileDramas() {
  // Starts one past the banner dramas and skips kVipDrama at position 24, which leaves 1026 to
  // 1033.
  return AllDramas().subspan(2 * kSceneCount + 1, 8);
}

std::string Banner(const Drama& drama) {
  return Picture("banner", drama.id);
}

std::string BannerCover(const Drama& drama) {
  return Picture("banner-cover", drama.id);
}

std::string BannerVideo(const Drama& drama) {
  return "videos/banner-" + std::to_string(drama.id) + ".mp4";
}

std::string VipBanner(const Drama& drama) {
  return Picture("vip-banner", drama.id);
}

std::string Tile(const Drama& drama) {
  return Picture("tile", drama.id);
}

std::string Avatar(int number) {
  // Number 9 gives avatar 1. A negative number would keep its sign in the remainder and name no
  // avatar.
  return Picture("avatar", number % kAvatarCount);
}

const Drama& PopupDrama() {
  // Works because the first 12 dramas follow the order of Scene, so a scene's value is also the
  // position of its first drama.
  return AllDramas()[static_cast<int>(Scene::kLanterns)];
}

const Quality& FindQuality(std::string_view code) {
  const auto* found = std::ranges::find(kQualities, code, &Quality::code);
  return found == std::end(kQualities) ? kDefaultQuality : *found;
}

std::string Clip(Scene scene, const Quality& quality) {
  return Video("clip" + std::to_string(static_cast<int>(scene)), quality);
}

std::string LongVideo(const Quality& quality) {
  return Video("long", quality);
}

std::string Playlist(const std::string& video) {
  return fs::path(video).replace_extension(".m3u8");
}

std::string Episode(const Drama& drama, const Quality& quality) {
  // The length picks the video first, and HLS then only changes the extension: kHlsDrama in HD is
  // "videos/clip3-HD.m3u8".
  const std::string video = drama.long_episodes ? LongVideo(quality) : Clip(drama.scene, quality);
  return drama.hls ? Playlist(video) : video;
}

}  // namespace local_service::media
