// Generates the demo pictures and videos into the media folder, unless they are there already.

#include <fcntl.h>
#include <sys/file.h>

#include <QGuiApplication>
#include <atomic>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"
#include "tools/local_service/studio/pictures.h"
#include "tools/local_service/studio/videos.h"

namespace {

namespace fs = std::filesystem;
using namespace local_service;
using namespace local_service::studio;

using Jobs = std::vector<std::function<void()>>;

// Paths are relative to the folder being filled. This one is removed at the end.
const fs::path kScratch = "scratch";
const fs::path kSound = kScratch / "sound.m4a";

// Each worker takes the next number from the shared counter, so every job is handed out once and a
// slow one holds up no other. The count of processors may be reported as 0, hence the minimum of
// 1. The function returns when all workers are done, and `get` passes on an exception from a job.
void RunSideBySide(const Jobs& jobs) {
  std::atomic<std::size_t> next = 0;
  std::vector<std::future<void>> workers(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& worker : workers) {
    worker = std::async(std::launch::async, [&] {
      for (std::size_t job = next++; job < jobs.size(); job = next++) jobs[job]();
    });
  }
  for (auto& worker : workers) worker.get();
}

void Save(const QImage& image, const std::string& path) {
  if (!image.save(path.c_str(), "JPEG", 90)) throw std::runtime_error("cannot write " + path);
}

void Publish(const QImage& image, const std::string& path) {
  Save(image, path);
  for (const int width : media::kWidths) {
    // No picture is enlarged. Stopping here instead of skipping relies on the widths being in
    // rising order.
    if (width >= image.width()) break;
    Save(image.scaledToWidth(width, Qt::SmoothTransformation), media::ScaledPath(path, width));
  }
}

// The wide picture that a drama's video pans over.
fs::path Panorama(const Drama& drama) {
  return kScratch / (std::to_string(drama.id) + ".jpg");
}

// A scene's clip shows its first drama.
std::span<const Drama> ClipDramas() {
  return AllDramas().first(kSceneCount);
}

Jobs PictureJobs() {
  Jobs jobs{[] { ComposeSound(kSound); },
            [] { Publish(DrawPopup(media::PopupDrama()), media::kPopup); }};
  const auto add = [&](const Drama& drama, auto draw, auto path) {
    // The job keeps a reference to the drama, which must outlive the run, but copies the two
    // functions.
    jobs.push_back([&drama, draw, path] { Publish(draw(drama), path(drama)); });
  };
  const auto add_panorama = [&](const Drama& drama) {
    // Saved without scaled copies, as it serves just as material for the videos.
    jobs.push_back([&drama] { Save(DrawScene(drama, {2700, 1080}, 0.56), Panorama(drama)); });
  };
  add_panorama(*FindDrama(demo::kLongDrama));
  for (const Drama& drama : ClipDramas()) add_panorama(drama);
  for (const Drama& drama : media::BannerDramas()) {
    add(drama, DrawBanner, media::Banner);
    add(drama, DrawCover, media::BannerCover);
  }
  for (const Drama* drama : media::VipBannerDramas()) add(*drama, DrawVipBanner, media::VipBanner);
  for (const Drama& drama : media::TileDramas()) add(drama, DrawTile, media::Tile);
  for (const Drama& drama : AllDramas()) {
    add(drama, DrawPoster, media::Poster);
    add(drama, DrawStill, media::Still);
  }
  for (int number = 0; number < media::kAvatarCount; ++number) {
    // The number is captured by value, since the loop has moved on by the time the job runs.
    jobs.push_back([number] {
      Publish(DrawScene(AllDramas()[number], {240, 240}, 0.5), media::Avatar(number));
    });
  }
  return jobs;
}

Pan EpisodePan(const Drama& drama, const media::Quality& quality) {
  return {.picture = Panorama(drama),
          .sound = kSound,
          .picture_height = quality.size.height,
          .size = quality.size,
          .frame_rate = drama.long_episodes ? 10 : 20,
          .length = drama.long_episodes ? demo::kLongLength : demo::kShortLength,
          .label = std::string(quality.name) + " " + std::to_string(quality.size.height) + "p"};
}

Pan BannerPan(const Drama& drama) {
  return {.picture = media::Banner(drama),
          .sound = kSound,
          .picture_height = 744,
          .size = {1600, 640},
          .frame_rate = 20,
          .length = std::chrono::seconds(13)};
}

// The longest come first, so that no worker is left alone with one at the end.
Jobs VideoJobs() {
  Jobs jobs;
  for (const media::Quality& quality : media::kQualities) {
    // Captures the table entry that the loop's reference names, not a passing copy, so it still
    // holds after this function has returned.
    jobs.push_back([&] {
      Film(EpisodePan(*FindDrama(demo::kLongDrama), quality), media::LongVideo(quality));
    });
  }
  for (const Drama& drama : media::BannerVideoDramas()) {
    jobs.push_back([&] { Film(BannerPan(drama), media::BannerVideo(drama)); });
  }
  for (const Drama& drama : ClipDramas()) {
    for (const media::Quality& quality : media::kQualities) {
      jobs.push_back([&] {
        const std::string clip = media::Clip(drama.scene, quality);
        Film(EpisodePan(drama, quality), clip);
        // Has to follow Film within the same job, because separate jobs may run in any order.
        if (drama.scene == FindDrama(demo::kHlsDrama)->scene) Segment(clip);
      });
    }
  }
  return jobs;
}

// Held until the program ends.
void Lock(const std::string& path) {
  // Waits while another process holds the lock. The descriptor is deliberately left open, since
  // closing it would release the lock, and it is not passed on to programs that this one starts.
  const int file = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (file < 0 || flock(file, LOCK_EX) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot lock " + path);
  }
}

void Generate(const fs::path& folder) {
  // Everything is built beside the final folder and renamed at the end, so a run that breaks off
  // leaves no half-filled folder under the final name. What such a run left in the draft is
  // cleared first.
  const fs::path draft = folder.string() + ".draft";
  fs::remove_all(draft);
  for (const fs::path& part : {fs::path("pictures"), fs::path("videos"), kScratch}) {
    fs::create_directories(draft / part);
  }
  // The jobs use relative paths, and the working folder is shared by all threads, so it is set
  // before any of them start.
  fs::current_path(draft);
  RunSideBySide(PictureJobs());
  // The videos read the panoramas, banners and sound that the first batch writes, so the two
  // batches cannot be merged.
  RunSideBySide(VideoJobs());
  fs::remove_all(kScratch);
  fs::rename(draft, folder);
}

}  // namespace

int main(int argc, char** argv) try {
  const fs::path folder = media::Folder();
  fs::create_directories(folder.parent_path());
  Lock(folder.string() + ".lock");
  // Checked after locking: a second process waits for the first, then finds the folder and leaves.
  if (fs::exists(folder)) return 0;

  std::cerr << "Generating the demo pictures and videos, once, in " << folder.string() << "\n";
  // Qt reads these when the application object is created, so they have to be set before it.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_QPA_PLATFORMTHEME", "generic", 1);  // A desktop's theme may want a display.
  const QGuiApplication application(argc, argv);
  Generate(folder);
} catch (const std::exception& error) {
  std::cerr << "media_studio: " << error.what() << "\n";
  return 1;
}
