// The player's steering and throttle from the pad to the car through the
// real run time: vertical blanks from the scheduler, the controller library
// answering from the run time's pad, the race's controller read, the player
// controls recording the first player's stream, the per-car loop and the
// player drive with its control shaping. The time step, the input levels,
// the side stages and the dynamics stand in their slots (other areas'); the
// pad settings, pedal curve, limit curve, gains and pedal rates are
// synthetic.
#include "car_loop_e2e_test.routines.h"
#include "game/tamain/car_record.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "settings/config.h"
#include "host/input.h"
#include "tests/game/common/sdk/pad/pad_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kSourceTable = 0x8008df38;
constexpr uint32_t kPad1Case = 0x8005252c;
constexpr int16_t kLimit = 500;
constexpr uint16_t kRise = 300, kFall = 700;

// Digital pad reports (type 0x41); buttons active low. Left turns the
// steering to the positive limit; 0x4000 is the throttle of the kit's map.
constexpr uint16_t kHeldLeft = 0x0080, kHeldThrottle = 0x4000;
std::vector<uint8_t> digital(uint16_t held) {
  const uint16_t word = uint16_t(~held);
  return {0x00, 0x41, uint8_t(word), uint8_t(word >> 8)};
}

class TamainCarLoopEndToEndTest : public PadRunTest {
 protected:
  void SetUp() override {
    PadRunTest::SetUp();
    plant_bit_length_table();
    triggers_ = g_cfg.analog_triggers;
    g_cfg.analog_triggers = 0;  // the game's own controls: no host wheel or stick
    input_reset_for_tests();
    tamain_kit::plant_race_tables();
    tamain_kit::plant_pad_defaults();
    sb(kRaceKind, 0);
    sw(kReplay, 0);
    guest_call(tamain_80028a7c);
    guest_call(tamain_8002d38c, {kStream1, 0});
    for (NativeFn* slot : {&TA_SLOT(tamain_8005205c), &TA_SLOT(tamain_8005c088), &TA_SLOT(tamain_8005c4dc),
                           &TA_SLOT(tamain_8005dc38), &TA_SLOT(tamain_8003136c)})
      stand_ins_.push_back(std::make_unique<StandIn>(*slot));
    // The time step as the race's 60 steps a second give it.
    stand_ins_.push_back(std::make_unique<StandIn>(
        TA_SLOT(tamain_80061f40), [](CPU* cpu) { sw(cpu->a0() + kObjStepTime, lw(kStepTime)); }));
    sw(kStepTime, 1092);

    sw(kSourceTable + 4 * kSourcePad1, kPad1Case);
    sh(kCarCount, 1);
    sh(kCars + kCarControlSource, kSourcePad1);
    sw(kCars + kCarStream, kStream1);
    sb(car_ + kObjDriverKind, kDriverKindPlayer);
    sb(car_ + kObjGear, 1);
    sb(car_ + kObjClutchState, 1);
    put_long_curve(car_ + kObjEngineTorqueCurve, 0x80120400, {{0, 100000}, {40000, 40000}});
    put_short_curve(car_ + kObjAngleLimitCurve, 0x80120500, {{0, 32767}, {kLimit, kLimit}});
    put_s32(kSteerSpringGain, {409600, 49152, 122880});
    const uint16_t rates[12] = {kRise, 0, kFall, 0, 500, 0, 500, 0, 500, 0, 500, 0};
    for (uint32_t k = 0; k < 12; ++k) sh(kPedalRates + 2 * k, rates[k]);
  }
  void TearDown() override {
    g_cfg.analog_triggers = triggers_;
    stand_ins_.clear();
    PadRunTest::TearDown();
  }
  uint8_t triggers_ = 0;
  // One race frame: a vertical blank, the controller read, the per-car loop.
  static void frame(uint16_t held) {
    pad_report(digital(held));
    run_vblanks(1);
    guest_call(tamain_80029090);
    guest_call(tamain_80052174, {kCars, uint32_t(int16_t(lhu(kCarCount)))});
  }

  const uint32_t car_ = car_object(0);
  std::vector<std::unique_ptr<StandIn>> stand_ins_;
};

TEST_F(TamainCarLoopEndToEndTest, HeldToOneSideTheSteeringReachesItsLimitAndComesBackToZero) {
  std::vector<int16_t> throttle;
  for (int f = 0; f < 60; ++f) {
    frame(kHeldLeft | kHeldThrottle);
    throttle.push_back(s16_at(car_ + kObjThrottleRequest));
  }
  EXPECT_EQ(s16_at(car_ + kObjSteerLimitHigh), kLimit);
  EXPECT_EQ(s16_at(car_ + kObjSteerAngle), kLimit);
  EXPECT_EQ(s16_at(car_ + kObjSteerRate), 0);
  EXPECT_EQ(s16_at(car_ + kObjThrottle), 4096);  // handed on by the player drive

  // The throttle ramps by its planted step from the frame the pad's press
  // arrives, to 4,096.
  size_t first = 0;
  while (first < throttle.size() && throttle[first] == 0) ++first;
  ASSERT_LT(first, 4u);
  for (size_t k = first; k < throttle.size(); ++k)
    EXPECT_EQ(throttle[k], std::min<int>(4096, kRise * int(k - first + 1))) << k;

  std::vector<int16_t> falling;
  for (int f = 0; f < 60; ++f) {
    frame(0);
    falling.push_back(s16_at(car_ + kObjThrottleRequest));
  }
  EXPECT_EQ(s16_at(car_ + kObjSteerAngle), 0);
  EXPECT_EQ(s16_at(car_ + kObjSteerRate), 0);
  first = 0;
  while (first < falling.size() && falling[first] == 4096) ++first;
  ASSERT_LT(first, 4u);
  for (size_t k = first; k < falling.size(); ++k)
    EXPECT_EQ(falling[k], std::max<int>(0, 4096 - kFall * int(k - first + 1))) << k;

  // The frames went into the first player's stream as they were read.
  EXPECT_EQ(lw(kStream1 + kStreamFrames), 120u);
}

}  // namespace
