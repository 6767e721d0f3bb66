/*
 * Turns the text of a subtitle file into cues sorted by start, and answers which of them show at a
 * position and when that next changes. FromSrt checks the times and strips the markup, then the
 * constructor drops what could never show, sorts, and measures the longest cue. Both lookups
 * depend on that order and length, which is why the cues are not changed afterwards.
 */
#include "QvClient/playback/subtitle_cues.h"

#include <algorithm>

#include "utility/file_system.h"

namespace {

bool IsSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\u3000';
}

}  // namespace

// White space is forgiven at the end but not at the start. "01:02:03.456" gives ((1 * 60 + 2) * 60
// + 3) * 1000 + 456 = 3,723,456; hours may go up to 99, which still fits an int.
std::optional<int> ParseCueTime(WStringView text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // "00:00:00.000": digits, where the shape has a zero.
  constexpr WStringView kShape = u"00:00:00.000";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char16_t unit = text[i];
    const bool ok = kShape[i] == u'0' ? unit >= u'0' && unit <= u'9' : unit == kShape[i];
    if (!ok) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - u'0');
    return value;
  };
  const int minutes = number(3, 2);
  const int seconds = number(6, 2);
  if (minutes > 59 || seconds > 59) return std::nullopt;
  return ((number(0, 2) * 60 + minutes) * 60 + seconds) * 1000 + number(9, 3);
}

WString StripCueMarkup(WStringView line) {
  WString text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A curly group is markup only if a backslash follows the brace: "{\an8}Hi" becomes "Hi",
    // while "{note}" stays.
    const char16_t close = line[i] == u'<' ? u'>' : line[i] == u'{' ? u'}' : 0;
    const std::size_t end = close ? line.find(close, i + 1) : WStringView::npos;
    // A lone bracket is text.
    if (end != WStringView::npos && (close == u'>' || line.substr(i + 1).starts_with(u'\\'))) {
      i = end;
      continue;
    }
    text += line[i];
  }
  const auto first = std::ranges::find_if_not(text, IsSpace);
  // For a line of nothing but white space `first` is the end and `last` the beginning, so the
  // comparison below yields an empty text instead of a reversed range.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
  return first < last ? WString(first, last) : WString();
}

SubtitleCues::SubtitleCues(std::vector<SubtitleCue> cues) : cues_(std::move(cues)) {
  std::erase_if(cues_, [](SubtitleCue& cue) {
    // Has to come before the test for cues without lines, because markup alone leaves empty lines
    // behind.
    std::erase_if(cue.lines, [](const WString& line) { return line.empty(); });
    return cue.end_ms <= cue.start_ms || cue.lines.empty();
  });
  // Stable, so cues with the same start keep the file's order.
  std::ranges::stable_sort(cues_, {}, &SubtitleCue::start_ms);
  for (const SubtitleCue& cue : cues_)
    longest_ms_ = std::max(longest_ms_, cue.end_ms - cue.start_ms);
}

SubtitleCues SubtitleCues::FromSrt(std::string_view content) {
  std::vector<SubtitleCue> cues;
  for (const SubtitleBlock& block : utility::fs::FileSystem::read_srt_content(content)) {
    const auto start = ParseCueTime(block.start_time);
    const auto end = ParseCueTime(block.end_time);
    // One unreadable time costs its own cue, not the rest of the file.
    if (!start || !end) continue;
    SubtitleCue cue{.start_ms = *start, .end_ms = *end};
    for (const WString& line : block.text_lines) cue.lines.push_back(StripCueMarkup(line));
    cues.push_back(std::move(cue));
  }
  return SubtitleCues(std::move(cues));
}

std::vector<std::size_t> SubtitleCues::At(int position_ms) const {
  // Only cues that began at most the longest cue's time ago can still show.
  const auto after = std::ranges::upper_bound(cues_, position_ms, {}, &SubtitleCue::start_ms);
  // With a longest cue of 5,000 ms and a position of 60,000, only starts from 55,000 to 60,000 are
  // looked at. The loop still has to test the ends, as shorter cues in that range may be over.
  const auto from = std::ranges::lower_bound(cues_.begin(), after, position_ms - longest_ms_, {},
                                             &SubtitleCue::start_ms);
  std::vector<std::size_t> showing;
  for (auto cue = from; cue != after; ++cue) {
    if (position_ms < cue->end_ms) showing.push_back(static_cast<std::size_t>(cue - cues_.begin()));
  }
  return showing;
}

// The next change is the next start or the earliest end among the showing cues. For cues of 1000
// to 4000 and 3000 to 5000, position 1500 gives 3000, position 3500 gives 4000, and 5000 gives
// none.
std::optional<int> SubtitleCues::NextChange(int position_ms) const {
  std::optional<int> next;
  const auto take = [&](int time) {
    if (time > position_ms && (!next || time < *next)) next = time;
  };
  const auto after = std::ranges::upper_bound(cues_, position_ms, {}, &SubtitleCue::start_ms);
  if (after != cues_.end()) take(after->start_ms);
  for (const std::size_t index : At(position_ms)) take(cues_[index].end_ms);
  return next;
}
