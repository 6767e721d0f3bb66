#pragma once

// Which pictures and videos exist, and their paths below the media folder: what the studio that
// makes them and the service that offers them agree on.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/local_service/catalogue/drama.h"

namespace local_service::media {

// Where the generated files are: $QV_MEDIA_CACHE or else the user's cache folder, and in it a
// folder for this version of the studio. It appears at once, and complete.
std::filesystem::path Folder();

// A picture is also stored at each of these widths that is below its own, as ScaledPath.
inline constexpr int kWidths[] = {100, 200, 400, 1200};
std::string ScaledPath(const std::string& picture, int width);

struct Size {
  int width;
  int height;
};

inline constexpr Size kPosterSize{600, 800};
inline constexpr Size kStillSize{1280, 720};
std::string Poster(const Drama& drama);
std::string Still(const Drama& drama);

// The dramas that have a banner, a video for it, a banner for the VIP channel, or a tile.
std::span<const Drama> BannerDramas();
std::span<const Drama> BannerVideoDramas();
std::vector<const Drama*> VipBannerDramas();
std::span<const Drama> TileDramas();
std::string Banner(const Drama& drama);
// The banner's thumbnail, shaped as a poster: the client writes the title under it, so the picture
// has none.
std::string BannerCover(const Drama& drama);
std::string BannerVideo(const Drama& drama);
std::string VipBanner(const Drama& drama);
std::string Tile(const Drama& drama);

inline constexpr int kAvatarCount = 8;
std::string Avatar(int number);  // Any number from 0 up; they repeat.

const Drama& PopupDrama();
inline constexpr char kPopup[] = "pictures/popup.jpg";

struct Quality {
  std::string_view code;
  std::string_view name;
  Size size;
  bool vip;
};
inline constexpr Quality kQualities[] = {{"SD", "标清", {640, 360}, false},
                                         {"HD", "高清", {1280, 720}, false},
                                         {"AI4K", "AI 4K", {1920, 1080}, true}};
inline constexpr const Quality& kDefaultQuality = kQualities[1];
inline constexpr const Quality& kTrialQuality = kQualities[2];

// The default quality for an unknown code.
const Quality& FindQuality(std::string_view code);

// Dramas share videos: there is one short clip for each scene, and one long video.
std::string Clip(Scene scene, const Quality& quality);
std::string LongVideo(const Quality& quality);
std::string Playlist(const std::string& video);

// Whichever of these the drama's episodes show.
std::string Episode(const Drama& drama, const Quality& quality);
// Where the video is served that a scenario has every episode show instead.
inline constexpr char kChosenEpisode[] = "videos/chosen-episode.mp4";

}  // namespace local_service::media
