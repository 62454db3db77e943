// End to end on the real run time: six AI cars race on the course kit's oval
// (tests/game/tamain/course/gen_course.py) for 5,400 frames, one of them with a pit stop
// due; and a lap licence test on the same oval judged with its award. The
// AI kit's race (tests/game/tamain/course/ai_kit.h) drives them: the
// translated AI and progress, a point-mass step for the simulation.
#include "ai_race_e2e_test.routines.h"
#include "enhance/ta_smart_ai.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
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

struct Frame {
  std::vector<uint32_t> words;
  bool operator==(const Frame&) const = default;
};

class AiRaceE2eTest : public AiRaceTest {
 protected:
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
};

// What a race leaves to compare: every frame's snapshot and the laps reported.
struct RaceRecord {
  std::vector<Frame> frames;
  std::vector<StandIn::Call> laps;
  std::vector<uint32_t> pit_states, pit_messages;
  size_t wheel_resets = 0, set_ups = 0;
  uint32_t longest_stop = 0;
};

class SixCarRaceTest : public AiRaceE2eTest {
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
class LicenceRunTest : public AiRaceE2eTest {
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
