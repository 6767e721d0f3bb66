// playback_bench <clip> <number of its frames>

#include <glog/logging.h>
#include <vlc/vlc.h>

#include <ctime>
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
  LRESULT HandleMessage(const ui::Message& message) override {
    if (message.id == WM_PLAYER_STATE_CHANGED) {
      CHECK_NE(message.lparam, player::PlayerState_EncounteredError);
      ended_ |= message.lparam == player::PlayerState_End;
    }
    return Window::HandleMessage(message);
  }

 private:
  bool ended_ = false;
};

// Of all threads of the process.
template <typename Work>
double CpuSeconds(Work work) {
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

double DecodeOnly(const std::string& url) {
  const char* const arguments[] = {"--vout=dummy", "--avcodec-fast", "--avcodec-hw=none"};
  libvlc_instance_t* instance = CHECK_NOTNULL(libvlc_new(std::size(arguments), arguments));
  libvlc_media_t* media = libvlc_media_new_location(instance, url.c_str());
  libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
  const double seconds = CpuSeconds([&] {
    libvlc_media_player_play(player);
    while (libvlc_media_player_get_state(player) < libvlc_Stopped) {
      std::this_thread::sleep_for(nbase::Milliseconds(100));
    }
  });
  libvlc_media_player_release(player);
  libvlc_media_release(media);
  libvlc_release(instance);
  return seconds;
}

double PlayInWindow(const std::string& url) {
  nbase::MessageLoop loop;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const ui::Kit kit({"playback_bench", folder / "resources/themes/default"});
  RenderWindow* window = ui::Window::Create(std::make_unique<RenderWindow>(), {});
  window->Resize({1280, 720});
  window->Show();
  player::VLCPlayer player(window->GetHWND());
  return CpuSeconds([&] {
    const std::jthread worker([&] { CHECK(player.Play(url)); });
    loop.RunUntil([&] { return window->ended(); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  CHECK_EQ(argc, 3);
  const std::string url = player::FileUrl(argv[1]);
  const double decode = DecodeOnly(url);
  const double play = PlayInWindow(url);
  // libvlc repeats a picture that stays long, such as the last.
  const double shown = std::min(1.0, ui::VideoSurface::FramesPainted() / std::stod(argv[2]));
  std::cout << std::fixed << std::setprecision(2) << "play_cpu_vs_decode: " << play / decode
            << "\nframes_shown_percent: " << 100 * shown << "\n";
}
