// The per-car loop: its phases in order over all cars, the timers, the
// slipstream build-up and the speed-squared values (by hand and against
// the model of tests/game/tamain/physics/gen_percar.py), each control source of a planted
// table (synthetic: the disc's words are not ours), the driver kinds, the
// one DriveInput serving every car, and the step vectors. The routines of
// other areas stand in their call slots.
#include "car_loop_test.routines.h"
#include "game/tamain/car_record.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race/control_record.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

#include "tests/game/tamain/physics/percar_vectors.inc"

// The control sources' table and its cases.
constexpr uint32_t kSourceTable = 0x8008df38;
// These are code addresses: the word that the loop finds in the source table is the address it
// goes on at, so each label stands for one case of the switch.
constexpr uint32_t kClear = 0x80052514, kPad1 = 0x8005252c, kPad2 = 0x80052564, kReplay = 0x8005259c,
                   kPlayback = 0x800525e4, kNone = 0x80052620;
// A plausible table: which source takes which case is the disc's.
constexpr uint32_t kPlantedSources[7] = {kClear, kNone, kPad1, kPad2, kNone, kReplay, kPlayback};

// The cars share one set of curve points; each car's curve is planted over the same address with
// the same data.
constexpr uint32_t kEnginePoints = 0x80120000;
// The stream addresses are 0x100 apart, so car 1 has 0x80140100. Nothing is written there; the
// tests only compare the addresses.
constexpr uint32_t kStreamOf0 = 0x80140000;

// Start of the whole record, where the control source, flags and stream lie; the object that most
// routines take starts kCarObject bytes further on.
uint32_t record(uint32_t i) { return kCars + kCarSize * i; }
uint32_t car_of(uint32_t object) { return (object - kCars - kCarObject) / kCarSize; }

using Bytes = std::array<uint8_t, kDriveInputSize>;
// Takes a copy, because the input lies on the loop's stack and later cars or calls may overwrite
// it.
Bytes drive_input_at(uint32_t at) {
  Bytes b;
  for (uint32_t k = 0; k < b.size(); ++k) b[k] = uint8_t(lbu(at + k));
  return b;
}

class CarLoop : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    log_ = std::make_unique<SlotLog>();
    log_->add(TA_SLOT(tamain_80061f40), "time");
    log_->add(TA_SLOT(tamain_8005c088), "grip");
    log_->add(TA_SLOT(tamain_8005c4dc), "side");
    log_->add(TA_SLOT(tamain_8007bc90), "fill");
    log_->add(TA_SLOT(tamain_80020bdc), "controls");
    log_->add(TA_SLOT(tamain_8002d828), "stream");
    log_->add(TA_SLOT(tamain_80056ccc), "ai");
    log_->add(TA_SLOT(tamain_80065c34), "player");
    log_->add(TA_SLOT(tamain_8005205c), "levels");
    log_->add(TA_SLOT(tamain_8005212c), "ai_levels");
    log_->add(TA_SLOT(tamain_8005dc38), "dynamics");
    // The index is the source number of a car: with these words source 1 reads nothing, 2 is the
    // first pad and 5 the replay.
    for (uint32_t s = 0; s < 7; ++s) sw(kSourceTable + 4 * s, kPlantedSources[s]);
    // Four points and two flags from the model's vectors, so that the torques can be compared with
    // the model's.
    TestCurve engine{{kEngineXs, kEngineXs + 4}, {kEngineYs, kEngineYs + 4}, kEngineLow != 0, kEngineHigh != 0};
    // Each car starts with a source that reads nothing and a driver kind that calls no driver. The
    // log then holds controls and driver calls only for the cars that a test switches on.
    for (uint32_t i = 0; i < 6; ++i) {
      put_long_curve(car_object(i) + kObjEngineTorqueCurve, kEnginePoints, engine);
      sh(record(i) + kCarControlSource, 1);                  // nothing read
      sb(car_object(i) + kObjDriverKind, 3);                 // nobody drives
      sw(record(i) + kCarStream, kStreamOf0 + 0x100 * i);
    }
  }
  void TearDown() override {
    log_.reset();
    PhysicsTest::TearDown();
  }
  SlotLog::Entry& entry(const char* name) {
    for (auto& e : SlotLog::entries)
      if (std::string(e.name) == name) return e;
    // A misspelt name fails the test, but a reference must still be returned, so the caller gets
    // the first entry.
    ADD_FAILURE() << name;
    return SlotLog::entries[0];
  }
  static void run(int32_t count) { guest_call(tamain_80052174, {kCars, uint32_t(count)}); }
  // The calls logged under `name`, a0-a3 each.
  static std::vector<std::array<uint32_t, 4>> calls(const std::string& name) {
    // The log and the arguments are parallel lists, one index per call, which is why the tests
    // clear both together.
    std::vector<std::array<uint32_t, 4>> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == name) out.push_back(SlotLog::args[i]);
    return out;
  }
  std::unique_ptr<SlotLog> log_;
};

