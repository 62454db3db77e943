// The menus' 3D car view (taos's copy and tamain's) with its view set-up,
// rotation, model driver, wheel, second-pass and packet routines standing
// in: the scratchpad fields it writes, the order of its passes, and the
// floor disc's packets on a synthetic car model record, statics and
// primitive buffer. The GTE runs for real with an identity rotation.
#include "car_view_test.routines.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kModel = 0x80130000;
constexpr uint32_t kOt = 0x80140000;    // the ordering table the view draws into
// The tests also look at kE + 0x1000 (entry 1,124) for the floor and kE + 0x2000 (entry 2,148) for
// the mirror image; both lie within the 4,096 entries the set-up clears.
constexpr uint32_t kE = kOt + 4 * 100;  // entry 100
constexpr uint32_t kTaosPrimWrite = 0x8007a0d4, kTaosStatics = 0x8004e5dc;
constexpr uint32_t kPackets = 0x80150000;
constexpr uint32_t kEnd = 0x00FFFFFF;  // an empty entry's link

class CarViewTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sh(kModel + 0x12, 0xFFFE);  // -2
    sh(kModel + 0x32, 40);      // (40 - -2) x 16 = 672
    sw(kModel + 0x38, 0x80131000);
    sh(kTaosStatics, 200);         // pitch
    sh(kTaosStatics + 2, 0xFFF6);  // wheel value -10
    // A corner packs x in the low half and y in the high half: (10, 20) here and (300, 220) in the
    // next word.
    sw(kTaosStatics + 4, 10 | 20 << 16);
    sw(kTaosStatics + 8, 300 | 220 << 16);
    sw(kTaosPrimWrite, kPackets);
    for (uint32_t i = 0; i < 4096; ++i) sw(kOt + 4 * i, kEnd);
    // The screen centre is in 16.16 fixed point, the form in which the GTE's offset registers take
    // it.
    sw(kPolyWork + kPwCentreX, 160 << 16);
    sw(kPolyWork + kPwCentreY, 120 << 16);
    sh(kPolyWork + kPwH, 300);
  }
  void view(uint32_t heading, uint32_t flags) {
    guest_call(taos_8001c34c, {kE, 160, 120, heading, kModel, 21, 0x4218, 29, 31800, 570, flags});
  }
  // The order in which the passes ran.
  std::vector<std::string> order_;
  StandIn derive_{TA_SLOT(taos_8002ce60)};
  StandIn reset_{TA_SLOT(taos_8002ce8c)};
  StandIn rotation_{TA_SLOT(taos_8002cec8)};
  StandIn turn_{TA_SLOT(taos_8002cfd8)};
  StandIn orient_{TA_SLOT(taos_8002d0ec)};
  StandIn setup_{TA_SLOT(taos_8002d154)};
  StandIn far_{TA_SLOT(taos_8002d1c8)};
  StandIn driver_{
      TA_SLOT(taos_8002d20c), [this](CPU*) {
        // The height is read during the call because the view rewrites the placement between
        // passes; after the return just the last value would be left.
        order_.push_back("body y " + std::to_string(int32_t(lw(kPolyWork + kPwPlacement + 4))));
      }};
  StandIn wheels_{TA_SLOT(taos_8002d7bc), [this](CPU*) { order_.push_back("wheels"); }};
  StandIn second_{
      TA_SLOT(taos_8002d940), [this](CPU*) {
        order_.push_back("second y " + std::to_string(int32_t(lw(kPolyWork + kPwPlacement + 4))));
      }};
  StandIn mirror_{TA_SLOT(taos_8002e68c), [this](CPU*) { order_.push_back("mirror"); }};
  StandIn load_{TA_SLOT(taos_8002e6dc), [](CPU* cpu) {
                  // An identity rotation.
                  const uint32_t rt[5] = {0x1000, 0, 0x1000, 0, 0x1000};
                  // The five control registers hold the nine matrix elements two to a word, low
                  // half first. 0x1000 is 1.0 in 4.12 fixed point and lands on the three diagonal
                  // elements, so rotated vectors come out unchanged.
                  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, rt[i]);
                }};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  StandIn rect_{TA_SLOT(taos_8002a074)};
};

