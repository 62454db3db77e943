// The renderer on a real Direct3D 11 device in a test window, with a face
// the system has for the overlay drawer's atlas, for the picture tests that
// read the overlays back.
#pragma once
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "render/hud_font.h"
#include "render/render_d3d11.h"
#include "settings/config.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

struct OverlayDevice {
  HWND hwnd = nullptr;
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
    DrawDevice* dev = d3d11_device_open(hwnd, w, h, 1, 1);
    if (!dev) dev = d3d11_device_open_program(hwnd, w, h, 1, 1, kReducedProgram);
    if (!dev) return "no Direct3D 11 device";
    d3d11_renderer_create(dev, hwnd, w, h);
    d = d3d11_renderer();
    if (!d) {
      ADD_FAILURE() << "no renderer";
      return "no renderer";
    }
    if (!d->overlay_ready) return "no overlay program on this device";
    return "";
  }
  void close() {
    hud_font_faces_for_tests({});
    d3d11_forget_for_tests();
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
    d = nullptr;
    config_reset_for_tests();
  }
};
