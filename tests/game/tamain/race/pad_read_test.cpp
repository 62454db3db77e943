// The race's controller read on synthetic receive buffers (the library's
// slot lookup stood in, its decoding and button reset real): the pad types
// it reads and those that reset it, the connect frame's edges, the default
// auto-repeat, the steering's dead zone and range, the pedals' clamps and
// reverse counting, the selectors, the ports by race kind and a pad that
// stops answering. The settings and calibrations are the kit's synthetic
// defaults; expected values are worked out in the comments.
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "pad_read_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <memory>
#include <vector>

namespace {

using namespace tamain_kit;

constexpr uint32_t kBufA = 0x80130000, kBufB = 0x80130040, kSilentBuf = 0x80130080;
constexpr uint32_t kA = kControlA, kB = kControlB, kC = kControlC;
constexpr uint32_t kSettings = kPadSettings1;

class TamainPadReadTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    plant_pad_defaults();
    sb(kSilentBuf, 0xFF);
    silent(kBufA);
    silent(kBufB);
    slot_data_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007a7b4), [](CPU* cpu) {
      cpu->v0() = cpu->a0() == 0 ? kBufA : cpu->a0() == 4 ? kBufB : kSilentBuf;
    });
    update_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007a924));
    sb(kRaceKind, 0);
    guest_call(tamain_80028a7c);
  }
  void TearDown() override {
    slot_data_.reset();
    update_.reset();
    TamainTest::TearDown();
  }
  // The buffer answers: its ID byte, the buttons held (1 = held), analogue
  // bytes from +4.
  static void answer(uint32_t buf, uint32_t id, uint32_t held, std::vector<uint8_t> analogue = {}) {
    sb(buf, 0);
    sb(buf + 1, id);
    sh(buf + 2, ~held & 0xFFFF);
    for (size_t i = 0; i < analogue.size(); ++i) sb(buf + 4 + uint32_t(i), analogue[i]);
  }
  static void silent(uint32_t buf) { sb(buf, 0xFF); }
  static void frame() { guest_call(tamain_80029090); }
  static int8_t steer(uint32_t r) { return int8_t(lbu(r + kCrSteer)); }

  std::unique_ptr<StandIn> slot_data_, update_;
};

