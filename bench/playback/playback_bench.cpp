// playback_bench <clip> <number of its frames>: of those, the share of distinct pictures painted.

#include <glog/logging.h>

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <thread>

#include "platform/base/message_loop.h"
#include "platform/kit/kit.h"
#include "platform/kit/video_surface.h"
#include "platform/kit/window.h"
#include "player/vlc_player.h"

namespace {

class RenderWindow : public ui::Window {
 public:
  std::string GetWindowClassName() const override { return "RenderWindow"; }
  bool ended() const { return ended_; }

 protected:
  // Runs inside the message loop and notes the end of the clip for PlayInWindow, whose loop waits
  // on ended(). Player messages still go on to the base class.
  LRESULT HandleMessage(const ui::Message& message) override {
    if (message.id == WM_PLAYER_STATE_CHANGED) {
      // A playback error stops the process here; otherwise the loop would go on waiting for an end
      // state.
      CHECK_NE(message.lparam, player::PlayerState_EncounteredError);
      // Once set, the flag stays set, whatever states are reported later.
      ended_ |= message.lparam == player::PlayerState_End;
    }
    return Window::HandleMessage(message);
  }

 private:
  bool ended_ = false;
};

void PlayInWindow(const std::string& url) {
  nbase::MessageLoop loop;
  // Found from the executable itself, so the bench can be started from any working directory.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const ui::Kit kit({"playback_bench", folder / "resources/themes/default"});
  RenderWindow* window = ui::Window::Create(std::make_unique<RenderWindow>(), {});
  window->Resize({1280, 720});
  window->Show();
  player::VLCPlayer player(window->GetHWND());
  // Play runs beside the loop, which must stay free to handle the state messages. Declared after
  // the player, the thread is joined before the player is destroyed.
  const std::jthread worker([&] { CHECK(player.Play(url)); });
  loop.RunUntil([&] { return window->ended(); });
}

}  // namespace

int main(int argc, char** argv) {
  CHECK_EQ(argc, 3);
  const std::string url = player::FileUrl(argv[1]);
  PlayInWindow(url);
  // Pictures that libvlc shows again, such as the last while the stream ends, are counted once.
  const double shown = static_cast<double>(ui::VideoSurface::FramesPainted()) / std::stod(argv[2]);
  // With 250 frames in the clip, 240 painted print as 96.0.
  std::cout << std::fixed << std::setprecision(1) << "frames_shown_percent: " << 100 * shown
            << "\n";
}
