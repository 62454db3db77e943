// End to end on the real run time: six AI cars race on the course kit's oval
// (tests/game/tamain/course/gen_course.py) for 5,400 frames, one of them with a pit stop
// due; and a lap licence test on the same oval judged with its award.
//
// The translated AI drives each car (target, brake point, pursuit, pedals,
// line changes, the pit lane's states) and the per-car progress counts its
// laps; a test-side point-mass model stands in for the simulation step.
// Its rule, per frame and car (speeds 4.12 m/s as the car fields keep
// them, positions in car units):
//   - a car whose stop countdown (+12) runs stands still and is not driven;
//     the countdown and the message time (+1965) count down;
//   - speed (+1724) += throttle (+18) x 600 / 4,096, backwards when the
//     reverse request is set; the mean of the two brakes (+22, +24), at
//     most the speed itself, brakes it; at most the top speed (+848), at
//     least -20,000;
//   - yaw rate (+1792) = 7/8 of the last + 4 x steering (+14) x min(|speed|,
//     22,760) / 22,760;
//   - heading (+1790) += yaw rate / 128 (mirrored backwards), kept to 1/128
//     of an angle unit;
//   - velocity (+1712, +1716) = (-sin, cos) of the heading x speed / 4,096;
//     position (+60, +64) += velocity / 128, kept to 1/128 of a car unit;
//   - then the progress pass in car order: the section (+1892) walked on to
//     the car's point, and the per-car progress; the race clock += 50.
#include "ai_race_e2e_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race/licence.h"
#include "runtime/services.h"
#include "tests/game/tamain/course/ai_kit.h"

#include <algorithm>
#include <vector>

using namespace ai_test;

namespace {

constexpr int kFrames = 5400;
constexpr uint32_t kSixCars = 6;
constexpr uint32_t kPitCar = 5;
constexpr uint32_t kPoint = 0x8011b000;  // the test's point words
constexpr uint32_t kScratchStep = 0x1f800000, kGearRequests = 0x1f8001fc;
constexpr int32_t kTopSpeed = 227600;  // 200 km/h
constexpr int32_t kAccel = 600, kSlowest = -20000, kFullYawSpeed = 22760;
constexpr uint32_t kRate = 60;

uint32_t car_object(uint32_t i) { return kCars + kCarSize * i + kCarObject; }

// The point-mass state kept finer than the car's fields.
struct Mass {
  int64_t x = 0, z = 0;  // x 128
  int32_t heading = 0;   // x 128
};

struct Frame {
  std::vector<uint32_t> words;
  bool operator==(const Frame&) const = default;
};

class AiRaceTest : public AiTest {
 protected:
  // The oval parsed, its lines set up, the tables and cells of a race of
  // `laps` laps with pit stops.
  void set_up_course(uint32_t cars, int32_t laps) {
    course_test::parse_course(course_test::kOvalCourse);
    course_test::StartSection start;
    guest_call(tamain_80053860, {lw(kLineBlockCell)});
    plant_ai_tables();
    sw(kPitStops, 1);
    sw(kFreshWheel, 4096);
    sw(kAntiLockBase, 4096);
    sw(kAntiLockBase + 4, 4096);
    sw(kStepRate, kRate);
    sw(kFrameStep, 1);
    sb(kOrderCrossings, 1);
    sb(kReportLaps, 1);
    sh(kRaceLaps, uint32_t(laps));
    sh(kCarCount, cars);
    sw(kScratchStep, 65536);
    sw(kRaceClock, 0);
    // AiDriveParams: brake, corner-speed scale and offset, steering gain,
    // overload cuts, the look-ahead's rate, rest and full values.
    sh(kParams + 0, 4096);
    sh(kParams + 2, 16384);
    sw(kParams + 4, 1000);
    sh(kParams + 8, 3000);
    sh(kParams + 10, 2048);
    sh(kParams + 12, 1024);
    sh(kParams + 14, 40);
    sw(kParams + 16, 300000);
    sw(kParams + 20, 1500000);
    mass_.assign(cars, Mass{});
  }

