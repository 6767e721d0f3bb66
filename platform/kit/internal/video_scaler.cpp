/*
 * Resizes the planes of a YUV frame to the target's size where the two differ, then converts them
 * to 32-bit pixels in the image. Draw uses PlaneResizer while neither side shrinks below half and
 * the processor has SSSE3, and libyuv's box filter otherwise. PlaneResizer mixes two source rows
 * into a buffer, then neighbouring columns of that buffer by a plan; TapOf gives the positions and
 * weights for both. The scaled frame and the plans are kept between calls, so one VideoScaler must
 * not draw on two threads at once.
 */
#include "platform/kit/internal/video_scaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

#include <QImage>
#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QV_RESIZE_SSSE3 1
#endif

namespace ui {
namespace {

constexpr Size kStandardDefinition{1024, 576};
constexpr int kBytesPerPixel = 4;

constexpr int kGroup = 8;        // Target pixels resized at once.
constexpr int kGroupReach = 16;  // Source bytes that one group may read.
constexpr int kWeightBits = 6;   // The multiply-add takes signed bytes as weights.
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kRowWeightOne = 256;

// Where each plane of a part of a frame begins.
std::array<const std::uint8_t*, VideoFrame::kPlanes> PlanesAt(const VideoFrame& frame, Point at) {
  // Four pixels share a colour sample.
  const Point half{at.x / 2, at.y / 2};
  // Halving and doubling again rounds an odd corner down to an even one, which keeps the planes
  // aligned: x = 5 gives column 4 of the first plane and column 2 of the colour planes.
  return {frame.plane(0) + half.y * 2 * frame.pitch(0) + half.x * 2,
          frame.plane(1) + half.y * frame.pitch(1) + half.x,
          frame.plane(2) + half.y * frame.pitch(2) + half.x};
}

// Draw passes the frame as it came, not the scaled one, so 1280x720 shown at 640x360 still gets
// BT.709 and the colours don't change with the size of the view.
const libyuv::YuvConstants* ColourMatrix(const VideoFrame& frame) {
  const bool high_definition =
      frame.width() > kStandardDefinition.width || frame.height() > kStandardDefinition.height;
  return high_definition ? &libyuv::kYuvH709Constants : &libyuv::kYuvI601Constants;
}

// Rounds up, so that an odd last column keeps its colour sample: 1279 wide gives 640.
Size PlaneSize(Size size, int plane) {
  return plane == 0 ? size : Size{(size.width + 1) / 2, (size.height + 1) / 2};
}

// The source pixel before the centre of target pixel `index`, and how much of the next one to mix
// in, out of `one`. Where none of it is, `next` is the same pixel: so eight target pixels at most
// twice as wide as the source ones take no more than sixteen source pixels.
struct Tap {
  int first;
  int next;
  int weight;
};

// Lines up pixel centres, hence the halves. From 1920 to 1280, index 1 lies at 1.5 * 1.5 - 0.5 =
// 1.75, so out of 64 it takes 16 parts of pixel 1 and 48 of pixel 2. Enlarging puts the outermost
// centres beyond the source, so they are clamped to its edge pixels.
Tap TapOf(int index, int source, int target, int one) {
  const double centre = (index + 0.5) * source / target - 0.5;
  const double clamped = std::clamp(centre, 0.0, source - 1.0);
  int first = static_cast<int>(clamped);
  int weight = static_cast<int>(std::lround((clamped - first) * one));
  // A fraction of 0.995 rounds up to all 64 parts, which is the next pixel unmixed. This keeps the
  // weight below `one`, and so within the 0 to 255 that InterpolatePlane takes for rows.
  if (weight == one) {
    ++first;
    weight = 0;
  }
  return {first, weight == 0 ? first : std::min(first + 1, source - 1), weight};
}

#ifdef QV_RESIZE_SSSE3
// Loads sixteen bytes and writes eight for each group, whatever the true width: a target of 1281
// pixels gets 161 groups, or 1288 bytes. The attribute allows SSSE3 in this function alone, so
// CanResize has to ask the processor first.
__attribute__((target("ssse3"))) void ResizeRow(const std::uint8_t* row, std::uint8_t* target,
                                                const std::vector<ResizeGroup>& groups) {
  const __m128i half = _mm_set1_epi16(kWeightOne / 2);
  for (const auto& group : groups) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + group.first));
    const __m128i pairs =
        _mm_shuffle_epi8(source, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&group.pairs)));
    // A sum is at most 255 * 64 = 16320, so it fits a signed 16-bit lane even with the 32 added
    // for rounding.
    const __m128i mixed =
        _mm_maddubs_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&group.weights)));
    const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(mixed, half), kWeightBits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(rounded, rounded));
    target += kGroup;
  }
}
#else
// Lets the class build elsewhere; CanResize is false there, so Resize returns before calling it.
void ResizeRow(const std::uint8_t*, std::uint8_t*, const std::vector<ResizeGroup>&) {}
#endif

}  // namespace