TEST_F(CarLoop, EveryPhaseRunsOverAllCarsBeforeTheNext) {
  log_->add(TA_SLOT(tamain_80058bfc), "curve");
  log_->add(TA_SLOT(tamain_80065cfc), "deltas");
  for (uint32_t i = 0; i < 3; ++i) {
    // Car 1 is a computer driver between two players, so the log shows whose turn it is.
    sb(car_object(i) + kObjDriverKind, i == 1 ? 2 : 0);
    sw(car_object(i) + kObjForwardSpeed, 64000);
    sw(car_object(i) + kObjAirDragCoeff, 4096);
    // A mark that the drag calculation overwrites, which tells whether that phase has reached a
    // car.
    sh(car_object(i) + kObjLongForceInput, 0x7777);
  }
  // Phase 2 of every car lies between the time steps and the engine curve.
  int16_t seen_at_last_time = 0, seen_at_first_curve = 0;
  // The phase makes no logged call, so it is caught from both sides. At the last car's time step
  // car 0 must still hold the mark, and at the first car's curve car 2 must already hold its drag.
  entry("time").act = [&](CPU* cpu) {
    if (car_of(cpu->a0()) == 2) seen_at_last_time = s16_at(car_object(0) + kObjLongForceInput);
  };
  entry("curve").act = [&](CPU* cpu) {
    if (cpu->a0() == car_object(0) + kObjEngineTorqueCurve)
      seen_at_first_curve = s16_at(car_object(2) + kObjLongForceInput);
  };
  run(3);
  EXPECT_EQ(seen_at_last_time, 0x7777);
  EXPECT_EQ(seen_at_first_curve, -976);  // 64,000 >> 5 = 2,000; 2,000^2 / 4,096 = 976

  // Twenty entries in all: four phases of three calls, three cars with a driver and a levels call
  // each, and the two closing calls.
  std::vector<std::string> want;
  for (const char* phase : {"time", "curve", "grip", "side"})
    for (int i = 0; i < 3; ++i) want.push_back(phase);
  // The driver part is one phase, not two: each car's levels follow its own driver before the next
  // car's turn.
  for (const char* driver : {"player", "ai", "player"}) {
    want.push_back(driver);
    want.push_back(std::string(driver) == "ai" ? "ai_levels" : "levels");
  }
  want.push_back("dynamics");
  want.push_back("deltas");
  EXPECT_EQ(SlotLog::log, want);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls("time")[size_t(i)][0], car_object(uint32_t(i)));
    EXPECT_EQ(calls("curve")[size_t(i)][0], car_object(uint32_t(i)) + kObjEngineTorqueCurve);
    EXPECT_EQ(calls("grip")[size_t(i)][0], car_object(uint32_t(i)));
    EXPECT_EQ(calls("side")[size_t(i)][0], car_object(uint32_t(i)));
  }
  // The dynamics and the steps are called once with the base and the count, and walk the cars
  // themselves.
  EXPECT_EQ(calls("dynamics")[0][0], kCars);
  EXPECT_EQ(calls("dynamics")[0][1], 3u);
  EXPECT_EQ(calls("deltas")[0][0], kCars);
  EXPECT_EQ(calls("deltas")[0][1], 3u);
}

TEST_F(CarLoop, NoCarsStillCallTheDynamicsAndTheSteps) {
  log_->add(TA_SLOT(tamain_80065cfc), "deltas");
  // The count is signed: -1 walks no car, yet it is handed on unchanged, as 0xFFFFFFFF.
  for (int32_t n : {0, -1}) {
    SCOPED_TRACE(n);
    SlotLog::log.clear(), SlotLog::args.clear();
    run(n);
    EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"dynamics", "deltas"}));
    EXPECT_EQ(SlotLog::args[0][1], uint32_t(n));
  }
}

