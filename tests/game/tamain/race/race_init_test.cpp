// The race initialisation: its timing cells, its calls in order, the car
// records filled from the race entries, garage copies and parameter blocks,
// every row of the control set-up, the wheel entries and the tachometer
// dial. Entries, garage copies, parameter blocks and the car data the
// stand-ins write are synthetic; the expected values come from the rules
// (quotients, products and angles worked out in the comments).
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "race_init_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using A = std::array<uint32_t, 4>;

constexpr uint32_t kModelData = 0x80140000;  // car n's model data at + 0x100 n
constexpr uint32_t kStartSection = 17;

// An index of 6 is allowed and gives the address just past the sixth record, where tests plant a
// word to catch an overrun.
uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
uint32_t entry_at(uint32_t n) { return kRaceEntries + kRaceEntrySize * n; }
uint32_t garage(uint32_t player) { return kGarageCopies + kGarageCopySize * player; }

// What the race-object set-up was handed for one car.
struct ObjectSetUp {
  // The first four values arrive in registers and the other seven on the stack, in this order;
  // run() fills the struct by position, so the two must stay in step.
  uint32_t object, params, section, x, z, sine, cosine, driver, option, stored, byte94;
};

// run() calls the real initialisation with its services stood in and keeps their log, their
// arguments and the object set-ups in the members. Tests change the planted cells before run() and
// read the car records afterwards.
class TamainRaceInitTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t n = 0; n < 6; ++n) {
      uint32_t e = entry_at(n);
      sh(e + kEntryModel, 100 + n);
      // The start slots run backwards from 5, so no car's slot equals its index and a mix-up of
      // the two shows.
      sb(e + kEntryStartSlot, 5 - n);
      sh(e + kEntryClutSlot, 0x40 + n);
      sh(e + kEntryPageSlot, 0x80 + n);
      sw(e + kEntryModelFile, kModelData + 0x100 * n);
      // The four wheel model numbers, 0x111 to 0x444, sit 8 bytes apart from +20 of the model
      // data.
      for (uint32_t k = 0; k < 4; ++k) sh(kModelData + 0x100 * n + 20 + 8 * k, 0x111 * (k + 1));
      uint32_t p = kCarParamBlocks + kCarParamSize * n;
      // The initialisation multiplies both bytes by 100, so car 0 gets a red line of 6,000 and a
      // maximum of 7,000.
      sb(p + kParamRedLine, 60 + n);
      sb(p + kParamMaxRevs, 70 + n);
    }
    // Player 1 drives style 2 (kind 5), player 2 style 3 (kind 7).
    const uint8_t style[2] = {2, 3}, option[2] = {1, 0}, byte94[2] = {7, 9};
    const uint16_t value[2] = {4096, 1000};
    for (uint32_t i = 0; i < 2; ++i) {
      sb(garage(i) + kGarageStyle, style[i]);
      sb(garage(i) + kGarageOption, option[i]);
      sb(garage(i) + kGarageByte94, byte94[i]);
      sh(garage(i) + kGarageDirtLevel, value[i]);
    }
    // Six slots are loaded but three cars race, so slots 3 to 5 take the path that clears a
    // record.
    sh(kLoadedSlots, 6);
    sh(kCarCount, 3);
    sb(kRaceKind, 0);
    sw(kReplay, 0);
    sw(kFrameStep, 2);
    sb(kTamainRaceClass, 0);
    sb(kTamainRaceNumber, 0);
  }

  // The race initialisation with its services stood in; the placement
  // stand-in puts each car at x 0x12340, z -0x5670 with heading 0x1000 +
  // 1,000 + n on section 40 + n, the race-object set-up gives it half tracks
  // 300 and 280, divisors 100 and 64, dividends 50 and -70.
  void run(bool real_dial = false, bool real_order = false) {
    // Emptied so that a test which runs several times can index the set-ups by car number again.
    setups_.clear();
    SlotLog s;
    s.add(TA_SLOT(tamain_8002dd38), "results_clear");
    s.add(TA_SLOT(tamain_8006c3f0), "buffers_clear");
    s.add(TA_SLOT(tamain_8001f930), "race_parameters");
    s.add(TA_SLOT(tamain_80051c50), "physics_setup");
    s.add(TA_SLOT(tamain_80023c14), "start_section", kStartSection);
    s.add(TA_SLOT(tamain_8001fca0), "derive");
    // The heading has a bit above its low 12, so 0x13E8 for car 0 yields the angle 1,000 only if
    // the initialisation masks it.
    s.add(TA_SLOT(tamain_8001fd1c), "place", 0, [](CPU* cpu) {
      uint32_t r = cpu->a0(), n = lhu(r + kCarIndex);
      sw(r + kCarPlacement, 0x12340);
      sw(r + kCarPlacement + 4, 0x999);
      sw(r + kCarPlacement + 8, uint32_t(-0x5670));
      sh(r + kCarHeading, 0x1000 + 1000 + n);
      sw(r + kCarSection, 40 + n);
    });
    s.add(TA_SLOT(tamain_8002d38c), "stream");
    s.add(TA_SLOT(tamain_80051a48), "object", 0, [this](CPU* cpu) {
      uint32_t w[7];
      // Under the MIPS calling convention the first 16 bytes of the stack arguments are room for
      // a0 to a3, so the fifth argument is at sp + 16.
      for (uint32_t i = 0; i < 7; ++i) w[i] = lw(cpu->sp() + 16 + 4 * i);
      setups_.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), w[0], w[1], w[2], w[3], w[4],
                         w[5], w[6]});
      // The argument points at the object inside the car record; taking its offset off gives the
      // record, where the real set-up's results are imitated.
      uint32_t r = cpu->a0() - kCarObject;
      sh(r + kCarHalfTrack, 300);
      sh(r + kCarHalfTrack + 2, 280);
      sh(r + kCarWheelDivisor, divisor_front_);
      sh(r + kCarWheelDivisor + 2, 64);
      sh(r + kCarWheelDividend, uint32_t(dividend_front_));
      sh(r + kCarWheelDividend + 2, uint32_t(-70));
    });
    // Adds 16 to x, so that a previous position copied before this call (0x12340) can be told from
    // one copied after it (0x12350).
    s.add(TA_SLOT(tamain_80020dc8), "placement", 0, [](CPU* cpu) {
      sw(cpu->a0() + kCarPlacement, lw(cpu->a0() + kCarPlacement) + 16);  // moved by the update
    });
    // With the real dial, the rotation is still stood in, so the dial's points are left unturned.
    if (!real_dial) s.add(TA_SLOT(tamain_8002c530), "dial");
    s.add(TA_SLOT(tamain_8002bf4c), "rotate");
    s.add(TA_SLOT(tamain_80051cf8), "race_setup");
    // The real points and order routines need just the points print stood in.
    if (!real_order) {
      s.add(TA_SLOT(tamain_80020740), "points");
      s.add(TA_SLOT(tamain_80021154), "order");
    } else {
      s.add(TA_SLOT(tamain_80020610), "points_print");
    }
    guest_call(tamain_8001fe20);
    // Copied into the fixture because the log object ends with this function while the tests read
    // the calls later.
    log_ = s.log;
    args_ = s.args;
  }
  // Keeps the order of the calls, so for a service called once a car the index is the car number;
  // the streams are set up only for some cars and have to be matched by address.
  std::vector<A> calls(const std::string& name) const {
    std::vector<A> out;
    for (size_t i = 0; i < log_.size(); ++i)
      if (log_[i] == name) out.push_back(args_[i]);
    return out;
  }

  std::vector<ObjectSetUp> setups_;
  Names log_;
  std::vector<A> args_;
  // The default front pair gives 50 x 4,096 / 100 = 2,048; a test may set the divisor to 0 before
  // run().
  uint16_t divisor_front_ = 100;
  int16_t dividend_front_ = 50;
};

