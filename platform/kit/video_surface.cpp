#include "platform/kit/video_surface.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/kit/canvas.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/video_scaler.h"
#include "platform/kit/internal/window_table.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

std::atomic<std::uint64_t> frames_painted = 0;

// Fills its window with the picture and the bars around it. GUI thread.
class VideoControl final : public Control {
 public:
  VideoControl() {
    SetFloat(true);
    SetMouseEnabled(false);
  }

  // Answers the frame shown so far.
  std::unique_ptr<VideoFrame> ShowFrame(std::unique_ptr<VideoFrame> frame) {
    is_new_ = true;
    Invalidate();
    return std::exchange(frame_, std::move(frame));
  }

  void SetView(const VideoView& view) {
    view_ = view;
    Invalidate();
  }

  bool IsOpaque() const override { return true; }

  void Paint(Canvas& canvas) override {
    QPainter& painter = canvas.painter();
    const QRect area = ToQt(GetPos());
    // Scaled to the screen's own pixels, so that drawing is a plain copy.
    const qreal ratio = painter.device()->devicePixelRatio();
    const QSize pixels = area.size() * ratio;
    if (pixels.isEmpty()) return;

    const VideoPlacement placement = PlaceVideo(*frame_, view_, FromQt(pixels));
    if (!is_new_) {
      repainted_since_frame_ = true;
    } else if (!std::exchange(repainted_since_frame_, false) &&
               DrawStraight(painter, area, pixels, placement)) {
      // Nothing over the picture repainted since the last frame, so nothing is likely to before the
      // next: image_ is made only if something does.
      is_new_ = false;
      image_is_current_ = false;
      CountPicture();
      return;
    }
    if (is_new_ || !image_is_current_ || placement != placement_ || pixels != image_.size()) {
      Render(placement, pixels);
    }
    image_.setDevicePixelRatio(ratio);
    painter.drawImage(area.topLeft(), image_);
    if (std::exchange(is_new_, false)) CountPicture();
  }

 private:
  void CountPicture() {
    const std::int64_t time = frame_->picture_time();
    if (time == 0 || time != counted_time_) ++frames_painted;
    counted_time_ = time;
  }

  void Render(const VideoPlacement& placement, QSize pixels) {
    if (placement != placement_ || pixels != image_.size()) {
      image_ = QImage(pixels, QImage::Format_RGB32);
      image_.fill(Qt::black);
      placement_ = placement;
    }
    scaler_.Draw(*frame_, placement, image_);
    image_is_current_ = true;
  }

  // A new frame that the window repaints whole is scaled straight into the window's own pixels,
  // which saves copying the picture once more. False, having drawn nothing, where the painter
  // would not take it as it is: clipped, transformed, or painting elsewhere than the screen.
  bool DrawStraight(QPainter& painter, const QRect& area, QSize size,
                    const VideoPlacement& placement) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
      return false;
    }
    auto& screen = *static_cast<QImage*>(device);
    if (screen.format() != QImage::Format_RGB32 &&
        screen.format() != QImage::Format_ARGB32_Premultiplied) {
      return false;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale) return false;
    const QRectF mapped = transform.mapRect(QRectF(area));
    const QRect pixels = mapped.toRect();
    if (QRectF(pixels) != mapped || pixels.size() != size || !screen.rect().contains(pixels)) {
      return false;
    }
    // The whole picture must be in what this paint may change, or pixels beside it would be lost.
    const QRegion allowed = painter.paintEngine()->systemClip();
    if (allowed.isEmpty() || !(QRegion(pixels) - allowed).isEmpty()) return false;

    const QPoint origin = pixels.topLeft();
    const QRect target = ToQt(placement.target).translated(origin);
    painter.save();
    painter.resetTransform();
    for (const QRect& bar : QRegion(pixels) - QRegion(target)) painter.fillRect(bar, Qt::black);
    painter.restore();
    VideoPlacement shifted = placement;
    shifted.target = FromQt(target);
    scaler_.Draw(*frame_, shifted, screen);
    return true;
  }

  std::unique_ptr<VideoFrame> frame_;
  bool is_new_ = false;
  VideoView view_;
  VideoScaler scaler_;
  VideoPlacement placement_;  // Of the picture in image_.
  bool image_is_current_ = false;
  bool repainted_since_frame_ = false;
  std::int64_t counted_time_ = 0;  // Of the last picture counted in frames_painted.
  QImage image_;                   // Kept for the repaints that overlays cause between two frames.
};

}  // namespace

