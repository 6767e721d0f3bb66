#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/playback/subtitle_cues.h"
#include "platform/base/delayed_task.h"
#include "platform/base/text.h"

class CPlayerEngine;

// Gets a stream's subtitle files into the engine, and tells their tracks from the stream's own.
// Whatever is still under way when the media changes is dropped. UI thread only.
//
// The files' tracks are the engine's for the choice alone: the cover draws the chosen one itself,
// so that it can keep clear of the controls, and the engine shows none of them. The engine draws
// the stream's own tracks, and a file that the cover cannot read.
class CPlayerSubtitles {
 public:
  using List = std::vector<channel::SubTitleStruct>;

  // Listed entries count down from here until the engine has a track for them.
  static constexpr int kFirstUnloadedTrack = -100;

  // Where the subtitles show: the bar's button, and the cover that draws a file's cues.
  class View {
   public:
    virtual void ShowSubtitleButton() = 0;
    virtual void DrawSubtitles(SubtitleCues cues) = 0;
    virtual void HideSubtitles() = 0;
    virtual void ShowNotice(const WString& text) = 0;

   protected:
    ~View() = default;
  };

  CPlayerSubtitles(PlaySession& session, CPlayerEngine& engine, View& view)
      : session_(session), engine_(engine), view_(view) {}

  // Each of these writes the subtitles' facts into the session's model when they have changed.
  void SetStreamSubtitles(List subtitles);
  // For a stream that cannot be had.
  void Clear();
  void OnMediaPlaying();
  void OnTrackAdded();

  // The engine forgets its tracks at the end of a stream; the tracks and the choice are kept from
  // then until the next stream, which takes up the choice.
  void OnStreamEnded();
  // Also forgets that the button is due.
  void OnStreamDropped();

  // A track, or an entry that never reached the engine.
  void Select(int track);
  void SetTrack(int track);
  void ShowSubtitle(bool visible);
  // After a change of the mode, which is the episode's.
  void Publish();

 private:
  // The loaded entries with their tracks; empty until the engine has them all.
  List GetSubtitles() const;
  // All entries of the stream, with their tracks where known.
  List GetSubtitleList() const;
  // The track on show; -1 for none.
  int GetTrack() const;
  void ChooseTrack(int track);
  // The button shows a while into the stream, although the files may not have come.
  void ShowEntrance();
  // False when the file has no cue that the cover can read.
  bool Draw(const channel::SubTitleStruct& entry);
  void StopDrawing();
  void LoadSubtitles(PlaySession::Edit& edit);
  // Writes what the model shows of the subtitles into `edit`, and tells it.
  void Publish(PlaySession::Edit& edit);
  void Publish(PlaySession::Edit& edit, bool visible);
  void OnSubtitleDownloaded(const channel::SubTitleStruct& entry, bool preferred, bool ok);
  void AddDownloadedSubtitles();
  void ShowFailureTip();

  PlaySession& session_;
  CPlayerEngine& engine_;
  View& view_;
  std::size_t downloads_left_ = 0;
  std::optional<std::string> drawn_;  // The name of the entry that the cover draws.
  std::set<std::string> undrawable_;  // Those of this stream that the engine must show.

  // The loaded files with the engine's track numbers, once it has them all: the engine forgets
  // them when a stream ends, perhaps before this window has heard of the end.
  mutable List tracks_;

  struct EndedStream {
    List tracks;
    int shown = -1;
  };
  std::optional<EndedStream> ended_;
  nbase::DelayedTask entrance_;
};