TEST_F(TamainRaceInitTest, CallsItsServicesInOrderForEveryRacingCar) {
  sh(kCarCount, 2);
  run();
  // The first five services run once, the next group once a car, the last three once after the
  // cars. Car 1 has no stream call, since in kind 0 it gets no control stream.
  EXPECT_EQ(log_, (Names{"results_clear", "buffers_clear", "race_parameters", "physics_setup",
                         "start_section",
                         "derive", "place", "stream", "object", "placement", "dial",
                         "derive", "place", "object", "placement", "dial",
                         "race_setup", "points", "order"}));
  EXPECT_EQ(calls("buffers_clear")[0][0], 2u);
  for (uint32_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const uint32_t r = car_at(n), p = kCarParamBlocks + kCarParamSize * n;
    EXPECT_EQ(calls("derive")[n][0], kModelData + 0x100 * n);
    EXPECT_EQ(calls("derive")[n][1], p);
    // The fourth register is compared with itself, so only the record, the start slot and the
    // start section are really checked.
    EXPECT_EQ(calls("place")[n], (A{r, 5 - n, kStartSection, calls("place")[n][3]}));
    EXPECT_EQ(calls("placement")[n][0], r);
    EXPECT_EQ(calls("dial")[n][0], r + 2344);
    const ObjectSetUp& o = setups_[n];
    EXPECT_EQ(o.object, r + 40);
    EXPECT_EQ(o.params, p);
    EXPECT_EQ(o.section, 40 + n);
    EXPECT_EQ(o.x, 0x1234u);                // 0x12340 >> 4
    EXPECT_EQ(o.z, uint32_t(-0x567));       // -0x5670 >> 4
    uint32_t angle = 1000 + n;              // the heading's low 12 bits
    // The table holds 16-bit values at 4,096 steps a turn; the cosine is the sine a quarter turn,
    // 1,024 entries, further on. For car 0 they are read at byte offsets 2,000 and 4,048.
    EXPECT_EQ(o.sine, lh(0x80094280 + 2 * angle));
    EXPECT_EQ(o.cosine, lh(0x80094280 + 2 * (angle + 1024)));
    // The record: its index, no finish time yet, its entry's values.
    EXPECT_EQ(lhu(r + 16), n);
    EXPECT_EQ(lw(r + 32), 0xFFFFFFFFu);
    EXPECT_EQ(lw(r + 2336), kModelData + 0x100 * n);
    EXPECT_EQ(lhu(r + 2340), 0x40 + n);
    EXPECT_EQ(lhu(r + 2342), 0x80 + n);
    EXPECT_EQ(lw(r + 2332), 100 + n);
    // After the placement update: the previous position is the updated one.
    EXPECT_EQ(lw(r + 2308), 0x12350u);
    EXPECT_EQ(lw(r + 2312), 0x999u);
    EXPECT_EQ(lw(r + 2316), uint32_t(-0x5670));
    for (uint32_t at : {2320u, 2324u, 2328u}) EXPECT_EQ(lw(r + at), 0u);
    EXPECT_EQ(lbu(r + 2220), 0xFFu);
    EXPECT_EQ(lbu(r + 2221), 0xFFu);
    EXPECT_EQ(lhu(r + 2344), (60 + n) * 100);  // red line
    EXPECT_EQ(lhu(r + 2346), (70 + n) * 100);  // maximum
  }
}

