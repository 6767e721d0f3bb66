#include "player/video_output.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace player {
namespace {

// libvlc's name for the layout of ui::VideoFrame.
constexpr std::string_view kChroma = "I420";

// Decoders round their pictures up to whole blocks, and H.264's adds two rows.
constexpr int kBlockSize = 16;
constexpr int kMaxPadding = 66;

struct Shape {
  int width = 0;
  int height = 0;
  double aspect = 0;
};

bool IsPaddedTo(const Shape& shape, ui::Size padded) {
  const auto fits = [](int visible, int whole) {
    return visible > 0 && visible <= whole && whole - visible <= kMaxPadding;
  };
  return fits(shape.width, padded.width) && fits(shape.height, padded.height);
}

Shape ShapeOf(const libvlc_video_track_t& track) {
  Shape shape{static_cast<int>(track.i_width), static_cast<int>(track.i_height)};
  if (shape.width <= 0 || shape.height <= 0) return {};
  shape.aspect = static_cast<double>(shape.width) / shape.height;
  if (track.i_sar_num > 0 && track.i_sar_den > 0) {
    shape.aspect = shape.aspect * track.i_sar_num / track.i_sar_den;
  }
  const bool on_its_side = track.i_orientation >= libvlc_video_orient_left_top;
  return on_its_side ? Shape{shape.height, shape.width, 1 / shape.aspect} : shape;
}

// The visible picture inside the decoder's padded one. This takes only the medium's own lock, so
// it cannot deadlock with a stop.
std::optional<Shape> FindShape(libvlc_media_t* media, ui::Size padded) {
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  std::optional<Shape> found;
  for (const libvlc_media_track_t* track : std::span(tracks, count)) {
    if (track->i_type != libvlc_track_video) continue;
    if (const Shape shape = ShapeOf(*track->video); IsPaddedTo(shape, padded)) found = shape;
  }
  libvlc_media_tracks_release(tracks, count);
  return found;
}

// A transport stream tells its size only after the format is settled. A wrong guess costs time but
// nothing else: libvlc scales the picture to it, and the true aspect follows.
Shape GuessShape(ui::Size padded) {
  Shape shape{padded.width, padded.width * 9 / 16};
  if (!IsPaddedTo(shape, padded)) {
    shape.height = std::max(padded.height - padded.height % kBlockSize, kBlockSize);
  }
  shape.aspect = static_cast<double>(shape.width) / shape.height;
  return shape;
}

}  // namespace

// A run of pictures of one format. Lives on libvlc's output thread, from OnFormat to OnCleanup.
class VideoOutput::Stream {
 public:
  Stream(ui::VideoSurface& surface, Media media, ui::Size padded)
      : surface_(surface), media_(std::move(media)), padded_(padded) {
    const auto found = FindShape(media_.get(), padded_);
    shape_ = found.value_or(GuessShape(padded_));
    guessed_ = !found;
  }

  const Shape& shape() const { return shape_; }

  static void* OnLock(void* opaque, void** planes) {
    Stream& stream = *static_cast<Stream*>(opaque);
    if (!stream.frame_) {
      stream.frame_ = stream.surface_.NewFrame(stream.shape_.width, stream.shape_.height);
    }
    for (int i = 0; i < ui::VideoFrame::kPlanes; ++i) planes[i] = stream.frame_->plane(i);
    return nullptr;
  }

  static void OnDisplay(void* opaque, void*) {
    Stream& stream = *static_cast<Stream*>(opaque);
    if (!stream.frame_) return;
    stream.frame_->set_aspect(stream.Aspect());
    stream.surface_.Present(std::move(stream.frame_));
  }

  static void OnCleanup(void* opaque) { delete static_cast<Stream*>(opaque); }

 private:
  double Aspect() {
    if (const auto found = guessed_ ? FindShape(media_.get(), padded_) : std::nullopt) {
      shape_.aspect = found->aspect;
      guessed_ = false;
    }
    return shape_.aspect;
  }

  ui::VideoSurface& surface_;
  const Media media_;
  const ui::Size padded_;
  Shape shape_;
  bool guessed_;
  std::unique_ptr<ui::VideoFrame> frame_;
};

VideoOutput* VideoOutput::FromCallbacks(void* lock, void* opaque) {
  const bool ours = lock == reinterpret_cast<void*>(&Stream::OnLock);
  return ours ? static_cast<VideoOutput*>(opaque) : nullptr;
}

void VideoOutput::Connect(libvlc_media_player_t* player) {
  libvlc_video_set_callbacks(player, &Stream::OnLock, nullptr, &Stream::OnDisplay, this);
  libvlc_video_set_format_callbacks(player, &OnFormat, &Stream::OnCleanup);
}

void VideoOutput::SetMedia(Media media) {
  const std::lock_guard lock(mutex_);
  media_.swap(media);
}

Media VideoOutput::GetMedia() const {
  const std::lock_guard lock(mutex_);
  return media_;
}

void VideoOutput::Reset() {
  appeared_ = false;
  surface_.Clear();
}

// libvlc settles the format once for a stream, so frames of the window's size would stay small when
// the window grows. They are taken at their own size instead, which libvlc only has to copy.
unsigned VideoOutput::OnFormat(void** opaque, char* chroma, unsigned* width, unsigned* height,
                               unsigned* pitches, unsigned* rows) {
  auto& self = *static_cast<VideoOutput*>(*opaque);
  const ui::Size padded{static_cast<int>(*width), static_cast<int>(*height)};
  auto stream = std::make_unique<Stream>(self.surface_, self.GetMedia(), padded);

  std::ranges::copy(kChroma, chroma);
  *width = stream->shape().width;
  *height = stream->shape().height;
  for (int i = 0; i < ui::VideoFrame::kPlanes; ++i) {
    pitches[i] = ui::VideoFrame::Pitch(*width, i);
    rows[i] = ui::VideoFrame::Rows(*height, i);
  }
  *opaque = stream.release();
  self.direct_ = false;
  self.appeared_ = true;
  return 1;
}

}  // namespace player
