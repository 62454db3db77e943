// The race-object set-up by hand: its calls in order with their register and
// stack arguments, the fields it writes by driver kind, the near-start lap
// flag at half the course, the line slot, the AI profile through the drive
// kind's table (synthetic words of the executable's data), a foreign table
// word, and two bad courses (a start slot over no surface, no start line)
// that log once and write nothing outside the car record.
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/race_cells.h"
#include "race_object_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/cars/start_kit.h"

#include <string>
#include <vector>

namespace {

using namespace start_test;
using Names = std::vector<std::string>;

constexpr uint32_t kBlock = 0x800bb880;
constexpr uint32_t kSections = 0x80121000, kLineTable = 0x80111000;
constexpr uint32_t kDriveKindCases = 0x8008df08;
constexpr uint32_t kProfileCases[4] = {0x80051b3c, 0x80051b4c, 0x80051b5c, 0x80051b6c};
constexpr int32_t kLength = 1000000;
constexpr uint32_t kTopSpeed = 123456;

uint32_t ai_profile(uint32_t k) { return kAiProfiles + kAiProfileBytes * k; }

class RaceObject : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    fill_record(0);
    sw(kSectionTableCell, kSections);
    sw(kSections + kStLength, uint32_t(kLength));
    sw(kLineTableCell, kLineTable);
    for (uint32_t l = 0; l < kLineSlots; ++l) sw(kLineTable + kLtLines + 4 * l, 0x80112000 + 0x100 * l);
    // drive kinds 0..4 take profiles 3, 2, 1, 0, 1
    const uint32_t profile_of[5] = {3, 2, 1, 0, 1};
    for (uint32_t d = 0; d < 5; ++d) sw(kDriveKindCases + 4 * d, kProfileCases[profile_of[d]]);
    sw(kPaceSettings + kPaceRaceTimeFactor, 4096);
    sw(kStepRate, 30);
    sw(kStepTime, 2184);
  }

  // The set-up with the set-up computation, the placement and the line
  // routines stood in: the set-up gives drive kind `drive_kind` and a top
  // speed, the placement the course distance `progress`.
  void run(uint32_t driver, uint32_t option = 1, uint32_t flag = 0x1234, uint32_t setup_option = 9) {
    SlotLog s;
    s.add(TA_SLOT(tamain_8004eff8), "setup", 0, [this](CPU* cpu) {
      const uint32_t car = cpu->a0() - kObjSetup;
      sb(car + kObjDriveLayout, drive_kind);
      sw(car + kObjTopSpeed, kTopSpeed);
    });
    s.add(TA_SLOT(tamain_80051460), "place", 0,
          [this](CPU* cpu) { sw(cpu->a0() + kObjCourseProgress, progress); });
    s.add(TA_SLOT(tamain_80053ab8), "line", 2);
    s.add(TA_SLOT(tamain_80054dc8), "on_line");
    guest_call(tamain_80051a48, {kCar, kBlock, 17, 5000, 6000, 100, 4000, driver, option, flag, setup_option});
    log_ = s.log;
  }

  uint8_t drive_kind = 0;
  uint32_t progress = 0;
  Names log_;
};

TEST_F(RaceObject, CallsItsStepsInOrderWithTheirArguments) {
  sb(kCar + kObjDriverKind, 0xFE);  // what the kind setter's stand-in leaves
  SlotLog s;
  const char* names[] = {"kind", "setup", "place", "yaw", "reset", "wheels", "step", "gearbox", "line", "on_line"};
  NativeFn* slots[] = {&TA_SLOT(tamain_8004eeb8), &TA_SLOT(tamain_8004eff8), &TA_SLOT(tamain_80051460),
                       &TA_SLOT(tamain_800517b4), &TA_SLOT(tamain_800517c8), &TA_SLOT(tamain_80051360),
                       &TA_SLOT(tamain_80061f40), &TA_SLOT(tamain_8004ef10), &TA_SLOT(tamain_80053ab8),
                       &TA_SLOT(tamain_80054dc8)};
  for (size_t i = 0; i < std::size(names); ++i) s.add(*slots[i], names[i], i == 8 ? 5 : 0);
  guest_call(tamain_80051a48, {kCar, kBlock, 17, 5000, 6000, 100, 4000, 2, 1, 0x1234, 9});
  EXPECT_EQ(s.log, Names(std::begin(names), std::end(names)));
  using A = std::array<uint32_t, 4>;
  EXPECT_EQ(s.first("kind")[0], kCar);
  EXPECT_EQ(s.first("kind")[1], 2u);
  EXPECT_EQ(s.first("setup"), (A{kCar + kObjSetup, kBlock, 0xFFFFFFFE, 1}));  // the kind read back, signed
  EXPECT_EQ(s.first_stack("setup")[0], 9u);
  EXPECT_EQ(s.first("place"), (A{kCar, 17, 5000, 6000}));
  EXPECT_EQ(s.first_stack("place")[0], 100u);
  EXPECT_EQ(s.first_stack("place")[1], 4000u);
  for (const char* n : {"yaw", "reset", "wheels", "step"}) EXPECT_EQ(s.first(n)[0], kCar) << n;
  EXPECT_EQ(s.first("gearbox")[0], kCar);
  EXPECT_EQ(s.first("gearbox")[1], 1u);
  EXPECT_EQ(s.first("line")[0], 6u);
  EXPECT_EQ(s.first("on_line")[0], kCar);
  EXPECT_EQ(s.first("on_line")[1], 5u);
}

