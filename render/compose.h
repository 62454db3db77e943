// The decisions and geometry of frame composition, apart from the renderer
// record so that they can be checked on their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_device.h"
#include "runtime/renderer.h"

// The redrawn front end is tried for this display and HD screen `s`
// (`brief_holding` is asked only for the licence brief, screen 13).
bool compose_tries_front_end(const DisplayInfo& d, int s, bool (*brief_holding)());

// The picture of the given aspect fitted and centred in the output.
Viewport compose_fit(int out_w, int out_h, float aspect);

// The supersampled menu layer for a region of video memory.
struct LayerSize {
  int32_t w, h;      // pixels
  float sx, sy;      // layer pixels per video-memory pixel
};
// ssaa: the factor (1 to 4); display: the displayed size; region: what the
// layer covers; scale: the target's integer scale.
LayerSize menu_layer_size(int ssaa, int out_h, int disp_w, int disp_h, int region_w,
                          int region_h, int scale_x, int scale_y);

// Share of black texels ((texel & 0x7FFF) = 0) in the n = min(8, w) outer
// columns of a rectangle (left side, or right side leftwards), every second
// row from the top; 0 when nothing is counted.
float edge_black_share(const uint16_t* vram, int x, int y, int w, int h, bool right);

// The HD blend code of an image tinted `tint`: 0 full, 1 half, 4 quarter strength.
uint32_t fe_tint_win(uint32_t tint);

// A 24-bit BMP of w x h pixels (0xAABBGGRR, rows top to bottom).
std::vector<uint8_t> bmp_encode(const uint32_t* px, int w, int h);
// Writes the picture beside `path` and renames it over `path`, so a failed
// write never leaves a broken file; false when it could not be written.
bool bmp_write(const std::string& path, const uint32_t* px, int w, int h);
