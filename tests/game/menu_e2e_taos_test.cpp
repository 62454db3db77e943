// taos's options branch through the real run time: the interrupt manager and
// the controller library started as taos's main starts them, the branch's
// screen run on the real frame-loop runner paced by vertical blanks through
// the system module's handler list, the pad read each frame from the run time's pad answering a scripted report, and
// the menu framework's logic, slides and screen drawer. The options menu's
// descriptor is a test root whose input pushes the closing screen on a newly
// pressed cross; its draw handler notes the brightness it is given. The
// branch's own set-up, the display, text and GPU routines under the frame
// engine and the drawing services below the screen drawer are stand-ins;
// taos's tables are synthetic (plausible, not the disc's).
#include "game/common/menu_work.h"
#include "game/common/pad_input.h"
#include "menu_e2e_taos_test.routines.h"
#include "tests/game/pad_run.h"
#include "tests/game/taos_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kBase = 0x8004dde0, kClosing = 0x8004ddfc, kOptionsMenu = 0x8004e82c;
constexpr uint32_t kRootInput = 0x80005000, kRootDraw = 0x80005010, kEmpty = 0x800146ac;
constexpr uint32_t kTitle = 0x80121000, kSegmentEntries = 0x80140000, kPrims = 0x80150000;
constexpr uint32_t kBtnCross = 0x4000;

class MenuRunTaosTest : public TaosMainTest {
 protected:
  void SetUp() override {
    TaosMainTest::SetUp();
    pad_run_begin();
    start_taos_pads();
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);  // the system module: the vertical-blank list
    // synthetic tables: results 1 back, 3 start the pushed screen, 7 end the
    // run, the rest nothing; slide 4 draws the pushed screen from above
    const uint32_t acts[8] = {0x80014690, 0x800145bc, 0x80014690, 0x80014660,
                              0x80014690, 0x80014690, 0x80014690, 0x800145a0};
    for (uint32_t i = 0; i < 8; ++i) sw(0x8004ba3c + 4 * i, acts[i]);
    const uint32_t cases[5] = {0x8001418c, 0x80014210, 0x8001424c, 0x800141dc, 0x800141a0};
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004ba14 + 4 * i, cases[i]);
    screen(kBase, 0x80017c5c, kEmpty, 0x80017ccc, 0x80017ce8, 0);
    screen(kClosing, 0x80017d08, kEmpty, 0x80017d3c, kEmpty, 0);
    screen(kOptionsMenu, kRootInput, kRootDraw, kEmpty, kEmpty, kTitle);
    put_str(kTitle, "OPTIONS");
    sw(0x8007a0d4, kPrims);
  }
  void TearDown() override {
    pad_run_end();
    TaosMainTest::TearDown();
  }
  static void screen(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume, uint32_t title) {
    sw(d + kScreenTitle, title);
    sw(d + kScreenInput, input);
    sw(d + kScreenDraw, draw);
    sw(d + kScreenInit, init);
    sw(d + kScreenResume, resume);
  }

  int frame_ = 0;  // frames the runner has started
  // The branch's set-up and the CD music around the run.
  StandIn set_up_{TA_SLOT(taos_80013170)}, music_file_{TA_SLOT(taos_80029d84)}, cd_stop_{TA_SLOT(taos_8002baa8)};
  // The display, text and buffers of the screen set-up; the menu's segment
  // in the ordering table at a place of the test's.
  StandIn buffers_{TA_SLOT(taos_8002a114)}, mode_{TA_SLOT(taos_8002a15c)}, clear_{TA_SLOT(taos_8002a384)};
  StandIn text_setup_{TA_SLOT(taos_8002c240)};
  StandIn segment_{TA_SLOT(taos_8002a3d0), [](CPU*) { sw(kMW + kMenuLayerDrawn, kSegmentEntries); }};
  // The frame engine's GPU side; each frame begins with the buffer step.
  StandIn display_{TA_SLOT(taos_8002f408)}, sync_{TA_SLOT(taos_80046644)}, swap_{TA_SLOT(taos_8002f45c)};
  StandIn draw_start_{TA_SLOT(taos_8002f4e4)};
  // (a run that never ends is ended at frame 400, to fail rather than hang)
  StandIn prepare_{TA_SLOT(taos_8002f430), [this](CPU*) {
    if (++frame_ >= 400) sb(kMW + kMenuEndRun, 1);
  }};
  // The drawing services under the screen drawer.
  StandIn font_{TA_SLOT(taos_8002b484)}, width_{TA_SLOT(taos_8002b5f4), 96}, string_{TA_SLOT(taos_8002b704)};
  StandIn area_{TA_SLOT(taos_8002e744)};
};

TEST_F(MenuRunTaosTest, TheOptionsRootPushesTheClosingScreenOnCrossAndTheRunEndsTwentyFourFramesLater) {
  pad_report({0x00, 0x41, 0xFF, 0xFF});
  int press_frame = 0, press_at = 40;
  std::vector<uint32_t> live, brightness;
  StandIn input(kRootInput, [&](CPU* cpu) {
    live.push_back(lbu(kMW + kMenuInputLive));
    if (frame_ == press_at) pad_report({0x00, 0x41, 0xFF, 0xBF});  // cross held from here on
    cpu->v0() = 0;
    if (lbu(kMW + kMenuInputLive) && (lhu(kMW + kMenuPad1 + kPadPressed) & kBtnCross)) {
      press_frame = frame_;
      cpu->v0() = ta_call(cpu, taos_80013c00, kCallRa, kClosing) == 0 ? 3 : 0;
    }
  });
  StandIn draw(kRootDraw, [&](CPU* cpu) { brightness.push_back(arg<4>(cpu)); });

  guest_call(taos_80013398);

  ASSERT_GT(press_frame, press_at);
  EXPECT_EQ(frame_, press_frame + 24);  // the frame the closing screen's countdown ran out
  // each frame waited for its vertical blank (the runner's count of the run)
  EXPECT_GE(lw(0x80079fb0 + 4), uint32_t(frame_ - 1));
  EXPECT_EQ(lw(kMW + kMenuStack + 4), kOptionsMenu);
  EXPECT_EQ(lbu(kMW + kMenuTop), 2u);
  EXPECT_EQ(set_up_.calls().size(), 1u);
  EXPECT_EQ(set_up_.calls()[0][0], 0u);
  EXPECT_EQ(cd_stop_.calls().size(), 2u);
  // the root takes input from frame 22 (its input runs from frame 2)
  ASSERT_GE(live.size(), 21u);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(live[i], 0u) << "frame " << i + 2;
  EXPECT_EQ(live[20], 1u);
  // the slide-in from above: frame k shows the root 240 - 12 (k - 1) pixels up,
  // at 255 x (180 - min(offset, 180)) / 180
  ASSERT_GE(brightness.size(), 22u);
  for (int k = 1; k <= 22; ++k) {
    int offset = k <= 21 ? 240 - 12 * (k - 1) : 0;
    uint32_t want = uint32_t(255 * (180 - (offset < 180 ? offset : 180)) / 180);
    EXPECT_EQ(brightness[k - 1], want) << "frame " << k;
  }
  // the closing screen's slide fades the root out again
  EXPECT_EQ(brightness.back(), 0u);
}

}  // namespace
