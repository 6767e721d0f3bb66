#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/text.h"

// One text of a subtitle file, shown from `start_ms` up to, not including, `end_ms`.
struct SubtitleCue {
  friend bool operator==(const SubtitleCue&, const SubtitleCue&) = default;

  int start_ms = 0;
  int end_ms = 0;
  std::vector<WString> lines;  // Without markup; none is empty.
};

// The cues of a subtitle file, for finding those of a position quickly however the user seeks.
// Cues may overlap; each shows for its own time. A value, so any thread may make one.
class SubtitleCues {
 public:
  SubtitleCues() = default;
  // Cues that are never shown, or have nothing to show, are left out.
  explicit SubtitleCues(std::vector<SubtitleCue> cues);
  // The text of an SRT file with a dot before the milliseconds, as the service writes them; no
  // cues for one that cannot be read.
  static SubtitleCues FromSrt(std::string_view content);

  bool empty() const { return cues_.empty(); }
  const std::vector<SubtitleCue>& cues() const { return cues_; }

  // The indices of the cues that show at `position_ms`, the earliest start first.
  std::vector<std::size_t> At(int position_ms) const;
  // The first position after `position_ms` at which what shows changes; none when nothing more
  // will.
  std::optional<int> NextChange(int position_ms) const;

 private:
  std::vector<SubtitleCue> cues_;  // By start.
  int longest_ms_ = 0;
};

// Milliseconds of "hh:mm:ss.mmm"; none for anything else.
std::optional<int> ParseCueTime(WStringView text);
// A line without its tags ("<i>", "{\an8}") and the white space around it.
WString StripCueMarkup(WStringView line);