  // Car i on line 0 at course distance d, heading along it.
  void place(uint32_t i, int32_t d) {
    const uint32_t car = car_object(i);
    sb(car + kObjPairRow, i);
    sb(car + kObjDriverKind, 2);
    sb(car + kObjAiState, kAiRacing);
    sw(car + kObjTopSpeed, kTopSpeed);
    sw(car + kObjBaseGrip, 9000);
    sw(car + kObjGripGain, 2000);
    sh(car + kObjCornerFactor, 4096);
    sh(car + kObjCornerAdjust, 4096);
    sw(car + kObjAiParams, kParams);
    sw(car + kObjBrakingCapacity, 0x10000000);
    sh(car + kObjSteerLimit, 400);
    sh(car + kObjSteerSpeed, 40);
    sb(car + kObjGear, 3);
    for (uint32_t w = 0; w < 4; ++w) {
      sw(obj_wheel(car, w) + kWbWheelWork, 4096);
      sh(obj_wheel(car, w) + kWbLoadScale, 4096);  // the corner speed's wheel term
    }
    const auto [x, z] = line_point(d);
    const auto [x2, z2] = line_point(d + 40000);
    const int32_t h = int32_t(guest_call(tamain_8007176c, {uint32_t(x - x2), uint32_t(z2 - z)}).v0);
    sw(car + kObjPosition, uint32_t(x));
    sw(car + kObjPosition + 4, uint32_t(z));
    sh(car + kObjHeading, uint32_t(h));
    mass_[i] = Mass{int64_t(x) * 128, int64_t(z) * 128, h * 128};
    point_of(car);
    const uint32_t s = guest_call(tamain_80023cb8, {kPoint}).v0;
    sw(car + kObjSectionIndex, s);
    sw(car + kObjCourseProgress, guest_call(tamain_80023f74, {s, kPoint}).v0);
    sb(car + kObjRacingLine, 0);
    guest_call(tamain_800548b8, {car});
  }

  std::pair<int32_t, int32_t> line_point(int32_t d) {
    guest_call(tamain_8005412c, {0, 0, uint32_t(d), kXOut, kZOut});
    return {int32_t(lw(kXOut)), int32_t(lw(kZOut))};
  }

  void point_of(uint32_t car) {
    sw(kPoint, lw(car + kObjPosition) << 4);
    sw(kPoint + 4, lw(car + kObjPosition + 8) << 4);
    sw(kPoint + 8, lw(car + kObjPosition + 4) << 4);
  }

  // The point-mass step of car i.
  void move(uint32_t i) {
    const uint32_t car = car_object(i);
    Mass& m = mass_[i];
    int32_t v = int32_t(lw(car + kObjForwardSpeed));
    const int32_t throttle = int16_t(lhu(car + kObjThrottleCommand));
    const bool reverse = lbu(kGearRequests + 4 * i) != 0;
    v += (reverse ? -1 : 1) * throttle * kAccel / 4096;
    const int32_t brake = std::min((int16_t(lhu(car + kObjBrakeFront)) + int16_t(lhu(car + kObjBrakeRear))) / 2,
                                   std::abs(v));
    v += v > 0 ? -brake : brake;
    v = std::clamp(v, kSlowest, int32_t(lw(car + kObjTopSpeed)));
    const int32_t steer = int16_t(lhu(car + kObjSteering));
    const int32_t yaw = int32_t(lw(car + kObjYawRate)) * 7 / 8 +
                        4 * steer * std::min(std::abs(v), kFullYawSpeed) / kFullYawSpeed;
    m.heading += v >= 0 ? yaw : -yaw;
    m.heading = ((m.heading % (4096 * 128)) + 4096 * 128) % (4096 * 128);
    const int32_t h = m.heading / 128;
    const int32_t vx = int32_t(int64_t(-course_maths::sine(uint32_t(h))) * v / 4096);
    const int32_t vz = int32_t(int64_t(course_maths::cosine(uint32_t(h))) * v / 4096);
    m.x += vx;
    m.z += vz;
    sw(car + kObjForwardSpeed, uint32_t(v));
    sw(car + kObjYawRate, uint32_t(yaw));
    sh(car + kObjHeading, uint32_t(h));
    sw(car + kObjVelocity, uint32_t(vx));
    sw(car + kObjVelocity + 4, uint32_t(vz));
    sw(car + kObjPosition, uint32_t(int32_t(m.x / 128)));
    sw(car + kObjPosition + 4, uint32_t(int32_t(m.z / 128)));
  }

