// Test-side car builder of the physics tests: one car of the race as the
// race-object initialisation leaves it (the record cleared, the set-up block
// written field by field from a CarSetup, the wheel blocks preset), and the
// drive-layout tables. It stands in for the race start's initialisation and
// the car set-up computation until they land. Every value is synthetic.
#pragma once

#include "tests/game/tamain/physics/physics_kit.h"

// The set-up block's fields the dynamics read. The defaults are a plausible
// rear-driven car of five gears; a test states what it relies on.
struct CarSetup {
  uint16_t body_mass = 1200;
  int16_t axle_mass[2] = {60, 70};
  int16_t wheel_radius[2] = {1229, 1270};
  int16_t wheel_radius_inverse[2] = {13332, 12900};
  int16_t axle_inertia[2] = {40, 45};
  uint8_t drive_layout = 0;
  uint8_t gear_count = 5;
  int32_t coupling_gain = 2048;
  int32_t gear_torque_ratio[8] = {-13000, 12288, 8192, 6144, 4915, 4096, 0, 0};  // 0 reverse
  int32_t gear_ratio[8] = {-24000, 24000, 16000, 12000, 9600, 8000, 0, 0};
  int32_t gear_drive_gain[8] = {24, 24, 30, 36, 40, 44, 0, 0};
  int32_t engine_rev_gain = 327680;
  int16_t clutch_capacity_shift = 2400;
  int16_t clutch_capacity = 2000;
  int32_t brake_gain[2] = {30000, 20000};
  int32_t extra_brake_gain = 25000;
  uint16_t rev_limit_rpm = 7000;
  uint16_t idle_rpm = 800;
  int32_t engine_drag_coeff = 40;
  // over engine_speed, at most 16 points
  TestCurve engine_torque = {{0, 50000, 150000, 300000, 450000}, {1500, 2600, 3200, 2900, 1000}};
  // grip factor over the slip ratio, front and rear, at most 12 points each
  TestCurve grip[2] = {
      {{-4096, -1024, -300, 0, 300, 1024, 4096}, {2800, 3400, 4096, 0, 4096, 3400, 2800}},
      {{-4096, -1024, -300, 0, 300, 1024, 4096}, {2800, 3400, 4096, 0, 4096, 3400, 2800}},
  };
};

// Car i's record at kCars + kCarSize i cleared, its set-up block from s, its
// wheel blocks in contact with load_scale 4,096, time_factor 4,096 and the
// given driver kind. Returns the CarObject's address.
uint32_t build_car(uint32_t i, const CarSetup& s, int driver_kind = 0);

// The drive-layout tables, one word per layout: 0 rear drive, 1 front
// drive, 2 four-wheel with a viscous coupling, 3 four-wheel with a fixed
// split, 4 four-wheel with a speed-sensing split.
void plant_drive_layouts();

// The gearbox's tables by drive layout: the axle whose speed the engine
// follows (the front for layouts 1 and 2) and the wheels an upshift waits on.
void plant_gearbox_tables();