TEST_F(CarLoop, TimersCountDownAndTheCountdownIsMarked) {
  struct Case {
    int16_t hit, hit_after;
    uint16_t hold, hold_after;
    uint8_t effect, effect_after;
  };
  // A timer at zero stays there and does not wrap to -1, 65,535 or 255. The hit timer is signed
  // and moves down from any other value, so -3 becomes -4.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {5, 4, 1, 0, 1, 0},              // 1 reaches 0
      {-3, -4, 65535, 65534, 255, 255},  // a negative hit timer keeps counting; 255 stays
      {1, 0, 2, 1, 2, 1},
  };
  for (int16_t countdown : {0, 7}) {
    SCOPED_TRACE(countdown);
    sh(kStartCount, uint32_t(countdown));
    for (uint32_t i = 0; i < 4; ++i) {
      sh(car_object(i) + kObjHitTimer, uint32_t(cases[i].hit));
      sh(car_object(i) + kObjHoldTimer, cases[i].hold);
      sb(car_object(i) + kObjEffectTimer, cases[i].effect);
      // 5 is neither of the two possible results, so a byte that the loop failed to write would
      // show.
      sb(car_object(i) + kObjCountdownActive, 5);
    }
    run(4);
    for (uint32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(s16_at(car_object(i) + kObjHitTimer), cases[i].hit_after);
      EXPECT_EQ(lhu(car_object(i) + kObjHoldTimer), cases[i].hold_after);
      EXPECT_EQ(lbu(car_object(i) + kObjEffectTimer), cases[i].effect_after);
      EXPECT_EQ(lbu(car_object(i) + kObjCountdownActive), countdown != 0 ? 1u : 0u);
    }
    EXPECT_EQ(lbu(car_object(4) + kObjCountdownActive), 0u);  // beyond the count
  }
}

TEST_F(CarLoop, SlipstreamLevelRisesToItsLimitAndFallsToZero) {
  struct Case {
    int16_t slipstream, level;
    int32_t step;
    int16_t after;
  };
  // A factor other than zero adds factor x (step / 16) / 4,096 and stops at 4,096. A zero factor
  // takes off step / 64 and stops at 0. The stop at 0 belongs to the falling branch alone, which
  // is why the fourth case ends below zero.
  const Case cases[] = {
      {4096, 1000, 2184, 1136},  // + 4,096 x (2,184 / 16 = 136) / 4,096
      {2048, 0, 1092, 34},       // + 2,048 x 68 / 4,096
      {4096, 4000, 2184, 4096},  // 4,136 stops at 4,096
      {-4096, 100, 2184, -36},   // a negative factor lowers it, and nothing stops it
      {0, 100, 2184, 66},        // - 2,184 / 64 = 34
      {0, 20, 2184, 0},          // -14 stops at 0
      {0, 4096, 1092, 4079},     // - 17
  };
  for (uint32_t i = 0; i < 6 && i < std::size(cases); ++i) {
    sh(car_object(i) + kObjSlipstream, uint32_t(cases[i].slipstream));
    sh(car_object(i) + kObjSlipstreamLevel, uint32_t(cases[i].level));
    sw(car_object(i) + kObjStepTime, uint32_t(cases[i].step));
  }
  run(6);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(s16_at(car_object(i) + kObjSlipstreamLevel), cases[i].after) << i;
  // There are seven cases for six cars, so the last one runs alone in car 0, with its three fields
  // planted again.
  const Case& last = cases[6];
  sh(car_object(0) + kObjSlipstream, 0);
  sh(car_object(0) + kObjSlipstreamLevel, uint32_t(last.level));
  sw(car_object(0) + kObjStepTime, uint32_t(last.step));
  run(1);
  EXPECT_EQ(s16_at(car_object(0) + kObjSlipstreamLevel), last.after);
}

