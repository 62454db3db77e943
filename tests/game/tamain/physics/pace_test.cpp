// Pace balancing and the race gap: the gap of one car over another, the
// trailing and leading ramps through the game's 64-bit division, the pace
// modes of the order-neighbour pass and the two-car pass, hand-worked at
// their thresholds and against the physics model (tests/game/tamain/physics/gen_physics.py)
// across seeded cases; and the race order's comparison. The pace settings
// and the course length are synthetic.
#include "game/tamain/race_cells.h"
#include "pace_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

namespace golden {
#include "tests/game/tamain/physics/simstep_vectors.inc"
}

constexpr uint32_t kSections = 0x80121000;
constexpr uint32_t kA = car_object(1), kB = car_object(2);

struct Car {
  int16_t laps = 0;
  uint8_t flags = 0, fixed = 0;
  int32_t progress = 0;
  int16_t time_factor = 0x1111, pace_adjust = 0x2222;
};

void put(uint32_t car, const Car& c) {
  sh(car + kObjLapCount, uint32_t(c.laps));
  sb(car + kObjStatusFlags, c.flags);
  sb(car + kObjOrderFixed, c.fixed);
  sw(car + kObjCourseProgress, uint32_t(c.progress));
  sh(car + kObjTimeFactor, uint32_t(c.time_factor));
  sh(car + kObjPaceAdjust, uint32_t(c.pace_adjust));
}

void put(uint32_t car, const golden::PaceCar& c) {
  put(car, Car{c.laps, c.flags, c.fixed, c.progress, c.time_factor, c.pace_adjust});
}

void put(const golden::PaceSet& p) {
  const int32_t words[11] = {p.race_factor, p.pair_gain, p.pair_low,   p.pair_high, p.lead_gain, p.lead_low,
                             p.lead_high,   p.trail_gain, p.trail_low, p.trail_high, p.base};
  for (uint32_t k = 0; k < 11; ++k) sw(kPaceSettings + 4 * k, uint32_t(words[k]));
}

int16_t factor(uint32_t car) { return s16_at(car + kObjTimeFactor); }
int16_t adjust(uint32_t car) { return s16_at(car + kObjPaceAdjust); }

class Pace : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    sw(kSectionTableCell, kSections);
    length(1000000);
  }
  static void length(int32_t n) { sw(kSections + kStLength, uint32_t(n)); }
  static void word(uint32_t offset, int32_t v) { sw(kPaceSettings + offset, uint32_t(v)); }
  static std::pair<int32_t, int32_t> gap(uint32_t a, uint32_t b) {
    constexpr uint32_t kOut = 0x80122000;
    sw(kOut, 0xDEAD), sw(kOut + 4, 0xBEEF);
    guest_call(tamain_8006515c, {a, b, kOut, kOut + 4});
    return {s32_at(kOut), s32_at(kOut + 4)};
  }
  static void trailing(uint32_t car, int32_t d, int32_t g) {
    guest_call(tamain_80061ae8, {car, uint32_t(d), uint32_t(g)});
  }
  static void leading(uint32_t car, int32_t d, int32_t g) {
    guest_call(tamain_80061bcc, {car, uint32_t(d), uint32_t(g)});
  }
  // The trailing ramp: gain 1,024 from 1,000 to 5,000; the leading one:
  // gain 512 from 2,000 to 6,000.
  static void ramps() {
    word(kPaceTrailGain, 1024), word(kPaceTrailGapLow, 1000), word(kPaceTrailGapHigh, 5000);
    word(kPaceLeadGain, 512), word(kPaceLeadGapLow, 2000), word(kPaceLeadGapHigh, 6000);
  }
};

TEST_F(Pace, TheGapCountsALapThatTheProgressHasNotReachedAsProgress) {
  length(1000);
  const struct {
    Car a, b;
    int32_t d, g;
  } cases[] = {
      {{.laps = 3, .progress = 100}, {.laps = 2, .progress = 900}, 0, 200},  // 1 and -800
      {{.laps = 2, .progress = 900}, {.laps = 3, .progress = 100}, 0, -200},
      {{.laps = 4, .progress = 100}, {.laps = 2, .progress = 900}, 1, 200},
      {{.laps = 3, .progress = 700}, {.laps = 2, .progress = 300}, 1, 400},
      {{.laps = 3, .progress = 300}, {.laps = 3, .progress = 300}, 0, 0},
      {{.laps = 3, .flags = kStatusLapAhead, .progress = 100}, {.laps = 2, .progress = 900}, 0, -800},
      {{.laps = 2, .progress = 900}, {.laps = 3, .flags = 0x12, .progress = 100}, 0, 800},
  };
  for (const auto& c : cases) {
    put(kA, c.a), put(kB, c.b);
    EXPECT_EQ(gap(kA, kB), std::make_pair(c.d, c.g));
  }
}

