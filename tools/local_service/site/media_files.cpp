/*
 * Answers requests for pictures, videos, subtitles and danmaku, choosing the source by the path's
 * folder and the item by its last name. Some content is read from the media folder, the rest is
 * generated in memory. A source that has nothing under the name leads to a 404, whereas an empty
 * result from AnswerMedia means that the path belongs to none of them.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/file_response.h"
#include "tools/local_service/http/text.h"
#include "tools/local_service/site/danmu.h"
#include "tools/local_service/site/site.h"
#include "tools/local_service/site/subtitles.h"
#include "tools/local_service/system/files.h"

namespace local_service {
namespace {

namespace fs = std::filesystem;

// With a suffix from "-w100jpg" to "-w2400jpg": the narrowest stored copy that is wide enough.
std::optional<std::string> ReadPicture(const fs::path& folder, std::string_view name) {
  const auto [stem, suffix] = SplitOnce(name, ".jpg-w");
  if (suffix.empty()) return ReadFile(folder / name);

  const auto wanted = ToNumber(SplitOnce(suffix, "jpg").first);
  // A suffix without a number leaves `wanted` empty, and an empty optional compares less than 100,
  // so it is refused here too. "a.jpg-w400jpg" gives 400.
  if (!suffix.ends_with("jpg") || wanted < 100 || wanted > 2400) return std::nullopt;
  const std::string picture = folder / (std::string(stem) + ".jpg");
  for (const int width : media::kWidths) {
    // A missing copy is passed over for the next one that is wide enough, and the full picture
    // serves when none is left. The first hit is the narrowest as long as kWidths ascends.
    if (width < wanted) continue;
    if (auto scaled = ReadFile(media::ScaledPath(picture, width))) return scaled;
  }
  return ReadFile(picture);
}

const char* VideoType(std::string_view name) {
  if (name.ends_with(".m3u8")) return "application/vnd.apple.mpegurl";
  return name.ends_with(".ts") ? "video/mp2t" : "video/mp4";
}

std::optional<std::string> ReadSubtitles(const fs::path& name) {
  const Language* language = std::ranges::find(kLanguages, name.stem().native(), &Language::code);
  if (language == std::end(kLanguages)) return std::nullopt;
  return SubtitleText(*language);
}

// "sized-<MiB>.mp4": that many MiB of bytes that are the same on every run, kept once made.
std::optional<std::string> SizedFile(std::string_view name) {
  static std::mutex mutex;
  static std::map<long long, std::string> made;
  const auto [stem, rest] = SplitOnce(name, ".");
  const long long mib = ToNumber(SplitOnce(stem, "sized-").second).value_or(0);
  if (!stem.starts_with("sized-") || rest != "mp4" || mib < 1 || mib > 512) return std::nullopt;
  // Held while the bytes are made and copied out, so two requests for one size make it once.
  const std::lock_guard lock(mutex);
  std::string& content = made[mib];
  // Empty means not made yet; the range check above rules out a size of 0.
  if (content.empty()) {
    content.resize(static_cast<std::size_t>(mib) << 20);
    // Must not be 0, or the shifts and XORs would yield nothing but zeros.
    std::uint32_t state = 2463534242u;
    for (char& byte : content) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      byte = static_cast<char>(state);
    }
  }
  return content;
}

}  // namespace

std::optional<Response> AnswerMedia(const Request& request, const fs::path& folder) {
  const auto serve = [&](std::optional<std::string> content, const char* type) {
    return content ? FileResponse(request, std::move(*content), type) : NotFound();
  };
  // Only the last name of a path is used, so none leads out of the folder.
  const fs::path path = request.path;
  const std::string name = path.filename();
  if (path.parent_path() == "/pictures")
    return serve(ReadPicture(folder / "pictures", name), "image/jpeg");
  // Comes before the general branch, which would look for the name on disk.
  if (path.parent_path() == "/videos" && name.starts_with("sized-"))
    return serve(SizedFile(name), VideoType(name));
  if (path.parent_path() == "/videos")
    return serve(ReadFile(folder / "videos" / name), VideoType(name));
  if (request.path.starts_with("/subtitles/"))
    return serve(ReadSubtitles(name), "text/plain; charset=utf-8");
  for (const bool selected : {false, true}) {
    if (path.parent_path() !=
        (selected ? "/v1/produce/danmu/choice/EPISODE" : "/v1/produce/danmu/EPISODE"))
      continue;
    std::string file = danmu::FileOf(name, selected);
    return serve(file.empty() ? std::nullopt : std::optional(std::move(file)),
                 "application/json; charset=utf-8");
  }
  return std::nullopt;
}

}  // namespace local_service