  void stand(uint32_t car) {
    for (uint32_t f : {kObjForwardSpeed, kObjYawRate, kObjVelocity, kObjVelocity + 4}) sw(car + f, 0);
  }

  // One frame of `cars` cars; the judging after it when `judge`.
  void frame(uint32_t cars, bool judge = false) {
    for (uint32_t i = 0; i < cars; ++i) {
      const uint32_t car = car_object(i);
      if (const uint32_t c = lhu(car + kObjStopCountdown); c != 0) {
        sh(car + kObjStopCountdown, c - 1);
        stand(car);
      } else {
        guest_call(tamain_80055d18, {car, i});
        move(i);
      }
      if (const uint32_t t = lbu(car + kObjMessageTime); t != 0 && t != 255) sb(car + kObjMessageTime, t - 1);
    }
    for (uint32_t i = 0; i < cars; ++i) {
      const uint32_t car = car_object(i);
      point_of(car);
      sw(car + kObjSectionIndex, guest_call(tamain_80023d9c, {lw(car + kObjSectionIndex), kPoint}).v0);
      guest_call(tamain_80057bc0, {car, i});
    }
    if (judge) guest_call(tamain_80029f08);
    sw(kRaceClock, lw(kRaceClock) + 50);
  }

  Frame snapshot(uint32_t cars) {
    Frame f;
    for (uint32_t i = 0; i < cars; ++i) {
      const uint32_t car = car_object(i);
      for (uint32_t off : {kObjPosition, kObjPosition + 4, kObjCourseProgress, kObjForwardSpeed})
        f.words.push_back(lw(car + off));
      f.words.push_back(lhu(car + kObjLapCounter) | lbu(car + kObjCheckpoint) << 16 | lbu(car + kObjAiState) << 24);
      f.words.push_back(lbu(car + kObjRacingLine) | lbu(car + kObjMessage) << 8 | lhu(car + kObjStopCountdown) << 16);
    }
    return f;
  }

  // Every row of the crossing order: at most six entries of distinct cars,
  // in time order from the entries taken on.
  void expect_order_rows(uint32_t cars) {
    for (uint32_t j = 0; j < kOrderIndices; ++j) {
      const int32_t n = int32_t(lw(kSplitCrossings + 4 * j)), taken = int32_t(lw(kOrderTaken + 4 * j));
      ASSERT_GE(n, 0);
      ASSERT_LE(n, int32_t(kOrderPlaces)) << j;
      std::vector<uint32_t> seen;
      for (int32_t k = 0; k < n; ++k) {
        const uint32_t c = lw(kOrderCars + kOrderRowBytes * j + 4 * uint32_t(k));
        ASSERT_LT(c, cars);
        ASSERT_EQ(std::count(seen.begin(), seen.end(), c), 0) << "car " << c << " twice in row " << j;
        seen.push_back(c);
        if (k > taken) {
          ASSERT_LE(lw(kOrderTimes + kOrderRowBytes * j + 4 * uint32_t(k - 1)),
                    lw(kOrderTimes + kOrderRowBytes * j + 4 * uint32_t(k)));
        }
      }
    }
  }

