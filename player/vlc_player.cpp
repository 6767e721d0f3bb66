/*
 * Drives one libvlc instance and its current MediaPlayer, which a worker plays and stops while
 * other threads query it. A play passes through Prepare, which stops the old medium, loads the new
 * one and publishes the player, and then StartPlaying, which starts it and polls until it runs.
 * Other calls copy the shared player under mutex_ and let go of the lock before they reach libvlc,
 * so a slow stop does not hold up the mutex. Crop, scale and aspect go to the window's view
 * instead of libvlc.
 */
#include "player/vlc_player.h"

#include <glog/logging.h>

#include <filesystem>
#include <ranges>
#include <thread>
#include <utility>

#include "platform/base/message_loop.h"
#include "player/geometry.h"
#include "player/media_player.h"

namespace player {
namespace {

constexpr int kDefaultVolume = 30;
constexpr int kNoSubtitle = -1;
constexpr unsigned kSubtitlePriority = 4;

constexpr nbase::Milliseconds kFirstPlayCheck{200};
constexpr nbase::Milliseconds kPollInterval{50};
// 60 polls of 50 ms limit a wait to about 3 seconds. StartPlaying adds kFirstPlayCheck, which
// makes 3.2 seconds for a medium that never plays.
constexpr int kMaxPolls = 60;

// Options on a medium override the instance's for that medium, so network caching is 800 here
// although Init passes 500.
constexpr const char* kMediaOptions[] = {
    ":network-caching=800", ":file-caching=500",    ":live-caching=300",
    ":no-video-deco",       ":no-video-title-show",
};

bool HasGraphicsDevice() {
  std::error_code ignored;
  return std::filesystem::exists("/dev/dri", ignored);
}

// The shared pointer takes over the one reference that libvlc hands out, and the last copy to go
// releases it.
Media CreateMedia(libvlc_instance_t* instance, const std::string& url) {
  libvlc_media_t* media = libvlc_media_new_location(instance, url.c_str());
  if (!media) return nullptr;
  for (const char* option : kMediaOptions) libvlc_media_add_option(media, option);
  // Taking frames by callback switches the instance's setting off. Without a device, trying the
  // hardware decoders would only delay the first picture.
  if (HasGraphicsDevice()) libvlc_media_add_option(media, ":avcodec-hw=any");
  return {media, &libvlc_media_release};
}

// Must run before the medium is played, because the input picks up its slaves as it starts. A
// location that is empty or refused makes the answer false, but the loop goes on and the others
// are still added. An empty list answers true.
bool AddSubtitles(libvlc_media_t* media, const std::vector<std::string>& locations) {
  bool all_added = true;
  for (const std::string& location : std::views::reverse(locations)) {
    all_added &=
        !location.empty() && libvlc_media_slaves_add(media, libvlc_media_slave_type_subtitle,
                                                     kSubtitlePriority, location.c_str()) == 0;
  }
  return all_added;
}

// Tests the condition before it sleeps, so a condition that already holds costs no wait. It does
// not tell whether the condition, the limit or a stop request ended the wait; a caller that cares
// must look again.
template <typename Condition>
void PollUntil(Condition condition) {
  for (int i = 0; i < kMaxPolls && !condition() && !nbase::IsStopRequested(); ++i) {
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Edits a copy of the whole view and sets it back, so that fields which `change` leaves alone keep
// their values. Without a player the change is dropped, not saved for the next one.
template <typename Change>
void ChangeView(const std::shared_ptr<MediaPlayer>& player, Change change) {
  if (!player) return;
  ui::VideoSurface& surface = player->video().surface();
  ui::VideoView view = surface.GetView();
  change(view);
  surface.SetView(view);
}

// Calls a libvlc function that reports nothing. False without a player.
template <typename Function, typename... Args>
bool Tell(const std::shared_ptr<MediaPlayer>& player, Function function, Args... args) {
  // True says only that there was a player, not that libvlc could do what was asked.
  if (player) function(player->handle(), args...);
  return player != nullptr;
}

// The answer of a libvlc function, or `fallback` without a player.
template <typename Result, typename Function, typename... Args>
Result Ask(const std::shared_ptr<MediaPlayer>& player, Result fallback, Function function,
           Args... args) {
  // The type of `fallback` decides the result's type. The 0 given by GetDuration and GetTime
  // narrows libvlc's 64-bit milliseconds to int, which holds about 24 days.
  return player ? static_cast<Result>(function(player->handle(), args...)) : fallback;
}

// Calls a libvlc function that answers 0 for success.
template <typename Function, typename... Args>
bool Try(const std::shared_ptr<MediaPlayer>& player, Function function, Args... args) {
  // The -1 for a missing player can never pass for success.
  return Ask(player, -1, function, args...) == 0;
}

}  // namespace

VLCPlayer::VLCPlayer() = default;

VLCPlayer::VLCPlayer(HWND render_window) {
  Init(render_window, kDefaultVolume);
}

VLCPlayer::~VLCPlayer() = default;

bool VLCPlayer::Init(HWND render_window, int initial_volume) {
  initial_volume_ = initial_volume;
  // Lets the next StartPlaying set the initial volume again, since CreateInstance drops the
  // current player.
  volume_applied_ = false;
  CreateInstance(render_window, {
                                    "--cr-average=10000",
                                    "--network-caching=500",
                                    "--file-caching=1000",
                                    "--live-caching=500",
                                    "--no-http-forward-cookies",
                                    "--sout-x26410b-slice-max-size=2516582400",
                                    "--http-reconnect",
                                    "--plugins-cache",
                                    "--clock-synchro=0",
                                    "--gain=7.000000",
                                    "--audio-time-stretch",
                                    "--no-video-title-show",
                                    "--audio-replay-gain-mode=none",
                                    "--codec=any",
                                    "--avcodec-fast",
                                    "--avcodec-hw=any",
                                    "--http-user-agent=WIN_JZ_PC_VLC3.0.20",
                                });
  return true;
}

// Sets no volume: initial_volume_ and volume_applied_ keep what they held.
bool VLCPlayer::Init(HWND render_window, HWND) {
  CreateInstance(render_window, {"--cr-average=10000", "--network-caching=300"});
  return true;
}

void VLCPlayer::CreateInstance(HWND render_window, std::initializer_list<const char*> arguments) {
  // Declared before `previous` so that it is destroyed after it. Once swapped, it holds the old
  // instance, which then goes after the player that was made from it. If libvlc_new fails it swaps
  // in null, and Prepare refuses each play.
  Instance instance;
  if (auto* created = libvlc_new(static_cast<int>(arguments.size()), arguments.begin())) {
    instance.reset(created, &libvlc_release);
    // It would print whole stream addresses to the terminal, and so to the system's journal.
    libvlc_log_unset(created);
  } else {
    LOG(ERROR) << "VLCPlayer::Init libvlc_new failed, nothing will play.";
  }
  Player previous;  // Bound to the previous window; released after the lock.
  const std::lock_guard lock(mutex_);
  render_window_ = render_window;
  // Swapping only exchanges pointers. Releasing the old player here could run its destructor,
  // which waits for a stop, while other threads queue for the mutex.
  instance_.swap(instance);
  player_.swap(previous);
}

PlayerError VLCPlayer::Play(const OnlineMedia& media) {
  if (media.url.empty()) return PLAYER_ERROR_EMPTY_URL;
  const Player player = Prepare(media.url, false);
  if (!player) return PLAYER_ERROR_PREPARE_FAILED;
  // Subtitles belong between Prepare, which creates the medium, and the start. A failure here does
  // not prevent playing, and a failed start takes precedence over it in the answer.
  const bool subtitles_added = AddSubtitles(player->video().GetMedia().get(), media.subtitle_urls);
  if (!StartPlaying(*player)) return PLAYER_ERROR_PLAY_FAILED;
  return subtitles_added ? PLAYER_ERROR_OK : PLAYER_ERROR_SUBTITLE_FAILED;
}

bool VLCPlayer::Play(const std::string& url, bool release_player) {
  const Player player = Prepare(url, release_player);
  return player && StartPlaying(*player);
}

bool VLCPlayer::Play(const std::string& url) {
  return Play(url, false);
}

// `wanted` is asked during the wait for the first picture of play; once it answers false the wait
// ends, but the medium is not stopped.
bool VLCPlayer::PlayFrom(const std::string& url, std::int32_t start,
                         const std::function<bool()>& wanted) {
  const Player player = Prepare(url, false);
  if (player && start > 0) {
    // Written without a decimal mark, which would depend on the locale.
    const std::string option = ":start-time=" + std::to_string(start) + "e-3";
    // Has to be set before the start. A start of 90500 gives ":start-time=90500e-3", which is 90.5
    // seconds.
    libvlc_media_add_option(player->video().GetMedia().get(), option.c_str());
  }
  return player && StartPlaying(*player, wanted);
}

// Answers the stopped player with `url` loaded, or null.
VLCPlayer::Player VLCPlayer::Prepare(const std::string& url, bool release_player) {
  // libvlc accepts an empty location, and crashes at the next stop.
  if (url.empty()) return nullptr;

  // Copies what it needs and unlocks, because the stop below may take seconds. The copies also
  // keep the instance and player alive if Init swaps them out meanwhile.
  std::unique_lock lock(mutex_);
  const Instance instance = instance_;
  const HWND window = render_window_;
  const Player previous = player_;
  lock.unlock();
  if (!instance) return nullptr;

  if (previous) {
    // From here on a failure leaves the previous player stopped but still current. An empty
    // address or a missing instance has returned earlier, with nothing touched.
    previous->Stop();
    PollUntil([this] { return IsIdle(); });
  }
  Media media = CreateMedia(instance.get(), url);
  if (!media) return nullptr;
  // Reusing the player keeps its rate and view.
  Player player =
      previous && !release_player ? previous : MediaPlayer::Create(instance.get(), window);
  if (!player) return nullptr;
  player->SetMedia(std::move(media));

  // Published only with its medium loaded, which IsPlayable relies on. `previous` outlives this
  // lock, so a replaced player is not destroyed while the mutex is held.
  const std::lock_guard publish(mutex_);
  player_ = player;
  return player;
}

// True means that libvlc accepted the start. Whether the medium was playing when the wait ended is
// not reported.
bool VLCPlayer::StartPlaying(MediaPlayer& player, const std::function<bool()>& wanted) {
  // A new player has its audio output already, and must not begin at full volume. One that was
  // stopped gets it back only once it plays.
  ApplySoundSettings(player);
  if (libvlc_media_player_play(player.handle()) < 0) return false;
  std::this_thread::sleep_for(kFirstPlayCheck);
  PollUntil([&] { return IsPlaying() || (wanted && !wanted()); });
  ApplySoundSettings(player);
  return true;
}

void VLCPlayer::ApplySoundSettings(MediaPlayer& player) {
  // Stays false while libvlc refuses, so the second call in StartPlaying tries again. Once it has
  // succeeded, later plays leave the user's volume alone.
  if (!volume_applied_) {
    volume_applied_ = libvlc_audio_set_volume(player.handle(), initial_volume_) == 0;
  }
  // Always said, because a sound server gives a new stream the setting of the program's last one,
  // which may have been a silent preview.
  libvlc_audio_set_mute(player.handle(), muted_);
}

// The copy keeps the player alive during the caller's use, even if another thread replaces it.
// Should it be the last one, the player is stopped and destroyed on the caller's thread.
VLCPlayer::Player VLCPlayer::CurrentPlayer() const {
  const std::lock_guard lock(mutex_);
  return player_;
}

// For calls that reach the running input, whose lock libvlc holds throughout a stop. The UI thread
// must not wait for that, and the input is on its way out anyway.
VLCPlayer::Player VLCPlayer::PlayerUnlessStopping() const {
  // Callers treat a stopping player like a missing one: GetTime answers 0, for example, and
  // GetSubtitle -1.
  Player player = CurrentPlayer();
  return player && !player->IsStopping() ? player : nullptr;
}

// Sets the pause state instead of toggling it, so repeated calls do no harm. After Stop it still
// answers true, though there is nothing to resume.
bool VLCPlayer::Start() {
  return Tell(CurrentPlayer(), libvlc_media_player_set_pause, false);
}

bool VLCPlayer::Pause() {
  return Tell(CurrentPlayer(), libvlc_media_player_set_pause, true);
}

// Waits without holding mutex_, so queries go on. The player stays current, and the next Play can
// reuse it.
bool VLCPlayer::Stop() {
  const Player player = CurrentPlayer();
  if (player) player->Stop();
  return player != nullptr;
}

bool VLCPlayer::SetPositon(float fraction) {
  return Tell(PlayerUnlessStopping(), libvlc_media_player_set_position, fraction);
}

ui::Size VLCPlayer::GetResolution() const {
  unsigned width = 0;
  unsigned height = 0;
  if (!Try(PlayerUnlessStopping(), libvlc_video_get_size, 0u, &width, &height)) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

// The 0 is for a missing or stopping player; libvlc's own -1, for no medium, passes through.
std::int32_t VLCPlayer::GetDuration() const {
  return Ask(PlayerUnlessStopping(), 0, libvlc_media_player_get_length);
}

std::int32_t VLCPlayer::GetTime() const {
  return Ask(PlayerUnlessStopping(), 0, libvlc_media_player_get_time);
}

void VLCPlayer::SetTime(std::int32_t time) {
  Tell(PlayerUnlessStopping(), libvlc_media_player_set_time, time);
}

bool VLCPlayer::SetRate(float rate) {
  return Try(CurrentPlayer(), libvlc_media_player_set_rate, rate);
}

float VLCPlayer::GetRate() const {
  return Ask(CurrentPlayer(), 1.0f, libvlc_media_player_get_rate);
}

// Before the first Play this is refused and not remembered, unlike SetMute.
bool VLCPlayer::SetVolume(int volume) {
  return Try(CurrentPlayer(), libvlc_audio_set_volume, volume);
}

// MediaPlayer answers with the volume kept at the last stop when libvlc has none to give.
int VLCPlayer::GetVolume() const {
  const Player player = CurrentPlayer();
  return player ? player->GetVolume() : 0;
}

bool VLCPlayer::SetMute(bool mute) {
  // Kept even when the answer is false, so that ApplySoundSettings can apply it at the next start.
  muted_ = mute;
  return Tell(CurrentPlayer(), libvlc_audio_set_mute, mute);
}

bool VLCPlayer::IsMute() const {
  // libvlc answers -1 when the state is unknown, which counts as not muted.
  return Ask(CurrentPlayer(), 0, libvlc_audio_get_mute) == 1;
}

bool VLCPlayer::IsPlaying() const {
  return Ask(CurrentPlayer(), false, libvlc_media_player_is_playing);
}

// Asks the medium, not the player. An ended or failed medium also answers true, since only opening
// and buffering are ruled out.
bool VLCPlayer::IsPlayable() const {
  const Player player = CurrentPlayer();
  if (!player) return false;
  const libvlc_state_t state = libvlc_media_get_state(player->video().GetMedia().get());
  return state != libvlc_Opening && state != libvlc_Buffering;
}

// Without a player this is true, while a paused player is not idle.
bool VLCPlayer::IsIdle() const {
  const libvlc_state_t state = Ask(CurrentPlayer(), libvlc_Stopped, libvlc_media_player_get_state);
  return state == libvlc_NothingSpecial || state == libvlc_Stopped || state == libvlc_Ended ||
         state == libvlc_Error;
}

bool VLCPlayer::IsPaused() const {
  return Ask(CurrentPlayer(), libvlc_Paused, libvlc_media_player_get_state) == libvlc_Paused;
}

// Turns true when the picture format is settled, and false again with a stop.
bool VLCPlayer::HasVideoOutput() const {
  const Player player = CurrentPlayer();
  return player && player->video().HasAppeared();
}

bool VLCPlayer::ShowsDecodedPictures() const {
  const Player player = CurrentPlayer();
  // A stop clears HasAppeared but not IsDirect, so the latter alone could describe an earlier
  // medium.
  return player && player->video().HasAppeared() && player->video().IsDirect();
}

// Adds to the current player, whereas AddSubtitles prepares a medium before its start.
bool VLCPlayer::AddSubTitle(const std::string& location, bool select) {
  return !location.empty() && Try(CurrentPlayer(), libvlc_media_player_add_slave,
                                  libvlc_media_slave_type_subtitle, location.c_str(), select);
}

std::vector<Subtitle> VLCPlayer::GetSubtitleList() const {
  // Owns libvlc's list, so it is freed on return; the names are copied out first. The result type
  // is spelled out because nullptr would not give it.
  const std::unique_ptr<libvlc_track_description_t,
                        decltype(&libvlc_track_description_list_release)>
      tracks(Ask<libvlc_track_description_t*>(PlayerUnlessStopping(), nullptr,
                                              libvlc_video_get_spu_description),
             &libvlc_track_description_list_release);
  std::vector<Subtitle> subtitles;
  for (const auto* track = tracks.get(); track; track = track->p_next) {
    subtitles.push_back({track->i_id, track->psz_name ? track->psz_name : ""});
  }
  return subtitles;
}

// Takes an id from GetSubtitleList, where -1 means none, not a position in that list.
bool VLCPlayer::SetSubtitle(int id) {
  return Try(PlayerUnlessStopping(), libvlc_video_set_spu, id);
}

int VLCPlayer::GetSubtitle() const {
  return Ask(PlayerUnlessStopping(), kNoSubtitle, libvlc_video_get_spu);
}

void VLCPlayer::ToggleFullScreen() {
  Tell(CurrentPlayer(), libvlc_toggle_fullscreen);
}

bool VLCPlayer::SetFullScreen(bool full_screen) {
  return Tell(CurrentPlayer(), libvlc_set_fullscreen, full_screen);
}

// -1 means that there is no player, as distinct from 0 for a window that is not full screen.
int VLCPlayer::GetFullScreen() const {
  return Ask(CurrentPlayer(), -1, libvlc_get_fullscreen);
}

// A text that ParseCrop does not know, such as an empty one, removes the crop.
void VLCPlayer::SetCropGeometry(const std::string& geometry) {
  ChangeView(CurrentPlayer(), [&](ui::VideoView& view) { view.crop = ParseCrop(geometry); });
}

void VLCPlayer::SetScale(float scale) {
  ChangeView(CurrentPlayer(), [&](ui::VideoView& view) { view.scale = scale; });
}

// "4:3" sets about 1.33, and text of another form sets 0.
void VLCPlayer::SetRatio(const std::string& ratio) {
  ChangeView(CurrentPlayer(), [&](ui::VideoView& view) { view.aspect = ParseRatio(ratio); });
}

}  // namespace player
