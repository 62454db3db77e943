// The player controls: a control record turned into the car's DriveInput
// (digital and analogue steering, the pedals through the kit's synthetic
// pedal curve, the gear step and the two button bytes), the modes that
// record into the stream or play it back first, and the stub's entry.
#include "game/common/cards/recording.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "controls_test.routines.h"
#include "settings/config.h"
#include "host/input.h"
#include "tests/game/tamain/tamain_kit.h"

namespace {

constexpr uint32_t kOut = 0x80132000, kR = kControlA, kS = kStream1;

uint32_t curve(uint32_t v) { return v * 4096 / 15; }  // the kit's curve: 0 ... 4,096

class TamainControlsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t i = 0; i < kDriveInputSize; ++i) sb(kOut + i, 0xEE);
    triggers_ = g_cfg.analog_triggers;
    g_cfg.analog_triggers = 0;  // the game's own controls: no host wheel or stick
    input_reset_for_tests();
  }
  void TearDown() override {
    g_cfg.analog_triggers = triggers_;
    TamainTest::TearDown();
  }
  uint8_t triggers_ = 0;
};

TEST_F(TamainControlsTest, TheRecordBecomesTheDriveInput) {
  const struct {
    uint16_t bits;
    uint8_t flags;
    int8_t steer;
    uint8_t throttle, brake;
    int16_t steer_out, brake_out, throttle_out;
    int8_t gear;
    uint8_t b9, b10;
  } cases[] = {
      {0x0001, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0},                         // left
      {0x0002, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0},                        // right
      {0x0003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                         // both
      {0x000C, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},                         // digital pedals
      {0x0020, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},                         // gear up
      {0x0040, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0},                        // gear down
      {0x0060, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                         // both: none
      {0x0090, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},                         // the button bytes
      {0x0301, 1, -64, 0, 0, 4096, 0, 0, 0, 0, 0},                    // analogue: -64 x -64
      {0x0001, 1, 64, 0, 0, -4096, 0, 0, 0, 0, 0},                    // the bit ignored
      {0x000C, 6, 0, 9, 15, 0, int16_t(curve(15)), int16_t(curve(9)), 0, 0, 0},
      {0x0000, 2, 0, 0x1F, 0, 0, 0, int16_t(curve(15)), 0, 0, 0},     // the low four bits
      {0x0000, 8, 0, 7, 7, 0, 0, 0, 0, 0, 0},                         // type 0x20 alone: digital
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits << " " << int(c.flags));
    sh(kR + kCrBits, c.bits);
    sb(kR + kCrAnalogue, c.flags);
    sb(kR + kCrSteer, uint8_t(c.steer));
    sb(kR + kCrThrottle, c.throttle);
    sb(kR + kCrBrake, c.brake);
    guest_call(tamain_80020bdc, {kOut, kR, 3, kS});  // mode 3: no stream
    EXPECT_EQ(lhu(kOut + kDiAnalogue), c.flags);
    EXPECT_EQ(int16_t(lhu(kOut + kDiSteer)), c.steer_out);
    EXPECT_EQ(int16_t(lhu(kOut + kDiBrake)), c.brake_out);
    EXPECT_EQ(int16_t(lhu(kOut + kDiThrottle)), c.throttle_out);
    EXPECT_EQ(int8_t(lbu(kOut + kDiGear)), c.gear);
    EXPECT_EQ(lbu(kOut + kDiButton9), c.b9);
    EXPECT_EQ(lbu(kOut + kDiButton10), c.b10);
    EXPECT_EQ(lbu(kOut + 11), 0xEEu);  // not written
  }
}

TEST_F(TamainControlsTest, ModesRecordPlayBackOrLeaveTheStreamAlone) {
  const struct {
    uint32_t mode;
    const char* what;
  } cases[] = {{0, "record"}, {1, "record"}, {2, "play"}, {3, "none"}, {0xFFFFFFFF, "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    StandIn rec(TA_SLOT(tamain_8002d69c)), play(TA_SLOT(tamain_8002d3ec));
    guest_call(tamain_80020bdc, {kOut, kR, c.mode, kS});
    const std::string what = !rec.calls().empty() ? "record" : !play.calls().empty() ? "play" : "none";
    EXPECT_EQ(what, c.what);
    for (const auto* s : {&rec, &play})
      for (const auto& call : s->calls()) {
        EXPECT_EQ(call[0], kS);
        EXPECT_EQ(call[1], kR);
      }
  }
}

TEST_F(TamainControlsTest, PlaybackFillsTheRecordBeforeItIsRead) {
  // A recorded frame of analogue steering 32, throttle 5 and gear up,
  // then a second frame; played into record C with the stub.
  constexpr uint32_t kC = kControlC;
  guest_call(tamain_8002d38c, {kS, 0});
  sb(kR + kCrConnected, 1);
  sb(kR + kCrAnalogue, 3);
  sh(kR + kCrBits, 0x0020);
  sb(kR + kCrSteer, 32);
  sb(kR + kCrThrottle, 5);
  guest_call(tamain_80020bdc, {kOut, kR, 1, kS});
  guest_call(tamain_80020bdc, {kOut, kR, 1, kS});
  guest_call(tamain_8002d7e4, {kS});
  guest_call(tamain_8002d38c, {kS, 1});
  guest_call(tamain_80020bdc, {kOut, kC, 2, kS});
  EXPECT_EQ(int16_t(lhu(kOut + kDiSteer)), -64 * 32);
  EXPECT_EQ(lhu(kOut + kDiThrottle), curve(5));
  EXPECT_EQ(int8_t(lbu(kOut + kDiGear)), 1);
}

}  // namespace
