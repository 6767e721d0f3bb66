#pragma once

#include <memory>
#include <string>

#include "QvClient/data/thread_ids.h"
#include "platform/kit/window.h"

// Plays the short videos of the catalogue into a window, silently at first. Commands return at once
// and run in their order on one worker thread; the engine is started with the first of them.
// Nothing is heard of a clip once it was stopped or replaced. UI thread only.
class CClipPlayer : public ui::IUIMessageFilter {
 public:
  class Delegate {
   public:
    // The window can be shown now, without a black moment.
    virtual void OnClipPicture(const std::string& url) = 0;
    virtual void OnClipProgress(int position_ms, int length_ms) = 0;
    // Stop is not reported.
    virtual void OnClipEnded() = 0;
    // It broke off, or ended without ever showing a picture.
    virtual void OnClipFailed() { OnClipEnded(); }

   protected:
    ~Delegate() = default;
  };

  // `crop` is a ratio such as "5:2" to cut the picture to; empty shows all of it.
  CClipPlayer(ui::Window& surface, ThreadId thread, Delegate& delegate, std::string crop = {});
  ~CClipPlayer() override;

  // Starts the engine ahead of the first clip.
  void Prepare();
  // An empty address does nothing.
  void Play(const std::string& url);
  void Stop();
  // From Play until Stop or the end.
  bool IsBusy() const { return !url_.empty(); }

  // Both hold for later clips too.
  void SetMute(bool mute);
  bool IsMute() const { return mute_; }
  // Kept within 0 and 100.
  void SetVolume(int volume);
  int GetVolume() const { return volume_; }

 private:
  struct Engine;

  std::optional<LRESULT> FilterMessage(const ui::Message& message) override;
  void OnTimeChanged(int position_ms, int length_ms);
  void OnStateChanged(LPARAM state);

  const ThreadId thread_;
  Delegate& delegate_;
  std::shared_ptr<Engine> engine_;  // Shared with the worker's tasks.

  std::string url_;
  nbase::WeakCallbackFlag wanted_;
  // The worker posts a clip's number ahead of that clip's messages; those before it are stale.
  WPARAM clip_number_ = 0;
  WPARAM reporting_clip_ = 0;
  bool has_picture_ = false;
  bool mute_ = true;
  int volume_;
};
