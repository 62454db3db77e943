// The race's progress by a frame: the order of its steps, the smoke thrown
// by skidding wheels, the pad motors, the particle pool, the pit stop that
// sends the race to the pit settings; and the teardown with the recordings
// ended and an event's points kept. The simulation step, the judging, the
// order list, the pad output and the routines of other areas are stood in.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/race_cells.h"
#include "race_progress_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
// The byte the smoke goes by for wheel w, in blocks of 68 bytes from 173 on: car 1's wheel 3 is
// 173 + 68 x 3 = 377 bytes into its record.
uint32_t wheel_effect(uint32_t n, uint32_t w) { return car_at(n) + 173 + 68 * w; }

// The lists are static, so they are shared by every SlotLog and outlast one. All are emptied
// together to keep an index meaning the same call in each.
void clear_log() {
  SlotLog::log.clear();
  SlotLog::a0s.clear();
  SlotLog::args.clear();
  SlotLog::stack.clear();
}

// A set bit marks a particle in use, 32 to a word, so zero words free them all.
void empty_pool() {
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) sw(kSmokeMap + 4 * k, 0);
}

// The state in which a frame does the least: no replay, race state 0, and all wheels of six cars
// below the smoke level. The frame step is 2 because at 1 no particle is given out, and the smoke
// tests would have nothing to see.
class TamainProgressTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    sw(kReplay, 0);
    sh(kRaceState, 0);
    sw(kFrameStep, 2);
    sb(kVibrationOff, 0);
    sb(kPitSwitch, 0);
    sb(kSessionResult, 0);
    sh(kCarCount, 2);
    for (uint32_t n = 0; n < 6; ++n)
      for (uint32_t w = 0; w < 4; ++w) sb(wheel_effect(n, w), 0);
    empty_pool();
  }
};

TEST_F(TamainProgressTest, TheFrameRunsTheSimulationOrderMotorsJudgingAndPitCheck) {
  SlotLog log;
  log.add(TA_SLOT(tamain_80052c10), "simulation");
  log.add(TA_SLOT(tamain_80021154), "order");
  log.add(TA_SLOT(tamain_80020b54), "motors");
  log.add(TA_SLOT(tamain_80029f08), "judging");
  guest_call(tamain_80020f94);
  EXPECT_EQ(SlotLog::log, (Names{"simulation", "motors", "motors", "judging"}));
  EXPECT_EQ(SlotLog::args[1][0], car_at(0));
  EXPECT_EQ(SlotLog::args[2][0], car_at(1));
  // Once the race state has left 0 the order is rebuilt every frame.
  clear_log();
  // With one car there is a single motor call, and the order falls between the simulation and the
  // motors.
  sh(kRaceState, 6);
  sh(kCarCount, 1);
  guest_call(tamain_80020f94);
  EXPECT_EQ(SlotLog::log, (Names{"simulation", "order", "motors", "judging"}));
}

// The result becomes 5 only when both the countdown and the switch are non-zero. 0x8000 shows that
// a countdown with its top bit set counts too, and 7 that the switch need not be 1.
TEST_F(TamainProgressTest, ThePitStopWithTheSwitchEndsTheLoopForThePit) {
  SlotLog log;
  log.add(TA_SLOT(tamain_80052c10), "simulation");
  log.add(TA_SLOT(tamain_80020b54), "motors");
  log.add(TA_SLOT(tamain_80029f08), "judging");
  const struct {
    uint16_t countdown;
    uint8_t pit_switch, result;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {40, 0, 0}, {40, 1, 5}, {0x8000, 7, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.countdown);
    // A frame without a pit stop leaves the result alone, so a 5 from an earlier case would carry
    // over.
    sb(kSessionResult, 0);
    sh(kCars + 52, c.countdown);  // car 0's pit-stop countdown
    sb(kPitSwitch, c.pit_switch);
    guest_call(tamain_80020f94);
    EXPECT_EQ(lbu(kSessionResult), c.result);
  }
  // Car 1's countdown does not count.
  sb(kSessionResult, 0);
  sh(kCars + 52, 0);
  // The switch is still 7 from the last case, so only the choice of car can keep the result at 0.
  sh(kCars + kCarSize + 52, 40);
  guest_call(tamain_80020f94);
  EXPECT_EQ(lbu(kSessionResult), 0u);
}

