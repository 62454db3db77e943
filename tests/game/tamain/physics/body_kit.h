// Test kit of the passes after the car dynamics (wheel ground, attitude,
// suspension, effects, readouts): tamain resident with the sine, arc-tangent
// and bit-length tables the model (tests/game/tamain/physics/gen_body.py) reads, the
// course kit's synthetic ones; an AxleSuspension written from its fields in
// the model's order; car records cleared as the model starts them.
#pragma once

#include "game/tamain/car_object.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/tamain/physics/suspension_fields.h"

#include <cstdint>

// Car i's record all zero, as the model's cars start; its object.
uint32_t clear_car(uint32_t i);

class BodyTest : public PhysicsTest {
 protected:
  void SetUp() override;
};
