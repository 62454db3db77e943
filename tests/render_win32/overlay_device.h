// The renderer on a real Direct3D 11 device in a test window, with a face
// the system has for the overlay drawer's atlas, for the picture tests that
// read the overlays back.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/runtime_links.h"
#include "render/fe_ops.h"
#include "render/fe_draw_state.h"
#include "render/hud_font.h"
#include "render/render_d3d11.h"
#include "settings/config.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

struct OverlayDevice {
  HWND hwnd = nullptr;
  DrawDevice* dev = nullptr;
  ScaledRenderer* d = nullptr;

  // Fresh settings and a w x h output; the reason to skip when the system
  // has no face, no device or no overlay program, else empty.
  std::string open(int w, int h) {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    HudFont f;
    std::string face;
    if (!some_face(f, face)) return "no usable face on this system";
    hud_font_faces_for_tests({face});
    hwnd = test_window(w, h);
    if (!hwnd) {
      ADD_FAILURE() << "no test window";
      return "no test window";
    }
    dev = d3d11_device_open(hwnd, w, h, 1, 1);
    if (!dev) dev = d3d11_device_open_program(hwnd, w, h, 1, 1, kReducedProgram);
    if (!dev) return "no Direct3D 11 device";
    g_render_host = host_render_services();  // the layers above answer, as in the program
    d3d11_renderer_create(dev, hwnd, w, h);
    d = d3d11_renderer();
    if (!d) {
      ADD_FAILURE() << "no renderer";
      return "no renderer";
    }
    if (!d->overlay_ready) return "no overlay program on this device";
    return "";
  }
  // The device and its renderer are freed: a test program opens one for
  // every test, and each holds its output and supersampled targets.
  void close() {
    hud_font_faces_for_tests({});
    if (d) renderer_free(d);
    else delete dev;
    dev = nullptr;
    d3d11_forget_for_tests();
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
    d = nullptr;
    g_render_host = render_default_services();
    config_reset_for_tests();
  }
};

// The set-up the front-end picture tests on the device share: a 1920 x 1080
// output with the console's button names, skipped where the system cannot
// draw it; and an operation list drawn by the renderer's operation drawer
// and read back.
template <typename Base>
class FeDevicePictureOn : public Base {
 protected:
  void SetUp() override {
    const std::string skip = out.open(kFePictureW, kFePictureH);
    if (!skip.empty()) GTEST_SKIP() << skip;
    g_fe_host = host_frontend_services();  // the prompts in the host's style, as in the program
    g_cfg.prompts = 2;
    d = out.d;
    if (!d->overlay_narrow_ready) GTEST_SKIP() << "no overlay program on this device";
  }
  void TearDown() override {
    fe_picture_forget_drawn();
    g_fe_host = fe_default_host_services();
    out.close();
  }
  // The frame, empty after a failure when the output could not be read.
  RasterFrame draw(const std::vector<FeOp>& ops) {
    d->fe->ops = ops;
    fe_picture_drawn(ops);
    d->dev->begin_output();
    d->draw_fe_ops(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
    RasterFrame frame;
    EXPECT_TRUE(d->dev->read_output(frame.px, frame.w, frame.h));
    return frame;
  }

  OverlayDevice out;
  ScaledRenderer* d = nullptr;
};
// By parameter, or for a test of its own.
template <typename Param>
using FeDevicePicture = FeDevicePictureOn<::testing::TestWithParam<Param>>;
using FeDevicePictureTest = FeDevicePictureOn<::testing::Test>;