bool PlaneResizer::CanResize(Size source, Size target) {
#ifdef QV_RESIZE_SSSE3
  const bool has_instructions = __builtin_cpu_supports("ssse3");
#else
  const bool has_instructions = false;
#endif
  return has_instructions && !source.IsEmpty() && !target.IsEmpty() &&
         target.width * 2 >= source.width && target.height * 2 >= source.height;
}

void PlaneResizer::PlanColumns(int source, int target) {
  planned_source_ = source;
  planned_target_ = target;
  groups_.assign((target + kGroup - 1) / kGroup, {});
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    ResizeGroup& group = groups_[g];
    // Positions never decrease along a row, so no offset from here is negative. At exactly half
    // size the eighth pixel mixes columns 14 and 15 of the group, the last that one load holds.
    group.first = TapOf(g * kGroup, source, target, kWeightOne).first;
    for (int k = 0; k < kGroup; ++k) {
      // The pixels past the end of the row are written, and then left to the padding.
      const Tap tap = TapOf(std::min(g * kGroup + k, target - 1), source, target, kWeightOne);
      group.pairs[2 * k] = static_cast<std::uint8_t>(tap.first - group.first);
      group.pairs[2 * k + 1] = static_cast<std::uint8_t>(tap.next - group.first);
      group.weights[2 * k] = static_cast<std::uint8_t>(kWeightOne - tap.weight);
      group.weights[2 * k + 1] = static_cast<std::uint8_t>(tap.weight);
    }
  }
  // A group may begin as late as the last source column and still loads sixteen bytes, so the row
  // needs this padding.
  row_.assign(source + kGroupReach, 0);
}

bool PlaneResizer::Resize(const std::uint8_t* source, int source_pitch, Size source_size,
                          std::uint8_t* target, int target_pitch, Size target_size) {
  if (!CanResize(source_size, target_size)) return false;
  if (source_size.width != planned_source_ || target_size.width != planned_target_) {
    PlanColumns(source_size.width, target_size.width);
  }
  for (int y = 0; y < target_size.height; ++y) {
    const Tap tap = TapOf(y, source_size.height, target_size.height, kRowWeightOne);
    libyuv::InterpolatePlane(source + tap.first * source_pitch, 0, source + tap.next * source_pitch,
                             0, row_.data(), 0, source_size.width, 1, tap.weight);
    ResizeRow(row_.data(), target + y * target_pitch, groups_);
  }
  return true;
}

void VideoScaler::Draw(const VideoFrame& frame, const VideoPlacement& placement, QImage& image) {
  const auto& [source, target] = placement;
  const VideoFrame* sized = &frame;
  auto planes = PlanesAt(frame, source.TopLeft());

  if (source.GetSize() != target.GetSize()) {
    if (!scaled_ || Size{scaled_->width(), scaled_->height()} != target.GetSize()) {
      scaled_.emplace(target.Width(), target.Height());
    }
    // The colour planes are half the size, so they allow it whenever the picture does.
    if (PlaneResizer::CanResize(source.GetSize(), target.GetSize())) {
      for (int plane = 0; plane < VideoFrame::kPlanes; ++plane) {
        // One resizer for each plane, because a shared one would plan again whenever the width
        // changed between planes.
        resizers_[plane].Resize(planes[plane], frame.pitch(plane),
                                PlaneSize(source.GetSize(), plane), scaled_->plane(plane),
                                scaled_->pitch(plane), PlaneSize(target.GetSize(), plane));
      }
    } else {
      libyuv::I420Scale(planes[0], frame.pitch(0), planes[1], frame.pitch(1), planes[2],
                        frame.pitch(2), source.Width(), source.Height(), scaled_->plane(0),
                        scaled_->pitch(0), scaled_->plane(1), scaled_->pitch(1), scaled_->plane(2),
                        scaled_->pitch(2), target.Width(), target.Height(), libyuv::kFilterBox);
    }
    sized = &*scaled_;
    planes = PlanesAt(*sized, {});
  }

  libyuv::I420ToARGBMatrix(
      planes[0], sized->pitch(0), planes[1], sized->pitch(1), planes[2], sized->pitch(2),
      image.scanLine(target.top) + target.left * kBytesPerPixel,
      static_cast<int>(image.bytesPerLine()), ColourMatrix(frame), target.Width(), target.Height());
}

}  // namespace ui