TEST_F(RaceObject, DriverKindsGetTheirFactorsOptionsAndAiStates) {
  const struct {
    uint32_t kind;
    uint16_t factor;
    uint8_t gearbox, ai;
  } rows[] = {
      {0, 4096, 1, 0}, {1, 0xFFFF, kMark, kMark}, {2, 0xFFFF, 0, 0}, {3, 0xFFFF, kMark, kMark}, {4, 0xFFFF, 0, 7},
  };
  for (const auto& r : rows) {
    fill_record(0);
    run(r.kind);
    EXPECT_EQ(int8_t(lbu(kCar + kObjDriverKind)), int(r.kind));
    EXPECT_EQ(lhu(kCar + kObjCornerFactor), r.factor) << r.kind;
    EXPECT_EQ(lbu(kCar + kObjGearboxMode), r.gearbox) << r.kind;
    EXPECT_EQ(lbu(kCar + kObjAiMode), r.ai) << r.kind;
  }
}

TEST_F(RaceObject, TheFieldsItWritesItself) {
  run(0, 1, 0x1234);
  EXPECT_EQ(lbu(kCar + kObjContactOff), 0x34u);  // the low byte of the start flag
  EXPECT_EQ(lw(kCar + kObjCornerSpeedNow), kTopSpeed);
  EXPECT_EQ(lw(kCar + kObjCornerSpeed), kTopSpeed);
  EXPECT_EQ(lbu(kCar + kObjPairRow), 0u);
  EXPECT_EQ(lbu(kCar + kObjRacePosition), 1u);
  for (uint32_t at : {kObjCheckpoint, kObjSplit, kObjRecovery, kObjCountdownActive, kObjFinished, kObjMessage,
                      kObjEffectTimer, kObjStatusFlags})
    EXPECT_EQ(lbu(kCar + at), 0u) << at;
  EXPECT_EQ(lhu(kCar + kObjHoldTimer), 0u);
  EXPECT_EQ(lw(kCar + kObjLapStart), 0u);
  EXPECT_EQ(lw(kCar + kObjRoughDistance), 0u);
  // the reset and the time step ran for real
  EXPECT_EQ(lbu(kCar + kObjGear), 1u);
  EXPECT_EQ(s32_at(kCar + kObjStepInverse), 30 << 12);
  EXPECT_EQ(lhu(kCar + kObjFollowYaw), lhu(kCar + kObjBodyYaw));
  EXPECT_EQ(lhu(kCar + kObjYawLag), 0u);
}

TEST_F(RaceObject, TheLapFlagIsSetBelowHalfTheCourse) {
  const struct {
    uint32_t progress;
    uint16_t lap;
  } rows[] = {{kLength / 2, 0}, {kLength / 2 - 1, 1}, {0, 1}, {uint32_t(kLength), 0}, {0xFFFFFFFF, 0}};
  for (const auto& r : rows) {
    progress = r.progress;
    run(0);
    EXPECT_EQ(lhu(kCar + kObjLapCounter), r.lap) << r.progress;
  }
}

TEST_F(RaceObject, TheLineSlotIsThreeWithThePitLane) {
  run(0);
  EXPECT_EQ(lbu(kCar + kObjLineSlot), 3u);
  sw(kLineTable + kLtLines + 4 * 4, 0);
  run(0);
  EXPECT_EQ(lbu(kCar + kObjLineSlot), 0u);
}

