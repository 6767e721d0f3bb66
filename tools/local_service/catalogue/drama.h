#pragma once

#include <array>
#include <span>
#include <string_view>

namespace local_service {

// What a drama's pictures show.
enum class Scene {
  kMountains,
  kSkyline,
  kSea,
  kLanterns,
  kPlanets,
  kDesert,
  kAurora,
  kBlossom,
  kRain,
  kForest,
  kGeometry,
  kBalloons,
};
inline constexpr int kSceneCount = 12;

struct Kind {
  std::string_view code;
  std::string_view name;
};
inline constexpr Kind kKinds[] = {{"TV", "电视剧"},
                                  {"MOVIE", "电影"},
                                  {"COMIC", "动漫"},
                                  {"VARIETY", "综艺"},
                                  {"DOCUMENTARY", "纪录片"}};

inline constexpr std::string_view kAreas[] = {"中国大陆", "美国", "韩国", "日本", "泰国", "英国"};

// The values are those of "playRestricted".
enum class Access { kRefused = 0, kPlayable = 1, kTrailerOnly = 2 };

struct Drama {
  bool HasGenre(std::string_view genre) const { return genres[0] == genre || genres[1] == genre; }

  long long id;
  std::string_view title;
  std::string_view tagline;
  Scene scene;
  int variant;  // Counts the dramas of one scene from 0.
  Kind kind;
  std::string_view area;
  std::array<std::string_view, 2> genres;
  int age;  // In years, so that the catalogue never looks old.
  double score;
  int heat;
  int episodes;
  Access access;
  bool vip;
  bool ultra_hd;
  bool exclusive;
  bool long_episodes;
  bool hls;
};

// In the order of their ids. Neighbours never share a scene.
std::span<const Drama> AllDramas();
std::span<const Drama> ReleasedDramas();
std::span<const Drama> UpcomingDramas();

// Null for an unknown id.
const Drama* FindDrama(long long id);

}  // namespace local_service