TEST_F(TamainRaceInitTest, TimingFollowsTheFrameIntervalAndOthersLeaveTheCells) {
  // A period of 0 counts as 2. For 3 and -1 the planted 77 and 88 stay, and the countdown is still
  // worked out from what is there: 9 x 77 = 693.
  const struct {
    int32_t period;
    uint32_t steps, step_time, countdown;
  } cases[] = {{1, 60, 1092, 540}, {2, 30, 2184, 270}, {0, 30, 2184, 270},
               {3, 77, 88, 693},   {-1, 77, 88, 693}};  // 9 x the steps kept
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    sw(kFrameStep, uint32_t(c.period));
    // Planted anew in each pass, because a run with period 0, 1 or 2 overwrites both cells.
    sw(kStepRate, 77);
    sw(kStepTime, 88);
    // The two 5s make the resets to -1 and 0 visible.
    sh(kRaceStateTimer, 5);
    sh(kRaceState, 5);
    run();
    EXPECT_EQ(lw(kStepRate), c.steps);
    EXPECT_EQ(lw(kStepTime), c.step_time);
    EXPECT_EQ(lhu(kStartCount), 9u);
    EXPECT_EQ(lhu(kStartTimer), c.countdown);
    EXPECT_EQ(lhu(kRaceStateTimer), 0xFFFFu);
    EXPECT_EQ(lhu(kRaceState), 0u);
  }
  sb(kCountdownOn, 0);
  run();
  EXPECT_EQ(lhu(kStartCount), 0u);
  EXPECT_EQ(lhu(kStartTimer), 0u);
}

