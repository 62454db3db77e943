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
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "menu_e2e_taos_test.routines.h"
#include "tests/game/taos/taos_menu_run_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kEmpty = kMenuRunEmpty;
constexpr uint32_t kRootInput = 0x80005000, kRootDraw = 0x80005010;
constexpr uint32_t kTitle = 0x80121000;
constexpr uint32_t kBtnCross = 0x4000;

class MenuRunTaosTest : public TaosMenuRunTest {
 protected:
  MenuRunTaosTest() : TaosMenuRunTest(TA_SLOT(taos_80013170)) {}
  void SetUp() override {
    TaosMenuRunTest::SetUp();
    start_taos_pads();
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);  // the system module: the vertical-blank list
    plant_menu_framework();
    screen(kOptionsMenu, kRootInput, kRootDraw, kEmpty, kEmpty, kTitle);
    put_str(kTitle, "OPTIONS");
  }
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
      cpu->v0() = ta_call(cpu, taos_80013c00, kCallRa, kClosingScreen) == 0 ? 3 : 0;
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
