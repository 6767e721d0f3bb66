#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/text.h"

namespace channel {

struct ImageStruct {
  std::string url;
  int width = 0;
  int height = 0;
};

// The drama card that the whole catalogue shares.
struct AlbumStruct {
  std::uint64_t dramaId = 0;
  std::string episodeId;  // Only on history and trailer cards.
  WString title;
  WString subTitle;
  WString shortDesc;
  std::string coverUrl;
  std::string cover3Url;
  std::string dramaType;
  std::string feeMode;
  std::vector<ImageStruct> imageList;
  std::string vipFlag;
  std::string cornerMark;
  std::string videoPlayLink;
  std::string year;
  std::vector<std::string> plotTypeList;
  std::vector<std::string> normalLabelList;
  int episodeCount = 0;
  float score = 0;
  int seasonNo = 0;
  bool favorite = false;
  std::string icon;
  std::string targetType;
  std::string targetId;
  std::uint32_t sectionId = 0;

  // Not from the service: the channel page sets the first, the side panel a trailer's other two.
  std::string pagePosition;
  std::string playUrl;
  WString cornerText;
};

// A titled row of cards.
struct SectionStruct {
  int id = -1;
  WString name;
  std::string display;
  std::string sectionType;
  std::string targetId;
  std::string displayTitle;
  std::vector<AlbumStruct> sectionContents;
  std::string pagePosition;  // Set by the channel page.

  bool IsEmpty() const { return sectionContents.empty(); }
};

}  // namespace channel
