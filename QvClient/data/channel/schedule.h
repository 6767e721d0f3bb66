#pragma once

#include <optional>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "QvClient/data/http/reply.h"

namespace channel {

struct AlbumStruct;

// A drama of the broadcast calendar.
struct PlayDateAlbumStruct {
  std::int64_t dramaId = 0;
  int year = 0;
  std::string title;
  std::string subTitle;
  std::string plotType;
  std::string cover;
  std::string area;
  std::string tvStatusDesc;
  std::string dramaType;
  std::string dramaTypeDesc;
  std::string description;
  std::vector<std::string> specialTagList;

  AlbumStruct ToAlbumStruct() const;
};

struct PlayDatePageStruct {
  int total = 0;
  bool isEnd = false;
  std::string date;  // Set by the calendar.
  std::vector<PlayDateAlbumStruct> content;
};

struct UpcomingVideoStruct {
  std::int64_t videoId = 0;
  std::string title;
  std::string cover;
  std::string url;
  std::string duration;
};

struct UpcomingAlbumStruct {
  std::int64_t dramaId = 0;
  int year = 0;
  int favoriteStatus = 0;  // 0 while not reserved.
  std::string title;
  std::string firstPlayDesc;
  std::string plotType;
  std::string cover;
  std::string intro;
  std::string area;
  std::string dramaType;
  std::string dramaTypeDesc;
  std::string cover3Url;
  std::vector<std::string> specialTagList;
  std::vector<std::string> horizontalImageList;  // Addresses, none of them empty.
  UpcomingVideoStruct previewInfo;
};

struct UpcomingPageStruct {
  int total = 0;
  int currentPage = 0;
  bool isEnd = false;
  std::vector<UpcomingAlbumStruct> content;
};

// When an upcoming drama starts, and who waits for it.
struct UpcomingScheduleStruct {
  std::int64_t dramaId = 0;
  float favoriteNum = 0;  // Reservations, in tens of thousands.
  std::string playDate;
  bool subscribeFlag = false;
  bool isNew = false;
};

struct ShareRewardStruct {
  int taskId = 0;
  int rewardType = 0;
  int value = 0;
  bool shareFlag = false;
  std::vector<UpcomingScheduleStruct> dramaDetails;
};

namespace playdate {

api::Reply<PlayDatePageStruct> read_playdate_page(std::string_view body);

}  // namespace playdate

namespace upcoming_parser {

api::Reply<UpcomingPageStruct> ReadUpcomingPage(std::string_view body);
api::Reply<ShareRewardStruct> ReadUpcomingDramaInfo(std::string_view body);

}  // namespace upcoming_parser
}  // namespace channel