TEST_F(RaceObject, EachDriveKindTakesTheProfileItsTableNames) {
  const uint32_t profile_of[5] = {3, 2, 1, 0, 1};
  for (uint8_t d = 0; d < 5; ++d) {
    drive_kind = d;
    run(2);
    EXPECT_EQ(lw(kCar + kObjAiParams), ai_profile(profile_of[d])) << int(d);
  }
  for (uint8_t d : {5, 200}) {
    drive_kind = d;
    sw(kCar + kObjAiParams, 0x12345678);
    run(2);
    EXPECT_EQ(lw(kCar + kObjAiParams), 0x12345678u) << int(d);
  }
}

TEST_F(RaceObject, AForeignTableWordJumpsAndStopsBeforeTheOption) {
  StandIn elsewhere(0x80051b00);
  sw(kDriveKindCases + 4 * 2, 0x80051b00);
  drive_kind = 2;
  run(0, 1, 0x1234);
  EXPECT_EQ(elsewhere.calls().size(), 1u);
  EXPECT_EQ(lw(kCar + kObjAiParams), 0xAAAAAAAAu);
  EXPECT_EQ(lbu(kCar + kObjGearboxMode), kMark);  // step 10 not reached
  EXPECT_EQ(lbu(kCar + kObjContactOff), kMark);
  EXPECT_EQ(log_, (Names{"setup", "place"}));
}

TEST_F(RaceObject, TheFollowYawCopiesTheHeading) {
  sh(kCar + kObjBodyYaw, 0x8123);
  guest_call(tamain_800517b4, {kCar});
  EXPECT_EQ(lhu(kCar + kObjFollowYaw), 0x8123u);
  EXPECT_EQ(lhu(kCar + kObjFollowYawRate), 0u);
  EXPECT_EQ(lhu(kCar + kObjYawLag), 0u);
  EXPECT_EQ(lbu(kCar + kObjYawLag + 2), kMark);
}

// Bad courses: the set-up computation stood in (the body planted), the course
// queries and the angle stood in, everything else real.
class RaceObjectBadCourse : public RaceObject {
 protected:
  // The bytes of main RAM that changed outside car 0's record and the stack.
  std::vector<uint32_t> run_and_diff() {
    StandIn setup(TA_SLOT(tamain_8004eff8), [](CPU* cpu) { put_body(cpu->a0() - kObjSetup, Body{}); });
    const std::vector<uint8_t> before = get_bytes(0x80000000, 0x200000);
    guest_call(tamain_80051a48, {kCar, kBlock, 17, 5000, 6000, 0, 4096, 2, 1, 0, 0});
    const std::vector<uint8_t> after = get_bytes(0x80000000, 0x200000);
    std::vector<uint32_t> out;
    for (uint32_t k = 0; k < before.size(); ++k) {
      const uint32_t at = 0x80000000 + k;
      const bool record = at >= kCars && at < kCars + kCarSize;
      // the frames below the kit's stack top and the call's own stack arguments above it
      const bool stack = at >= kKitSp - 0x1000 && at < kKitSp + 16 + 4 * 7;
      if (before[k] != after[k] && !record && !stack) out.push_back(at);
    }
    return out;
  }
  PlacementStandIns q_;
};

TEST_F(RaceObjectBadCourse, AStartSlotOverNoSurfaceLogsOnceAndRunsOn) {
  q_.start_height = 0x7FFFFFFF;
  for (auto& w : q_.wheels) w.miss = true;
  const int lines = log_lines_with("no course surface under the start point");
  EXPECT_EQ(run_and_diff(), std::vector<uint32_t>{});
  EXPECT_EQ(log_lines_with("no course surface under the start point") - lines, 1);
  // the height wraps as the game's does: 0x7fffffff + set-up +34
  EXPECT_EQ(lw(kCar + kObjPosition + 8), 0x7FFFFFFFu + 1200u);
  EXPECT_EQ(lbu(kCar + kObjRacePosition), 1u);  // and the set-up ran to its end
  EXPECT_EQ(lbu(kCar + kObjCornerBank), 1u);
}

TEST_F(RaceObjectBadCourse, NoStartLineLogsOnceAndTakesLine255) {
  for (auto& w : q_.wheels) w.height = 100 << 4;
  for (uint32_t l = 0; l < kLineSlots; ++l) sw(kLineTable + kLtLines + 4 * l, 0);
  for (uint32_t n = 0; n < kLinePreferenceLines; ++n)
    sw(kLinePreferences + kLinePreferenceBytes * kStartLineKind + 4 * n, n);
  const int lines = log_lines_with("none of the start lines");
  EXPECT_EQ(run_and_diff(), std::vector<uint32_t>{});
  EXPECT_EQ(log_lines_with("none of the start lines") - lines, 1);
  EXPECT_EQ(lbu(kCar + kObjRacingLine), 255u);
}

}  // namespace
