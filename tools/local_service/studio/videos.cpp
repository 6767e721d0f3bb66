/*
 * Builds ffmpeg command lines and runs each as a child process. ComposeSound writes a short loop
 * of sound, Film pans over a still picture with such a sound beneath it, and Segment cuts a
 * finished video for HLS. The steps lean on one another: Film copies the sound stream as it is, so
 * it must already have a codec that MP4 takes, and Segment copies too, so it can cut only where
 * Film put key frames.
 */
#include "tools/local_service/studio/videos.h"

#include <sstream>

#include "tools/local_service/system/process.h"

namespace local_service::studio {
namespace {

using std::to_string;

// At 25 frames a second Film asks for a key frame at least every 50 frames. Segment's target of
// four seconds is a multiple of this.
constexpr int kKeyFrameSeconds = 2;

// Keeps the options in order, because ffmpeg applies each one to the next file named after it.
void Ffmpeg(std::initializer_list<std::pair<const char*, std::string>> options,
            const std::string& output) {
  std::vector<std::string> command{"ffmpeg", "-nostdin", "-loglevel", "error"};
  for (const auto& [name, value] : options) command.insert(command.end(), {name, value});
  command.push_back(output);
  Run(std::move(command));
}

// The one that players assume for a video of that size.
const char* ColorMatrix(const Pan& pan) {
  // Filters converts the colours with this matrix and Film names it in the stream; if the two
  // differed, players would show shifted colours.
  return pan.size.height > 576 ? "bt709" : "smpte170m";
}

// One whole pixel a frame: that is smooth without resampling, and next to free to encode.
std::string Filters(const Pan& pan) {
  const auto [width, height] = pan.size;
  std::ostringstream filters;
  // The width of -2 keeps the proportions and rounds to an even number, which yuv420p needs. The
  // one frame loops for ever, and setpts gives the copies rising times. With 100 pixels to spare,
  // x starts at 100, reaches 0 at frame 100 and is back at 100 at frame 200.
  filters << "scale=-2:" << pan.picture_height << ":out_color_matrix=" << ColorMatrix(pan)
          << ",format=yuv420p,loop=-1:1,"
          << "setpts=N/" << pan.frame_rate << "/TB,"
          << "crop=" << width << ":" << height << ":x='abs(mod(n,2*(iw-ow))-(iw-ow))':exact=1";
  if (!pan.label.empty()) {
    filters << ",drawtext=font='Noto Sans CJK SC':fontcolor=white@0.85:fontsize=" << height / 30
            << ":box=1:boxcolor=black@0.3:boxborderw=" << height / 72 << ":x=w*0.04:y=h*0.13:text='"
            << pan.label << R"(  %{pts\:gmtime\:0\:%M\\\:%S}')";
  }
  return filters.str();
}

}  // namespace

void ComposeSound(const std::filesystem::path& file) {
  // Four chords of five seconds, each swelling from silence and back.
  const std::string root = "(220*pow(2,(-4*between(t,5,10)+3*between(t,10,15)-2*gte(t,15))/12))";
  // The squared sine is zero at 0, 5, 10, 15 and 20 seconds, so the root changes, and the loop
  // closes, in silence.
  const std::string wave =
      "st(0,2*PI*t*" + root +
      ");0.05*pow(sin(PI*t/5),2)*(sin(ld(0))+0.6*sin(ld(0)*1.5)+0.4*sin(ld(0)*2.005)"
      "+0.2*sin(ld(0)*2.25))";
  Ffmpeg({{"-f", "lavfi"},
          {"-i", "aevalsrc='" + wave + "':s=44100:d=20"},
          {"-ac", "2"},
          {"-c:a", "aac"},
          {"-b:a", "48k"}},
         file);
}

void Film(const Pan& pan, const std::filesystem::path& file) {
  const std::string rate = to_string(pan.frame_rate);
  // Both inputs are endless, so only -t ends the video.
  Ffmpeg({{"-framerate", rate},
          {"-i", pan.picture},
          {"-stream_loop", "-1"},
          {"-i", pan.sound},
          {"-t", to_string(pan.length.count())},
          {"-vf", Filters(pan)},
          {"-r", rate},
          {"-c:v", "libx264"},
          {"-preset", "ultrafast"},
          {"-qp", "24"},
          {"-threads", "1"},
          {"-colorspace", ColorMatrix(pan)},
          {"-g", to_string(pan.frame_rate * kKeyFrameSeconds)},
          {"-c:a", "copy"},
          {"-movflags", "+faststart"}},
         file);
}

void Segment(const std::filesystem::path& video) {
  Ffmpeg({{"-i", video},
          {"-c", "copy"},
          {"-hls_time", to_string(2 * kKeyFrameSeconds)},
          {"-hls_playlist_type", "vod"}},
         media::Playlist(video));
}

}  // namespace local_service::studio