// Every row of the control set-up, with and without a replay.
TEST_F(TamainRaceInitTest, ControlSetUpByCarAndRaceKind) {
  constexpr uint32_t kNone = 0, k1 = 0x800cbc4c, k2 = 0x800cdfa0;
  constexpr uint32_t kG1 = 0x800bb7c0, kG2 = 0x800bb820;
  // The first four columns are the input, the rest what car's record, stream call and object
  // set-up must show; a garage of 0 means that no garage values are used.
  struct Row {
    uint32_t car, kind, replay, period;
    uint32_t stream, playback, source, slot, driver, stored, driven, garage;
  };
  std::vector<Row> rows;
  // Cars 0 and 2 behave alike in all seven kinds. A replay changes only car 0's playback flag,
  // from 0 to 1, and its source, from 2 to 5.
  for (uint32_t kind = 0; kind <= 6; ++kind) {
    rows.push_back({0, kind, 0, 2, k1, 0, 2, 1, 5, 0, 1, kG1});
    rows.push_back({0, kind, 1, 2, k1, 1, 5, 1, 5, 0, 1, kG1});
    rows.push_back({2, kind, 0, 2, kNone, 0, 0, 0, 2, 0, 1, 0});
    rows.push_back({2, kind, 1, 2, kNone, 0, 0, 0, 2, 0, 1, 0});
  }
  // Car 1 depends on the kind: in kind 2 it follows the replay flag as car 0 does, in kind 1 it
  // plays a stored stream even outside a replay, in kind 4 it is not driven, and otherwise it
  // matches car 2.
  const Row car1[] = {
      {1, 2, 0, 2, k2, 0, 3, 2, 7, 0, 1, kG2},
      {1, 2, 1, 2, k2, 1, 5, 2, 7, 0, 1, kG2},
      {1, 1, 0, 2, k2, 1, 6, 3, 7, 1, 1, kG2},
      {1, 1, 1, 2, k2, 1, 6, 3, 7, 1, 0, kG2},  // not driven in a replay
      {1, 1, 0, 1, k2, 1, 6, 3, 7, 1, 0, kG2},  // nor at one vertical blank a frame
      {1, 4, 0, 2, kNone, 0, 0, 0, 4, 0, 0, 0},
      {1, 4, 1, 2, kNone, 0, 0, 0, 4, 0, 0, 0},
      {1, 0, 0, 2, kNone, 0, 0, 0, 2, 0, 1, 0},
      {1, 3, 1, 2, kNone, 0, 0, 0, 2, 0, 1, 0},
      {1, 5, 0, 2, kNone, 0, 0, 0, 2, 0, 1, 0},
      {1, 6, 0, 2, kNone, 0, 0, 0, 2, 0, 1, 0},
  };
  rows.insert(rows.end(), std::begin(car1), std::end(car1));
  for (const Row& w : rows) {
    SCOPED_TRACE(testing::Message() << "car " << w.car << " kind " << w.kind << " replay "
                                    << w.replay << " period " << w.period);
    sb(kRaceKind, w.kind);
    sw(kReplay, w.replay);
    sw(kFrameStep, w.period);
    run();
    const uint32_t r = car_at(w.car);
    EXPECT_EQ(lw(r + 28), w.stream);
    bool set_up = false;
    // The log holds the stream calls of all cars, car 0's among them, so the call wanted is found
    // by its stream address.
    for (const A& c : calls("stream"))
      if (c[0] == w.stream && w.stream != 0) {
        set_up = true;
        EXPECT_EQ(c[1], w.playback);
      }
    EXPECT_EQ(set_up, w.stream != 0);
    EXPECT_EQ(lhu(r + 24), w.source);
    EXPECT_EQ(lhu(r + 26), w.slot);
    // Only bit 0 of the word tells whether the car is driven; the other bits are masked out of the
    // comparison.
    EXPECT_EQ(lw(r + 12) & 1, w.driven);
    const ObjectSetUp& o = setups_[w.car];
    EXPECT_EQ(o.driver, w.driver);
    EXPECT_EQ(o.stored, w.stored);
    EXPECT_EQ(o.option, w.garage != 0 ? lbu(w.garage + 93) : 0u);
    EXPECT_EQ(o.byte94, w.garage != 0 ? lbu(w.garage + 94) : 0u);
    // +2008: the garage value x 600,000 >> 12; 4,096 gives 600,000 and
    // 1,000 gives 146,484 (146,484.375 cut).
    uint32_t damping = w.garage == kG1 ? 600000u : w.garage == kG2 ? 146484u : 0u;
    EXPECT_EQ(lw(r + 2008), damping);
  }
}

