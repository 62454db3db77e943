// The pad chain through the run time's controller port with the host's own
// services: the screen choice turns Circle into Triangle where Circle means
// back, and leaves it alone elsewhere, over the game's own screens and in
// both preservation modes. Guest records are synthetic.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "host/host_headless.h"
#include "host/runtime_links.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace fe_kit;

constexpr uint32_t kData = 0x1F801040, kCtrl = 0x1F80104A;

class PadChainTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    forget_screens();
    g_rt_services = host_runtime_services();
  }
  void TearDown() override {
    headless_set_pad(0, nullptr, 0);
    g_rt_services = runtime_default_services();
    forget_screens();
    config_reset_for_tests();
  }

  // Runs the clock to the port's next event (a few hundred cycles: the
  // frame, and so the screen, stays).
  void step() {
    ASSERT_NE(g_events[EV_SIO], kIdle);
    g_cpu.cycles = g_events[EV_SIO];
    rt_event(&g_cpu);
  }

  // The second button byte the game reads for a digital pad reporting `hi`
  // (Circle is bit 5 of the second byte, Triangle bit 4; active low).
  uint8_t second_byte(uint8_t hi) {
    const std::vector<uint8_t> report = {0x00, 0x41, 0xFF, hi};
    headless_set_pad(0, report.data(), int(report.size()));
    sh(kCtrl, 0x1003);
    uint8_t got = 0;
    for (uint8_t b : {0x01, 0x42, 0x00, 0x00, 0x00}) {
      sb(kData, b);
      step();  // the answer
      got = uint8_t(lbu(kData));
      if (g_events[EV_SIO] != kIdle) step();  // its acknowledgement
    }
    sh(kCtrl, 0);
    return got;
  }
};

constexpr uint8_t kCircle = 0xDF, kTriangle = 0xEF, kNothing = 0xFF;

TEST_F(PadChainTest, CircleIsTriangleWhereItMeansBack) {
  // The manufacturer screen, drawn: Circle reaches the game as Triangle, and
  // a held Triangle or nothing pressed pass as they are.
  show_screen(3);
  std::vector<FeOp> ops;
  ASSERT_TRUE(fe_build(ops, 1920, 1080));
  EXPECT_EQ(second_byte(kCircle), kTriangle);
  EXPECT_EQ(second_byte(kTriangle), kTriangle);
  EXPECT_EQ(second_byte(kNothing), kNothing);
  EXPECT_EQ(second_byte(0xCF), kTriangle);  // both held: Triangle alone

  // The title screen: Circle is the game's.
  next_frame();
  g_title_items_vblank = int64_t(g_cpu.cycles / kFrameCycles);
  ASSERT_EQ(fe_screen(), 8);
  EXPECT_EQ(second_byte(kCircle), kCircle);
}

TEST_F(PadChainTest, CircleIsTheGamesOverItsOwnScreenAndInPreservation) {
  // The arcade menu's fade, even with no menu of ours kept: the fade is
  // ours, and Circle is the game's on it.
  no_redraw_to_show();
  std::vector<FeOp> ops;
  ASSERT_TRUE(fe_build(ops, 1920, 1080));
  EXPECT_EQ(second_byte(kCircle), kCircle);
  for (int mode : {1, 2}) {
    forget_screens();
    config_original_game(mode);
    next_frame();
    make_resident("taos", taos_sig);
    plant_top(0x8004e42c);
    sb(kArcadeMode, 0);
    ASSERT_EQ(fe_screen(), 0) << mode;
    EXPECT_FALSE(fe_build(ops, 1920, 1080)) << mode;
    EXPECT_EQ(second_byte(kCircle), kCircle) << mode;
    config_reset_for_tests();
  }
}

}  // namespace
