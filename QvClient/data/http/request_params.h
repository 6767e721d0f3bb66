#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The arguments of the requests that take more than a few. Texts are UTF-8.

// Which episode of a drama to describe or to play, and in what quality.
struct DramaQuery {
  std::int64_t dramaId = 0;
  std::string episodeSid;  // Empty: the service chooses.
  std::string quality;
  bool retry = false;  // Asks for another content network than last time.
  bool hsdrOpen = false;
  bool tria4k = false;
};

struct UpcomingQueryStruct {
  int orderType = 1;      // 1 by popularity, 2 by time.
  int playMonthType = 0;  // 0 any month, 1 this month, 2 the next.
  std::string location;   // Already percent-encoded; empty for all countries.
  std::string dramaType;  // Empty for all kinds.
  int page = 1;
  int rows = 10;

  bool operator==(const UpcomingQueryStruct&) const = default;
};

// One episode chosen for download. Title, tag, cover and number are kept for the caller, not sent.
struct EpisodeDownloadParam {
  std::string seasonId;
  std::string episodeSid;
  std::string title;
  std::string seasonTag;
  std::string cover;
  std::string quality;
  bool hsdrOpen = false;
  int episodeNo = 0;
  int subtitle = 0;
};

// Sent as a form, all seven fields, empty ones too. Each value but the nick name is escaped on the
// way, with its "/" left alone.
struct UpdateUserInfoStruct {
  std::int32_t sex = 0;
  std::string nickName;  // Already percent-encoded.
  std::string birthday;
  std::string city;
  std::string sign;
  std::string deviceId;
  std::string headImgUrl;  // The storage key of an uploaded picture.
};

// What a like or a report is about.
enum class CommentKind { kDramaComment = 0, kComment = 1 };

struct DramaCommentPost {
  std::int64_t commentId = 0;  // Above 0: replaces that comment.
  std::int64_t dramaId = 0;
  int score = 0;
  std::string text;
  std::vector<std::string> imageKeys;
};

struct CommentReplyPost {
  std::int64_t targetId = 0;  // What is answered: the subject at level 1, else a comment.
  std::int64_t authorId = 0;
  int level = 1;
  std::string type;
  std::string text;
  std::vector<std::string> imageKeys;
};
