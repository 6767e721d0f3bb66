/*
 * Builds the path and the SRT text of a demo episode's subtitles, repeating a language's lines in
 * turn until the length of the long episode is filled.
 */
#include "tools/local_service/site/subtitles.h"

#include <cstdio>

#include "tools/local_service/demo.h"

namespace local_service {
namespace {

constexpr int kCueSeconds = 4;

std::string Clock(int second, int millisecond) {
  char text[48];
  std::snprintf(text, sizeof text, "00:%02d:%02d.%03d", second / 60, second % 60, millisecond);
  return text;
}

}  // namespace

std::string SubtitlePath(const Language& language, long long episode_id) {
  return "/subtitles/" + std::to_string(episode_id) + "/" + std::string(language.code) + ".srt";
}

std::string SubtitleText(const Language& language) {
  std::string text;
  // Index 1 prints as cue 2, from 00:00:04.200 to 00:00:07.900, so 0.3 seconds stay blank before
  // the next.
  for (int cue = 0; cue < demo::kLongLength.count() / kCueSeconds; ++cue) {
    const int start = cue * kCueSeconds;
    text += std::to_string(cue + 1) + "\n" + Clock(start, 200) + " --> " +
            Clock(start + kCueSeconds - 1, 900) + "\n" +
            std::string(language.lines[cue % language.lines.size()]) + "\n\n";
  }
  return text;
}

}  // namespace local_service
