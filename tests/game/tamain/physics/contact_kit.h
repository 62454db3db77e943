// Test kit of the car contact: the body corners put by the race start's
// routine, and small accessors of the contact's car fields.
#pragma once

#include "tests/game/tamain/physics/physics_kit.h"

#include <array>
#include <cstdint>

// The four footprint corners of car `car` into its current bank only (the
// other keeps what it held), through the race start's body corner routine.
void put_body_corners(uint32_t car);

// Counts the calls of the body corner routine, which runs as it is, for
// the counter's life.
class BodyCorners {
 public:
  BodyCorners();
  size_t calls() const { return standin_.calls().size(); }

 private:
  StandIn standin_;
};

// Corner c of bank b as (x, z).
using Corner = std::array<int32_t, 2>;
inline uint32_t corner_at(uint32_t car, uint32_t bank, uint32_t c) {
  return car + kObjBodyCorner + kObjCornerBankSize * bank + 8 * c;
}
inline Corner corner_of(uint32_t car, uint32_t bank, uint32_t c) {
  const uint32_t at = corner_at(car, bank, c);
  return {int32_t(lw(at)), int32_t(lw(at + 4))};
}
inline void put_corner(uint32_t car, uint32_t bank, uint32_t c, Corner p) {
  const uint32_t at = corner_at(car, bank, c);
  sw(at, uint32_t(p[0]));
  sw(at + 4, uint32_t(p[1]));
}

// The body axes and the ground's of a car on flat ground at heading yaw:
// forward (-sin, cos, 0), the plus side (cos, sin, 0), up (0, 0, 4,096).
void put_flat_axes(uint32_t car, int16_t yaw);

// A car of the contact tests: its object, the body box 1,300 ahead, 1,100
// behind, 1,400 wide, driver kind 3, both banks at its place.
uint32_t contact_car(uint32_t i, int32_t x, int32_t z, int16_t yaw = 0);
