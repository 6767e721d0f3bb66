#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QvClient/data/channel/album.h"
#include "QvClient/data/http/reply.h"

namespace channel {

// One entry of the navigation bar.
struct ChannelNavigatorStruct {
  ChannelNavigatorStruct() = default;
  ChannelNavigatorStruct(int id, WString name, int groupFlag = 0)
      : groupFlag(groupFlag), id(id), name(std::move(name)) {}

  int groupFlag = 0;  // 1 for the entries that the client adds to the channel group itself.
  int id = -1;
  WString name;
  std::string type;
  std::string target;
  std::string riskLevel;
  bool isDefault = false;
};

struct VideoStruct {
  int id = 0;
  std::string videoDurationStr;
  std::string videoPlayLink;
};

// One slide of the carousel.
struct BannerAlbumStruct {
  int id = 0;
  WString name;
  WString title;
  std::string imgUrl;
  std::string cover;
  std::string targetUrl;
  std::string type;
  std::string redirectUrl;
  std::string position;
  WString filmSubtitle;
  WString filmTitle;
  float filmScore = 0;
  VideoStruct relatedVideo;
};

struct BannerListStruct {
  WString title;
  std::vector<BannerAlbumStruct> banners;

  bool IsEmpty() const { return banners.empty(); }
};

struct ChannelPageStruct {
  int id = -1;  // Not from the service.
  BannerListStruct bannerTop;
  std::vector<SectionStruct> sections;

  bool IsEmpty() const { return bannerTop.IsEmpty() && sections.empty(); }
};

namespace navigator_parser {

api::Reply<std::vector<ChannelNavigatorStruct>> Read(std::string_view body);

}  // namespace navigator_parser

namespace page_parser {

// A banner, section or card of the wrong shape spoils the whole page, which would otherwise show
// blank tiles: a failure.
api::Reply<ChannelPageStruct> Read(std::string_view body);

// The cards that replace a row's; one card of the wrong shape, which would otherwise show as a
// blank card, makes it a failure.
api::Reply<std::vector<AlbumStruct>> ReadSection(std::string_view body);

}  // namespace page_parser
}  // namespace channel