TEST_F(CarLoop, AirDragOpposesTheTravelAndIsNothingAtRest) {
  // v = |speed| >> 5 = 2,000; q = 976; no slipstream: factor 4,096, k = 976.
  const int32_t speeds[3] = {64000, -64000, 0};
  sw(kSlipstreamDrag, 2867);
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t car = car_object(i);
    sw(car + kObjForwardSpeed, uint32_t(speeds[i]));
    sw(car + kObjAirDragCoeff, 4096);
    // With q = 976 the loads are 976 x 2,048 / 4,096 = 488 and 976 x -1,024 / 4,096 = -244.
    put_s32(car + kObjAirLoadCoeff, {2048, -1024});
    // The mark matters most for the car at rest: its expected 0 proves that the loop stores a zero
    // force and does not skip the car.
    sh(car + kObjLongForceInput, 0x1234);
  }
  sh(car_object(3) + kObjSlipstreamLevel, 4096);  // full slipstream: k = 976 x 2,867 / 4,096 = 683
  sw(car_object(3) + kObjForwardSpeed, 64000);
  sw(car_object(3) + kObjAirDragCoeff, 4096);
  // A factor other than zero keeps the car on the rising branch, which holds the level at 4,096; a
  // zero factor would put it on the falling one.
  sh(car_object(3) + kObjSlipstream, 1);
  run(4);
  EXPECT_EQ(s16_at(car_object(0) + kObjLongForceInput), -976);
  EXPECT_EQ(s16_at(car_object(1) + kObjLongForceInput), 976);
  EXPECT_EQ(s16_at(car_object(2) + kObjLongForceInput), 0);
  // The loads come from the square of the speed, so the car going backwards has the same ones;
  // only the drag force changes its sign.
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(s32_at(car_object(i) + kObjAxleAirLoad), 488);
    EXPECT_EQ(s32_at(car_object(i) + kObjAxleAirLoad + 4), -244);
  }
  EXPECT_EQ(s32_at(car_object(2) + kObjAxleAirLoad), 0);
  EXPECT_EQ(s32_at(car_object(2) + kObjAxleAirLoad + 4), 0);
  EXPECT_EQ(s16_at(car_object(3) + kObjLongForceInput), -683);
}

TEST_F(CarLoop, SpeedSquaredValuesTorquesAndStepsAsTheModelGives) {
  log_.reset();  // the engine curve and the steps run; the rest stands in
  log_ = std::make_unique<SlotLog>();
  for (auto* slot : {&TA_SLOT(tamain_80061f40), &TA_SLOT(tamain_8005c088), &TA_SLOT(tamain_8005c4dc),
                     &TA_SLOT(tamain_8005dc38)})
    log_->add(*slot, "other");
  int b = 0;
  for (const LoopBatch& batch : kLoopBatches) {
    SCOPED_TRACE(b++);
    sw(kSlipstreamDrag, uint32_t(batch.slipstream_drag));
    for (uint32_t i = 0; i < 6; ++i) {
      const LoopCar& c = batch.cars[i];
      const uint32_t car = car_object(i);
      sw(car + kObjForwardSpeed, uint32_t(c.forward_speed));
      sw(car + kObjStepTime, uint32_t(c.step_time));
      sh(car + kObjSlipstream, uint32_t(c.slipstream));
      // The loop changes the level itself, so it has to be planted again for each batch along with
      // the other inputs.
      sh(car + kObjSlipstreamLevel, uint32_t(c.slipstream_level));
      sw(car + kObjAirDragCoeff, uint32_t(c.air_drag_coeff));
      put_s32(car + kObjAirLoadCoeff, {c.air_load[0], c.air_load[1]});
      sw(car + kObjEngineSpeed, uint32_t(c.engine_speed));
      sw(car + kObjEngineDragCoeff, uint32_t(c.engine_drag_coeff));
      put_s32(car + kObjVelocity, {c.velocity[0], c.velocity[1], c.velocity[2]});
      sw(car + kObjYawRate, uint32_t(c.yaw_rate));
    }
    run(6);
    for (uint32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const LoopCar& c = batch.cars[i];
      const uint32_t car = car_object(i);
      EXPECT_EQ(s16_at(car + kObjSlipstreamLevel), c.o_level);
      EXPECT_EQ(s16_at(car + kObjLongForceInput), c.o_long_force);
      EXPECT_EQ(s32_at(car + kObjAxleAirLoad), c.o_load[0]);
      EXPECT_EQ(s32_at(car + kObjAxleAirLoad + 4), c.o_load[1]);
      EXPECT_EQ(s32_at(car + kObjFullTorque), c.o_full_torque);
      EXPECT_EQ(s32_at(car + kObjFrictionTorque), c.o_friction);
      // The four words are the three position steps and then the yaw step.
      for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(s32_at(step_vector(i) + 4 * k), c.o_step[k]) << k;
    }
    // The steps pass sets this cell for each car in turn, so the step of the last one, car 5,
    // remains.
    EXPECT_EQ(s32_at(kDynamicsStep), batch.cars[5].step_time);
  }
}

