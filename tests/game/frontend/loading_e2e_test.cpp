// The race executable's loading screen with the HD front end on, end to
// end: tamain resident, its first display (the loading text as the scene's
// draw slot) through the real frame-loop runner, its vertical blanks from
// the interrupt layer, the GPU renderer on a recording device and the
// host's services. The display and text routines stand in, as in the first
// display's own run; the course's first drawing is the track mark its hook
// leaves.
#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "loading_e2e_test.routines.h"
#include "tests/game/common/engine/frame_kit.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/common/slot_log.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

class LoadingE2e : public FrameRunTest {
 protected:
  void SetUp() override {
    FrameRunTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    record(TA_SLOT(tamain_80078a90), 'S');  // display start
    record(TA_SLOT(tamain_8006f8e0), 'p');  // buffer preparation
    record(TA_SLOT(tamain_80086b5c), 's');  // drawing sync
    record(TA_SLOT(tamain_80078b40), 'd');  // drawing start
    record(TA_SLOT(tamain_80078ab8), 'w');  // buffer swap
    // The first display's set-up: buffers, prims, screen mode, background,
    // display, font.
    record(TA_SLOT(tamain_8006f058), 'b');
    record(TA_SLOT(tamain_8006f080), 'r');
    record(TA_SLOT(tamain_8006ed7c), 'm');
    record(TA_SLOT(tamain_8006f0b0), 'g');
    record(TA_SLOT(tamain_8006ef94), 'y');
    record(TA_SLOT(tamain_8006ecec), 'f');
    // The loading text's routines: width, font size, colour, table, draw.
    text_.emplace();
    text_->add(TA_SLOT(tamain_8006c8e0), "width", 200);
    text_->add(TA_SLOT(tamain_8006c770), "size");
    text_->add(TA_SLOT(tamain_8006c854), "colour");
    text_->add(TA_SLOT(tamain_8006f018), "table", 0x80130000);
    text_->add(TA_SLOT(tamain_8006c9f0), "draw", 0, [this](CPU*) { drawn_at_.push_back(g_cpu.cycles / kFrameCycles); });
    ta_track_vblank_reset();
    run_.start(1920, 1080);
    run_.dev->on_begin = [this] { run_.forget_frame(); };
    run_.dev->on_present = [this] {
      const uint64_t n = g_cpu.cycles / kFrameCycles;
      screens_.push_back({n, fe_screen(), run_.ops_hold({"TORVI ANCALA", "Get ready"}),
                          run_.dev->overlay_draws.size()});
    };
  }
  void TearDown() override {
    text_.reset();
    run_.stop();
    g_original_game = 0;
    ta_track_vblank_reset();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    FrameRunTest::TearDown();
  }

  struct Shown {
    uint64_t n;
    int screen;
    bool card;  // the loading card's title and subtitle were built
    size_t overlays;
  };
  // The screen of frame n, -1 when it was not composed.
  int screen_at(uint64_t n) const {
    for (const Shown& s : screens_)
      if (s.n == n) return s.screen;
    return -1;
  }

  // The first display and its three loading texts.
  void first_display() {
    guest_call(tamain_8002895c);
    ASSERT_EQ(drawn_at_.size(), 3u);
  }
  // Vertical blanks up to and with the one of frame n.
  static void run_to_frame(uint64_t n) {
    while (g_cpu.cycles / kFrameCycles < n) run_vblanks(1);
  }

  GpuRun run_;
  std::optional<SlotLog> text_;
  std::vector<uint64_t> drawn_at_;  // the frames the loading text was drawn in
  std::vector<Shown> screens_;
};

// The executable's first 90 frames are held as its loading screen (no text
// yet); then each of the first display's three loading texts stamps screen
// 7 from the frame after it for 7 frames, the loading card built each time.
// The course's first drawing in between ends the hold, so the screen goes
// 7 frames after the last text.
TEST_F(LoadingE2e, EachLoadingTextStampsTheLoadingScreenForSevenFrames) {
  run_vblanks(120);
  first_display();
  const uint64_t last = drawn_at_.back();
  run_to_frame(last + 1);
  ta_track_drawn(last + 1);
  run_vblanks(20);

  ASSERT_FALSE(screens_.empty());
  const uint64_t first = screens_.front().n;
  EXPECT_GT(drawn_at_[0], first + 90);
  for (const Shown& s : screens_) {
    SCOPED_TRACE(testing::Message() << "frame " << s.n << " (" << s.n - first << " in)");
    const bool start = s.n < first + 90, stamped = s.n > drawn_at_[0] && s.n <= last + 6;
    EXPECT_EQ(s.screen, start || stamped ? 7 : 0);
    if (s.screen == 7) {
      EXPECT_TRUE(s.card);
      EXPECT_GT(s.overlays, 0u);
    }
  }
  EXPECT_EQ(screen_at(last + 6), 7);
  EXPECT_EQ(screen_at(last + 7), 0);
}

// With the course not drawn yet the loading screen is held after the last
// text's 7 frames, and goes the frame after the course's first drawing.
TEST_F(LoadingE2e, TheLoadingScreenIsHeldUntilTheCourseShows) {
  run_vblanks(120);
  first_display();
  const uint64_t last = drawn_at_.back(), course = last + 60;
  run_to_frame(course);
  ta_track_drawn(course);
  run_vblanks(10);
  for (const Shown& s : screens_)
    if (s.n > drawn_at_[0]) {
      EXPECT_EQ(s.screen, s.n <= course ? 7 : 0) << s.n;
    }
  EXPECT_EQ(screen_at(course), 7);
  EXPECT_EQ(screen_at(course + 1), 0);
}

// The same run in either preservation mode: the game's own loading text is
// drawn and nothing of ours is chosen.
TEST_F(LoadingE2e, InBothPreservationModesTheGamesOwnLoadingTextShows) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    if (mode == 2) {
      TearDown();
      SetUp();
      screens_.clear(), drawn_at_.clear();
    }
    config_original_game(mode);
    run_vblanks(20);
    first_display();
    run_vblanks(20);
    EXPECT_EQ(g_load_vblank, -1);
    for (const Shown& s : screens_) {
      EXPECT_EQ(s.screen, 0) << s.n;
      EXPECT_EQ(s.overlays, 0u) << s.n;
    }
  }
}

}  // namespace