TEST_F(CarViewTest, PlainFlagsDrawBodyWheelsAndSecondPassOnly) {
  view(0, 0);
  EXPECT_EQ(order_, (std::vector<std::string>{"body y 672", "wheels", "second y 0"}));
  // The camera on the circle: heading 0 is angle 2048, the pitch from the
  // statics.
  ASSERT_EQ(rotation_.calls().size(), 1u);
  EXPECT_EQ(rotation_.calls()[0][1], 2048u);
  EXPECT_EQ(rotation_.calls()[0][2], 200u);
  EXPECT_EQ(rotation_.calls()[0][3], 0u);
  EXPECT_EQ(derive_.calls().size(), 2u);
  EXPECT_EQ(far_.calls()[0][2], 256u);
  // Heading 3,000 + 2,048 wraps as a signed 16-bit angle.
  view(3000, 0);
  // The sum is not reduced to one turn of 4,096: 5,048 is passed on as it is.
  EXPECT_EQ(rotation_.calls()[1][1], 5048u);
  view(31000, 0);
  // 31,000 + 2,048 = 33,048 exceeds 32,767, so it arrives as -32,488, sign-extended to 32 bits.
  EXPECT_EQ(rotation_.calls()[2][1], uint32_t(int32_t(int16_t(33048))));
  // The driver's parameters.
  EXPECT_EQ(lw(kPolyWork + kPwOverlayModes), (29u | 0x20) << 16 | 31800);
  EXPECT_EQ(lw(kPolyWork + kPwUvOffset), 0x4218u << 16);
  EXPECT_EQ(lw(kPolyWork + kPwOverlayMask), 0x10000000u);
  EXPECT_EQ(lhu(kPolyWork + kPwOverlayShift), 6u);
  EXPECT_EQ(lhu(kPolyWork + kPwWheelClut), 0x4218u);
  EXPECT_EQ(lhu(kPolyWork + kPwWheelPage), 21u);
  EXPECT_EQ(lw(kPolyWork + kPwOt), kE);
  // The body's data starts 0x3c bytes into the model record, whereas the wheel routine gets the
  // record itself and the second pass the pointer stored at +0x38.
  EXPECT_EQ(driver_.calls()[0][1], kModel + 0x3c);
  EXPECT_EQ(driver_.calls()[0][2], 1u);
  EXPECT_EQ(wheels_.calls()[0][1], kModel);
  // The statics' halfword 0xFFF6 has to be read as signed to arrive as -10.
  EXPECT_EQ(wheels_.calls()[0][2], uint32_t(-10));
  EXPECT_EQ(second_.calls()[0][1], 0x80131000u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_H), 300u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFX), 160u << 16);
  // Nothing in the floor's or the mirror's entries.
  EXPECT_EQ(lw(kE + 0x1000), kEnd);
  EXPECT_EQ(lw(kE + 0x2000), kEnd);
  EXPECT_TRUE(mode_.calls().empty());
  // An unmoved write pointer shows that no packet was built.
  EXPECT_EQ(lw(kTaosPrimWrite), kPackets);
}

// Bit 0 of the flags adds the mirror image: the height changes sign, 672 to -672, and body and
// wheels are drawn again, without a second pass.
TEST_F(CarViewTest, TheMirrorImageIsDrawnUpsideDownBehindTheCar) {
  view(0, 1);
  EXPECT_EQ(order_, (std::vector<std::string>{"body y 672", "wheels", "second y 0", "mirror",
                                              "body y -672", "wheels"}));
  EXPECT_EQ(mirror_.calls()[0][0], kPolyWork + kPwModelRot);
  // The work area keeps what the last pass left, so these reads after the return show the mirrored
  // body's settings.
  EXPECT_EQ(lhu(kPolyWork + kPwMirror), 0xFFFFu);
  EXPECT_EQ(int32_t(lw(kPolyWork + kPwPlacement + 4)), -672);
  EXPECT_EQ(lw(kPolyWork + kPwOt), kE + 0x2000);
  EXPECT_EQ(lw(kE + 0x1000), kEnd);
}

