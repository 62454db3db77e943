// The menus' model view (tamain's copy and taos's) and tamain's trophy
// motion and drawing, on synthetic memory: the view set-up, rotation, turn
// and driver routines stand in, the vector subtraction runs for real. The
// camera and scratchpad fields, the driver's call and the argument mapping
// of the trophy drawing follow the game's rules worked out by hand.
#include "game/common/maths/view_work.h"
#include "model_view_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/lib_kit.h"

#include <array>

namespace {

constexpr uint32_t kOt = 0x80140000, kE = kOt + 4 * 200;
constexpr uint32_t kFile = 0x80150000;
constexpr uint32_t kT = 0x80160000;  // a TrophyMotion

// The model view's seventeen stack words: camera angles 0x1234 and -3 (as
// a 32-bit word with junk above), object angles, position, pivot, file, a
// junk word, palette, page, page low half, distance, red, green.
std::array<uint32_t, 21> view_args(uint32_t a3) {
  return {kE,         150,        110,  a3,         0xABCD0010, 0x0000FFFD, 100,
          0x00010200, 0xFFFF0300, 5000, 6000,       7000,       900,        kFile,
          0xDEADBEEF, 0x55550024, 8,    0x99990065, 540,        192,        96};
}

CallResult call_view(NativeFn fn, uint32_t a3) {
  const auto a = view_args(a3);
  return guest_call(fn, {a[0],  a[1],  a[2],  a[3],  a[4],  a[5],  a[6],  a[7],  a[8],  a[9], a[10],
                         a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20]});
}

class ModelViewTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sw(kPolyWork + kPwCentreX, 0x00A00000);
    sw(kPolyWork + kPwCentreY, 0x00780000);
    sh(kPolyWork + kPwH, 321);
  }
};

class TamainModelView : public ModelViewTest {
 protected:
  std::array<int16_t, 9> camera_{};
  StandIn derive_{TA_SLOT(tamain_8006b3c0), [this](CPU* cpu) {
                    if (derive_.calls().size() == 1)
                      for (uint32_t i = 0; i < 9; ++i) camera_[i] = int16_t(lhu(cpu->a0() + 2 * i));
                  }};
  StandIn reset_{TA_SLOT(tamain_80071248)};
  StandIn rotation_{TA_SLOT(tamain_8006b114)};
  StandIn turn_{TA_SLOT(tamain_8006b2ac)};
  StandIn orient_{TA_SLOT(tamain_8006b3ec)};
  StandIn setup_{TA_SLOT(tamain_80070428)};
  StandIn far_{TA_SLOT(tamain_8007049c)};
  StandIn driver_{TA_SLOT(tamain_8006cb7c)};
};

TEST_F(TamainModelView, TheCameraIsTheFixedViewportCentredOnTheArguments) {
  call_view(tamain_8003cedc, 0x20);
  ASSERT_EQ(derive_.calls().size(), 2u);
  EXPECT_EQ(derive_.calls()[0][0], derive_.calls()[1][0]);
  const std::array<int16_t, 9> want = {0, 0, 320, 240, 150, 110, 540, 64, 64};
  EXPECT_EQ(camera_, want);
  const uint32_t cam = derive_.calls()[0][0];
  // Record cleared at +120, rotation at +140 from (stack +16, a3, +20) as
  // signed halves, the eye (0, 52428, -786432) turned by it in place.
  EXPECT_EQ(reset_.calls()[0][0], cam + 120);
  EXPECT_EQ(rotation_.calls()[0][0], cam + 140);
  EXPECT_EQ(rotation_.calls()[0][1], 0x10u);
  EXPECT_EQ(rotation_.calls()[0][2], 0x20u);
  EXPECT_EQ(rotation_.calls()[0][3], 0xFFFFFFFDu);
  EXPECT_EQ(turn_.calls()[0][0], cam + 120);
  EXPECT_EQ(turn_.calls()[0][1], cam + 140);
  EXPECT_EQ(lw(cam + 124), 52428u);
  EXPECT_EQ(int32_t(lw(cam + 128)), -786432);
  EXPECT_EQ(orient_.calls()[0][1], 0x800994d4u);
  EXPECT_EQ(setup_.calls()[0][0], kPolyWork);
  EXPECT_EQ(setup_.calls()[0][1], cam);
  EXPECT_EQ(far_.calls()[0][1], 0u);
  EXPECT_EQ(far_.calls()[0][2], 256u);
  EXPECT_EQ(far_.calls()[0][3], 0u);
}