TEST_F(CarLoop, EachControlSourceTakesItsCase) {
  struct Case {
    uint32_t label;
    uint32_t stream_ended;
    std::vector<std::string> calls;
    uint32_t control, mode;
    uint32_t flags_after;
  };
  // The flags start at 3. Only a replay whose stream has ended changes them, clearing bit 0 to
  // leave 2, and it then reads no controls.
  const Case cases[] = {
      {kClear, 0, {"fill"}, 0, 0, 3},
      {kPad1, 0, {"controls"}, kControlA, 1, 3},
      {kPad2, 0, {"controls"}, kControlB, 0, 3},
      {kReplay, 0, {"stream", "controls"}, kControlC, 2, 3},
      {kReplay, 1, {"stream"}, 0, 0, 2},  // ended: bit 0 cleared, nothing read
      {kPlayback, 0, {"controls"}, kControlC, 2, 3},
      {kNone, 0, {}, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.label << " ended " << c.stream_ended);
    SlotLog::log.clear(), SlotLog::args.clear();
    // Entry 4 is pointed at the case under test and only car 1 uses source 4. Car 0 stays on
    // source 1, so the control calls left in the log are car 1's.
    sw(kSourceTable + 4 * 4, c.label);
    sh(record(1) + kCarControlSource, 4);
    sw(record(1) + kCarFlags, 3);
    entry("stream").result = c.stream_ended;
    run(2);
    std::vector<std::string> got;
    std::vector<std::array<uint32_t, 4>> args;
    // Drops the calls that come whatever the source is, keeping each call and its arguments at the
    // same index in both lists.
    for (size_t k = 0; k < SlotLog::log.size(); ++k)
      if (SlotLog::log[k] != "time" && SlotLog::log[k] != "grip" && SlotLog::log[k] != "side" &&
          SlotLog::log[k] != "dynamics")
        got.push_back(SlotLog::log[k]), args.push_back(SlotLog::args[k]);
    EXPECT_EQ(got, c.calls);
    const uint32_t stream = kStreamOf0 + 0x100;
    for (size_t k = 0; k < got.size(); ++k) {
      if (got[k] == "fill") {
        // The input is a local of the loop, so only its place below the kit's stack pointer can be
        // checked. The fill gets the value 0 and the length 12.
        EXPECT_LT(args[k][0], kKitSp);
        EXPECT_EQ(args[k][1], 0u);
        EXPECT_EQ(args[k][2], 12u);
      } else if (got[k] == "stream") {
        EXPECT_EQ(args[k][0], stream);
      } else {
        EXPECT_LT(args[k][0], kKitSp);
        EXPECT_GE(args[k][0], kKitSp - 256);
        EXPECT_EQ(args[k][1], c.control);
        EXPECT_EQ(args[k][2], c.mode);
        EXPECT_EQ(args[k][3], stream);
      }
    }
    EXPECT_EQ(lw(record(1) + kCarFlags), c.flags_after);
  }
}