TEST_F(Pace, TheTrailingRampFromItsLowToItsHighGap) {
  ramps();
  const struct {
    int32_t d, g;
    int16_t f;
  } cases[] = {
      {0, 1000, 4096}, {0, 999, 4096}, {0, -50000, 4096},
      {0, 1001, 4096},  // q = 4,096 / 4,000 = 1, and 1,024 x 1 / 4,096 = 0
      {0, 1004, 4097},  // q = 16,384 / 4,000 = 4: 1,024 x 4 / 4,096 = 1
      {0, 3000, 4608},  // q = 2,048: half the gain
      {0, 5000, 5120}, {0, 900000, 5120},
      {1, -90000, 5120}, {3, 0, 5120},  // a lap or more behind: the full gain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << " " << c.g);
    trailing(kB, c.d, c.g);
    EXPECT_EQ(factor(kB), c.f);
  }
}

TEST_F(Pace, TheLeadingRampFromItsLowToItsHighGap) {
  ramps();
  const struct {
    int32_t d, g;
    int16_t f;
  } cases[] = {
      {0, 2000, 4096}, {0, -7, 4096}, {0, 3000, 3968},  // q = 1,024: a quarter of 512
      {0, 6000, 3584}, {0, 70000, 3584}, {1, -5000, 3584}, {2, 0, 3584},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << " " << c.g);
    leading(kB, c.d, c.g);
    EXPECT_EQ(factor(kB), c.f);
  }
}

TEST_F(Pace, ACarOffTheSurfaceIsNotSpedUpButStillSlowed) {
  ramps();
  sb(kB + kObjStatusFlags, kStatusOffSurface);
  trailing(kB, 3, 9000);
  EXPECT_EQ(factor(kB), 4096);
  leading(kB, 1, 0);
  EXPECT_EQ(factor(kB), 3584);
}

TEST_F(Pace, AHighThresholdAtOrBelowTheLowOneHasNoRamp) {
  ramps();
  word(kPaceTrailGapHigh, 1000);  // equal to the low one
  trailing(kB, 0, 1000);
  EXPECT_EQ(factor(kB), 5120);  // from the high threshold on
  word(kPaceTrailGapHigh, 500);
  trailing(kB, 0, 700);
  EXPECT_EQ(factor(kB), 5120);
  trailing(kB, 0, 499);
  EXPECT_EQ(factor(kB), 4096);
}

// A ahead of B on the same lap by 3,000: B trails, f = 4,608 on the ramps
// above; behind A by 3,000 B leads by 3,000, f = 3,968.
class PaceModes : public Pace {
 protected:
  void SetUp() override {
    Pace::SetUp();
    ramps();
    word(kPaceBaseFactor, 4000);
  }
  static void pair(bool b_trails, uint8_t mode) {
    put(kA, Car{.laps = 1, .progress = b_trails ? 10000 : 7000, .time_factor = 0x3333, .pace_adjust = 0x4444});
    put(kB, Car{.laps = 1, .progress = b_trails ? 7000 : 10000});
    sb(kPaceMode, mode);
    guest_call(tamain_80061c9c, {kA, kB});
    EXPECT_EQ(factor(kA), 0x3333);  // only B is written
    EXPECT_EQ(adjust(kA), 0x4444);
  }
};

TEST_F(PaceModes, ModeZeroScalesTheFactorByTheBase) {
  pair(true, 0);
  EXPECT_EQ(factor(kB), 4500);  // 4,608 x 4,000 / 4,096
  EXPECT_EQ(adjust(kB), 0x2222);
  pair(false, 0);
  EXPECT_EQ(factor(kB), 3875);  // 3,968 x 4,000 / 4,096 = 3,875
}

TEST_F(PaceModes, ModeOneHandsTheFactorToTheAi) {
  pair(true, 1);
  EXPECT_EQ(adjust(kB), 4608);
  EXPECT_EQ(factor(kB), 4000);
}

