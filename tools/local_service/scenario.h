#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace local_service {

struct UpdateOffer {
  std::string version = "9.0.0";
  std::string notice = "更流畅的播放，更清晰的画面。";
  bool forced = false;
  std::string package = "#!/bin/sh\necho 'The demo update ran.'\n";  // The file's content.
  bool corrupt = false;  // Serve other bytes than those that the ETag stands for.
};

// What the service's operators could change from one day to the next.
struct Scenario {
  bool banner_videos = true;
  bool popups = false;
  std::optional<UpdateOffer> update;
  std::map<std::string, std::string> global_config;  // Replaces single keys of /constant/get/all.
  std::chrono::milliseconds clock_offset{};          // The service's clock against the machine's.
  bool comments_refused = false;  // Every comment request is answered with a refusal.
  bool comments_empty = false;    // Lists of comments and replies come back empty.
  int seeded_comments = 23;       // Reviews and discussions that each drama starts with.
  // Above 0: every episode downloads as a file of that many MiB, for measuring transfers.
  int download_mib = 0;
  // Not empty: the video that every episode plays, in every quality, for measuring playback.
  std::filesystem::path episode_video;
};

}  // namespace local_service
