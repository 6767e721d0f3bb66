#pragma once

#include "QvClient/data/channel/history.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_model.h"
#include "tests/support/client/client_test.h"

// For whole-client tests that watch something. The client must be running.
namespace test {

CPlayerInterface& Player();
// The play that it shows.
CPlayInterface& Play();
// What the windows inside the player see of it.
CPlayerControls& Controls();
// What every window that shows the play reads.
const CPlayModel& Model();
ui::Window& PlayerWindow();
PlayEpisodeInfo Episode();
std::string EpisodeSid(std::int64_t drama, int number);

// The poster of the first card of the channel on show, below any banner; null while it loads.
ui::Control* FirstCard(const ui::Window& main_window);
// What a click on the drama's card does.
void OpenDrama(std::int64_t drama);
// That, and WaitForPlaying.
[[nodiscard]] bool Watch(std::int64_t drama);
// Until the stream that was last asked for is under way.
[[nodiscard]] bool WaitForPlaying();
// The subtitle button comes late, and pushes its neighbours from under the pointer.
[[nodiscard]] bool WaitForWholeBar();
[[nodiscard]] bool WaitForState(PlayState state);
// Until a position at or beyond `ms` has come from the engine.
[[nodiscard]] bool WaitForPosition(int ms);

// A point of the bare picture.
ui::Point OverPicture();
// Moves the pointer over the picture, as a user does to see the controls.
void WakeControls();
// Clicks one of the player's controls, although the main window may have one of that name.
void ClickInPlayer(const std::string& name);
// As the title band's button does. Edition B offers that button only before the first play; there
// the click is handed to the player as the button would hand it.
void EnterSmallWindow();

// The season's entry of the watch history; an empty one when there is none.
channel::HistoryAlbumStruct HistoryOf(int drama);

// Like ClientTest::Screenshot.
void ScreenshotPlayer(const std::string& name);

}  // namespace test
