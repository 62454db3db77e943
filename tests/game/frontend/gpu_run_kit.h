// The product's picture path for the front end's runs through the game: the
// GPU renderer on a recording device that says when each frame's
// composition begins and ends, with the overlay's program and both faces,
// and the host's services (the pad filters among them) in place.
#pragma once

#include "render/fe_ops.h"
#include "host/runtime_links.h"
#include "render/fe_draw_state.h"
#include "render/render_d3d11.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

#include <functional>
#include <vector>

class FrameDevice : public RecordingDevice {
 public:
  std::function<void()> on_begin, on_present;
  void begin_output() override {
    RecordingDevice::begin_output();
    if (on_begin) on_begin();
  }
  void present_output() override {
    RecordingDevice::present_output();
    if (on_present) on_present();
  }
};

class GpuRun {
 public:
  // In place of the renderer the kit gave, for a w x h output.
  void start(int w, int h) {
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    dev = new FrameDevice();
    dev->program_ok = true;
    saved_ = g_renderer;
    g_render_host = host_render_services();
    g_renderer = d3d11_renderer_create(dev, nullptr, w, h);
    gpu = d3d11_renderer();
    ASSERT_NE(gpu, nullptr);
    gpu->overlay_ready = gpu->overlay.init(dev, 0);
    gpu->overlay_narrow_ready = gpu->overlay_narrow.init(dev, 1);
    ASSERT_TRUE(gpu->overlay_ready && gpu->overlay_narrow_ready);
    g_rt_services = host_runtime_services();
    g_fe_host = host_frontend_services();
    g_enhance_host = host_enhance_services();
  }
  // The kit's renderer and the layers' own services back.
  void stop() {
    if (!gpu) return;
    g_renderer = saved_;
    renderer_free(gpu);
    d3d11_forget_for_tests();
    dev = nullptr;
    g_rt_services = runtime_default_services();
    g_fe_host = fe_default_host_services();
    g_enhance_host = enhance_default_host_services();
    g_render_host = render_default_services();
  }
  // What the device was handed since the frame began, forgotten.
  void forget_frame() const {
    dev->overlay_draws.clear();
    dev->pictures.clear();
    dev->draws.clear();
    dev->uploads.clear();
  }
  // Overlay draws as the overlay program draws them, over a w x h frame.
  RasterFrame raster(const std::vector<RecordingDevice::OverlayDraw>& draws, int w, int h) const {
    RasterFrame frame(w, h);
    for (const RecordingDevice::OverlayDraw& o : draws) {
      EXPECT_EQ(o.w, w);
      EXPECT_EQ(o.h, h);
      const std::vector<uint8_t>* px = dev->atlas_pixels(o.atlas);
      if (!px) {
        ADD_FAILURE() << "an overlay draw without its atlas";
        continue;
      }
      overlay_raster(frame, o.verts.data(), int(o.verts.size()),
                     RasterAtlas{dev->atlas_size.first, dev->atlas_size.second, px->data()});
    }
    return frame;
  }
  // The front end's list of this frame holds every one of `texts`.
  bool ops_hold(std::initializer_list<const char*> texts) const {
    for (const char* t : texts) {
      bool found = false;
      for (const FeOp& o : gpu->fe->ops)
        for (const UiItem& it : o.items) found |= it.kind == UiItem::kText && it.text == t;
      if (!found) return false;
    }
    return true;
  }

  FrameDevice* dev = nullptr;
  ScaledRenderer* gpu = nullptr;

 private:
  Renderer* saved_ = nullptr;
};