TEST_F(TamainRaceInitTest, DampingOfANegativeGarageValueRoundsDown) {
  // The value has to be read as signed, and the shift rounds down: a division would cut -146.48 to
  // -146.
  sh(garage(0) + kGarageDirtLevel, 0xFFFF);  // -1 x 600,000 = -600,000; >> 12 is -146.48, floored
  run();
  EXPECT_EQ(int32_t(lw(car_at(0) + 2008)), -147);
}

// Wheels 0 and 1 on the front axle, 2 and 3 on the rear; the even wheels'
// half track negated.
TEST_F(TamainRaceInitTest, WheelEntriesFromTheHalfTracksAndWheelValues) {
  run();
  // The quotient is a 12-bit fixed-point ratio of dividend to divisor. The wheels of an axle share
  // it and differ in the sign of their half track and in their model.
  const struct {
    int16_t lateral;
    uint16_t model, divisor;
    int16_t quotient;
  } want[4] = {{-300, 0x111, 100, 2048},    // 50 x 4,096 / 100
               {300, 0x222, 100, 2048},
               {-280, 0x333, 64, -4480},    // -70 x 4,096 / 64
               {280, 0x444, 64, -4480}};
  for (uint32_t k = 0; k < 4; ++k) {
    // Four entries of 24 bytes from +2024; wheel 1, for example, starts at +2048.
    uint32_t w = car_at(0) + 2024 + 24 * k;
    EXPECT_EQ(int16_t(lhu(w + 12)), want[k].lateral) << k;
    EXPECT_EQ(lhu(w + 14), 0u) << k;
    EXPECT_EQ(lhu(w + 16), want[k].model) << k;
    EXPECT_EQ(lhu(w + 20), want[k].divisor) << k;
    EXPECT_EQ(int16_t(lhu(w + 22)), want[k].quotient) << k;
  }
}

TEST_F(TamainRaceInitTest, AZeroWheelDivisorGetsTheDividersAnswer) {
  // Both signs are tried because the MIPS divider answers a zero divisor with -1 for a dividend of
  // 0 or more and with 1 for a negative one.
  for (int16_t dividend : {50, -70}) {
    dividend_front_ = dividend;
    divisor_front_ = 0;
    run();
    int16_t want = dividend < 0 ? 1 : -1;  // the divider's quotient for a zero divisor
    EXPECT_EQ(int16_t(lhu(car_at(0) + 2024 + 22)), want);
    EXPECT_EQ(int16_t(lhu(car_at(0) + 2024 + 24 + 22)), want);
    // Wheel 2 is on the rear axle, whose divisor is still 64, so the work must go on after the
    // front axle's zero.
    EXPECT_EQ(int16_t(lhu(car_at(0) + 2024 + 48 + 22)), -4480);
    EXPECT_NE(last_log_line().find("break at 8001fe20"), std::string::npos) << last_log_line();
  }
}

TEST_F(TamainRaceInitTest, ACarWithoutModelDataGetsNoWheelEntries) {
  sw(entry_at(1) + kEntryModelFile, 0);
  run();
  // All four entries, 96 bytes, must be zero, while car 0 in the same run keeps its divisor of
  // 100.
  for (uint32_t i = 0; i < 96; i += 4) EXPECT_EQ(lw(car_at(1) + 2024 + i), 0u) << i;
  EXPECT_EQ(lhu(car_at(0) + 2024 + 20), 100u);
}

TEST_F(TamainRaceInitTest, SlotsAboveTheCountAreClearedButKeepTheirIndexAndCarNumber) {
  sh(kCarCount, 2);
  // Filled with a non-zero pattern, so a byte that the clearing skips is counted below.
  for (uint32_t n = 2; n < 6; ++n)
    for (uint32_t i = 0; i < kCarSize; i += 4) sw(car_at(n) + i, 0x77777777);
  sw(car_at(6), 0x12345678);  // what follows the records
  run();
  for (uint32_t n = 2; n < 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lhu(car_at(n) + 16), n);
    EXPECT_EQ(lw(car_at(n) + 2332), 100 + n);
    uint32_t others = 0;
    // Skips just the low byte of the index and of the car number; both values are below 256, so
    // their upper bytes must be zero like the rest.
    for (uint32_t i = 0; i < kCarSize; ++i)
      if (i != 16 && i != 2332 && lbu(car_at(n) + i) != 0) ++others;
    EXPECT_EQ(others, 0u);
  }
  EXPECT_EQ(lw(car_at(6)), 0x12345678u);
  EXPECT_EQ(setups_.size(), 2u);
}

