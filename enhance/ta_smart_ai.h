// The smart AI's racing lines, its cars' weave and what it keeps of a car;
// its hooks on the race executable's AI routines are in game/hooks/ai.h.
#pragma once

#include <cstdint>

#include "runtime/cpu.h"

// The point of racing line `line` (0-6) at course distance `distance`, in
// position counts (4,096 a unit); false for a line the table does not hold
// or a distance past the line's end.
bool line_point(CPU* cpu, uint32_t line, int32_t distance, int32_t& x, int32_t& z);
// Car `car`'s weave around its line at `distance`, -1 .. 1.
double wander(int car, int32_t distance);

// What the smart AI keeps of a car from step to step (units across its
// line; speeds in units a second).
struct SmartAiEntry {
  double cur_lat = 0;            // the offset applied now
  double want_lat = 0;           // the offset aimed at
  double band_lo = 0, band_hi = 0;  // the road the other lines span round the target
  bool band_ok = false;
  double speed_cap = -1;         // the step's speed limit, negative none
  int pass_car = -1;             // the car being passed
  int pass_side = 0;             // -1 left, +1 right, 0 none
  int mode = 0;                  // 0 free, 1 passing, 2 side by side, 3 defending, 4 following
  bool passing = false;          // a car in the way less than 35 ahead
  double lat_rate = 0, prev_lat = 0;  // the own offset's smoothed rate, and at the last step
  int prev_line = -1;
  int held = 0;                  // steps spent crawling behind a car that is not moving
};
// Tests: car `car`'s entry (0-7).
SmartAiEntry& smart_ai_entry_for_tests(int car);