TEST_F(TamainModelView, TheGteTakesTheScratchpadsProjectionAndOffsets) {
  call_view(tamain_8003cedc, 0);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_H), 321u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFX), 0x00A00000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFY), 0x00780000u);
}

TEST_F(TamainModelView, TheDriverGetsItsParametersAndTheModelBehindTheFileHeader) {
  sh(kPolyWork + kPwMirror, 0x7777);
  call_view(tamain_8003cedc, 0);
  EXPECT_EQ(lw(kPolyWork + 0x390), 0x10000000u);
  EXPECT_EQ(lhu(kPolyWork + 0x38e), 6u);
  EXPECT_EQ(lw(kPolyWork + 0x388), 0x00240000u);            // the palette's low half, shifted up
  EXPECT_EQ(lw(kPolyWork + 0x394), (0x28u << 16) | 0x65u);  // (8 | 0x20) << 16, low half 0x65
  EXPECT_EQ(lhu(kPolyWork + 0x39c), 0u);
  EXPECT_EQ(lhu(kPolyWork + 0x398), 192u);
  EXPECT_EQ(lhu(kPolyWork + 0x39a), 96u);
  EXPECT_EQ(lhu(kPolyWork + 0x38c), 0u);
  EXPECT_EQ(lw(kPolyWork + 0x3a0), kE);
  ASSERT_EQ(driver_.calls().size(), 1u);
  EXPECT_EQ(driver_.calls()[0][0], kPolyWork);
  EXPECT_EQ(driver_.calls()[0][1], kFile + 60);
  EXPECT_EQ(driver_.calls()[0][2], 1u);
}

TEST_F(TamainModelView, TheObjectTurnsAboutItsPivot) {
  call_view(tamain_8003cedc, 0);
  // The object's matrix from (y, x, z) = (+28, +24, +32) as signed halves.
  ASSERT_EQ(rotation_.calls().size(), 2u);
  EXPECT_EQ(rotation_.calls()[1][0], kPolyWork + 0x374);
  EXPECT_EQ(rotation_.calls()[1][1], 0x200u);
  EXPECT_EQ(rotation_.calls()[1][2], 100u);
  EXPECT_EQ(rotation_.calls()[1][3], 0x300u);
  EXPECT_EQ(reset_.calls()[1][0], kPolyWork + 0x360);
  // The pivot (0, 900, 0) turned by the object matrix (the turn stands in,
  // leaving it as it is) and taken from the position.
  ASSERT_EQ(turn_.calls().size(), 2u);
  EXPECT_EQ(turn_.calls()[1][1], kPolyWork + 0x374);
  EXPECT_EQ(turn_.calls()[1][0], turn_.calls()[1][2]);
  EXPECT_EQ(lw(kPolyWork + 0x360), 5000u);
  EXPECT_EQ(lw(kPolyWork + 0x364), 6000u - 900u);
  EXPECT_EQ(lw(kPolyWork + 0x368), 7000u);
}

TEST_F(ModelViewTest, TaossCopyUsesItsOwnRecordAndRoutines) {
  StandIn tamain_driver{TA_SLOT(tamain_8006cb7c)}, tamain_orient{TA_SLOT(tamain_8006b3ec)};
  StandIn derive{TA_SLOT(taos_8002ce60)}, reset{TA_SLOT(taos_8002ce8c)},
      rotation{TA_SLOT(taos_8002cec8)}, turn{TA_SLOT(taos_8002cfd8)},
      orient{TA_SLOT(taos_8002d0ec)}, setup{TA_SLOT(taos_8002d154)}, far{TA_SLOT(taos_8002d1c8)},
      driver{TA_SLOT(taos_8002d20c)};
  // tamain's record for the orientation, poisoned.
  for (uint32_t i = 0; i < 64; i += 4) sw(0x800994d4 + i, 0xBADBAD00 + i);
  call_view(taos_8002950c, 0);
  EXPECT_EQ(orient.calls()[0][1], 0x8004fbfcu);
  ASSERT_EQ(driver.calls().size(), 1u);
  EXPECT_EQ(driver.calls()[0][1], kFile + 60);
  EXPECT_TRUE(tamain_driver.calls().empty());
  EXPECT_TRUE(tamain_orient.calls().empty());
  for (uint32_t i = 0; i < 64; i += 4) EXPECT_EQ(lw(0x800994d4 + i), 0xBADBAD00 + i);
  EXPECT_EQ(lw(kPolyWork + 0x364), 6000u - 900u);  // taos's subtraction
}

// The trophy's motion.
class TrophyMotionTest : public LibTest {};

