#pragma once

// The videos, made by ffmpeg. Each function throws when that fails.

#include <chrono>
#include <filesystem>

#include "tools/local_service/catalogue/media.h"

namespace local_service::studio {

// A slow pan back and forth over a picture.
struct Pan {
  std::filesystem::path picture;
  std::filesystem::path sound;  // Repeated as needed.
  int picture_height;           // What the picture is scaled to; the video shows its middle.
  media::Size size;
  int frame_rate;
  std::chrono::seconds length;
  std::string label;  // Burnt in, with the time, unless empty.
};

// A few soft chords that can be repeated without a seam.
void ComposeSound(const std::filesystem::path& file);

// H.264 in MP4.
void Film(const Pan& pan, const std::filesystem::path& file);

// The same video as an HLS playlist and its segments, beside it.
void Segment(const std::filesystem::path& video);

}  // namespace local_service::studio
