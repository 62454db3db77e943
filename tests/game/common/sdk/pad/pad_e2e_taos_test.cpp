// taos's controller library through the real run time: the interrupt
// manager started as taos's main starts it, then the controller start, which
// starts the library and links its driver into the BIOS's interrupt chain;
// vertical blanks from the scheduler run the driver against the run time's
// pad, answering a scripted host report, and each frame the module's update
// and the title's pad read take the bytes as the game does. taos's data is
// synthetic (plausible, not the disc's): the register cells naming the
// console's registers, the transfer steps, the button-repeat default, the
// actuator alignment table and the actuator query's jump table.
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_port.h"
#include "pad_e2e_taos_test.routines.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/taos/taos_kit.h"

#include <vector>

namespace {

// taos's cells of the controller library and module.
constexpr uint32_t kRec0 = 0x80076b4c;
constexpr uint32_t kBuf0 = 0x8007ab40, kCopy = 0x8007abc0, kCtlState = 0x8007aae0;
constexpr uint32_t kAlignTable = kTaosAlignTable;
constexpr uint32_t kInput = 0x80075790;  // the title's pad record

class PadTaosEndToEndTest : public TaosMainTest {
 protected:
  void SetUp() override {
    TaosMainTest::SetUp();
    pad_run_begin();
    start_taos_pads();
    guest_call(taos_8003aaf8, {kInput});                    // the title's pad record
  }
  void TearDown() override {
    pad_run_end();
    TaosMainTest::TearDown();
  }
  // One frame of the title: a vertical blank, the module's update, port 1
  // read into the pad record.
  void frame() { pad_frame(taos_8003acc8, taos_8003ab58, taos_8003ab98, kInput); }
  int frames_until_identified(int limit) {
    return ::frames_until_identified(kRec0, limit, [this] { frame(); });
  }
};

TEST_F(PadTaosEndToEndTest, DigitalThenAnalogPadsReachTheCopyAndTheDecodeAndTheMotorsRun) {
  EXPECT_EQ(lw(0x80073afc), 1u);  // started
  pad_report({0x00, 0x41, 0xF7, 0xFF});  // Start held
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(get_bytes(kBuf0, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(get_bytes(kCopy, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(get_bytes(kCopy + 64, 2), (std::vector<uint8_t>{0xFF, 0x00}));  // nothing in port 2
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0008u);                                 // Start
  EXPECT_EQ(lw(kCtlState), (1u << 8) | 1u);  // port 1 answered, slot 0 present
  ASSERT_GT(frames_until_identified(30), 0);
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0004u);  // digital

  pad_report({0x00, 0x73, 0xF7, 0xFF, 0x10, 0x20, 0x30, 0x40});
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(get_bytes(kCopy, 8), (std::vector<uint8_t>{0x00, 0x73, 0xF7, 0xFF, 0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0008u);
  EXPECT_EQ(lbu(kCtlState + 8), 0x73u);  // slot 0's type byte
  ASSERT_GT(frames_until_identified(30), 0);  // identified again as the analog pad
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0007u);
  EXPECT_EQ(lbu(kCtlState + 16 + 1), 2u);  // kind: the actuator count the query gives
  // the query's jump table: item 3 of actuator 0 is byte 2 of its entry
  uint32_t entry = lw(kRec0 + 4);
  EXPECT_EQ(guest_call(taos_8003e460, {0, 0, 3}).v0, lbu(entry + 2));

  // the game's output: the alignment asked for, then both motors' values
  const uint32_t values = 0x80110000;
  sb(values, 1);
  sb(values + 1, 200);
  EXPECT_EQ(guest_call(taos_8003e5dc, {0, kAlignTable}).v0, 1u);
  guest_call(taos_8003e65c, {0, values, 2});
  int frames = 0;
  while (g_motor_weak != 1.0f && frames < 12) {
    frame();
    ++frames;
  }
  EXPECT_LT(frames, 12);
  EXPECT_EQ(g_motor_weak, 1.0f);
  EXPECT_FLOAT_EQ(g_motor_strong, 200.0f / 255.0f);
  EXPECT_EQ(lbu(kRec0 + kPortState), 6u);
}

}  // namespace
