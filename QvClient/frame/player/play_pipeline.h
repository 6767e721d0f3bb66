#pragma once

#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/player/player_stage.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/playback/playback.h"

// Turns a wish to play into a stream: asks the service for the drama's page or an episode's play
// data, decrypts the address and hands it to the playback. A request stops what was playing and
// overtakes the requests before it. UI thread only.
class CPlayPipeline {
 public:
  struct Request {
    std::string episode_id;
    std::string quality;
    StartPosition start;
    bool retry = false;
    bool default_subtitles = true;  // False for the user's own choice of `with_subtitles`.
    bool with_subtitles = true;
  };

  CPlayPipeline(PlaySession& session, CPlayerEngine& engine, CPlayerStage& stage,
                CPlayback& playback)
      : session_(session), engine_(engine), stage_(stage), playback_(playback) {}

  // As in CPlayerInterface.
  void Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
            const PlaySource& source, ContinuousKind kind);
  void PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                           const std::string& episode_id, int position_ms,
                           const std::string& quality, const PlaySource& source,
                           ContinuousKind kind);
  void PlayLocalEpisode(const WString& path, const WString& title, const std::string& quality,
                        const std::string& extra);
  void ShowAndPlayUrl(const WString& title, const std::string& url);

  // Fetches an episode of the session's drama.
  void InternalPlayId(Request request);
  // The current episode, going on from `position_ms`.
  Request Continue(int position_ms) const;

  // Answers that are still to come are ignored.
  void CancelRequests();

 private:
  void LeaveCurrentPlay();
  void BeginUserPlay(const std::string& play_id, const PlaySource& source, ContinuousKind kind);
  void ClearEpisode();

  void OnDramaDetailDataResponse(DetailMode mode, const std::string& body);
  // False when the stream's address cannot be decrypted.
  bool StartPageStream();
  void ShowDramaPage();
  void OnDramaPlayDataResponse(const Request& request, const std::string& body);
  bool StartStream(const channel::PlayInfoStruct& stream, const std::string& new_sign,
                   StartPosition start);
  void ShowNoResource(const std::string& body, const std::string& report);

  PlaySession& session_;
  CPlayerEngine& engine_;
  CPlayerStage& stage_;
  CPlayback& playback_;
  CancelableClient page_request_;
  CancelableClient play_request_;
  bool awaits_play_data_ = false;
};
