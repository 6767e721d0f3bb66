/*
 * Lets a test drive and observe the player of a running client: open a drama, wait for playback,
 * and find, click or capture controls. WaitForPlaying() and WaitForPosition() look at the model
 * only when a position event arrives, while WaitForState() polls it directly. Player() and Play()
 * abort the program when their interface is missing, and most helpers here go through them.
 */
#include "tests/support/player/player_test.h"

#include <glog/logging.h>

#include "QvClient/data/local/local_data.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/album_box.h"
#include "QvClient/ui/catalogue/drama_launch.h"

namespace test {
namespace {

// Only the engine's positions are published, never one that a seek merely aims at.
bool WaitForPositionThat(const std::function<bool()>& is_wanted) {
  // Stays true once one event met the condition, even if a later event no longer does.
  bool seen = false;
  // Ends the subscription with this function, so a later event cannot write to a `seen` that is
  // gone.
  const nbase::WeakCallbackFlag listening;
  CEventHub::GetInstance().Subscribe(AppEvent::kPlayPosition,
                                     listening.ToWeakCallback([&](int) { seen |= is_wanted(); }));
  return WaitFor([&] { return seen; });
}

ui::Control* FindInPlayer(const std::string& name) {
  for (ui::Control* control : FindAll(name)) {
    // Other windows may hold a control of the same name. Climbing to the topmost parent tells
    // those in the player, or in a window below it, from the rest.
    HWND root = control->GetWindow()->GetHWND();
    while (ui::GetParent(root)) root = ui::GetParent(root);
    if (root == Player().GetWindowHandle()) return control;
  }
  return nullptr;
}

}  // namespace

CPlayerInterface& Player() {
  return *CHECK_NOTNULL(CInterfaceComponent::GetPlayerInterface());
}

CPlayInterface& Play() {
  return *CHECK_NOTNULL(CInterfaceComponent::GetPlayInterface());
}

ui::Window& PlayerWindow() {
  return *ui::Window::FromHandle(Player().GetWindowHandle());
}

CPlayerControls& Controls() {
  return dynamic_cast<CPlayerControls&>(PlayerWindow());
}

const CPlayModel& Model() {
  return Play().GetPlayModel();
}

PlayEpisodeInfo Episode() {
  return Model().episode();
}

std::string EpisodeSid(std::int64_t drama, int number) {
  return std::to_string(local_service::demo::EpisodeId(drama, number));
}

ui::Control* FirstCard(const ui::Window& main_window) {
  ui::Control* poster = nullptr;
  ui::ForEachControl(*main_window.Find("client"), [&](ui::Control& control) {
    // The walk goes on after a hit, so the test of `poster` keeps the first one. The result is
    // null when no shown box has a poster.
    if (!poster && dynamic_cast<CAlbumBox*>(&control) && control.IsShown())
      poster = control.Find("poster");
  });
  return poster;
}

void OpenDrama(std::int64_t drama) {
  ResumeDrama(drama, "test-play", {});
}

bool Watch(std::int64_t drama) {
  OpenDrama(drama);
  return WaitForPlaying();
}

bool WaitForWholeBar() {
  // Without subtitles in the edition or the episode, or without a full episode, there is no box to
  // wait for.
  if (!GetEdition().has_subtitles || !Episode().has_subtitles || !Episode().is_full_episode)
    return true;
  ui::Window* cover = ui::Window::FromHandle(Player().GetCoverWindowHandle());
  return WaitFor([cover] { return cover->Find("subtitle_box")->IsVisible(); });
}

bool WaitForPlaying() {
  // The state alone is not enough: a position has to be published while it is kPlaying.
  return WaitForPositionThat([] { return Model().state() == PlayState::kPlaying; });
}

bool WaitForState(PlayState state) {
  return WaitFor([state] { return Model().state() == state; });
}

bool WaitForPosition(int ms) {
  return WaitForPositionThat([ms] { return Model().position_ms() >= ms; });
}

ui::Point OverPicture() {
  const ui::Rect cover = ui::GetWindowRect(Player().GetCoverWindowHandle());
  // A quarter in from the left and halfway down: in a cover of 800 by 600, that is 200 and 300
  // from its corner.
  return cover.TopLeft() + ui::Point{cover.Width() / 4, cover.Height() / 2};
}

void WakeControls() {
  // Two different points, so that the pointer moves even if it already rested on the second.
  Hover(OverPicture() + ui::Point{20, 20});
  Hover(OverPicture());
}

void ClickInPlayer(const std::string& name) {
  ui::Control* control = nullptr;
  // A miss wakes the controls before each new look, as they may have been hidden. On a timeout the
  // assertion returns from here, so Click() never gets a null control.
  ASSERT_TRUE(WaitFor([&] {
    if (!FindInPlayer(name)) WakeControls();
    return (control = FindInPlayer(name)) != nullptr;
  })) << "The player shows no "
      << name;
  Click(control);
}

void EnterSmallWindow() {
  if (GetEdition().id == EditionId::kA) return ClickInPlayer("player_small_wnd_btn");
  const ui::Window* cover = ui::Window::FromHandle(Player().GetCoverWindowHandle());
  // Calls the handler directly with the cover's button as the sender, so no pointer has to reach
  // it.
  Controls().OnButtonClick({.sender = cover->Find("player_small_wnd_btn")});
  Settle();
}

channel::HistoryAlbumStruct HistoryOf(int drama) {
  for (const channel::HistoryAlbumStruct& entry : local_data::GetHistoryList(false)) {
    // The entry holds its season as text, hence the conversion. A drama without an entry gives an
    // empty struct.
    if (entry.seasonId == std::to_string(drama)) return entry;
  }
  return {};
}

void ScreenshotPlayer(const std::string& name) {
  const char* folder = std::getenv("QV_SCREENSHOTS");
  if (!folder) return;
  const std::string file = name + "-" + std::string(GetEdition().theme_variant) + ".png";
  EXPECT_TRUE(SaveScreenshot(Player().GetWindowHandle(), std::filesystem::path(folder) / file));
}

}  // namespace test