// Without the clamp the loop over the cars would go on past the sixth record, so the count cell
// itself must be lowered, not only the loop's limit.
TEST_F(TamainRaceInitTest, ACountOfNineIsClampedToTheSixRecordsAndLogged) {
  sh(kCarCount, 9);
  sw(car_at(6), 0x12345678);
  run();
  EXPECT_EQ(lhu(kCarCount), 6u);
  EXPECT_EQ(setups_.size(), 6u);
  EXPECT_EQ(lw(car_at(6)), 0x12345678u) << "nothing written past the sixth record";
  EXPECT_NE(last_log_line().find("9 cars"), std::string::npos) << last_log_line();
}

TEST_F(TamainRaceInitTest, TheTwoCarLicenceTestRacesTwoCars) {
  const struct {
    uint8_t kind, cls, test;
    uint32_t cars;
  } cases[] = {{4, 1, 6, 2}, {4, 1, 5, 4}, {4, 0, 6, 4}, {3, 1, 6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << int(c.cls) << int(c.test));
    // The count and the model file are planted again in each pass, since the two-car case lowers
    // the one and clears the other.
    sh(kCarCount, 4);
    sw(entry_at(1) + kEntryModelFile, 0x80150000);
    sb(kRaceKind, c.kind);
    sb(kTamainRaceClass, c.cls);
    sb(kTamainRaceNumber, c.test);
    run();
    EXPECT_EQ(lhu(kCarCount), c.cars);
    EXPECT_EQ(setups_.size(), c.cars);
    // This is the cell of entry 1's model file: zero after the two-car case, otherwise the planted
    // address.
    EXPECT_EQ(lw(0x800b66f4), c.cars == 2 ? 0u : 0x80150000u);
  }
}

// The whole initialisation with the real dial, points and order: the cars
// leave it ordered by slot (none has finished, equal order values).
TEST_F(TamainRaceInitTest, EndsWithTheEventPointsAndTheFirstRaceOrder) {
  // Slot n gets 10 n points, so slots 1 and 2 show 10 and 20 while the cleared slots 3 to 5 show
  // 0.
  for (uint32_t n = 0; n < 6; ++n) sh(kEventPoints + 2 * n, 10 * n);
  run(true, true);
  // The three slots above the count, cleared to a finish time of 0, come
  // first; the racing cars follow in slot order. The points reach every
  // loaded slot before the slots above the count are cleared.
  EXPECT_EQ(lw(kOrderHead), car_at(3));
  for (uint32_t n = 0; n < 6; ++n) {
    EXPECT_EQ(lhu(car_at(n) + 38), n < 3 ? 10 * n : 0u) << n;
    // Positions count from 0: cars 3, 4 and 5 hold 0 to 2 and the racing cars 0, 1 and 2 hold 3 to
    // 5.
    EXPECT_EQ(lbu(kPositions + n), n < 3 ? 3 + n : n - 3) << n;
  }
  EXPECT_EQ(lhu(car_at(0) + 2344 + 4), 7000u);  // 70 x 100: J = 7
  EXPECT_EQ(calls("points_print")[0][0], 0x8008ba04u);
}

// ---------------------------------------------------------------------------
// The tachometer dial.

class TamainDialTest : public TamainTest {
 protected:
  // One call of the rotation: the address of the point, the angle, and the point's coordinates as
  // they were before turning.
  struct Turn {
    uint32_t at, angle;
    int16_t x, y;
  };
  // Writes the red line and the maximum at the head of the dial, runs the real routine and returns
  // the rotations it asked for, four a tick. The results at +4, +6 and +8 stay in memory for the
  // caller to read.
  std::vector<Turn> build(uint32_t dial, int16_t red_line, int16_t maximum) {
    sh(dial + 0, uint32_t(red_line));
    sh(dial + 2, uint32_t(maximum));
    std::vector<Turn> turns;
    SlotLog s;
    s.add(TA_SLOT(tamain_8002bf4c), "rotate", 0, [&](CPU* cpu) {
      EXPECT_EQ(cpu->a2(), 0u);
      EXPECT_EQ(cpu->a3(), 0u);
      turns.push_back({cpu->a0(), cpu->a1(), int16_t(lhu(cpu->a0())), int16_t(lhu(cpu->a0() + 2))});
    });
    guest_call(tamain_8002c530, {dial});
    return turns;
  }
};

