// A headless Vulkan rig that runs the device's HLSL program as glslang
// compiles it, on whatever Vulkan device the machine has (Mesa's CPU driver
// on the build machines): an offscreen R8G8B8A8 target, the vertex buffer in
// the device's vertex layout, the video memory as an R16_UINT texture at t0,
// the Present and Window constants at b0 and b1, the font atlas at t2, an HD
// image at t3, the picture source at t1, a linear clamped sampler at s0, and
// the target read back. It sets up the pipeline as the Direct3D 11 device
// does (no culling, no depth, scissor on, the six blend kinds), so that what
// differs between a test here and the device is the compiler and the API's
// conventions, which the rig names where they meet the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_device.h"

// An RGBA picture: 0xAABBGGRR, rows top to bottom.
struct RigImage {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A run of triangles with one of the device's six blend kinds (0 opaque,
// 1 (B + F) / 2, 2 B + F, 3 B - F, 4 B + F / 4, 5 premultiplied over) and
// the blend factor of kinds 1 and 4.
struct RigDraw {
  std::vector<HwVtx> verts;
  int kind = 0;
  float factor = 0.5f;
};

// The primitives' stages (vs_main, ps_main) drawn into a w x h target
// cleared to `clear`, whose video-memory rectangle is `window`.
struct RigScene {
  int w = 0, h = 0;
  float window[4] = {0, 0, 0, 0};
  uint32_t clear = 0;
  const std::vector<uint16_t>* vram = nullptr;  // 1024 x 512 words
  RigImage hd;                                  // t3; a transparent texel when empty
  int font_w = 0, font_h = 0;                   // t2, one coverage byte a texel
  std::vector<uint8_t> font;
  std::vector<RigDraw> draws;
};

// The picture stages (fs_vs, fs_ps): one full-screen triangle into a w x h
// target, opaque, with the Present constants, the video memory at t0 and
// `source` at t1.
struct RigPicture {
  int w = 0, h = 0;
  PresentConsts consts = {};
  const std::vector<uint16_t>* vram = nullptr;
  RigImage source;
};

// False, saying why, when the machine has no Vulkan device.
bool rig_available(std::string& why);
// The device's name, for the log of a run.
std::string rig_device_name();
// Draws with `program` (HLSL text holding the device's entry points). False,
// saying why, when a stage does not compile or a Vulkan call fails.
bool rig_draw(const std::string& program, const RigScene& scene, RigImage& out, std::string& why);
bool rig_picture(const std::string& program, const RigPicture& pic, RigImage& out,
                 std::string& why);