TEST_F(TamainPadReadTest, TheFourPadTypesAreReadByTheirMapsAndAnyOtherResets) {
  // Held: 0x1000 (map byte 5: bit 0x0010), 0x4000 (type 0x40's throttle
  // button), 0x0001 (map byte 0: bit 0x0100). Analogue bytes 4-7: 0, 60,
  // 80, 90.
  //  0x20: steering byte 5 = 60 against (128, 8, 100): |d| 68 - 8 = 60 of
  //        92, 60 x 64 / 92 = 41, below the centre: -41; throttle byte 6 =
  //        80 over 20 ... 200: 60 x 15 / 180 = 5; brake byte 7 = 90 over
  //        30 ... 220: 60 x 15 / 190 = 4; flags 1 | 2 | 4 | 8.
  //  0x40: direction buttons (none held), throttle button 14 held.
  //  0x50, 0x70: steering byte 6 = 80 against (128, 16, 112): |d| 48 - 16
  //        = 32 of 96, 32 x 64 / 96 = 21: -21; both pedals byte 5 = 60:
  //        throttle over 0 ... 127 reversed: 15 - 60 x 15 / 127 = 15 - 7 =
  //        8, brake over 128 ... 255: below it, 0.
  const struct {
    uint32_t id;
    bool read;
    uint32_t bits, flags;
    int8_t steer;
    uint32_t throttle, brake;
  } cases[] = {
      {0x23, true, 0x0110, 15, -41, 5, 4},   {0x41, true, 0x0114, 0, -128, 0, 0},
      {0x53, true, 0x0110, 7, -21, 8, 0},    {0x73, true, 0x0110, 7, -21, 8, 0},
      {0x12, false, 0, 0, -128, 0, 0},       {0x31, false, 0, 0, -128, 0, 0},
      {0x63, false, 0, 0, -128, 0, 0},       {0x80, false, 0, 0, -128, 0, 0},
      {0x00, false, 0, 0, -128, 0, 0},       {0xF3, false, 0, 0, -128, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    guest_call(tamain_80028a40, {kA});
    answer(kBufA, c.id, 0x5001, {0, 60, 80, 90});
    frame();
    frame();
    EXPECT_EQ(lbu(kA + kCrConnected), c.read ? 1u : 0u);
    EXPECT_EQ(lbu(kA + kCrType), c.id & 0xF0);
    EXPECT_EQ(lhu(kA + kCrBits), c.bits);
    EXPECT_EQ(lbu(kA + kCrAnalogue), c.flags);
    EXPECT_EQ(steer(kA), c.steer);
    EXPECT_EQ(lbu(kA + kCrThrottle), c.throttle);
    EXPECT_EQ(lbu(kA + kCrBrake), c.brake);
  }
}

TEST_F(TamainPadReadTest, EdgesAreSuppressedOnTheConnectFrame) {
  answer(kBufA, 0x41, 0x4000 | 0x1000);
  frame();
  EXPECT_EQ(lbu(kA + kCrConnected), 1u);
  EXPECT_EQ(lhu(kA + kCrBits), 0x0014u);
  EXPECT_EQ(lhu(kA + kCrPressed), 0u);   // the library's mask was 0
  EXPECT_EQ(lhu(kA + kCrNewBits), 0u);   // not connected before
  answer(kBufA, 0x41, 0x4000 | 0x1000 | 0x0800);
  frame();
  EXPECT_EQ(lhu(kA + kCrPressed), 0x0800u);
  EXPECT_EQ(lhu(kA + kCrNewBits), 0x0020u);  // gear up, the only bit new
  answer(kBufA, 0x41, 0x0800);
  frame();
  EXPECT_EQ(lhu(kA + kCrBits), 0x0020u);
  EXPECT_EQ(lhu(kA + kCrNewBits), 0u);
}

TEST_F(TamainPadReadTest, AHeldButtonRepeatsAfter15FramesThenEvery5) {
  EXPECT_EQ(lbu(kRepeatDefaultEntry), 15u);
  EXPECT_EQ(lbu(kRepeatDefaultEntry + 1), 5u);
  answer(kBufA, 0x41, 0x0040);
  std::vector<int> fired;
  for (int f = 1; f <= 32; ++f) {
    frame();
    if (lhu(kA + kCrRepeat) & 0x0040) fired.push_back(f);
  }
  EXPECT_EQ(fired, (std::vector<int>{15, 20, 25, 30}));
}

TEST_F(TamainPadReadTest, AnalogueSteeringHasItsDeadZoneAndRange) {
  // Type 0x20, byte 5, calibration (centre, dead zone, range).
  const struct {
    uint8_t centre, zone, range, value;
    int8_t steer;
  } cases[] = {
      {128, 8, 100, 128, 0},   {128, 8, 100, 136, 0},    // inside the dead zone
      {128, 8, 100, 137, 0},   // 1 x 64 / 92
      {128, 8, 100, 180, 30},  // 44 x 64 / 92 = 30.6
      {128, 8, 100, 76, -30},
      {128, 8, 100, 228, 64},  {128, 8, 100, 255, 64},   // at and beyond the range
      {128, 8, 100, 28, -64},  {128, 8, 100, 0, -64},
      {128, 40, 40, 168, 0},   {128, 40, 40, 169, 64},   // dead zone = range: all or nothing
      {128, 40, 40, 87, -64},  {128, 40, 40, 128, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.zone) << " " << int(c.value));
    sb(kSettings + kPadSteer20 + kCalCentre, c.centre);
    sb(kSettings + kPadSteer20 + kCalDeadZone, c.zone);
    sb(kSettings + kPadSteer20 + kCalRange, c.range);
    answer(kBufA, 0x23, 0, {0, c.value, 20, 30});
    frame();
    EXPECT_EQ(steer(kA), c.steer);
    EXPECT_EQ(lbu(kA + kCrAnalogue) & kAnSteer, kAnSteer);
  }
}

TEST_F(TamainPadReadTest, PedalsClampAndAStickSpanBelowTheCentreCountsDown) {
  constexpr uint32_t kRec = 0x80131000, kData = 0x80131100, kCal = 0x80131200;
  const struct {
    uint32_t selector;
    uint8_t low, high, value;
    uint32_t reverse, pedal;
  } cases[] = {
      {16 + 2, 20, 200, 0, 0, 0},     {16 + 2, 20, 200, 20, 0, 0},   // below and at low
      {16 + 2, 20, 200, 110, 0, 7},   // 90 x 15 / 180 = 7.5
      {16 + 2, 20, 200, 200, 0, 15},  {16 + 2, 20, 200, 255, 0, 15},  // at and above high
      {16 + 2, 0, 127, 0, 1, 15},     {16 + 2, 0, 127, 127, 1, 0},    // reversed: high <= 127
      {16 + 2, 0, 127, 200, 1, 0},    {16 + 2, 0, 127, 60, 1, 8},     // 15 - 7
      {16 + 2, 10, 130, 70, 1, 7},    // high above 127: not reversed, 60 x 15 / 120
      {16 + 2, 0, 127, 60, 0, 7},     // no flag: not reversed
      {15, 0, 255, 255, 0, 0},        {3, 0, 255, 255, 1, 0},         // digital selectors
      {32 + 2, 0, 255, 255, 0, 15},   // the selector's low four bits pick the byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selector << " " << int(c.value));
    sb(kData + 6, c.value);
    sb(kCal, c.low);
    sb(kCal + 1, c.high);
    EXPECT_EQ(guest_call(tamain_80028b70, {c.selector, kRec, kData, kCal, c.reverse}).v0, c.pedal);
  }
}

