// The pedal level byte by hand: the player's digital and analogue control
// values (the analogue ones' upper byte, capped at 15 unless negative), the
// AI's amounts, driver kind 4's clear.
#include "game/tamain/race/control_record.h"
#include "pedal_level_test.routines.h"
#include "tests/game/tamain/cars/start_kit.h"

namespace {

using namespace start_test;

constexpr uint32_t kValues = 0x80110000;  // a DriveInput

using PedalLevel = PhysicsTest;

TEST_F(PedalLevel, FromThePlayersControlValues) {
  const struct {
    uint16_t analogue, throttle, brake;
    uint8_t level;
  } rows[] = {
      {0, 1, 1, 0xFF},                        // both digital, pressed
      {0, 1, 0, 0x0F},
      {0, 0, 0, 0x00},
      {0, 0xFFFF, 0, 0x0F},                   // any non-zero digital value
      {kAnThrottle, 0x0800, 0, 0x08},
      {kAnThrottle, 0x0F00, 0, 0x0F},
      {kAnThrottle, 0x1000, 0, 0x0F},         // capped
      {kAnThrottle, 0x00FF, 0, 0x00},         // not 0, but its upper byte is
      {kAnBrake, 1, 0x0300, 0x3F},            // analogue brake, digital accelerator
      {kAnBrake, 0, 0x2000, 0xF0},            // capped
      {kAnThrottle, 0xFF00, 0, 0xFF},         // a negative upper byte OR-ed in as it is
      {kAnThrottle | kAnBrake, 0x0500, 0xFE00, 0xE5},  // -2 x 16 = 0xE0
  };
  for (const auto& r : rows) {
    sb(kCar + kObjInputLevels, 0x5A);
    sh(kValues + kDiAnalogue, r.analogue);
    sh(kValues + kDiThrottle, r.throttle);
    sh(kValues + kDiBrake, r.brake);
    guest_call(tamain_8005205c, {kCar, kValues});
    EXPECT_EQ(lbu(kCar + kObjInputLevels), r.level) << std::hex << r.analogue << " " << r.throttle << " " << r.brake;
  }
}

TEST_F(PedalLevel, FromTheAisAmounts) {
  const struct {
    int16_t throttle, brake;
    uint8_t level;
  } rows[] = {{1, 0, 0x0F}, {0, 4096, 0xF0}, {-3, 2, 0xFF}, {0, 0, 0x00}};
  for (const auto& r : rows) {
    sb(kCar + kObjInputLevels, 0x5A);
    sh(kCar + kObjThrottleRequest, uint32_t(r.throttle));
    sh(kCar + kObjBrakeRequest, uint32_t(r.brake));
    guest_call(tamain_8005212c, {kCar});
    EXPECT_EQ(lbu(kCar + kObjInputLevels), r.level) << r.throttle << " " << r.brake;
  }
}

TEST_F(PedalLevel, DriverKindFourHasNone) {
  sb(kCar + kObjInputLevels, 0x5A);
  sb(kCar + kObjInputLevels + 1, 0x5A);
  guest_call(tamain_8005216c, {kCar});
  EXPECT_EQ(lbu(kCar + kObjInputLevels), 0u);
  EXPECT_EQ(lbu(kCar + kObjInputLevels + 1), 0x5Au);
}

}  // namespace
