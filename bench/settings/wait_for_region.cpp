// wait_for_region SCREEN PICTURE WIDTH LEFT TOP RIGHT BOTTOM: ends as soon as the rectangle of the
// frame buffer file of an X server, WIDTH pixels a line, shows what an earlier copy of that file
// shows there. Fails when that takes ten seconds. The rest of the screen may change meanwhile.

#include <fcntl.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Pixels = std::span<const volatile std::uint32_t>;

// Sparse, so that looking costs the program under test nothing. Texts that change inside the
// window, such as a size that is measured after it shows, are far less than this.
constexpr std::size_t kSampleStep = 7;
constexpr double kTolerance = 0.03;

struct Region {
  std::size_t width, left, top, right, bottom;
};

Pixels Map(const char* path) {
  const std::size_t size = std::filesystem::file_size(path);
  void* memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, open(path, O_RDONLY), 0);
  return {static_cast<std::uint32_t*>(memory), size / sizeof(std::uint32_t)};
}

// The frame buffer file begins with a header; the pixels are its last width * height words.
bool LookAlike(Pixels a, Pixels b, const Region& region) {
  std::size_t different = 0;
  std::size_t looked = 0;
  for (std::size_t y = region.top; y < region.bottom; y += kSampleStep) {
    for (std::size_t x = region.left; x < region.right; x += kSampleStep) {
      const std::size_t from_end = (a.size() / region.width - y) * region.width - x;
      different += a[a.size() - from_end] != b[b.size() - from_end];
      ++looked;
    }
  }
  return different <= kTolerance * looked;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) return 2;
  const auto number = [&](int index) { return std::strtoul(argv[index], nullptr, 10); };
  const Region region{number(3), number(4), number(5), number(6), number(7)};
  const Pixels screen = Map(argv[1]);
  const Pixels picture = Map(argv[2]);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!LookAlike(screen, picture, region)) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(1ms);
  }
}