struct Motion {
  uint16_t ax, ay, az;
  int32_t x, y, z;
  int16_t count;
};
Motion read_motion() {
  return {uint16_t(lhu(kT)),    uint16_t(lhu(kT + 2)), uint16_t(lhu(kT + 4)), int32_t(lw(kT + 8)),
          int32_t(lw(kT + 12)), int32_t(lw(kT + 16)),  int16_t(lhu(kT + 20))};
}
void write_motion(const Motion& m) {
  sh(kT, m.ax), sh(kT + 2, m.ay), sh(kT + 4, m.az);
  sw(kT + 8, uint32_t(m.x)), sw(kT + 12, uint32_t(m.y)), sw(kT + 16, uint32_t(m.z));
  sh(kT + 20, uint32_t(uint16_t(m.count)));
}

TEST_F(TrophyMotionTest, TheStartIsTheFlyInsFirstPoseAndTheFlyInEndsLevelAtTheOrigin) {
  EXPECT_EQ(guest_call(tamain_8003d170, {kT}).v0, 120u);
  Motion m = read_motion();
  EXPECT_EQ(m.ax, 1216);
  EXPECT_EQ(m.ay, 1696);
  EXPECT_EQ(m.az, 0);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 12000);
  EXPECT_EQ(m.z, -864000);
  EXPECT_EQ(m.count, 120);
  for (int i = 0; i < 120; ++i) guest_call(tamain_8003d1a8, {kT, 1});
  m = read_motion();
  EXPECT_EQ(m.ax, 0);  // 1216 + 120 x 24 = 4096
  EXPECT_EQ(m.ay, 0);  // 1696 + 120 x 20 = 4096
  EXPECT_EQ(m.y, 0);   // 12000 - 120 x 100
  EXPECT_EQ(m.z, 0);   // -864000 + 120 x 7200
  EXPECT_EQ(m.count, 0);
  guest_call(tamain_8003d1a8, {kT, 1});
  m = read_motion();
  EXPECT_EQ(m.ay, 12);
  EXPECT_EQ(m.ax, 0);
}

TEST_F(TrophyMotionTest, TheStepMasksTheZAngleWithoutTurningIt) {
  write_motion({10, 20, 4224, 1, 2, 3, 5});
  guest_call(tamain_8003d1a8, {kT, 0});
  const Motion m = read_motion();
  EXPECT_EQ(m.az, 128);  // 4224 & 0xfff
  EXPECT_EQ(m.ax, 34);
  EXPECT_EQ(m.ay, 40);
  EXPECT_EQ(m.count, 4);
}

TEST_F(TrophyMotionTest, AfterTheFlyInOnlyTheSpinTurnsAndANegativeCountIsNone) {
  struct Case {
    int16_t count;
    uint32_t spin;
    uint16_t want_y;
  } cases[] = {{0, 0, 4090}, {0, 1, 6}, {-3, 0, 4090}, {-3, 1, 6}};
  for (const Case& c : cases) {
    write_motion({4000, 4090, 4200, 7, 8, 9, c.count});
    guest_call(tamain_8003d1a8, {kT, c.spin});
    const Motion m = read_motion();
    EXPECT_EQ(m.ay, c.want_y) << c.count << " " << c.spin;
    EXPECT_EQ(m.ax, 4000);
    EXPECT_EQ(m.az, 4200);  // not masked outside the fly-in
    EXPECT_EQ(m.x, 7);
    EXPECT_EQ(m.y, 8);
    EXPECT_EQ(m.z, 9);
    EXPECT_EQ(m.count, c.count);
  }
}

TEST_F(TrophyMotionTest, TheDrawingPassesTheRecordAndItsNineWordsToTheModelView) {
  StandIn view{TA_SLOT(tamain_8003cedc), 0x77};
  write_motion({0xFFF0, 12, 128, -5, 6, -7, 0});
  const CallResult r = guest_call(tamain_8003d23c, {kT, kE, 160, 106, 90000, 0x8018500c, 8,
                                                    0xAAAA0024, 8, 0xBBBB0065, 540, 192, 96});
  EXPECT_EQ(r.v0, 0x77u);
  ASSERT_EQ(view.calls().size(), 1u);
  const auto& c = view.calls()[0];
  EXPECT_EQ(c.ra, 0x8003d2ecu);
  const uint32_t want[21] = {
      kE,    160,        106, 0,    0, 0,    0xFFFFFFF0, 12,  128, uint32_t(-5), 6, uint32_t(-7),
      90000, 0x8018500c, 8,   0x24, 8, 0x65, 540,        192, 96};
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(c[i], want[i]) << "word " << i;
}

}  // namespace