// Where frames wait for the GUI thread. The lock is held only to swap pointers.
class VideoSurface::Screen : public std::enable_shared_from_this<Screen> {
 public:
  struct State {
    bool showing = false;
    VideoView view;
    std::unique_ptr<VideoFrame> waiting;
    std::unique_ptr<VideoFrame> spare;
  };

  explicit Screen(HWND window) : window_(window) {}

  // Keeps a frame for NewFrame to fill again, where none is kept yet. A frame that borrows its
  // planes goes back to their owner instead.
  static void KeepSpare(State& state, std::unique_ptr<VideoFrame>& frame) {
    if (!state.spare && frame && frame->owns_pixels()) state.spare = std::move(frame);
  }

  template <typename Function>
  auto Access(Function function) {
    const std::lock_guard lock(mutex_);
    return function(state_);
  }

  // Changes the state, and has the window follow. At most one task is ever queued.
  template <typename Function>
  void Change(Function function) {
    Access(function);
    if (!update_queued_.exchange(true)) {
      window_table::PostTask(window_, [screen = shared_from_this()] { screen->Update(); });
    }
  }

 private:
  void Update() {
    update_queued_ = false;
    State taken = Access([](State& state) {
      return State{state.showing, state.view, std::move(state.waiting)};
    });
    Window* window = Window::FromHandle(window_);
    if (!window) return;

    if (!taken.showing) {
      if (control_) window->GetRoot()->Remove(control_.get());
      return;
    }
    if (taken.waiting) {
      if (!control_) {
        control_ = window->GetRoot()->Emplace<VideoControl>();
        SendMessage(window_, WM_VIDEO_APPEARED);
      }
      auto shown = control_->ShowFrame(std::move(taken.waiting));
      Access([&](State& state) {
        if (state.showing) KeepSpare(state, shown);
      });
    }
    if (control_) control_->SetView(taken.view);
  }

  const HWND window_;
  std::mutex mutex_;
  State state_;  // Guarded by mutex_.
  std::atomic<bool> update_queued_ = false;
  nbase::WeakPtr<VideoControl> control_;  // GUI thread; there only while a picture is shown.
};

VideoSurface::VideoSurface(HWND window) : screen_(std::make_shared<Screen>(window)) {}

VideoSurface::~VideoSurface() {
  Clear();
}

std::unique_ptr<VideoFrame> VideoSurface::NewFrame(int width, int height) {
  auto spare = screen_->Access([](Screen::State& state) { return std::move(state.spare); });
  if (spare && spare->width() == width && spare->height() == height) return spare;
  return std::make_unique<VideoFrame>(width, height);
}

void VideoSurface::Present(std::unique_ptr<VideoFrame> frame) {
  screen_->Change([&](Screen::State& state) {
    state.showing = true;
    state.waiting.swap(frame);
    Screen::KeepSpare(state, frame);
  });
}

void VideoSurface::Clear() {
  Screen::State old;
  screen_->Change([&](Screen::State& state) { old = std::exchange(state, {.view = state.view}); });
}

VideoView VideoSurface::GetView() const {
  return screen_->Access([](Screen::State& state) { return state.view; });
}

void VideoSurface::SetView(const VideoView& view) {
  screen_->Change([&](Screen::State& state) { state.view = view; });
}

std::uint64_t VideoSurface::FramesPainted() {
  return frames_painted;
}

}  // namespace ui