TEST_F(TamainDialTest, NineThousandRevolutionsGiveThirtyFiveTicksAcrossTheDial) {
  const uint32_t t = car_at(0) + 2344;
  std::vector<Turn> turns = build(t, 6500, 9000);
  EXPECT_EQ(lhu(t + 4), 9000u);  // J = (9,000 + 999) / 1,000 = 9
  EXPECT_EQ(lhu(t + 6), 35u);    // 4 J - 1
  EXPECT_EQ(lhu(t + 8), 26u);    // 6,500 / 250
  ASSERT_EQ(turns.size(), 4u * 35);
  for (uint32_t k = 0; k < 35; ++k) {
    SCOPED_TRACE(k);
    const uint32_t e = t + 12 + 16 * k;
    // Multiplying before dividing keeps the rounding from adding up: tick 2 is at 1,399 + 4,596 /
    // 34 = 1,534, where two steps of 67 would give 1,533.
    const uint32_t angle = 1399 + k * 2298 / 34;  // 1,399 at the first tick, 3,697 at the last
    // The tick lengths repeat every four: 512, 556, 534, 556, so every fourth tick is the longest.
    const int16_t inner = k % 4 == 0 ? 512 : k % 2 == 0 ? 534 : 556;
    // The points at +4, +8 and +12 are turned first and the one at +0 last, so the expected
    // addresses are not in memory order.
    const Turn want[4] = {{e + 4, angle, inner, 0}, {e + 8, angle, 624, 0},
                          {e + 12, angle, 512, 0}, {e + 0, angle, 416, 0}};
    for (uint32_t i = 0; i < 4; ++i) {
      const Turn& got = turns[4 * k + i];
      EXPECT_EQ(got.at, want[i].at) << i;
      EXPECT_EQ(got.angle, want[i].angle) << i;
      EXPECT_EQ(got.x, want[i].x) << i;
      EXPECT_EQ(got.y, want[i].y) << i;
    }
  }
  EXPECT_EQ(turns[4].angle, 1466u);  // 2,298 / 34 = 67.6
  EXPECT_EQ(turns.back().angle, 3697u);
}

TEST_F(TamainDialTest, ADialAboveSixteenThousandIsCappedInsideItsRecord) {
  const uint32_t t = car_at(0) + 2344;
  sw(car_at(1), 0xA5A5A5A5);  // the words right after car 0's record
  sw(car_at(1) + 4, 0x5A5A5A5A);
  // Uncapped, J = 20 would give 79 ticks ending 1,276 bytes into the dial; the cap at J = 16 gives
  // 63, ending at 1,020.
  std::vector<Turn> turns = build(t, 7000, 20000);  // a parameter byte of 200
  EXPECT_EQ(lhu(t + 4), 16000u);
  EXPECT_EQ(lhu(t + 6), 63u);
  EXPECT_EQ(turns.size(), 4u * 63);
  EXPECT_EQ(turns.back().at, t + 12 + 16 * 62);
  EXPECT_EQ(turns.back().angle, 1399u + 2298);
  EXPECT_EQ(lw(car_at(1)), 0xA5A5A5A5u);
  EXPECT_EQ(lw(car_at(1) + 4), 0x5A5A5A5Au);
  EXPECT_NE(last_log_line().find("20000"), std::string::npos) << last_log_line();
}

// With J at 0 or below, 4 J - 1 is negative and no tick is built, but the three results are still
// stored. For -5,000, (-5,000 + 999) / 1,000 is cut towards zero to -4, hence the maximum of
// -4,000.
TEST_F(TamainDialTest, SmallAndNegativeMaximaGiveFewOrNoTicks) {
  const uint32_t t = 0x80150000;
  EXPECT_EQ(build(t, 0, 1).size(), 4u * 3);  // J = 1: ticks 0, 1, 2
  EXPECT_EQ(build(t, 0, 0).size(), 0u);      // J = 0
  EXPECT_EQ(int16_t(lhu(t + 6)), -1);
  EXPECT_EQ(build(t, -1000, -5000).size(), 0u);  // J = -4
  EXPECT_EQ(int16_t(lhu(t + 4)), -4000);
  EXPECT_EQ(int16_t(lhu(t + 8)), -4);
}

}  // namespace