TEST_F(CarLoop, ACarWhoseSourceWritesNothingFindsTheLastWritersInput) {
  // Car 0 reads the pad (its stand-in writes a pattern); cars 1 to 4 read
  // nothing: an unlisted source, a negative one, the no-input case, and an
  // ended replay; each, driven as a player, sees car 0's input.
  sh(record(0) + kCarControlSource, 2);
  // Sources 0 to 6 have table entries; 7 and -1 lie just outside on either side. Both are taken as
  // reading nothing, unlike a listed source with an unknown address, which stops the run.
  sh(record(1) + kCarControlSource, 7);
  sh(record(2) + kCarControlSource, uint32_t(-1));
  sh(record(3) + kCarControlSource, 1);
  sh(record(4) + kCarControlSource, 5);
  // A result other than zero from the stream routine means that the replay has ended, so car 4
  // gets no controls either.
  entry("stream").result = 1;
  entry("controls").act = [](CPU* cpu) {
    // Each byte gets a different value, so a shifted or partly written input would not match.
    for (uint32_t k = 0; k < kDriveInputSize; ++k) sb(cpu->a0() + k, 0x30 + k);
  };
  std::vector<Bytes> seen;
  // The input has to be copied during the call, while the loop's stack frame still exists.
  entry("player").act = [&](CPU* cpu) { seen.push_back(drive_input_at(cpu->a1())); };
  for (uint32_t i = 0; i < 5; ++i) sb(car_object(i) + kObjDriverKind, 0);
  run(5);
  ASSERT_EQ(seen.size(), 5u);
  Bytes pattern;
  for (uint32_t k = 0; k < kDriveInputSize; ++k) pattern[k] = uint8_t(0x30 + k);
  for (const Bytes& b : seen) EXPECT_EQ(b, pattern);
  EXPECT_EQ(calls("controls").size(), 1u);
}

TEST_F(CarLoop, TheFirstCarReadsAClearedInputWhateverTheStackHeld) {
  // Dirties 512 bytes, twice the 256 in which the input is expected, so a byte that the loop does
  // not clear reads as 0xA5.
  for (uint32_t at = kKitSp - 512; at < kKitSp; ++at) sb(at, 0xA5);
  sb(car_object(0) + kObjDriverKind, 0);  // source 1: nothing read
  Bytes seen{};
  // Filled with 0xEE so that a driver call that never came cannot pass for a cleared input.
  seen.fill(0xEE);
  entry("player").act = [&](CPU* cpu) { seen = drive_input_at(cpu->a1()); };
  run(1);
  EXPECT_EQ(seen, Bytes{});
}

TEST_F(CarLoop, DriverKindsChooseTheDriverAndTheInputLevels) {
  struct Case {
    int8_t kind;
    uint8_t ai_mode;
    uint16_t hold;
    std::vector<std::string> calls;
    uint8_t levels_after;
  };
  // The kind alone chooses the levels routine: a player taken over by the AI still gets the
  // player's levels. Kind 4 calls nothing and clears the levels, while kinds 3 and -1 leave the
  // planted 0x5a as it is.
  const Case cases[] = {
      {0, 0, 0, {"player", "levels"}, 0x5a},
      {0, 3, 0, {"ai", "levels"}, 0x5a},      // taken over by the AI
      {0, 3, 5, {"player", "levels"}, 0x5a},  // still held (5, counted to 4)
      {0, 3, 1, {"ai", "levels"}, 0x5a},      // the hold counted down to 0 first
      {2, 0, 0, {"ai", "ai_levels"}, 0x5a},
      {4, 0, 0, {}, 0},
      {3, 0, 0, {}, 0x5a},
      {-1, 3, 0, {}, 0x5a},
  };
  // Gives each car a different step, 1,002 for car 2, so the driver's view of the global step
  // shows whether the loop set it from that car or from a neighbour.
  entry("time").act = [](CPU* cpu) { sw(cpu->a0() + kObjStepTime, 1000 + car_of(cpu->a0())); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.ai_mode) << " " << c.hold);
    SlotLog::log.clear(), SlotLog::args.clear();
    // Cars 0 and 1 keep kind 3 from SetUp, so the driver calls in the log are car 2's alone.
    const uint32_t car = car_object(2);
    sb(car + kObjDriverKind, uint32_t(c.kind));
    sb(car + kObjAiMode, c.ai_mode);
    sh(car + kObjHoldTimer, c.hold);
    sb(car + kObjInputLevels, 0x5a);
    int32_t step_seen = 0;
    // Set again for each case, because the action refers to this round's step_seen.
    for (const char* d : {"player", "ai"}) entry(d).act = [&](CPU*) { step_seen = s32_at(kDynamicsStep); };
    run(3);
    std::vector<std::string> got;
    std::vector<std::array<uint32_t, 4>> args;
    for (size_t k = 0; k < SlotLog::log.size(); ++k)
      if (SlotLog::log[k] == "player" || SlotLog::log[k] == "ai" || SlotLog::log[k] == "levels" ||
          SlotLog::log[k] == "ai_levels")
        got.push_back(SlotLog::log[k]), args.push_back(SlotLog::args[k]);
    EXPECT_EQ(got, c.calls);
    EXPECT_EQ(lbu(car + kObjInputLevels), c.levels_after);
    if (got.empty()) continue;
    EXPECT_EQ(step_seen, 1002);
    EXPECT_EQ(args[0][0], car);
    EXPECT_EQ(args[0][2], 2u);  // the car index
    EXPECT_EQ(args[1][0], car);
    // Only kind 2 passes no input. A player car driven by the AI still hands over the address of
    // the loop's input.
    if (c.kind == 2) {
      EXPECT_EQ(args[0][1], 0u);  // no input for a computer driver
    } else {
      EXPECT_LT(args[0][1], kKitSp);
      EXPECT_EQ(args[1][1], args[0][1]);  // the player's input to its levels
    }
  }
}

