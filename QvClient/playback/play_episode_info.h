#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/playback/play_state.h"

// The episode that the player is playing, or is about to play.
struct PlayEpisodeInfo {
  void ResetTry4K() {
    try4k_ready = false;
    try4k_playing = false;
    try4k_url.clear();
    try4k_quality.clear();
  }

  std::int64_t drama_id = -1;
  std::string episode_id;
  std::string play_uuid;
  bool is_full_episode = true;  // Or else a trailer.
  bool is_online = true;        // Or else a local file.
  std::string fee_mode = "vip";

  int startup_cost_ms = 0;    // From handing the address to the engine to the first position.
  int episode_length_ms = 0;  // Of the regular stream, also while a 4K trial plays.
  int preroll_length_ms = 0;

  std::string play_url;    // As handed to the engine.
  std::string origin_url;  // Before acceleration.
  std::string local_url;
  std::string local_extra;  // Labels a local file's quality.

  std::string quality;
  std::string chosen_quality;  // The user's pick, which later plays ask for.
  // The quality on show was picked by an account that has gone: later plays do not ask for it.
  bool quality_of_earlier_account = false;
  // The quality on show, for a later play to ask for; nothing when it is not this account's.
  std::string OwnQuality() const { return quality_of_earlier_account ? std::string() : quality; }
  bool quality_is_vip = false;
  bool quality_switching = false;

  bool auto_played = false;  // Started without a click.
  bool resumed = false;      // Started at a stored position.
  ContinuousKind continuous_kind = ContinuousKind::kFirst;
  int continuous_count = 0;  // Episodes played in a row.

  bool try4k_ready = false;
  bool try4k_playing = false;
  bool try4k_offered = false;
  bool try4k_ended = false;
  std::string try4k_url;
  std::string try4k_quality;
  int try4k_length_ms = 0;

  // Where the play was started, for the usage events.
  std::string source_page;
  std::string source_group;
  std::string source_section;
  std::string source_channel;

  SubtitleMode subtitle_mode = SubtitleMode::kAppended;
  bool has_subtitles = true;
  bool subtitles_added = false;  // The engine was given the downloaded files.
  bool default_subtitle_request = true;
  std::string preferred_subtitle;
  std::vector<channel::SubTitleStruct> stream_subtitles;  // As the service lists them.
  std::vector<channel::SubTitleStruct> loaded_subtitles;  // Those whose files are cached.
  std::vector<int> engine_tracks;  // The engine's own tracks, before the files were added.
};

// What other windows learn of the current play.
struct PlayEpisodeSnapshot {
  PlayEpisodeInfo episode;
  channel::AuthorityInfoStruct authority;
  std::vector<channel::QualityStruct> qualities;
};
