// A libvlc display module that shows the decoder's own pictures in a VideoOutput's surface.
//
// libvlc's vmem output copies every picture twice before its callbacks see it: once to crop the
// decoder's padding, and once into the buffer that the callbacks lend. This module takes the
// pictures as the decoder made them, cropping being only a matter of where the planes start, and
// keeps each one until the window has shown it.
//
// It answers to vmem's name, ahead of vmem, and takes a player only when the vmem callbacks set on
// it are those of VideoOutput; any other player, and any picture it cannot show, is left to vmem.

#define MODULE_STRING "qvpictures"

#include <vlc_common.h>
#include <vlc_picture_pool.h>
#include <vlc_plugin.h>
#include <vlc_vout_display.h>

#include <memory>

#include "player/video_output.h"

namespace {

// Pictures that the surface may hold at once: the one on screen, the one waiting, and the one on
// its way. Beyond what the decoder and libvlc ask for, so that holding them never starves the
// decoder.
constexpr unsigned kHeldBySurface = 3;

struct Display {
  player::VideoOutput* output = nullptr;
  picture_pool_t* pool = nullptr;
};

Display& DisplayOf(vout_display_t* vd) {
  return *reinterpret_cast<Display*>(vd->sys);
}

picture_pool_t* Pool(vout_display_t* vd, unsigned count) {
  Display& display = DisplayOf(vd);
  if (!display.pool) display.pool = picture_pool_NewFromFormat(&vd->fmt, count + kHeldBySurface);
  return display.pool;
}

double AspectOf(const video_format_t& format) {
  double aspect = static_cast<double>(format.i_visible_width) / format.i_visible_height;
  if (format.i_sar_num > 0 && format.i_sar_den > 0)
    aspect = aspect * format.i_sar_num / format.i_sar_den;
  return aspect;
}

void Show(vout_display_t* vd, picture_t* picture, subpicture_t* subpicture) {
  if (subpicture) subpicture_Delete(subpicture);
  // The source carries the crop and the aspect in force; the pictures keep those of their making.
  const video_format_t& format = vd->source;
  const unsigned x = format.i_x_offset;
  const unsigned y = format.i_y_offset;
  ui::VideoFrame::PerPlane<const std::uint8_t*> planes;
  ui::VideoFrame::PerPlane<int> pitches;
  for (int plane = 0; plane < ui::VideoFrame::kPlanes; ++plane) {
    const int shift = plane == 0 ? 0 : 1;
    pitches[plane] = picture->p[plane].i_pitch;
    planes[plane] = picture->p[plane].p_pixels + (y >> shift) * pitches[plane] + (x >> shift);
  }
  auto frame = std::make_unique<ui::VideoFrame>(static_cast<int>(format.i_visible_width),
                                                static_cast<int>(format.i_visible_height), planes,
                                                pitches, [picture] { picture_Release(picture); });
  frame->set_aspect(AspectOf(format));
  frame->set_picture_time(picture->date);
  DisplayOf(vd).output->ShowPicture(std::move(frame));
}

int Control(vout_display_t*, int query, va_list) {
  // Placing and scaling are the window's; there are no buffers to reset.
  return query == VOUT_DISPLAY_RESET_PICTURES ? VLC_EGENERIC : VLC_SUCCESS;
}

int Open(vlc_object_t* object) {
  auto* vd = reinterpret_cast<vout_display_t*>(object);
  player::VideoOutput* output = player::VideoOutput::FromCallbacks(
      var_InheritAddress(vd, "vmem-lock"), var_InheritAddress(vd, "vmem-data"));
  // vmem turns pictures on their side itself, and other layouts need its converter anyway.
  const bool plain = vd->fmt.orientation == ORIENT_NORMAL &&
                     (vd->fmt.i_chroma == VLC_CODEC_I420 || vd->fmt.i_chroma == VLC_CODEC_J420);
  if (!output || !plain || vd->source.i_visible_width == 0 || vd->source.i_visible_height == 0) {
    return VLC_EGENERIC;
  }

  vd->sys = reinterpret_cast<vout_display_sys_t*>(new Display{.output = output});
  vd->fmt.i_chroma = VLC_CODEC_I420;
  vd->pool = Pool;
  vd->prepare = nullptr;
  vd->display = Show;
  vd->control = Control;
  output->BeginPictures();
  return VLC_SUCCESS;
}

void Close(vlc_object_t* object) {
  auto* vd = reinterpret_cast<vout_display_t*>(object);
  std::unique_ptr<Display> display(reinterpret_cast<Display*>(vd->sys));
  // Pictures that the surface still holds keep the pool alive until they are let go.
  if (display->pool) picture_pool_Release(display->pool);
}

}  // namespace

// clang-format off
vlc_module_begin()
  set_shortname("QvPictures")
  set_description("Decoded pictures shown in the player's window")
  set_category(CAT_VIDEO)
  set_subcategory(SUBCAT_VIDEO_VOUT)
  set_capability("vout display", 1)
  add_shortcut("vmem")
  set_callbacks(Open, Close)
  // The surface may release a picture after the last player is gone, from code in this library.
  cannot_unload_broken_library()
vlc_module_end()
    // clang-format on