TEST_F(CarViewTest, TheFloorDiscIsSixtyFourTrianglesClosingTheCircle) {
  // Bit 1 asks for the floor; 6 adds bit 2, which leaves out the panel.
  for (uint32_t flags : {2u, 6u}) {
    SCOPED_TRACE(flags);
    // Rewinding the buffer and emptying the entry lets the second round expect the same addresses
    // and the same end of chain as the first.
    sw(kTaosPrimWrite, kPackets);
    sw(kE + 0x1000, kEnd);
    // The recorded calls pile up over both rounds, so their counts are noted to tell this round's
    // calls apart.
    size_t modes = mode_.calls().size(), rects = rect_.calls().size();
    view(0, flags);
    EXPECT_EQ(lw(kTaosPrimWrite), kPackets + 64 * 28);  // 1,792 bytes
    // Linked at the head: the last triangle first, each to the one before.
    uint32_t p = lw(kE + 0x1000) & 0xFFFFFF;
    // New packets go in at the head of the entry, so it points to the 64th triangle, 63 x 28 =
    // 1,764 bytes into the buffer.
    EXPECT_EQ(p, (kPackets + 63 * 28) & 0xFFFFFF);
    uint32_t centre = lw(kPackets + 8);
    for (uint32_t i = 0; i < 64; ++i) {
      uint32_t t = kPackets + 28 * i;
      // The top byte of the tag counts the words after it: 6 words and the tag make 28 bytes.
      EXPECT_EQ(lw(t) >> 24, 6u);
      EXPECT_EQ(lw(t) & 0xFFFFFF, i == 0 ? kEnd : (t - 28) & 0xFFFFFF);
      // GPU command 0x32 is a semi-transparent shaded triangle. Its centre is grey (0x404040) and
      // the two rim corners below are black, so the disc fades towards its edge.
      EXPECT_EQ(lw(t + 4), 0x32404040u);
      EXPECT_EQ(lw(t + 8), centre);
      EXPECT_EQ(lw(t + 12), 0u);
      EXPECT_EQ(lw(t + 20), 0u);
      if (i > 0) {
        // Neighbours share a rim point: the second of one triangle is the first of the next, which
        // leaves no gaps.
        EXPECT_EQ(lw(t + 16), lw(t - 28 + 24)) << i;
      }
    }
    EXPECT_EQ(lw(kPackets + 63 * 28 + 24), lw(kPackets + 16));  // angle 4,096 is angle 0
    // The draw modes, and the panel between the corners unless bit 2 is set.
    std::vector<uint32_t> got;
    for (size_t i = modes; i < mode_.calls().size(); ++i) {
      EXPECT_EQ(mode_.calls()[i][0], kE + 0x1000);
      got.push_back(mode_.calls()[i][1]);
    }
    if (flags == 2) {
      EXPECT_EQ(got, (std::vector<uint32_t>{0x220, 0x200, 0x240}));
      ASSERT_EQ(rect_.calls().size(), rects + 1);
      EXPECT_EQ(rect_.calls().back()[1], kTaosStatics + 4);
      EXPECT_EQ(rect_.calls().back()[2], 0x02000000u);
    } else {
      EXPECT_EQ(got, (std::vector<uint32_t>{0x220, 0x240}));
      EXPECT_EQ(rect_.calls().size(), rects);
    }
  }
  // The floor's camera: rotation (0, pitch, 0), orientation with taos's record.
  EXPECT_EQ(rotation_.calls().back()[1], 0u);
  EXPECT_EQ(rotation_.calls().back()[2], 200u);
  EXPECT_EQ(orient_.calls().back()[1], 0x8004fbfcu);
}