TEST_F(TamainPadReadTest, ACalibrationWithHighEqualToLowGetsTheDividersAnswer) {
  constexpr uint32_t kData = 0x80131100, kCal = 0x80131200;
  sb(kData + 4, 50);
  sb(kCal, 50);
  sb(kCal + 1, 50);
  // 0 x 15 / 0: the divider's -1, logged as the division check's break.
  EXPECT_EQ(guest_call(tamain_80028b70, {16, kA, kData, kCal, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(last_log_line(), "break at 80028b70 (ignored)");
  EXPECT_EQ(guest_call(tamain_80028b70, {16, kA, kData, kCal, 1}).v0, 16u);  // 15 - -1
}

TEST_F(TamainPadReadTest, ASelectorOf16OrMoreSetsItsFlagNotItsBitAndBothDirectionsGiveNone) {
  // Type 0x40's map with the throttle on analogue selector 20 (byte 8) and
  // gear up on button number 17: every button held sets neither bit.
  sb(kSettings + kPadMap40 + kMapThrottle, 20);
  sb(kSettings + kPadMap40 + kMapButtons + 1, 17);
  std::vector<uint8_t> bytes(8, 0);
  bytes[4] = 255;
  answer(kBufA, 0x41, 0xFFFF, bytes);
  frame();
  // Left and right both held: neither; brake 0x0008, 0x0010, gear down
  // 0x0040, 0x0080, 0x0100, 0x0200.
  EXPECT_EQ(lhu(kA + kCrBits), 0x03D8u);
  EXPECT_EQ(lbu(kA + kCrAnalogue), kAnThrottle);
  EXPECT_EQ(lbu(kA + kCrThrottle), 15u);  // byte 8 = 255 over the fixed 0 ... 255
}

TEST_F(TamainPadReadTest, PortsFollowTheRaceKindAndANoPortRecordIsNeverRead) {
  const struct {
    uint8_t kind;
    int16_t port_b;
    std::vector<uint32_t> read;
  } cases[] = {{0, -1, {0}}, {1, -1, {0}}, {2, 4, {0, 4}}, {4, -1, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    sb(kRaceKind, c.kind);
    guest_call(tamain_80028a7c);
    EXPECT_EQ(int16_t(lhu(kA + kCrPort)), 0);
    EXPECT_EQ(int16_t(lhu(kB + kCrPort)), c.port_b);
    EXPECT_EQ(int16_t(lhu(kC + kCrPort)), -1);
    answer(kBufB, 0x41, 0x4000);
    size_t before = slot_data_->calls().size();
    frame();
    std::vector<uint32_t> read;
    for (size_t i = before; i < slot_data_->calls().size(); ++i) read.push_back(slot_data_->calls()[i][0]);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(lbu(kB + kCrConnected), c.port_b == 4 ? 1u : 0u);
    EXPECT_EQ(lbu(kC + kCrConnected), 0u);
    EXPECT_EQ(lbu(kC + kCrSteer), 0x80u);  // C keeps its reset state
  }
}

TEST_F(TamainPadReadTest, TheStartSetUpWritesDefaultsOnlyWhereNoneWereSet) {
  EXPECT_EQ(lbu(kPadSettings1 + kPadSetFlag), 1u);
  EXPECT_EQ(get_bytes(kPadSettings1 + kPadMap50, 9), std::vector<uint8_t>(kMap50, kMap50 + 9));
  EXPECT_EQ(get_bytes(kPadSettings2 + kPadSteer20, 3), std::vector<uint8_t>(kSteer20, kSteer20 + 3));
  sb(kPadSettings2 + kPadMap40, 9);  // the player's own layout
  guest_call(tamain_80028a7c);
  EXPECT_EQ(lbu(kPadSettings2 + kPadMap40), 9u);
}

TEST_F(TamainPadReadTest, APadThatStopsAnsweringIsResetOnceAndThenLeftAlone) {
  answer(kBufA, 0x41, 0x4000);
  frame();
  ASSERT_EQ(lhu(kA + kCrBits), kCtlThrottle);
  silent(kBufA);
  frame();
  EXPECT_EQ(lbu(kA + kCrConnected), 0u);
  EXPECT_EQ(lhu(kA + kCrBits), 0u);
  EXPECT_EQ(lbu(kA + kCrSteer), 0x80u);
  // Marks that a second reset would clear stay.
  sh(kA + kCrBits, 0x1234);
  sh(kA + kCrHeld, 0x0F0F);
  frame();
  EXPECT_EQ(lhu(kA + kCrBits), 0x1234u);
  EXPECT_EQ(lhu(kA + kCrHeld), 0x0F0Fu);
}

}  // namespace
