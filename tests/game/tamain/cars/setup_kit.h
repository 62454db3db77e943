// Test kit of the car set-up: car 0's object and parameter block in the
// race's places, the object filled with a mark so that stray writes show,
// stand-ins for the stages the set-up calls, which have tests of their own
// (the engine and gearbox stages write the fields a test gives them when
// they are called; the peak grip angle answers the value it is given), and the cells the set-up reads:
// the air factor, the first rolling-drag factor, the rolling-drag curve and
// the race preset's grip tables. Every value is synthetic: a plausible car.
#pragma once

#include "game/common/cars/car_params.h"
#include "game/tamain/car_object.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/physics/dynamics_data.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <vector>

constexpr uint32_t kSetupObj = car_object(0);
constexpr uint32_t kSetupBlock = kCarParamBlocks;
constexpr uint32_t kObjBytes = kCarSize - kCarObject;
constexpr uint8_t kObjMark = 0xA5;  // every object byte before a set-up

// A field a stand-in writes: its object offset (or guest address), width in
// bytes, value.
struct Field {
  uint32_t at, width;
  int64_t value;
};
void put_field(uint32_t address, uint32_t width, int64_t value);

// The typical car: 4.6 m long, 1.8 m wide, 2.5 m wheelbase, 1,200 kg,
// every divisor of the set-up nonzero, every count in its row.
void put_typical_block(uint32_t block = kSetupBlock);
// Only the fields the set-up reads, over what the block holds.
void put_typical_fields(uint32_t block);
// The tuning curves of a car that drives: cornering, side slip, grip over
// load, camber, the axles' grip over slip ratio and the steering limit.
void put_drivable_curves(uint32_t block);
// Its engine: a four-point torque curve over 0 .. 600,000 (146 rev/s),
// 8,000 rpm rev limit. Its gearbox: rear drive, five gears.
std::vector<Field> typical_engine();
std::vector<Field> typical_gearbox();
// The cells: air factor 4,915 (1.2), drag factor 4,096, a two-point
// rolling-drag curve, preset tables T0 = 100 90 110 100, T1 = 100 120 95 100.
void put_typical_cells();

class CarSetupTest : public PhysicsTest {
 protected:
  void SetUp() override;

  // Runs the set-up on car 0's object and block 0.
  void run_setup(int32_t kind = kDriverKindPlayer, uint32_t scan = 1, uint32_t option = 0);

  // The block's bytes and the object's fields.
  static void block_u8(uint32_t at, int v) { sb(kSetupBlock + at, uint32_t(v)); }
  static void block_s16(uint32_t at, int v) { sh(kSetupBlock + at, uint32_t(v)); }
  static int block_byte(uint32_t at) { return int(lbu(kSetupBlock + at)); }
  static int32_t obj16(uint32_t at) { return int16_t(lhu(kSetupObj + at)); }
  static int32_t obj32(uint32_t at) { return int32_t(lw(kSetupObj + at)); }
  // The points of a curve whose header is at object offset `at`.
  static std::vector<int32_t> curve_xs(uint32_t at, bool wide = false);
  static std::vector<int32_t> curve_ys(uint32_t at, bool wide = false);
  // Counts the set-up's clamp lines in the log.
  static int clamp_lines() { return log_lines_with("counts outside their rows clamped"); }

  std::vector<Field> engine_fields, gearbox_fields;
  int32_t peak_angle = 200;
  StandIn engine_stage, gearbox_stage, peak_grip;
  CarSetupTest();
};
