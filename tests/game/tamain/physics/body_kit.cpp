/*
 * Zeroes a car record word by word and plants the course tables on top of the physics set-up.
 */
#include "tests/game/tamain/physics/body_kit.h"

#include "tests/game/tamain/course/course_kit.h"

uint32_t clear_car(uint32_t i) {
  const uint32_t record = kCars + kCarSize * i;
  for (uint32_t at = 0; at < kCarSize; at += 4) sw(record + at, 0);
  return record + kCarObject;
}

void BodyTest::SetUp() {
  PhysicsTest::SetUp();
  course_test::plant_course_tables();
}
