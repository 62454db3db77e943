// What the renderer keeps to draw the HD front end's operation lists, apart
// from its own state: the list, its clip, news pictures, preview videos and
// the game's 2D primitives recorded under a redrawn screen.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/fe_ops.h"
#include "render/preview_video.h"
#include "render/draw_device.h"

// One textured 2D primitive the game drew while a redrawn front-end screen is up.
struct FeRecordedPrim {
  HwVtx v[6];  // positions relative to the drawing area's top-left
  int32_t count;
  int32_t blend;     // 0 opaque, else the state's blend mode + 1
  float bounds[4];   // min x, min y, max x, max y relative to the drawing area
};

// The front end's drawing state of one renderer.
struct FeDrawState {
  std::vector<FeOp> ops;  // this frame's operations
  uint8_t clip = 0;
  int32_t clip_rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::unordered_map<std::string, HdImage> news_textures;
  PreviewVideo preview;
  bool cars_queued = false;
  std::vector<FeRecordedPrim> sprites, sprites_shown;  // gathered this frame, shown
};
