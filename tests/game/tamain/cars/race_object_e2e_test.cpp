// End to end on the run time: the race initialisation on the course kit's
// oval (tests/game/tamain/course/gen_course.py, parsed and its racing lines set up) with
// six cars of the set-up kit's typical parameter block, then 120 frames of
// the simulation step entered through tamain's table.
//
// Real: the race initialisation and everything of the race start (the
// race-wide set-up with the physics parameters, the race-object set-up with
// the car set-up computation, the placement on the real course queries, the
// angle and rotation routines, the reset, the time step, the line choice and
// corner speeds, the start tables and the race order), the tachometer dial,
// the event points and order lists; in the frames the simulation step, the
// race order update with the real comparison, the progress driver and the
// frame placement. Stood in, though written, as they belong to other areas
// with tests of their own: the race parameter set-up (it restores the synthetic parameter block and
// preset below), the parameter derivation, the start slot (each slot a
// point of line 0, 3,000 course units apart behind the start, its heading
// along the line), the car-performance stages (the set-up kit's typical
// engine and gearbox, drive layout i mod 5), the dial's point turn, the
// points print, the frame buffers' preparation (the engine's, its tables
// not planted here); in the frames the per-car loop (each car driven along the
// course at its own speed, a lap counted at the line), the contact, wheel,
// ground and body passes, the per-car progress and the gap text.
#include "game/tamain/car_record.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race_cells.h"
#include "race_object_e2e_test.routines.h"
#include "tests/game/tamain/cars/grid_kit.h"
#include "tests/game/tamain/cars/setup_kit.h"
#include "tests/game/tamain/cars/start_kit.h"
#include "tests/game/tamain/course/ai_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kStepPasses = 0x8008df70, kPassNone = 0x80052f14;
constexpr int kFrames = 120;
// Speeds along the course of cars 0..5 (course units a frame): the cars at
// the back of the grid are the fast ones.
constexpr int32_t kSpeed[6] = {520, 300, 410, 260, 330, 200};

uint32_t record(uint32_t i) { return kCars + kCarSize * i; }
int32_t progress(uint32_t i) { return int32_t(lw(car_object(i) + kObjCourseProgress)); }
int32_t laps(uint32_t i) { return int16_t(lhu(car_object(i) + kObjLapCount)); }

// The drive layout the gearbox stage gives car i, and the profile the
// drive kind table names for each layout.
uint32_t layout_of(uint32_t i) { return i % 5; }
constexpr uint32_t kProfileOf[5] = {2, 0, 3, 1, 2};

class RaceStartE2E : public course_test::CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    grid_test::plant_grid_race();
    length_ = int32_t(lw(lw(kSectionTableCell) + kStLength));
    for (uint32_t n = 0; n < 6; ++n) put_typical_block(kCarParamBlocks + kCarParamSize * n);
    put_typical_cells();
    sw(kStepPasses, kPassNone);
    grid_test::g_slots = {};
  }

  void init_race() {
    StandIn params(TA_SLOT(tamain_8001f930), grid_test::race_parameters);
    StandIn derive(TA_SLOT(tamain_8001fca0)), slot(TA_SLOT(tamain_8001fd1c), grid_test::start_slot);
    StandIn turn(TA_SLOT(tamain_8002bf4c)), print(TA_SLOT(tamain_80020610));
    StandIn buffers(TA_SLOT(tamain_8006c3f0));
    StandIn engine(TA_SLOT(tamain_8005e97c), [](CPU* cpu) {
      for (const Field& f : typical_engine()) put_field(cpu->a1() - kObjEngineTorqueCurve + f.at, f.width, f.value);
    });
    StandIn gearbox(TA_SLOT(tamain_80057f9c), [](CPU* cpu) {
      const uint32_t car = cpu->a1() - kObjDriveLayout;
      for (const Field& f : typical_gearbox()) put_field(car + f.at, f.width, f.value);
      sb(car + kObjDriveLayout, layout_of((car - car_object(0)) / kCarSize));
    });
    StandIn peak(TA_SLOT(tamain_8005bf1c), 200);
    guest_call_at(0x8001fe20);
  }

  // One frame: the simulation step through the table, then a vertical blank.
  static void frame() {
    guest_call_at(0x80052c10);
    run_vblanks(1);
  }

  // The race order table's entries as car indices.
  static std::vector<uint32_t> order() {
    std::vector<uint32_t> o;
    for (uint32_t p = 0; p < 6; ++p) o.push_back(lbu(kRaceOrder + p));
    return o;
  }

  course_test::StartSection start_;
  int32_t length_ = 0;
  int32_t stopped_ = -1;  // the car that has finished, from frame 80

  StandIn loop_{TA_SLOT(tamain_80052174), [this](CPU* cpu) {
                  for (uint32_t i = 0; i < cpu->a1(); ++i) {
                    const uint32_t car = car_object(i);
                    sb(car + kObjStepMark, 1);
                    if (int32_t(i) == stopped_) continue;
                    int32_t d = progress(i) + kSpeed[i];
                    if (d >= length_) {
                      d -= length_;
                      sh(car + kObjLapCount, uint32_t(laps(i) + 1));
                    }
                    sw(car + kObjCourseProgress, uint32_t(d));
                  }
                }};
  StandIn contact_{TA_SLOT(tamain_80067330)}, wheels_{TA_SLOT(tamain_8005f6fc)};
  StandIn lookups_{TA_SLOT(tamain_8005fa64)}, ground_{TA_SLOT(tamain_8005fafc)};
  StandIn body_{TA_SLOT(tamain_8005284c)}, progress_{TA_SLOT(tamain_80057bc0)};
  StandIn gap_text_{TA_SLOT(tamain_8002e080)};
};

