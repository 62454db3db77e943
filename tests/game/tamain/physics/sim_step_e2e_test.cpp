// Ninety frames of a six-car race through the simulation step on the run
// time: each frame the race session's start countdown (the frame counter
// lowered, the count its value / FrameRate, its sounds stood in) and then
// the step, entered through tamain's table, with a
// vertical blank between frames. The step's own routines run for real (the
// placement with the frame conversion, the angles, the vector difference
// and the GTE; the progress driver; the order-neighbour pace pass with its
// gap and ramps through the 64-bit division; the race order comparison);
// the stages of other areas stand in: the per-car loop drives each car
// along the course at its own speed, the race order update sorts with the
// real comparison, the per-car progress update enters split crossings as
// the AI's would. Cars, course and settings are synthetic.
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/gte.h"
#include "sim_step_e2e_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kFrame = 0x80003200;  // the race logic's frame, planted
constexpr uint32_t kCourse = 0x80120000, kSections = 0x80121000;
constexpr uint32_t kKindTable = 0x8008df70, kNeighbours = 0x80052dc4;
constexpr int32_t kFrameRate = 30, kStartFrames = 90;
constexpr int32_t kSplit = 9000;  // split point 0's course distance
constexpr int32_t kOffset = 100;  // placement_offset of every car

// Start and speed along the course (physics units a frame) of cars 0..5.
constexpr int32_t kStart[6] = {5000, 0, 2000, 4000, 6000, 8000};
constexpr int32_t kSpeed[6] = {30, 20, 25, 10, 40, 15};

int32_t progress_of(uint32_t i) { return s32_at(car_object(i) + kObjCourseProgress); }

// The race order update as the race start has it: an insertion
// sort of the order bytes, a car moved up while the comparison of the car
// before it with it is negative; then every car's place.
void sort_order(CPU* cpu) {
  const int32_t n = int32_t(cpu->a1());
  for (int32_t k = 1; k < n; ++k)
    for (int32_t m = k; m > 0; --m) {
      const uint32_t before = lbu(kRaceOrder + uint32_t(m - 1)), car = lbu(kRaceOrder + uint32_t(m));
      cpu->a0() = kCars, cpu->a1() = before, cpu->a2() = car;
      rt_call(cpu, 0x800651f8);
      if (int32_t(cpu->v0()) >= 0) break;
      sb(kRaceOrder + uint32_t(m - 1), car);
      sb(kRaceOrder + uint32_t(m), before);
    }
  for (int32_t k = 0; k < n; ++k) sb(car_object(lbu(kRaceOrder + uint32_t(k))) + kObjRacePosition, uint32_t(k + 1));
}