TEST_F(TamainProgressTest, SkiddingWheelsThrowSmokeFrom128) {
  SlotLog log;
  log.add(TA_SLOT(tamain_80052c10), "simulation");
  log.add(TA_SLOT(tamain_80020b54), "motors");
  log.add(TA_SLOT(tamain_80029f08), "judging");
  // Car 0's wheel 1 at 127, wheel 2 at 128, car 1's wheel 3 at 255.
  sb(wheel_effect(0, 1), 127);
  sb(wheel_effect(0, 2), 128);
  sb(wheel_effect(1, 3), 255);
  // Each coordinate tells its own source: car 0's wheel 2 gives 0x1200 to 0x1202, car 1's wheel 3
  // gives 0x2300 on. A puff at the wrong wheel shows in the digits.
  for (uint32_t n = 0; n < 2; ++n)
    for (uint32_t w = 0; w < 4; ++w)
      for (uint32_t i = 0; i < 3; ++i)
        sw(car_at(n) + 2024 + 24 * w + 4 * i, 0x1000 * (n + 1) + 0x100 * w + i);
  guest_call(tamain_80020f94);
  // Car 0's wheel comes first and takes the lowest free particle, 0; car 1's takes 1. The wheel at
  // 127 takes none, or a third bit would be set.
  EXPECT_EQ(lw(kSmokeMap), 3u);  // particles 0 and 1
  const uint32_t p0 = smoke_particle(0), p1 = smoke_particle(1);
  EXPECT_EQ(lhu(p0 + kSmokeIntensity), 2048u);  // 128 x 16
  EXPECT_EQ(lw(p0 + kSmokeX), 0x1200u);
  EXPECT_EQ(lw(p0 + kSmokeY), 0x1201u);
  EXPECT_EQ(lw(p0 + kSmokeZ), 0x1202u);
  EXPECT_EQ(lhu(p1 + kSmokeIntensity), 4080u);  // 255 x 16
  EXPECT_EQ(lw(p1 + kSmokeX), 0x2300u);
  EXPECT_EQ(lw(p0 + 0), 0x7FC00080u);
  EXPECT_EQ(lhu(p0 + kSmokeScale), 16u);
  // At one vertical blank a frame no smoke; nor with the pool full.
  for (uint32_t period : {1u, 0u}) {
    // The wheels are still at 128 and 255, so a map that stays zero is due to the frame step
    // alone.
    empty_pool();
    sw(kFrameStep, period);
    guest_call(tamain_80020f94);
    EXPECT_EQ(lw(kSmokeMap), 0u) << period;
  }
  sw(kFrameStep, 2);
  for (uint32_t k = 0; k < kSmokeMapWords; ++k) sw(kSmokeMap + 4 * k, 0xFFFFFFFF);
  // A mark in particle 0: with no particle to be had, the frame must drop the puff and not write
  // over one in use.
  sw(p0 + kSmokeX, 77);
  guest_call(tamain_80020f94);
  EXPECT_EQ(lw(p0 + kSmokeX), 77u);
}

TEST_F(TamainProgressTest, TheParticlePoolGivesTheLowestFreeOne) {
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, smoke_particle(0));
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, smoke_particle(1));
  sw(kSmokeMap, 0xFFFFFFFF);
  sw(kSmokeMap + 4, 0xFFFFFFFF);
  // Only bit 2 of the third word is clear, so the next particle is 2 x 32 + 2 = 66. Taking it
  // fills the word, and the search goes on to the fourth, still empty: 3 x 32 = 96.
  sw(kSmokeMap + 8, 0xFFFFFFFB);
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, smoke_particle(66));
  EXPECT_EQ(lw(kSmokeMap + 8), 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, smoke_particle(96));
  // Only the last bit is free: 96 + 31 = 127.
  sw(kSmokeMap + 12, 0x7FFFFFFF);
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, smoke_particle(127));
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, 0u);  // all 128 in use
  empty_pool();
  sw(kFrameStep, 1);
  EXPECT_EQ(guest_call(tamain_8002e53c).v0, 0u);
  EXPECT_EQ(lw(kSmokeMap), 0u);  // nothing taken
}

TEST_F(TamainProgressTest, ANewPuffIsClearedAndSet) {
  const uint32_t p = smoke_particle(5);
  // The filling is non-zero, so the zeros expected below prove that the routine clears. The word
  // after the 32 bytes shows where it must stop.
  for (uint32_t i = 0; i < 32; i += 4) sw(p + i, 0xA5A5A5A5);
  sw(p + 32, 0x5A5A5A5A);
  guest_call(tamain_8002e5e8, {p});
  const std::vector<uint32_t> want = {0x7FC00080, 0x0026008F, 0x0F8F0F80,     0,
                                      0,          0,          17u << 16 | 16, 4095u << 16 | 137};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(p + 4 * i), want[i]) << i;
  EXPECT_EQ(lw(p + 32), 0x5A5A5A5Au);
}

