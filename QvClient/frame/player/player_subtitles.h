#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"

class CPlayerEngine;
class CPlayerStage;
class PlaySession;

// Gets a stream's subtitle files into the engine, and tells their tracks from the stream's own.
// Whatever is still under way when the media changes is dropped. UI thread only.
class CPlayerSubtitles {
 public:
  using List = std::vector<channel::SubTitleStruct>;

  // Listed entries count down from here until the engine has a track for them.
  static constexpr int kFirstUnloadedTrack = -100;

  CPlayerSubtitles(PlaySession& session, CPlayerEngine& engine, CPlayerStage& stage)
      : session_(session), engine_(engine), stage_(stage) {}

  void SetStreamSubtitles(List subtitles);
  void OnMediaPlaying();
  void OnTrackAdded();
  void OnEntranceTimer();

  // The loaded entries with their tracks; empty until the engine has them all.
  List GetSubtitles() const;
  // All entries of the stream, with their tracks where known.
  List GetSubtitleList() const;

  // A track, or an entry that never reached the engine.
  void Select(int track);
  void ShowSubtitle(bool visible);
  bool IsSubtitleVisible() const { return visible_; }

 private:
  void LoadSubtitles();
  void OnSubtitleDownloaded(const std::string& name, bool preferred, bool ok);
  void AddDownloadedSubtitles();
  void ShowFailureTip();

  PlaySession& session_;
  CPlayerEngine& engine_;
  CPlayerStage& stage_;
  std::size_t downloads_left_ = 0;
  bool visible_ = false;
};