class SimStepEndToEnd : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    sh(kCarCount, 6);
    sh(kStartTimer, kStartFrames);
    sh(kStartCount, (kStartFrames - 1) / kFrameRate);
    sw(kStepRate, kFrameRate);
    sw(kFrameStep, 2);
    sw(kRaceClock, 5000);
    sw(kCourseDataCell, kCourse);
    sw(kCourse + kCdLastSplit, 0);
    sw(kSectionTableCell, kSections);
    sw(kSections + kStLength, 1000000);
    sb(kRaceKind, 0);
    sw(kKindTable, kNeighbours);
    sb(kPaceMode, 0);
    const std::pair<uint32_t, int32_t> pace[] = {
        {kPaceTrailGain, 1024}, {kPaceTrailGapLow, 0}, {kPaceTrailGapHigh, 8000}, {kPaceLeadGain, 512},
        {kPaceLeadGapLow, 0},   {kPaceLeadGapHigh, 8000}, {kPaceBaseFactor, 4096}};
    for (const auto& [offset, v] : pace) sw(kPaceSettings + offset, uint32_t(v));

    const int16_t lateral[4] = {-700, 700, -720, 720}, along[4] = {1300, 1300, -1100, -1100};
    std::vector<uint8_t> order = {0, 1, 2, 3, 4, 5};
    for (uint32_t i = 0; i < 6; ++i) {
      const uint32_t car = car_object(i);
      put_s32(car + kObjPosition, {0, kStart[i], 0});
      put_s32(car + kObjGroundPoint, {0, kStart[i], 0});
      for (uint32_t base : {car + kObjAxisLong, car + kObjGroundAxisLong}) {
        put_s16(base, {0, 4096, 0});                       // forward along the course
        put_s16(base + kObjAxisStride, {4096, 0, 0});      // lateral
        put_s16(base + 2 * kObjAxisStride, {0, 0, 4096});  // up
      }
      sw(car + kObjPlacementOffset, uint32_t(kOffset));
      sw(car + kObjCourseProgress, uint32_t(kStart[i]));
      sw(car + kObjSectionIndex, 10 + i);
      sh(car + kObjTimeFactor, 4096);
      for (uint32_t w = 0; w < 4; ++w) {
        const uint32_t point = car + kObjWheelPoint + kCarWheelStep * w;
        sh(point + kWheelLateral, uint32_t(lateral[w]));
        sh(point + kWheelLongitudinal, uint32_t(along[w]));
        sh(obj_wheel(car, w) + kWbPointHeight, uint32_t(-200));
        sb(obj_wheel(car, w) + kWbWheelSound, 10 * (i + 1));
      }
    }
    std::sort(order.begin(), order.end(), [](uint8_t a, uint8_t b) { return kStart[a] > kStart[b]; });
    for (uint32_t k = 0; k < 6; ++k) {
      sb(kRaceOrder + k, order[k]);
      sb(car_object(order[k]) + kObjRacePosition, k + 1);
    }
    // The race session's countdown step runs for real, its sounds stood in
    // (the music is off).
    sound_ = std::make_unique<StandIn>(TA_SLOT(tamain_8003136c));
    plant(kFrame, [](CPU* cpu) {
      GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
      rt_call(cpu, 0x8002b0a4);
      rt_call(cpu, 0x80052c10);
      f.leave();
    });
  }

  // One frame: the race logic's, then the vertical blank.
  static void frame() {
    guest_call_at(kFrame);
    run_vblanks(1);
  }
  std::unique_ptr<StandIn> sound_;
  int contacts_ = 0;
  std::vector<std::pair<uint32_t, int32_t>> texts_;
  std::vector<uint32_t> progress_order_;

  StandIn loop_{TA_SLOT(tamain_80052174), [](CPU* cpu) {
                  for (uint32_t i = 0; i < cpu->a1(); ++i) {
                    const uint32_t car = car_object(i);
                    sw(car + kObjPosition + 4, lw(car + kObjPosition + 4) + uint32_t(kSpeed[i]));
                    sb(car + kObjStepMark, 1);
                  }
                }};
  StandIn contact_{TA_SLOT(tamain_80067330), [this](CPU*) { ++contacts_; }};
  StandIn wheels_{TA_SLOT(tamain_8005f6fc)}, lookups_{TA_SLOT(tamain_8005fa64)};
  StandIn ground_{TA_SLOT(tamain_8005fafc)}, body_{TA_SLOT(tamain_8005284c)};
  StandIn order_{TA_SLOT(tamain_80065348), [](CPU* cpu) { sort_order(cpu); }};
  // The per-car progress: the course distance from the position; from the
  // go a forward crossing of split 0 is entered with the race clock.
  StandIn progress_{TA_SLOT(tamain_80057bc0), [this](CPU* cpu) {
                      const uint32_t car = cpu->a0(), index = cpu->a1();
                      EXPECT_EQ(car, car_object(index));
                      progress_order_.push_back(index);
                      const int32_t old = s32_at(car + kObjCourseProgress);
                      const int32_t now = s32_at(car + kObjPosition + 4);
                      sw(car + kObjCourseProgress, uint32_t(now));
                      if (lh(kStartCount) != 0 || !(old < kSplit && kSplit <= now)) return;
                      const uint32_t k = lw(kSplitCrossings);
                      sw(kSplitCars + 4 * k, index);
                      sw(kSplitTimes + 4 * k, lw(kRaceClock));
                      sw(kSplitCrossings, k + 1);
                    }};
  StandIn gap_text_{TA_SLOT(tamain_8002e080),
                    [this](CPU* cpu) { texts_.push_back({cpu->a0(), int32_t(cpu->a1())}); }};
};

