// The milestone race (tests/game/tamain/race/milestone_kit.h) with the smart
// AI: six cars through every stage of the real simulation step, the real AI
// bodies and line routines under their hooks. Enhanced, the AI cars move
// off their lines in traffic (no other line of the kit's oval lies near enough
// to give a band for a weave) and still race round the course; in
// Preservation+ every frame equals Preservation's, the game's own.
#include "enhance/ta_smart_ai.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/game/tamain/race/milestone_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using milestone_test::kCarsInRace;
using milestone_test::kFrames;

struct RaceRun {
  std::vector<uint64_t> frames;  // a hash of the six records after each frame
  double farthest = 0;           // the largest distance of an AI car from its line's point, units
  std::vector<double> low, high;    // each AI car's lowest and highest applied offset
  int16_t fewest_laps = 0;
};

uint64_t records_hash() {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t at = 0; at < kCarSize * kCarsInRace; at += 4) h = (h ^ lw(kCars + at)) * 1099511628211ull;
  return h;
}

class SmartAiRace : public milestone_test::MilestoneRace {
 protected:
  void TearDown() override {
    g_original_game = 0;
    g_cfg.smart_ai = 1;
    MilestoneRace::TearDown();
  }
  RaceRun race(int level, bool smart) {
    g_original_game = level;
    g_cfg.smart_ai = smart;
    for (int i = 0; i < 8; ++i) smart_ai_entry_for_tests(i) = SmartAiEntry{};
    init_race();
    RaceRun r;
    r.low.assign(kCarsInRace, 0), r.high.assign(kCarsInRace, 0);
    for (int f = 0; f < kFrames; ++f) {
      frame();
      r.frames.push_back(records_hash());
      for (uint32_t i = 1; i < kCarsInRace; ++i) {
        const uint32_t car = car_object(i);
        int32_t x, z;
        if (line_point(&g_cpu, lbu(car + kObjRacingLine), int32_t(lw(car + kObjCourseProgress)), x, z)) {
          const double dx = (double(int32_t(lw(car + kObjPosition))) - x) / 4096;
          const double dz = (double(int32_t(lw(car + kObjPosition + 4))) - z) / 4096;
          r.farthest = std::max(r.farthest, std::hypot(dx, dz));
        }
        const double lat = smart_ai_entry_for_tests(int(i)).cur_lat;
        r.low[i] = std::min(r.low[i], lat), r.high[i] = std::max(r.high[i], lat);
      }
    }
    r.fewest_laps = INT16_MAX;
    for (uint32_t i = 1; i < kCarsInRace; ++i)
      r.fewest_laps = std::min(r.fewest_laps, int16_t(lhu(car_object(i) + kObjLapCount)));
    return r;
  }
  void again() {
    TearDown();
    SetUp();
  }
};

TEST_F(SmartAiRace, TheCarsSpreadOverTheRoadAndTheGamesOwnRaceIsKeptInBothModes) {
  const RaceRun own = race(0, false);
  again();
  const RaceRun smart = race(0, true);
  // Still racing: every AI car round the course as often as the game's own.
  EXPECT_GE(smart.fewest_laps, 1);
  EXPECT_GE(smart.fewest_laps, own.fewest_laps);
  // Off their lines by at most the largest offset aimed at (3.2) beyond the
  // game's own cars' distance from theirs.
  EXPECT_LE(smart.farthest, own.farthest + 3.2);
  EXPECT_NE(smart.frames, own.frames);
  // Each car leaves its line for room and passes, to both sides, within
  // the road the lines span.
  for (uint32_t i = 1; i < kCarsInRace; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(smart.high[i] - smart.low[i], 0.5);
    EXPECT_GE(smart.low[i], -3.2);
    EXPECT_LE(smart.high[i], 3.2);
    EXPECT_EQ(own.low[i], 0);
    EXPECT_EQ(own.high[i], 0);
  }

  // The game's own race, Preservation; Preservation+ runs it alike.
  again();
  const RaceRun preserved = race(1, true);

  EXPECT_GE(preserved.fewest_laps, 1);
  again();
  const RaceRun kept = race(2, true);
  ASSERT_EQ(kept.frames.size(), preserved.frames.size());
  for (size_t f = 0; f < kept.frames.size(); ++f) ASSERT_EQ(kept.frames[f], preserved.frames[f]) << "frame " << f;
}

}  // namespace