// The three components share one shift, so the direction is kept, and the shift rounds down: for x
// = 100, -100 >> 6 is -2, not -1. In the last case 5,000,000 has top bit 22, s is 10, and
// -5,000,000 >> 10 gives -4,883.
TEST_F(CarViewTest, TheCameraOffsetIsShiftedToFitTheGte) {
  // The turn stands in by writing the camera vector; the view negates it and
  // shifts it right by s = max(top bit, 18) - 12.
  struct Case {
    int32_t x, y, z;
    int32_t tx, ty, tz;
  } cases[] = {
      {100, 200, -1000, -2, -4, 15},         // below 2^18: s = 6
      {0, 52428, -786432, 0, -410, 6144},    // top bit 19: s = 7
      {-300000, 0, 5000000, 292, 0, -4883},  // top bit 22: s = 10
  };
  for (const Case& c : cases) {
    turn_.act = [&](CPU* cpu) {
      // The turn returns its vector through the pointer in a2; with the identity rotation, the
      // translation registers then show the negated, shifted vector itself.
      sw(cpu->a2(), uint32_t(c.x));
      sw(cpu->a2() + 4, uint32_t(c.y));
      sw(cpu->a2() + 8, uint32_t(c.z));
    };
    view(0, 2);
    EXPECT_EQ(int32_t(gte_cfc2(&g_cpu, GTE_TRX)), c.tx) << c.x;
    EXPECT_EQ(int32_t(gte_cfc2(&g_cpu, GTE_TRY)), c.ty) << c.y;
    EXPECT_EQ(int32_t(gte_cfc2(&g_cpu, GTE_TRZ)), c.tz) << c.z;
  }
}

TEST_F(CarViewTest, TamainsCopyUsesItsOwnStaticsAndPrimitiveBuffer) {
  StandIn rotation{TA_SLOT(tamain_8006b114)};
  StandIn driver{TA_SLOT(tamain_8006cb7c)};
  StandIn a{TA_SLOT(tamain_8006b3c0)}, b{TA_SLOT(tamain_80071248)}, c{TA_SLOT(tamain_8006b2ac)},
      d{TA_SLOT(tamain_8006b3ec)}, e{TA_SLOT(tamain_80070428)}, f{TA_SLOT(tamain_8007049c)},
      g{TA_SLOT(tamain_8007144c)}, h{TA_SLOT(tamain_8006d668)};
  // This halfword is the pitch among tamain's statics; 77 differs from the 200 planted for taos,
  // so the rotation's argument tells which one was read.
  sh(0x800922a8, 77);
  guest_call(tamain_8003d31c, {kE, 160, 120, 0, kModel, 21, 0x4218, 29, 31800, 570, 0});
  EXPECT_EQ(rotation.calls()[0][2], 77u);
  EXPECT_EQ(driver.calls().size(), 1u);
  EXPECT_EQ(d.calls()[0][1], 0x800994d4u);
  EXPECT_TRUE(driver_.calls().empty());
}

// tamain's entry on its own statics, record and routines.
class TamainCarViewTest : public LibTest {
 protected:
  static constexpr uint32_t kPrimWrite = 0x800bfe7c, kStatics = 0x800922a8;
  void SetUp() override {
    LibTest::SetUp();
    sh(kModel + 0x12, 0);
    // With 0 at +0x12 the height is (10 - 0) x 16.
    sh(kModel + 0x32, 10);  // 160
    sw(kModel + 0x38, 0x80131000);
    sh(kStatics, 100);
    sw(kStatics + 4, 10 | 20 << 16);
    sw(kPrimWrite, kPackets);
    for (uint32_t i = 0; i < 4096; ++i) sw(kOt + 4 * i, kEnd);
    sw(kPolyWork + kPwCentreX, 160 << 16);
    sw(kPolyWork + kPwCentreY, 120 << 16);
    sh(kPolyWork + kPwH, 300);
  }
  void view(uint32_t flags) {
    guest_call(tamain_8003d31c, {kE, 160, 120, 0, kModel, 21, 0x4218, 29, 31800, 520, flags});
  }
  std::vector<std::string> order_;
  StandIn derive_{TA_SLOT(tamain_8006b3c0)};
  StandIn reset_{TA_SLOT(tamain_80071248)};
  StandIn rotation_{TA_SLOT(tamain_8006b114)};
  StandIn turn_{TA_SLOT(tamain_8006b2ac)};
  StandIn orient_{TA_SLOT(tamain_8006b3ec)};
  StandIn setup_{TA_SLOT(tamain_80070428)};
  StandIn far_{TA_SLOT(tamain_8007049c)};
  StandIn driver_{TA_SLOT(tamain_8006cb7c), [this](CPU*) {
                    // The mirror field is logged as a signed halfword, so a plain body reads 0 and
                    // a mirrored one, 0xFFFF, reads -1.
                    order_.push_back("body " + std::to_string(int16_t(lhu(kPolyWork + kPwMirror))));
                  }};
  StandIn wheels_{TA_SLOT(tamain_8007144c), [this](CPU*) { order_.push_back("wheels"); }};
  StandIn second_{TA_SLOT(tamain_8006d668), [this](CPU*) { order_.push_back("second"); }};
  StandIn mirror_{TA_SLOT(tamain_800715d0), [this](CPU*) { order_.push_back("mirror"); }};
  StandIn load_{TA_SLOT(tamain_800706ec), [](CPU* cpu) {
                  const uint32_t rt[5] = {0x1000, 0, 0x1000, 0, 0x1000};
                  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, rt[i]);
                }};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  StandIn rect_{TA_SLOT(tamain_8006f4d0)};
  // Present to catch a stray call: the first test expects it to have recorded none.
  StandIn taos_driver_{TA_SLOT(taos_8002d20c)};
};

