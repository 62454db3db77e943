// Test kit of a race started on the course kit's oval: six entries on the
// grid with their parameter blocks, the race cells an arcade race reads, and
// stand-ins for the race parameter set-up (the synthetic parameter bytes
// and preset it restores) and the start slot (each slot a point of line 0 a
// fixed distance further behind the start, heading along the line). Every
// value is synthetic.
#pragma once

#include "tests/game/tamain/physics/physics_kit.h"

#include <cstdint>

namespace grid_test {

// The oval parsed, its racing lines set up, the AI's tables, the six
// entries (car n on slot 5 - n) and the cells of an arcade race of race
// kind 0; the blocks are the caller's.
void plant_grid_race();

// The race parameter set-up's stand-in: the block and preset it restores.
void race_parameters(CPU* cpu);
// The block as that stand-in restores it, and its preset's bytes at `preset`.
void plant_race_parameters(uint32_t preset);
// The drive layouts' AI profile cases of the race-wide set-up.
void plant_drive_kind_cases();

// Slot k: the point of line 0 (k + 2) gaps behind the start (line units),
// in the section that holds it, its heading (the negated physics heading,
// as a start slot has it) along the line, kept in headings[k].
struct StartSlots {
  int32_t gap = 3000;
  int16_t headings[6] = {};
};
extern StartSlots g_slots;
void start_slot(CPU* cpu);

}  // namespace grid_test