  std::vector<Mass> mass_;
};

// What a race leaves to compare: every frame's snapshot and the laps reported.
struct RaceRecord {
  std::vector<Frame> frames;
  std::vector<StandIn::Call> laps;
  std::vector<uint32_t> pit_states, pit_messages;
  size_t wheel_resets = 0, set_ups = 0;
  uint32_t longest_stop = 0;
};

class SixCarRaceTest : public AiRaceTest {
 protected:
  RaceRecord race() {
    RaceRecord r;
    // The smart AI's entries as a new race finds them: a test before may
    // have left a start that never ran its clock.
    for (int i = 0; i < 8; ++i) smart_ai_entry_for_tests(i) = SmartAiEntry{};
    LinePreference preference;
    LineSetter setter;
    StandIn laps(TA_SLOT(tamain_8002de80));
    StandIn set_up(TA_SLOT(tamain_800517c8));
    StandIn wheels(TA_SLOT(tamain_80051360), [](CPU* cpu) {
      for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(cpu->a0(), w) + kWbWheelWork, lw(kFreshWheel));
    });
    set_up_course(kSixCars, 3);
    const int32_t length = course_maths::course_length();
    // On the last straight before the line, far enough behind it that the
    // start's two seconds of held steering end on it.
    for (uint32_t i = 0; i < kSixCars; ++i) place(i, length - 2000000 + 200000 * int32_t(i));
    const uint32_t pit = car_object(kPitCar);
    sb(pit + kObjProgressFlags, kPfStopDue);
    sb(pit + kObjPitBox, 3);
    for (uint32_t w = 0; w < 4; ++w) sw(obj_wheel(pit, w) + kWbWheelWork, 100);
    for (int n = 0; n < kFrames; ++n) {
      frame(kSixCars);
      r.frames.push_back(snapshot(kSixCars));
      const uint32_t state = lbu(pit + kObjAiState), message = lbu(pit + kObjMessage);
      if (r.pit_states.empty() || r.pit_states.back() != state) r.pit_states.push_back(state);
      if (r.pit_messages.empty() || r.pit_messages.back() != message) r.pit_messages.push_back(message);
      r.longest_stop = std::max(r.longest_stop, lhu(pit + kObjStopCountdown));
      for (uint32_t i = 0; i < kSixCars; ++i) {
        if (i == kPitCar) continue;
        EXPECT_EQ(lbu(car_object(i) + kObjAiState), kAiRacing) << "car " << i << " frame " << n;
      }
      expect_order_rows(kSixCars);
      if (HasFatalFailure()) break;
    }
    r.laps = laps.calls();
    r.wheel_resets = wheels.calls().size();
    r.set_ups = set_up.calls().size();
    return r;
  }
};

