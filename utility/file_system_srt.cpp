#include <algorithm>
#include <optional>
#include <span>

#include "utility/file_system.h"
#include "utility/string.h"

namespace utility::fs {
namespace {

// A "0" stands for any digit.
constexpr WStringView kTimeShape = u"00:00:00.000";
constexpr WStringView kArrow = u" --> ";

std::vector<WStringView> SplitLines(WStringView text) {
  std::vector<WStringView> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find('\n')));
    text.remove_prefix(std::min(lines.back().size() + 1, text.size()));
  }
  return lines;
}

WStringView WithoutReturn(WStringView line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool IsTime(WStringView text) {
  return std::ranges::equal(text, kTimeShape, [](char16_t unit, char16_t shape) {
    return shape == '0' ? unit >= '0' && unit <= '9' : unit == shape;
  });
}

// A cue without text, from the first "<time> --> <time>" anywhere in the line.
std::optional<SubtitleBlock> ParseTimeLine(WStringView line) {
  constexpr std::size_t kSize = kTimeShape.size();
  for (std::size_t arrow = line.find(kArrow, kSize); arrow != WStringView::npos;
       arrow = line.find(kArrow, arrow + 1)) {
    const WStringView start = line.substr(arrow - kSize, kSize);
    const WStringView rest = line.substr(arrow + kArrow.size());
    if (!IsTime(start) || !IsTime(rest.substr(0, kSize))) continue;
    const WStringView end = rest.substr(0, kSize + rest.substr(kSize).starts_with('\r'));
    return SubtitleBlock{.start_time = WString(start), .end_time = WString(end)};
  }
  return std::nullopt;
}

std::optional<SubtitleBlock> ParseCue(std::span<const WStringView> lines) {
  if (!lines.empty() && string::is_integer(WithoutReturn(lines.front()))) lines = lines.subspan(1);
  if (lines.empty()) return std::nullopt;
  auto cue = ParseTimeLine(lines.front());
  if (cue) cue->text_lines.assign(lines.begin() + 1, lines.end());
  return cue;
}

}  // namespace

bool FileSystem::parse_srt_block(WStringView text, SubtitleBlock& block) {
  auto cue = ParseCue(SplitLines(text));
  if (cue) block = std::move(*cue);
  return cue.has_value();
}

std::vector<SubtitleBlock> FileSystem::read_srt_content(std::string_view content) {
  if (!string::IsUtf8(content)) return {};
  // A byte-order mark would hide the first cue's number, and so lose that cue.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());

  const WString text = string::s2ws(content);
  const std::vector<WStringView> lines = SplitLines(text);
  const auto is_blank = [](WStringView line) { return WithoutReturn(line).empty(); };
  std::vector<SubtitleBlock> cues;
  for (auto first = lines.begin(); first != lines.end();) {
    const auto blank = std::find_if(first, lines.end(), is_blank);
    if (auto cue = ParseCue({first, blank})) cues.push_back(std::move(*cue));
    first = std::find_if_not(blank, lines.end(), is_blank);
  }
  return cues;
}

WString FileSystem::normalizeTime(WStringView time) {
  WString normal(time);
  std::ranges::replace(normal, u'.', u':');
  return normal;
}

bool FileSystem::sort_srt_subtitle_file(const WString& path) {
  std::string content;
  if (!load_local_string_file(path, content)) return false;
  std::vector<SubtitleBlock> cues = read_srt_content(content);
  if (cues.empty()) return false;
  // All times have one shape, so they sort as texts.
  std::ranges::stable_sort(cues, {}, &SubtitleBlock::start_time);

  WString sorted;
  for (const SubtitleBlock& cue : cues) {
    sorted.append(cue.start_time).append(kArrow).append(cue.end_time) += '\n';
    for (const WString& line : cue.text_lines) sorted.append(line) += '\n';
    sorted += '\n';
  }
  return save_local_string_file(path, string::ws2s(sorted));
}

}  // namespace utility::fs
