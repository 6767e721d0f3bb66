#pragma once

#include <array>
#include <string>
#include <vector>

#include "QvClient/data/channel/danmu.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/frame/danmaku/danmu_renderer.h"
#include "QvClient/playback/play_state.h"
#include "QvClient/ui/player/danmu_mode.h"
#include "platform/kit/window.h"

class CDanmuBox;
class CPlayerControls;
class CPlayModel;
struct PlayEpisodeSnapshot;

// Where the episode's danmaku file of that mode is cached. Empty for a mode without a file, and
// for an episode id that is no plain file name.
WString CachePathOf(DanmuMode mode, const std::string& episode);

// The transparent window in which danmaku fly across the video. The player's cover hosts and drives
// it: the play's state, seeks and rate, the danmaku mode, the user's settings and the user's own
// danmaku. Items enter once a second from the episode's danmaku file and the service's real-time
// list, and move with the screen's frames along the play clock. UI thread only.
class CPlayerDanmuWindow : public ui::WindowImplBase {
 public:
  // A tick is a frame of motion at the rate the crossing times are counted in.
  static constexpr int kBaseCrossingTicks = 750;
  static constexpr int kFastBaseCrossingTicks = 1000;
  static constexpr int kTickMs = 20;
  static constexpr int kFastTickMs = 16;
  // The kit's own painting draws this many lanes at most.
  static constexpr int kPlainLanes = 2;

  CPlayerDanmuWindow(CPlayerControls& player, const CPlayModel& model);
  ~CPlayerDanmuWindow() override;

  std::string GetWindowClassName() const override;

  // The play.

  void OnPlayStateChanged(PlayState state);
  void OnSeek(int seconds);
  void SetPlayRate(int percent);
  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }

  // The animation. Items keep their places while it stands.

  bool IsRunning() const { return running_; }
  void SetRunning(bool running);
  void ClearDanmu();
  void ResetDanmu();
  // Keeps new items out of the lanes that a tip lies over.
  void ReserveTopLanes();
  void ClearReservedLanes();

  // The user's settings. Levels run from 1 to 5; 0 and other values run as level 3.

  void SetDanmuMode(DanmuMode mode);
  void SetSpeedLevel(int level);
  void SetFontSizeLevel(int level);
  void SetTransparency(int percent);
  void ReloadFilterWords();

  // Shows the user's own text at once and uploads it. False when it was not taken. `sent` learns
  // whether the service took it; one that it did not flies on without the user's bubble.
  bool SendDanmu(const WString& text, std::function<void(bool sent)> sent);

  // The work of each frame, moving and painting, in milliseconds: the latest few thousand frames.
  std::vector<double> TakeFrameTimes() { return std::exchange(frame_ms_, {}); }
  static constexpr std::size_t kFrameTimesKept = 4096;

  // What a test looks at.
  const CDanmuBox* box() const { return box_; }
  bool UsesRenderer() const { return renderer_active_; }
  int crossing_ticks() const { return crossing_ticks_; }
  int tick_ms() const { return tick_ms_; }
  const WString& text_color() const { return text_color_; }
  const WString& outline_color() const { return outline_color_; }
  int font_size() const { return font_size_; }
  const std::vector<WString>& filter_words() const { return filter_words_; }

 private:
  struct Download;

  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerDanmuUI.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  void OnSize(SizeType type, ui::Size size) override;
  void OnTimer(WPARAM id) override;
  void OnFrame(nbase::Clock::time_point time) override;
  LRESULT HandleMessage(const ui::Message& message) override;

  // The lanes.
  void RelayoutLanes();
  void ApplyPixelSpeed();
  bool MayRun(const PlayEpisodeSnapshot& snapshot) const;
  bool MayRun() const;
  double MotionNow() const;
  void OnPictureReady();
  void ApplyPlainLook();

  // Loading (danmu_feed.cpp).
  bool LoadDanmuFile(const std::string& episode);
  void StartDanmuDownload(const std::string& episode);
  void OnDanmuDataDownload(DanmuMode mode, const std::string& episode, bool ok,
                           const WString& path);
  void RequestRealTimeDanmu(bool choice);
  void OnRealTimeDanmuList(const std::string& episode, const api::Reply<channel::DanmuMap>& list);
  void PullDueDanmu();
  // `upload` is the number of the user's own upload of it, 0 for anybody else's.
  void AddDanmu(const channel::DanmuStruct& danmu, int upload);
  void OnUploadDanmuResponse(int upload, const std::function<void(bool)>& sent,
                             const api::Reply<api::Ack>& answer);
  void ForgetRequests();

  CPlayerControls& player_;
  const CPlayModel& model_;
  CDanmuBox* box_ = nullptr;
  ui::Control* bottom_gap_ = nullptr;
  CDanmuRenderer renderer_;
  bool renderer_active_ = false;

  channel::DanmuMap file_list_;
  channel::DanmuMap real_time_list_;
  std::string episode_id_;
  std::vector<WString> filter_words_;
  int last_shown_second_ = -1;
  DanmuMode mode_ = DanmuMode::kAll;
  PlayState play_state_ = PlayState::kIdle;
  DisplayMode display_mode_ = DisplayMode::kNormal;

  int base_crossing_ticks_ = kBaseCrossingTicks;
  int crossing_ticks_ = kBaseCrossingTicks;
  int tick_ms_ = kTickMs;
  int process_base_ticks_ = kBaseCrossingTicks;
  int rate_percent_ = 100;
  WString text_color_ = u"#FFFFFFFF";
  WString outline_color_ = u"#45000000";
  int font_size_ = 24;
  int transparency_ = 100;
  WString outline_width_ = u"1";
  int base_lane_height_ = 52;
  bool running_ = false;
  bool heard_from_player_ = false;
  std::vector<double> frame_ms_;

  // One for each kind, so that a new request drops only the answers of its own kind.
  std::array<CancelableClient, 2> file_requests_;  // By mode: all, selected.
  CancelableClient real_time_requests_;
  CancelableClient upload_requests_;
  int uploads_ = 0;  // Counts them, to know their items by.
};