TEST_F(CarLoop, StepVectorsAreVelocityAndYawRateOverTheStepTowardZero) {
  const uint32_t a = car_object(0), b = car_object(1);
  sw(a + kObjStepTime, 1092);
  put_s32(a + kObjVelocity, {65536, -1, -65537});
  sw(a + kObjYawRate, uint32_t(-3));
  sw(b + kObjStepTime, 2184);
  put_s32(b + kObjVelocity, {200000, -100000, 0});
  sw(b + kObjYawRate, 30000);
  // Called directly, without the loop, so the planted step times are used as they are.
  guest_call(tamain_80065cfc, {kCars, 2});
  EXPECT_EQ(s32_at(step_vector(0) + kSvPosition), 1092);
  EXPECT_EQ(s32_at(step_vector(0) + kSvPosition + 4), 0);      // -1,092 / 65,536 toward zero
  EXPECT_EQ(s32_at(step_vector(0) + kSvPosition + 8), -1092);  // -1,092.02
  EXPECT_EQ(s32_at(step_vector(0) + kSvYaw), 0);
  EXPECT_EQ(s32_at(step_vector(1) + kSvPosition), 6665);        // 436,800,000 / 65,536 = 6,665.0
  // Divides toward zero: an arithmetic shift would round down and give -3,333 here, and -1 instead
  // of 0 for car 0's second component.
  EXPECT_EQ(s32_at(step_vector(1) + kSvPosition + 4), -3332);   // -3,332.5
  EXPECT_EQ(s32_at(step_vector(1) + kSvPosition + 8), 0);
  EXPECT_EQ(s32_at(step_vector(1) + kSvYaw), 999);              // 65,520,000 / 65,536 = 999.8
  // The step of car 1, the last one walked.
  EXPECT_EQ(s32_at(kDynamicsStep), 2184);
}

TEST_F(CarLoop, TheSideStageDriversWalkTheCars) {
  SlotLog::log.clear(), SlotLog::args.clear();
  guest_call(tamain_8005c36c, {kCars, 4});
  guest_call(tamain_8005c5b0, {kCars, 2});
  guest_call(tamain_8005c36c, {kCars, uint32_t(-2)});
  // Four cars through the first routine, two through the second and none for the negative count:
  // entries 0 to 3 are grip, 4 and 5 side.
  ASSERT_EQ(SlotLog::log.size(), 6u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(SlotLog::args[i][0], car_object(i));
  EXPECT_EQ(SlotLog::log[3], "grip");
  EXPECT_EQ(SlotLog::log[4], "side");
  EXPECT_EQ(SlotLog::args[5][0], car_object(1));
}

using CarLoopDeathTest = CarLoop;

TEST_F(CarLoopDeathTest, ASourceWordNamingNoCaseStopsAtThatAddress) {
  // The word lies between two valid labels, 0x8005252c and 0x80052564. The loop must neither take
  // the nearest case nor treat it as no input, but exit with code 1 and name the address.
  sw(kSourceTable + 4 * 3, 0x80052530);
  sh(record(0) + kCarControlSource, 3);
  EXPECT_EXIT(run(1), ::testing::ExitedWithCode(1), "unknown code address 80052530");
}

}  // namespace
