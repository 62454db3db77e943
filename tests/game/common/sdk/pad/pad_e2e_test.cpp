// The controller library through the real run time: vertical blanks
// delivered by the scheduler, the BIOS walking chain 2 into the driver
// (the interrupt manager started, so the BIOS leaves the blank to it), the
// run time's pad answering from a scripted host report, and the module and
// the decoding reading the buffers as the game does each frame.
#include "game/common/sdk/pad/pad_input.h"
#include "pad_e2e_test.routines.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "runtime/bios.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/pad/pad_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/kit/port_kit.h"

#include <vector>

namespace {

constexpr uint32_t kInput = 0x80110300;

class PadEndToEndTest : public PadRunTest {
 protected:
  void SetUp() override {
    PadRunTest::SetUp();
    guest_call(tamain_8007a754, {kInput});
  }
  // One frame of the game: a vertical blank, then the module's update and
  // the decode of slot 0.
  void frame() { pad_frame(tamain_8007a924, tamain_8007a7b4, tamain_8007a7f4, kInput); }
  int frames_until_identified(int limit) {
    return ::frames_until_identified(kRec0, limit, [this] { frame(); });
  }
};

TEST_F(PadEndToEndTest, DigitalThenAnalogReportsReachTheBufferAndPadInputAndTheMotorsRun) {
  EXPECT_FALSE(g_bios.clear_pad);
  pad_report({0x00, 0x41, 0xF7, 0xFF});  // the fourth button held
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(get_bytes(kBuf0, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(get_bytes(kBuf1, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0008u);
  EXPECT_EQ(lw(kCtlState), (1u << 8) | 1u);
  ASSERT_GT(frames_until_identified(30), 0);
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0004u);  // digital mode
  EXPECT_EQ(lbu(kRec0 + kPortActuatorTotal), 2u);

  pad_report({0x00, 0x73, 0xFF, 0xFE, 0x10, 0x20, 0x30, 0x40});
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(get_bytes(kBuf0, 8), (std::vector<uint8_t>{0x00, 0x73, 0xFF, 0xFE, 0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0100u);
  EXPECT_EQ(lbu(kCtlState + 8), 0x73u);
  ASSERT_GT(frames_until_identified(30), 0);  // identified again as the analog pad
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0007u);
  EXPECT_EQ(get_bytes(kBuf1, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(lbu(kCtlState + 16 + 1), 2u);  // kind: the actuator count

  guest_call(tamain_8007a730, {0, 1, 200});
  int frames = 0;
  while (g_motor_weak != 1.0f && frames < 12) {
    frame();
    ++frames;
  }
  EXPECT_LT(frames, 12);
  EXPECT_EQ(g_motor_weak, 1.0f);
  EXPECT_FLOAT_EQ(g_motor_strong, 200.0f / 255.0f);
  EXPECT_EQ(lbu(kCtlState + 16 + 2), 0u);
  EXPECT_EQ(lbu(kRec0 + kPortState), 6u);
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0x00, 0x73}));
}

TEST_F(PadEndToEndTest, AnEmptyPortFailsWithin400UnitsAndMarksItsBuffer) {
  ScriptedPort empty(0);  // answers nothing
  sb(kBuf0, 0x00);
  uint64_t before = g_cpu.cycles;
  guest_call(tamain_800805bc);
  uint64_t took = g_cpu.cycles - before;
  // Each port: the select delay, one byte's transfer, then 400 units.
  EXPECT_LT(took, 2u * (145 + 70 + 400 + 20) * 8);
  EXPECT_GT(took, 2u * 400 * 8);
  EXPECT_EQ(get_bytes(kBuf0, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  EXPECT_EQ(lw(kRec0 + kPortFailures), 1u);
  EXPECT_EQ(lw(kRec1 + kPortFailures), 1u);
  EXPECT_EQ(lhu(kSioBaudReg), 0x0088u);
}

}  // namespace
