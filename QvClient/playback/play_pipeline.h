#pragma once

#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/playback/play_source.h"
#include "QvClient/playback/playback.h"

// Turns a wish to play into a stream: asks the service for the drama's page or an episode's play
// data, decrypts the address and hands it to the playback. A request stops what was playing and
// overtakes the requests before it. UI thread only.
class CPlayPipeline {
 public:
  // What the user sees of a play besides its stream: the drama's page, its loading and its lack.
  class View : public CPlayback::View {
   public:
    // After PlaySession::ClearEpisode: no request or title of the episode before stays. What the
    // model had of it is announced as gone after this.
    virtual void Clear() = 0;
    // A drama is asked for: the full window with its panel, the loading face, and no buttons that
    // need the drama's page.
    virtual void ShowDramaLoading() = 0;
    virtual void ShowSidePanel(bool show) = 0;
    virtual void SetTitle(const WString& title) = 0;
    // False once the window is closed; answers that come after are ignored.
    virtual bool IsOpen() const = 0;
    // The drama's page has come, and the model has said so: what is asked for once a drama.
    virtual void ShowDramaPage() = 0;
    // The drama's still in place of a picture, without controls, and a word of why.
    virtual void ShowNoResource() = 0;
    virtual void ShowNoResourceNotice() = 0;
    // Offers to go on in the `lower` quality.
    virtual void ProposeQuality(const channel::QualityStruct& lower) = 0;
    // The stream's first picture is there.
    virtual void ShowPictureArrived() = 0;
    // The client ends: nothing of the player shows while the engine stops.
    virtual void HideAll() = 0;

   protected:
    ~View() = default;
  };

  struct Request {
    std::string episode_id;
    std::string quality;
    StartPosition start;
    bool retry = false;
    bool default_subtitles = true;  // False for the user's own choice of `with_subtitles`.
    bool with_subtitles = true;
  };

  CPlayPipeline(PlaySession& session, CPlayerEngine& engine, View& view, CPlayback& playback)
      : session_(session), engine_(engine), view_(view), playback_(playback) {}

  // As in the player's interface.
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
  // The same, telling the followers what `edit` holds with what it changes itself.
  void InternalPlayId(PlaySession::Edit& edit, Request request);
  // The current episode, going on from `position_ms`.
  Request Continue(int position_ms) const;

  // Asks again for the page of the drama that plays, which did not come; what plays goes on.
  void ReloadDramaPage();

  // Answers that are still to come are ignored.
  void CancelRequests();

 private:
  // Each writes into `edit`, which its caller tells.
  void LeaveCurrentPlay(PlaySession::Edit& edit);
  void BeginUserPlay(PlaySession::Edit& edit, const std::string& play_id, const PlaySource& source,
                     ContinuousKind kind);
  void ClearEpisode(PlaySession::Edit& edit);

  void OnDramaDetailDataResponse(DetailMode mode,
                                 const api::Reply<channel::DramaDetailStruct>& reply);
  // The page failed (`failed`) or was refused.
  void OnDramaPageMissing(DetailMode mode, bool failed);
  // False when the stream's address cannot be decrypted.
  bool StartPageStream(PlaySession::Edit& edit);
  // Tells what `edit` holds, with the drama and the episode.
  void ShowDramaPage(PlaySession::Edit& edit);
  void OnDramaPlayDataResponse(const Request& request,
                               const api::Reply<channel::PlayStruct>& reply);
  bool StartStream(PlaySession::Edit& edit, const channel::PlayInfoStruct& stream,
                   const std::string& new_sign, StartPosition start);
  // Forgets the stream that could not start, and reports why.
  void DropFailedStream(PlaySession::Edit& edit, const std::string& reason,
                        const std::string& report);
  // The service said no: the drama's still and a word of why.
  void ShowNoResource(const std::string& report);
  void ShowNetworkFailure(const std::string& report);
  void CheckRights(bool privilege);

  PlaySession& session_;
  CPlayerEngine& engine_;
  View& view_;
  CPlayback& playback_;
  CancelableClient page_request_;
  CancelableClient play_request_;
  bool awaits_play_data_ = false;
};
