// The HD front end's drawing operations for one output frame, and what the
// renderer's composition asks of the front end to get them.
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
};

// Appends the op list of the current screen for a w x h output; false when
// no screen is up or it produced nothing.
bool fe_build(std::vector<FeOp>& ops, int w, int h);
// Screen `id` had no redraw to show in this frame or the one before, so the
// game's own screen showed in its place.
bool fe_redraw_declined(int id);
// The HD front end hides the game's own picture this frame: a screen of an
// executable the front end has drawn screens of, with no redraw of its own.
bool fe_gate_hides_game(bool is_24bit, bool scene);
// The fallback op list while the game's picture is hidden; false: nothing to draw.
bool fe_gate_build(std::vector<FeOp>& ops, int w, int h, bool drew);
// Tests: forgets the kept lists, the gate's stamps and the settings read.
void fe_build_reset();
// A flag of the player's car in the current race.
bool ta_player_race_car();
