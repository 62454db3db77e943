// The HD front end's canvas inside the renderer: what the redrawn screens draw
// with, kept apart from the renderer's own state.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/fe_ops.h"
#include "frontend/preview_video.h"
#include "render/draw_device.h"

// One textured 2D primitive the game drew while a redrawn front-end screen is up.
struct FeSprite {
  HwVtx v[6];  // positions relative to the drawing area's top-left
  int32_t count;
  int32_t blend;     // 0 opaque, else the state's blend mode + 1
  float bounds[4];   // min x, min y, max x, max y relative to the drawing area
};

struct FeCanvas {
  std::vector<FeOp> ops;  // this frame's operations
  uint8_t clip = 0;
  int32_t clip_rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::unordered_map<std::string, HdImage> news_textures;
  PreviewVideo preview;
  bool cars_queued = false;
  std::vector<FeSprite> sprites, sprites_shown;  // gathered this frame, shown
};