TEST_F(PaceModes, ModeTwoHandsAnOffsetToTheAiTruncatedAndCutTo16Bits) {
  pair(true, 2);
  EXPECT_EQ(adjust(kB), 14225);  // 512 x 113,800 / 4,096
  EXPECT_EQ(factor(kB), 4000);
  pair(false, 2);
  EXPECT_EQ(adjust(kB), -3556);  // -128 x 113,800 / 4,096 = -3,556.25, toward zero
  word(kPaceTrailGain, 4096);    // the full gain of a pace of 2.0: 113,800, which 16 bits do not hold
  word(kPaceTrailGapHigh, 3000);
  pair(true, 2);
  EXPECT_EQ(adjust(kB), int16_t(113800 - 65536 * 2));
}

TEST_F(PaceModes, ModesFromThreeWriteNothing) {
  for (uint8_t mode : {3, 4, 255}) {
    pair(true, mode);
    EXPECT_EQ(factor(kB), 0x1111);
    EXPECT_EQ(adjust(kB), 0x2222);
  }
}

TEST_F(PaceModes, AGainOfZeroGivesTheBaseAndTheNeutralPace) {
  word(kPaceTrailGain, 0);
  word(kPaceBaseFactor, 0x12345);
  pair(true, 0);
  EXPECT_EQ(factor(kB), 0x2345);  // the base's low 16 bits
  EXPECT_EQ(adjust(kB), 0x2222);
  pair(true, 1);
  EXPECT_EQ(adjust(kB), 4096);
  EXPECT_EQ(factor(kB), 0x2345);
  pair(true, 2);
  EXPECT_EQ(adjust(kB), 0);
  pair(false, 2);  // the lead gain is not zero: slowed
  EXPECT_EQ(adjust(kB), -3556);
}

TEST_F(PaceModes, ACarWhosePlaceIsFixedKeepsBothFieldsAndNoGapIsTaken) {
  StandIn gap_routine{TA_SLOT(tamain_8006515c)};
  put(kA, Car{.laps = 1, .progress = 10000});
  put(kB, Car{.laps = 1, .fixed = 1, .progress = 7000});
  for (uint8_t mode : {0, 1, 2}) {
    sb(kPaceMode, mode);
    guest_call(tamain_80061c9c, {kA, kB});
    EXPECT_EQ(factor(kB), 0x1111);
    EXPECT_EQ(adjust(kB), 0x2222);
  }
  EXPECT_TRUE(gap_routine.calls().empty());
}

TEST_F(PaceModes, TwoCarsLevelLeaveTheNeighbourAtTheNeutralFactor) {
  put(kA, Car{.laps = 2, .progress = 5000});
  put(kB, Car{.laps = 2, .progress = 5000});
  sb(kPaceMode, 1);
  guest_call(tamain_80061c9c, {kA, kB});
  EXPECT_EQ(adjust(kB), 4096);  // counted as leading, by nothing
}

TEST_F(Pace, TheOrderNeighbourPassAsTheModelGivesIt) {
  int n = 0;
  for (const golden::NeighbourCase& c : golden::kNeighbourCases) {
    SCOPED_TRACE(n++);
    put(kA, c.a), put(kB, c.b);
    length(c.length);
    put(c.set);
    sb(kPaceMode, c.mode);
    guest_call(tamain_80061c9c, {kA, kB});
    EXPECT_EQ(factor(kB), c.time_factor);
    EXPECT_EQ(adjust(kB), c.pace_adjust);
  }
}

TEST_F(Pace, TheTwoCarPassAsTheModelGivesIt) {
  int n = 0;
  for (const golden::PairCase& c : golden::kPairCases) {
    SCOPED_TRACE(n++);
    put(car_object(0), c.car0), put(car_object(1), c.car1);
    length(c.length);
    put(c.set);
    guest_call(tamain_80061a74, {car_object(0), car_object(1)});
    EXPECT_EQ(factor(car_object(0)), c.time_factor[0]);
    EXPECT_EQ(factor(car_object(1)), c.time_factor[1]);
  }
}

