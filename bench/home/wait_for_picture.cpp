// wait_for_picture SCREEN PICTURE: ends as soon as the frame buffer file of an X server shows what
// an earlier copy of that file does. Fails when that takes ten seconds.

#include <fcntl.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Pixels = std::span<const volatile std::uint32_t>;

// Sparse, so that looking costs the program under test nothing. One missing poster is about 2 % of
// the screen; the pointer is far less.
constexpr std::size_t kSampleStep = 211;
constexpr double kTolerance = 0.002;

Pixels Map(const char* path) {
  const std::size_t size = std::filesystem::file_size(path);
  void* memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, open(path, O_RDONLY), 0);
  return {static_cast<std::uint32_t*>(memory), size / sizeof(std::uint32_t)};
}

bool LookAlike(Pixels a, Pixels b) {
  std::size_t different = 0;
  for (std::size_t i = 0; i < a.size(); i += kSampleStep) different += a[i] != b[i];
  return different <= kTolerance * a.size() / kSampleStep;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const Pixels screen = Map(argv[1]);
  const Pixels picture = Map(argv[2]);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!LookAlike(screen, picture)) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(1ms);
  }
}
