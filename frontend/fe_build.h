// What the renderer's composition asks of the front end to get a frame's
// drawing operations (render/fe_ops.h), and the gate over the game's picture.
#pragma once
#include <vector>

#include "render/fe_ops.h"

// Appends the op list of the current screen for a w x h output; false when
// no screen is up or it produced nothing.
bool fe_build(std::vector<FeOp>& ops, int w, int h);
// The HD front end hides the game's own picture this frame: a screen of the
// arcade or career executable (of the race executable outside a 3D scene)
// with no redraw of its own.
bool fe_gate_hides_game(bool is_24bit, bool scene);
// The fallback op list while the game's picture is hidden; false: nothing to draw.
bool fe_gate_build(std::vector<FeOp>& ops, int w, int h, bool drew);
// Tests: forgets the kept lists, the gate's stamps and the settings read.
void fe_build_reset();
// A flag of the player's car in the current race.
bool ta_player_race_car();
