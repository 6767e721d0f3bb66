// What a click on a box can set off.

#include <algorithm>

#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "platform/os/launcher.h"
#include "utility/encrypt.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace {

// The queries have one key, and it is skipped unread.
std::string_view ValueAfter(std::string_view key, std::string_view query) {
  // substr throws when its start lies beyond the end, hence the min. "seasonId=42" loses nine
  // characters and gives "42"; a query shorter than the key gives an empty value.
  return query.substr(std::min(key.size(), query.size()));
}

}  // namespace

channel::HistoryAlbumStruct CCustomBaseBox::GetSeasonHistoryRecord(std::int64_t season_id) {
  if (season_id <= 0) return {};
  const channel::HistoryList history = CWatchHistoryModel::GetInstance().GetList();
  // The ids in the history are text, so the number is turned into text once and compared as such.
  const auto found =
      std::ranges::find(history, std::to_string(season_id), &channel::HistoryAlbumStruct::seasonId);
  return found == history.end() ? channel::HistoryAlbumStruct() : *found;
}

std::string CCustomBaseBox::PlayDrama(std::int64_t season_id) const {
  if (season_id <= 0) return {};
  // The id is made before the start because the player gets it too; the caller's click event can
  // then carry the same one.
  const std::string request_id = utility::uuid::GenerateGUID();
  return ResumeDrama(season_id, request_id, play_source_) ? request_id : "";
}

JumpTarget CCustomBaseBox::ParseJumpUrl(std::string_view link) {
  constexpr std::string_view kScheme = "zelkjump://";
  if (!link.starts_with(kScheme)) return {};
  link.remove_prefix(kScheme.size());
  const std::size_t mark = link.find('?');
  if (mark == std::string_view::npos || mark + 1 == link.size()) return {};

  const std::string_view query = link.substr(mark + 1);
  // A kind other than the two below keeps its name and gets an empty value.
  JumpTarget target{.kind = std::string(link.substr(0, mark))};
  if (target.kind == "season") {
    target.value = ValueAfter("seasonId=", query);
  } else if (target.kind == "webview") {
    target.value = utility::encrypt::url::UrlDecode(ValueAfter("url=", query));
  }
  return target;
}

bool CCustomBaseBox::HandleJumpUrl(std::string_view link, const std::string& content_name) const {
  const JumpTarget target = ParseJumpUrl(link);
  if (target.kind.empty()) return false;

  const std::string request_id = utility::uuid::GenerateGUID();
  std::int64_t season_id = 0;
  if (target.kind == "season") {
    season_id = utility::string::stoll(target.value);
    // The play source is left empty, so the player gets no section labels for a drama started by a
    // link.
    if (season_id <= 0 || !ResumeDrama(season_id, request_id, {})) return false;
  } else if (target.kind == "webview" || target.kind == "html") {
    if (target.value.empty() || !os::OpenInBrowser(target.value)) return false;
  }
  // Reached only when something was opened or started, so a link that leads nowhere leaves no
  // click event. A web page is reported with season 0.
  ReportPlainClick(request_id, content_name, season_id);
  return true;
}

bool CCustomBaseBox::DoTargetAction(std::string_view type, const std::string& target_id,
                                    const std::string& request_id) {
  if (type == "browser" || type == "html" || type == "webview") {
    return !target_id.empty() && os::OpenInBrowser(target_id);
  }
  // Unlike a jump link, this does not look into the watch history: StartDrama plays the default
  // episode.
  if (type == "season" && utility::string::is_integer(target_id)) {
    StartDrama(utility::string::stoll(target_id), request_id, {});
  }
  return false;
}
