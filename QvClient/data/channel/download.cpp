/*
 * Holds the identity, reset and ordering rules of download tasks, and packs the quality's
 * description into the JSON text that a task carries.
 */
#include "QvClient/data/channel/download.h"

#include <boost/json/serialize.hpp>

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

DownloadExtraStruct ReadExtra(const Json& json) {
  using R = DownloadExtraStruct;
  static constexpr Field<R> kFields[] = {Value<&R::quality_desc>("quality_desc")};
  return Read(json, kFields);
}

}  // namespace

// The same three members decide validity, IsSameTask and Key, so they must change together.
bool DownloadTask::IsValid() const {
  return !seasonId.empty() && !episodeId.empty() && !quality.empty();
}

bool DownloadTask::IsSameTask(const DownloadTask& other) const {
  return seasonId == other.seasonId && episodeId == other.episodeId && quality == other.quality;
}

DownloadTask DownloadTask::Key() const {
  return {.seasonId = seasonId, .episodeId = episodeId, .quality = quality};
}

// The identity, sort and timestamp stay too, so IsSameTask still finds the task and it keeps its
// place in the list.
void DownloadTask::Reset() {
  state = DownloadTaskState::kReset;
  downloadUrl.clear();
  srcUrl.clear();
  etag.clear();
  extraData.clear();
  fileSize = 0;
  downloadedSize = 0;
}

std::string serialize_download_extra(const DownloadExtraStruct& extra) {
  return boost::json::serialize(boost::json::object{{"quality_desc", extra.quality_desc}});
}

DownloadExtraStruct parse_download_extra(std::string_view text) {
  return ParseFile("channel::parse_download_extra", text, ReadExtra);
}

bool compare_download_task(const DownloadTask& a, const DownloadTask& b) {
  return a.sort < b.sort;
}

bool compare_download_task_group(const DownloadTaskGroup& a, const DownloadTaskGroup& b) {
  // An empty group never comes before another, so two empty ones tie, as sorting requires, and
  // front() below is reached only with tasks on both sides. Timestamps are yyyymmddhhmmss numbers,
  // so the larger one is the later.
  if (a.tasks.empty()) return false;
  return b.tasks.empty() || a.tasks.front().timestamp > b.tasks.front().timestamp;
}

}  // namespace channel
