// The HD front end's drawing operations for one output frame: what the front
// end hands the renderer's composition to draw.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/ui_item.h"

// One operation of a front-end frame, drawn over the ones before it.
struct FeOp {
  enum Kind : uint8_t {
    kItems = 0,    // a layer of UiItems
    kImage = 1,    // an HD image by name ("news:" + key for a news picture)
    kPicture = 2,  // the game's picture, or a part of it
    kSprites = 3,  // sprites the game drew into its own video memory
    kVideo = 4,    // a preview video
  };
  uint8_t kind = kItems;
  std::vector<UiItem> items;
  uint32_t font = 0;  // 1: the narrow font
  std::string name;
  uint32_t tint = 0xFFFFFFFFu;                      // 0xAABBGGRR
  float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;         // source; kinds 2, 3 in 320 x 240 units
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;             // destination, output pixels
  int32_t sprite_page = -1;                         // texture page x index, -1: any
  uint8_t sprite_flag = 0;                          // 1: overlap and clip, else centre inside
  float e0 = 0, e1 = 0, e2 = 0, e3 = 0;             // small sprites to leave out
  uint32_t empty = 0;  // kImage: without the image, a plain frame of this colour in its place (0: none)
};
