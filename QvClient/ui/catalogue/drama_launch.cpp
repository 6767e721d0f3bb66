/*
 * Looks up where the user left a drama and passes it to the player. ResumeDrama chooses the way: a
 * recorded episode id leads to StartEpisode with its position, an empty one to StartDrama. The
 * request id goes through unchanged, and without a player nothing is started.
 */
#include "QvClient/ui/catalogue/drama_launch.h"

#include "QvClient/data/channel/history.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/ui/catalogue/custom_base_box.h"

PlayProgress GetSeasonPlayProgress(std::int64_t season_id) {
  const channel::HistoryAlbumStruct record = CCustomBaseBox::GetSeasonHistoryRecord(season_id);
  return {record.episodeId, record.seekToPosition};
}

bool StartDrama(std::int64_t season_id, const std::string& request_id, const PlaySource& source) {
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return false;
  play->Play(season_id, request_id, DetailMode::kPlay, source, ContinuousKind::kFirst);
  return true;
}

bool StartEpisode(std::int64_t season_id, const std::string& request_id,
                  const PlayProgress& progress, const PlaySource& source) {
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return false;
  // The player is called twice: first for the page alone, with an empty source, then for the
  // episode. The real source goes with the second call, the one that carries the episode and
  // position.
  play->Play(season_id, request_id, DetailMode::kPageOnly, {}, ContinuousKind::kFirst);
  play->PlayEpisodeWithInfo(season_id, request_id, progress.episode_id, progress.position_ms, "",
                            source, ContinuousKind::kFirst);
  return true;
}

bool ResumeDrama(std::int64_t season_id, const std::string& request_id, const PlaySource& source) {
  const PlayProgress progress = GetSeasonPlayProgress(season_id);
  return progress.episode_id.empty() ? StartDrama(season_id, request_id, source)
                                     : StartEpisode(season_id, request_id, progress, source);
}