TEST_F(TamainCarViewTest, PlainFlagsLeaveTheFloorAndMirrorEntriesEmpty) {
  view(0);
  EXPECT_EQ(order_, (std::vector<std::string>{"body 0", "wheels", "second"}));
  EXPECT_EQ(lw(kE + 0x1000), kEnd);
  EXPECT_EQ(lw(kE + 0x2000), kEnd);
  EXPECT_EQ(lw(kPrimWrite), kPackets);
  EXPECT_TRUE(mode_.calls().empty());
  EXPECT_EQ(rotation_.calls()[0][2], 100u);
  EXPECT_TRUE(taos_driver_.calls().empty());
}

TEST_F(TamainCarViewTest, TheFloorIsSixtyFourTrianglesWithThePanelAndThreeModes) {
  view(2);
  EXPECT_EQ(lw(kPrimWrite), kPackets + 1792);  // 64 x 28
  EXPECT_EQ(lw(kE + 0x1000) & 0xFFFFFF, (kPackets + 63 * 28) & 0xFFFFFF);
  // With the panel there are three draw modes, 0x200 being the one that taos's view leaves out
  // when bit 2 is set.
  ASSERT_EQ(mode_.calls().size(), 3u);
  EXPECT_EQ(mode_.calls()[0][1], 0x220u);
  EXPECT_EQ(mode_.calls()[1][1], 0x200u);
  EXPECT_EQ(mode_.calls()[2][1], 0x240u);
  ASSERT_EQ(rect_.calls().size(), 1u);
  // The panel goes into the floor's own entry, and its corners are read from the statics, 4 bytes
  // after the pitch.
  EXPECT_EQ(rect_.calls()[0][0], kE + 0x1000);
  EXPECT_EQ(rect_.calls()[0][1], kStatics + 4);
  EXPECT_EQ(orient_.calls().back()[1], 0x800994d4u);
}

TEST_F(TamainCarViewTest, TheMirrorBitDrawsAMirroredSecondBodyAndWheels) {
  view(1);
  EXPECT_EQ(order_, (std::vector<std::string>{"body 0", "wheels", "second", "mirror", "body -1",
                                              "wheels"}));
  EXPECT_EQ(mirror_.calls()[0][0], kPolyWork + kPwModelRot);
  // Both arguments name the same rotation in the work area, so source and destination coincide.
  EXPECT_EQ(mirror_.calls()[0][1], kPolyWork + kPwModelRot);
  // Left over from the mirrored pass: 0x2000 bytes on from kE, which is 2,048 entries, with the
  // height of 160 negated.
  EXPECT_EQ(lw(kPolyWork + kPwOt), kE + 0x2000);
  EXPECT_EQ(int32_t(lw(kPolyWork + kPwPlacement + 4)), -160);
}

}  // namespace