TEST_F(Pace, TheTwoCarPassSpeedsUpTheTrailerAndScalesBothByTheRaceFactor) {
  word(kPacePairGain, 2048), word(kPacePairGapLow, 0), word(kPacePairGapHigh, 8000);
  word(kPaceRaceTimeFactor, 3000);
  const uint32_t c0 = car_object(0), c1 = car_object(1);
  put(c0, Car{.laps = 3, .progress = 500});
  put(c1, Car{.laps = 2, .progress = 400});  // a lap and 100 behind
  guest_call(tamain_80061a74, {c0, c1});
  EXPECT_EQ(factor(c1), 4500);  // 6,144 x 3,000 / 4,096
  EXPECT_EQ(factor(c0), 3000);  // 4,096: never below the race factor
  put(c1, Car{.laps = 3, .progress = -3500});  // 4,000 behind: half way up the ramp
  guest_call(tamain_80061a74, {c0, c1});
  EXPECT_EQ(factor(c1), 3750);  // (4,096 + 1,024) x 3,000 / 4,096
  EXPECT_EQ(factor(c0), 3000);
}

TEST_F(Pace, TheTwoCarPassWithoutGainWritesNothing) {
  word(kPacePairGain, 0), word(kPacePairGapHigh, 8000), word(kPaceRaceTimeFactor, 4096);
  put(car_object(0), Car{.laps = 3});
  put(car_object(1), Car{.laps = 1});
  guest_call(tamain_80061a74, {car_object(0), car_object(1)});
  EXPECT_EQ(factor(car_object(0)), 0x1111);
  EXPECT_EQ(factor(car_object(1)), 0x1111);
}

TEST_F(Pace, TheTwoCarPassesCallsGiveTheSameInEitherOrder) {
  word(kPacePairGain, 1500), word(kPacePairGapLow, 100), word(kPacePairGapHigh, 9000);
  word(kPaceRaceTimeFactor, 4200);
  const uint32_t c0 = car_object(0), c1 = car_object(1);
  put(c0, Car{.laps = 1, .progress = 2000});
  put(c1, Car{.laps = 1, .progress = 6000});  // car 0 trails by 4,000
  guest_call(tamain_80061a74, {c0, c1});
  const int16_t f0 = factor(c0), f1 = factor(c1);
  EXPECT_GT(f0, 4200);
  EXPECT_EQ(f1, 4200);
  // The factor routine by hand in the other order, each with the gap taken
  // before both; a0 is passed along unread.
  put(c0, Car{.laps = 1, .progress = 2000});
  put(c1, Car{.laps = 1, .progress = 6000});
  guest_call(tamain_80061964, {0xDEADBEEF, c0, 0, 4000});
  guest_call(tamain_80061964, {0xDEADBEEF, c1, 0, uint32_t(-4000)});
  EXPECT_EQ(factor(c0), f0);
  EXPECT_EQ(factor(c1), f1);
}

TEST_F(Pace, TheRaceOrderComparison) {
  const struct {
    Car a, b;
    int32_t v;
  } cases[] = {
      {{.laps = 2, .progress = 500}, {.laps = 2, .progress = 500}, 0},
      {{.laps = 3, .progress = 0}, {.laps = 2, .progress = 900}, 1},
      {{.laps = 2, .progress = 900}, {.laps = 3, .progress = 0}, -1},
      {{.laps = 2, .progress = 600}, {.laps = 2, .progress = 500}, 1},
      {{.laps = 2, .progress = -600}, {.laps = 2, .progress = 500}, -1},  // signed progress
      // Just credited with a lap, at the start of the same lap as B: by progress.
      {{.laps = 3, .flags = kStatusLapAhead, .progress = 20}, {.laps = 2, .progress = 900}, -1},
      {{.laps = 3, .flags = kStatusLapAhead, .progress = 20}, {.laps = 2, .progress = 20}, 0},
      {{.laps = 2, .progress = 20}, {.laps = 3, .flags = 0x12, .progress = 10}, 1},
      // A fixed: 0 against any car; B fixed is not looked at.
      {{.laps = 1, .fixed = 1, .progress = 0}, {.laps = 5, .progress = 0}, 0},
      {{.laps = 9, .fixed = 2, .progress = 0}, {.laps = 5, .progress = 0}, 0},
      {{.laps = 1, .progress = 0}, {.laps = 5, .fixed = 1, .progress = 0}, -1},
  };
  for (const auto& c : cases) {
    put(car_object(4), c.a), put(car_object(2), c.b);
    EXPECT_EQ(int32_t(guest_call(tamain_800651f8, {kCars, 4, 2}).v0), c.v);
  }
}

}  // namespace
