#pragma once

#include <memory>
#include <string>

#include "QvClient/playback/play_pipeline.h"
#include "QvClient/playback/play_session.h"
#include "platform/base/weak_callback.h"

class CAttachedPlay;

// The client's one play. It owns the session, and while a view is attached the attached play: the
// media engine and the director, with the playback and the pipeline that carry out what it is
// asked. It follows the account's sign-ins and sign-outs for the attached play. The client's
// services make it before any window and keep it until after the last; without a view nothing
// plays, and there is no engine to wait for. UI thread only.
class CPlayService final : public nbase::SupportWeakCallback {
 public:
  explicit CPlayService(PlayUsageHooks hooks = {});
  CPlayService(const CPlayService&) = delete;
  CPlayService& operator=(const CPlayService&) = delete;
  ~CPlayService() override;

  // The player window's stage shows the play from now until DetachView, which comes before the
  // view goes. The attached play lasts as long, and the view and the windows inside it drive it.
  // Detaching drops the engine and what plays.
  CAttachedPlay& AttachView(CPlayPipeline::View& view);
  void DetachView();

  // What plays, for the view; it outlasts the view.
  const PlaySession& session() const { return session_; }
  const CPlayModel& GetPlayModel() const { return session_; }

  // For the client around the player window, which may have no view yet or none any more.
  // Stops the engine, if there is one, and then ends the client.
  void StopAndQuit();
  // False without a view.
  bool PlayLocalEpisode(const WString& path);

 private:
  void OnAccountChanged();
  void OnSigningOut();

  PlaySession session_;
  std::unique_ptr<CAttachedPlay> attached_;
  std::string account_token_;  // Of the account that was signed in at the last change.
};