TEST_F(SimStepEndToEnd, NinetyFramesFromTheStartCountdown) {
  std::vector<int32_t> clock;
  for (int f = 1; f <= 90; ++f) {
    frame();
    clock.push_back(s32_at(kRaceClock));
  }
  // The count reads (90 - f) / 30 after frame f: 0 from frame 61 on, and
  // from that frame contact runs and the clock goes 100 a frame.
  for (int f = 1; f <= 90; ++f)
    EXPECT_EQ(clock[size_t(f - 1)], f <= 60 ? 5000 : 5000 + 100 * (f - 60)) << "frame " << f;
  EXPECT_EQ(contacts_, 30);
  // The countdown's beep as the count falls to 1, the go's sound at 0.
  ASSERT_EQ(sound_->calls().size(), 2u);
  EXPECT_EQ(sound_->calls()[0][0], 8u);
  EXPECT_EQ(sound_->calls()[1][0], 10u);
  EXPECT_EQ(loop_.calls().size(), 90u);
  EXPECT_EQ(s16_at(kStartTimer), 0);

  // Progress after 90 frames: 4 (9,600), 5 (9,350), 0 (7,700), 3 (4,900),
  // 2 (4,250), 1 (1,800); the last frame's progress ran in the order the
  // sort left, with the player third.
  const std::vector<uint8_t> want = {4, 5, 0, 3, 2, 1};
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(lbu(kRaceOrder + k), want[k]) << k;
    EXPECT_EQ(lbu(car_object(want[k]) + kObjRacePosition), k + 1);
    EXPECT_EQ(progress_of(want[k]), kStart[want[k]] + 90 * kSpeed[want[k]]);
  }
  const std::vector<uint32_t> last(progress_order_.end() - 6, progress_order_.end());
  EXPECT_EQ(last, std::vector<uint32_t>(want.begin(), want.end()));

  // Placement: 16 x the position, moved back 16 x 100 along the forward
  // axis; a frame's movement 16 x the speed; the wheel points around it.
  for (uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const uint32_t car = car_object(i);
    const int32_t y = kStart[i] + 90 * kSpeed[i];
    EXPECT_EQ(s32_at(car + kObjPlacementPosition + 8), 16 * y - 16 * kOffset);
    EXPECT_EQ(s32_at(car + kObjPlacementMove + 8), 16 * kSpeed[i]);
    EXPECT_EQ(s32_at(car + kObjPlacementMove), 0);
    EXPECT_EQ(s32_at(car + kObjWheelPoint + kWheelWorld + 8), 16 * y - 16 * kOffset + 16 * 1300);
    EXPECT_EQ(s32_at(kCars + kCarSize * i + kCarSection), int32_t(10 + i));
    EXPECT_EQ(s16_at(car + kObjWheelSoundSum), int16_t(32 * 4 * 10 * (i + 1)));
    EXPECT_EQ(lbu(car + kObjStepMark), 0u);
  }

  // Pace, from the last frame's gaps (ramps 0 .. 8,000, base 4,096):
  // ahead of the player each car is slowed by its lead on the car behind,
  // behind it each is sped up by its deficit on the car ahead.
  const struct {
    uint32_t car;
    int16_t factor;
  } paces[] = {
      {4, 4080},  // leads 5 by 250: 512 x (250 x 4,096 / 8,000 = 128) / 4,096 = 16
      {5, 3991},  // leads 0 by 1,650: q 844, 512 x 844 / 4,096 = 105
      {0, 4096},  // the player car is never adjusted
      {3, 4454},  // trails 0 by 2,800: q 1,433, 1,024 x 1,433 / 4,096 = 358
      {2, 4179},  // trails 3 by 650: q 332, 83
      {1, 4409},  // trails 2 by 2,450: q 1,254, 313
  };
  for (const auto& p : paces) EXPECT_EQ(s16_at(car_object(p.car) + kObjTimeFactor), p.factor) << p.car;

  // Split 0: car 5 crossed it first in frame 67, car 4 in frame 75 with
  // the clock 800 later; before the go no crossing counted.
  EXPECT_EQ(lw(kSplitCrossings), 2u);
  EXPECT_EQ(lw(kSplitHandled), 2u);
  EXPECT_EQ(texts_, (std::vector<std::pair<uint32_t, int32_t>>{{4, 800}}));
}

}  // namespace