TEST_F(RaceStartE2E, SixCarsOnTheirSlotsThenOrderedForAHundredAndTwentyFrames) {
  const int surface_misses = log_lines_with("no course surface");
  init_race();
  EXPECT_EQ(log_lines_with("no course surface"), surface_misses);

  // On the slots: the position is the slot's point, the heading along the
  // line (the sine table's rounding allowed), the grid in slot order.
  const uint32_t lines = lw(kLineTableCell);
  const bool pit_lane = lw(lines + kLtLines + 4 * kLinePitLane) != 0;
  for (uint32_t n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const uint32_t car = car_object(n), slot = 5 - n;
    EXPECT_EQ(lw(car + kObjPosition), lw(record(n) + kCarPlacement) >> 4);
    EXPECT_EQ(lw(car + kObjPosition + 4), lw(record(n) + kCarPlacement + 8) >> 4);
    EXPECT_NEAR(int16_t(lhu(car + kObjBodyYaw)), grid_test::g_slots.headings[slot], 1);
    EXPECT_EQ(lbu(car + kObjRacePosition), slot + 1);
    EXPECT_EQ(lbu(kRaceOrder + slot), n);
    EXPECT_EQ(laps(n), 0);  // on the grid behind the line, past half the course
    EXPECT_GT(progress(n), length_ / 2);
    // the time step of the arcade's 125 %: 2,184 x 5,120 / 4,096; (30 << 24) / 5,120
    EXPECT_EQ(s16_at(car + kObjTimeFactor), 5120);
    EXPECT_EQ(s32_at(car + kObjStepTime), 2730);
    EXPECT_EQ(s32_at(car + kObjStepInverse), 98304);
    EXPECT_EQ(lw(car + kObjAiParams), kAiProfiles + kAiProfileBytes * kProfileOf[layout_of(n)]);
    EXPECT_EQ(lbu(car + kObjPairRow), n);
    EXPECT_EQ(lbu(car + kObjLineSlot), pit_lane ? n + 3 : 0);
    EXPECT_NE(lw(lines + kLtLines + 4 * lbu(car + kObjRacingLine)), 0u);
    // the player keeps 1.0, the others their first place's factor
    EXPECT_EQ(lhu(car + kObjCornerFactor), n == 0 ? 4096u : 3000u + 100u * (slot + 1));
    // on the ground: the reference point between the wheels' heights
    EXPECT_EQ(lbu(car + kObjCornerBank), 1u);
  }
  // the race-wide set-up's profile from the bytes above: 90 % corner scale, 95 % of the car's factor
  EXPECT_EQ(s16_at(kAiProfiles + kAiCornerScale), 3686);
  EXPECT_EQ(s32_at(kPaceSettings + kPaceBaseFactor), 4864);  // 95 x 5,120 / 100
  EXPECT_EQ(lhu(kPedalRates), 682u);                       // 409,600 / (20 x 30)

  std::vector<uint32_t> before = order();
  int moves = 0;
  for (int f = 1; f <= kFrames; ++f) {
    SCOPED_TRACE(f);
    if (f == 80) {
      stopped_ = int32_t(lbu(kRaceOrder + 2));
      sb(car_object(uint32_t(stopped_)) + kObjFinished, 1);
    }
    frame();
    const std::vector<uint32_t> o = order();
    if (o != before) ++moves;
    before = o;
    for (uint32_t p = 0; p < 6; ++p) ASSERT_EQ(lbu(car_object(o[p]) + kObjRacePosition), p + 1) << p;
    for (uint32_t p = 0; p + 1 < 6; ++p) {
      const uint32_t a = o[p], b = o[p + 1];
      if (int32_t(a) == stopped_ || int32_t(b) == stopped_) continue;
      EXPECT_GE(std::make_tuple(laps(a), progress(a)), std::make_tuple(laps(b), progress(b))) << p;
    }
    if (f >= 80) {
      EXPECT_EQ(int32_t(o[2]), stopped_);  // the finished car keeps its entry
    }
  }
  EXPECT_GT(moves, 3);
  // every car crossed the line: a lap each, and the ones behind the finished car behind it
  for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(laps(n), 1) << n;
}

}  // namespace