bool in_order(const std::vector<uint32_t>& seq, std::initializer_list<uint32_t> want) {
  auto at = seq.begin();
  for (uint32_t w : want) {
    at = std::find(at, seq.end(), w);
    if (at == seq.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(SixCarRaceTest, SixCarsRaceTheOvalAndOneStopsInThePits) {
  const RaceRecord r = race();
  for (uint32_t i = 0; i < kSixCars; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(int16_t(lhu(car_object(i) + kObjLapCounter)), 3) << "two laps completed";
    std::vector<uint32_t> counters;
    for (const auto& c : r.laps) {
      if (c[0] == i) counters.push_back(c[1]);
    }
    ASSERT_GE(counters.size(), 2u);
    for (size_t k = 0; k < counters.size(); ++k) EXPECT_EQ(counters[k], k + 1) << "each lap reported once";
  }
  EXPECT_EQ(r.pit_states, (std::vector<uint32_t>{kAiRacing, kAiPitApproach, kAiPitBox, kAiPitLane, kAiRacing}));
  EXPECT_TRUE(in_order(r.pit_messages, {10, 11, 6}));
  EXPECT_EQ(r.longest_stop, 5 * kRate);
  EXPECT_EQ(r.set_ups, 1u);
  EXPECT_EQ(r.wheel_resets, 1u);
  EXPECT_EQ(lbu(car_object(kPitCar) + kObjProgressFlags) & kPfStopDue, 0u);
  // The same race again.
  TearDown();
  SetUp();
  const RaceRecord again = race();
  EXPECT_TRUE(again.frames == r.frames);
  ASSERT_EQ(again.laps.size(), r.laps.size());
  for (size_t k = 0; k < r.laps.size(); ++k) {
    for (size_t a = 0; a < 4; ++a) EXPECT_EQ(again.laps[k][a], r.laps[k][a]);
  }
}

// A lap licence test of two laps on the oval, the first car alone.
class LicenceRunTest : public AiRaceTest {
 protected:
  static constexpr uint32_t kClass = 0, kTest = 2, kTable = 0x80112000;
  static constexpr uint32_t kRanking = kLicenceRankings + kRankingTestBytes * kTest;
  int32_t outcome_of() { return int8_t(lbu(kLicenceOutcome)); }
  // The run until the drive is decided (or 3,000 frames); the lap times reported.
  std::vector<uint32_t> drive(uint32_t limit, uint32_t best, uint32_t second) {
    LinePreference preference;
    LineSetter setter;
    StandIn laps(TA_SLOT(tamain_8002de80));
    StandIn total(TA_SLOT(tamain_8002d884));
    Recorder states(TA_SLOT(tamain_80054de8), kRecSetter, 2);
    set_up_course(1, 2);
    place(0, course_maths::course_length() - 1000000);
    sb(kRaceKind, 4);
    sb(kLicenceClass, kClass);
    sb(kLicenceTest, kTest);
    sw(kLicenceTests + 4 * kClass, kTable);
    sw(kTable + kLicenceTestBytes * kTest + kLtrKind, kLicLaps);
    sw(kTable + kLicenceTestBytes * kTest + kLtrLimit, limit);
    sw(kRanking + kReTime, best);
    sw(kRanking + kRankingEntryBytes + kReTime, second);
    sb(kLicenceOutcome, 0);
    guest_call(tamain_80056e10, {kLicLaps, car_object(0), 2, 150});
    // The game's own judging: Preservation keeps the award hook's tolerance
    // out of it (an open limit near 2^32 would wrap under it).
    const int32_t level = g_original_game;
    g_original_game = 1;
    for (int n = 0; n < 3000 && lbu(kLicenceOutcome) == 0; ++n) frame(1, true);
    g_original_game = level;
    std::vector<uint32_t> times;
    for (const auto& c : laps.calls()) times.push_back(c[3]);
    return times;
  }
};

TEST_F(LicenceRunTest, ALapTestIsJudgedWithItsAwardFromTheBestLap) {
  const std::vector<uint32_t> open = drive(0xFFFFFFF0, 0, 0);
  ASSERT_EQ(open.size(), 2u) << "two laps, then the drive is decided";
  EXPECT_EQ(outcome_of(), 1);
  EXPECT_EQ(lbu(kLicenceAward), 3u) << "an empty ranking";
  const uint32_t best = *std::min_element(open.begin(), open.end());
  EXPECT_EQ(lw(kLicenceTarget + kLtgTime), best);
  EXPECT_EQ(lhu(kLicenceTarget + kLtgState), kLicPassed);
  // The same drive against a ranking around that time.
  TearDown();
  SetUp();
  const std::vector<uint32_t> ranked = drive(best + 1000, best - 1, best);
  EXPECT_EQ(ranked, open);
  EXPECT_EQ(outcome_of(), 1);
  EXPECT_EQ(lbu(kLicenceAward), 2u) << "within the second place's time, not the best";
  EXPECT_EQ(lhu(kRaceState), kRaceStateJudged);
}

}  // namespace