TEST_F(TamainProgressTest, PadMotorsByPlayerSlotReplayAndSwitch) {
  StandIn out(TA_SLOT(tamain_8007a730));
  const uint32_t car = car_at(0);
  // The two values differ, so motors passed in the wrong order would show.
  sb(car + 1822, 0x40);  // the shake level: second
  sb(car + 1823, 0x01);  // its pulse: first
  // Each row sets all four inputs, so none depends on the row before. Where nothing is sent, the
  // port and motor values are not looked at.
  const struct {
    const char* what;
    uint16_t slot;
    uint32_t replay, off;
    int16_t state;
    bool sent;
    uint32_t port, first, second;
  } cases[] = {
      {"first player", 1, 0, 0, 0, true, 0, 0x01, 0x40},
      {"second player: port 4", 2, 0, 0, 0, true, 4, 0x01, 0x40},
      {"the stored stream's car", 3, 0, 0, 0, false, 0, 0, 0},
      {"a computer car", 0, 0, 0, 0, false, 0, 0, 0},
      {"replay", 1, 1, 0, 0, false, 0, 0, 0},
      {"replay flag 2 is no replay", 1, 2, 0, 0, true, 0, 0x01, 0x40},
      {"switched off", 1, 0, 1, 0, false, 0, 0, 0},
      {"race over: motors off", 2, 0, 0, 6, true, 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sh(car + kCarPlayerSlot, c.slot);
    sw(kReplay, c.replay);
    sb(kVibrationOff, c.off);
    sh(kRaceState, uint32_t(c.state));
    const size_t before = out.calls().size();
    guest_call(tamain_80020b54, {car});
    // This must stop the test on a mismatch, since back() below needs a call to exist.
    ASSERT_EQ(out.calls().size() - before, c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(out.calls().back()[0], c.port);
      EXPECT_EQ(out.calls().back()[1], c.first);
      EXPECT_EQ(out.calls().back()[2], c.second);
    }
  }
}

// ---------------------------------------------------------------------------
// The teardown.

class TamainTeardownTest : public TamainProgressTest {
 protected:
  // Of the four control sources only 2 and 3 get their streams ended. Each car's stream value
  // carries its index, so the logged argument names the car.
  void SetUp() override {
    TamainProgressTest::SetUp();
    log_.add(TA_SLOT(tamain_8002d7e4), "stream end");
    log_.add(TA_SLOT(tamain_8001e868), "garage");
    log_.add(TA_SLOT(tamain_80020610), "print");
    sh(kCarCount, 4);
    const uint16_t sources[4] = {2, 3, 5, 6};
    for (uint32_t n = 0; n < 4; ++n) {
      sh(car_at(n) + kCarControlSource, sources[n]);
      sw(car_at(n) + kCarStream, 0x80140000 + n);
    }
    sb(kRaceKind, 0);
    sb(kRaceVariant, 0);
  }
  SlotLog log_;
};

TEST_F(TamainTeardownTest, ThePadCarsRecordingsEndAndTheCarGoesBackToTheGarage) {
  guest_call(tamain_800205d0);
  EXPECT_EQ(SlotLog::log, (Names{"stream end", "stream end", "garage"}));
  EXPECT_EQ(SlotLog::args[0][0], 0x80140000u);
  EXPECT_EQ(SlotLog::args[1][0], 0x80140001u);
}

TEST_F(TamainTeardownTest, AReplayTearsNothingDown) {
  sw(kReplay, 1);
  guest_call(tamain_800205d0);
  guest_call(tamain_800205d0_orig);
  EXPECT_TRUE(SlotLog::log.empty());
}

TEST_F(TamainTeardownTest, AnEventRacesPointsAreKeptForTheNextRace) {
  // Fewer slots than the 4 racing cars, so the copy is seen to stop at the loaded slots and not at
  // the car count.
  sh(kLoadedSlots, 3);
  for (uint32_t n = 0; n < 6; ++n) sh(car_at(n) + kCarPoints, 10 + n);
  for (uint32_t n = 0; n < 6; ++n) sh(kEventPoints + 2 * n, 0xEEEE);
  const struct {
    // The points are kept only for kind 3 with variant 1; each other row gets one of the two
    // wrong.
    uint32_t kind, variant;
    bool kept;
  } cases[] = {{3, 1, true}, {3, 0, false}, {3, 2, false}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.variant);
    clear_log();
    sb(kRaceKind, c.kind);
    sb(kRaceVariant, c.variant);
    guest_call(tamain_800205d0);
    EXPECT_EQ(SlotLog::log.back(), c.kept ? "print" : "garage");
  }
  // The last case's calls: two stream ends and the garage.
  EXPECT_EQ(SlotLog::log.size(), 3u);
  // The loaded slots' points, the others untouched; the print's label.
  for (uint32_t n = 0; n < 3; ++n) EXPECT_EQ(lhu(kEventPoints + 2 * n), 10 + n);
  EXPECT_EQ(lhu(kEventPoints + 6), 0xEEEEu);
  guest_call(tamain_800207d0);
  sb(kRaceKind, 3);
  sb(kRaceVariant, 1);
  // Drops whatever the call above logged under the last case's kind 1, so args[0] belongs to the
  // call with kind 3 and variant 1.
  clear_log();
  guest_call(tamain_800207d0);
  EXPECT_EQ(SlotLog::args[0][0], 0x8008ba0cu);
}

}  // namespace
