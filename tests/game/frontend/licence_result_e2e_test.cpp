// The licence result panel of the race executable drawn by its translated
// routines, frame after frame on the run time's clock, its texts through
// the real string routine and glyph loop (whose hook tells the HD screens)
// on a synthetic font: the screen choice picks the HD result page while the
// panel is drawn and for four frames after, the page's list is the one the
// frame build gives, with the captured time and verdict; in either
// preservation mode nothing is captured and the game's picture stays.
// Stood in: the panel's frame lines and boxes, the sound and the time text
// (the game's format is the disc's; "1:23:456" here). Texts, records and the
// font are synthetic.
#include "frontend/fe_canvas.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/race_entry.h"
#include "licence_result_e2e_test.routines.h"
#include "runtime/hooks.h"
#include "settings/config.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

namespace mf = menu_font;

constexpr uint32_t kOutcome = 0x8008f8d7, kMeasured = 0x800bf55c;
constexpr uint64_t kFirst = 2000, kDrawn = 40;  // the panel's first frame, and how many it is drawn

std::vector<std::string> texts_of(const std::vector<FeOp>& ops) {
  std::vector<std::string> out;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText) out.push_back(it.text);
  return out;
}
bool has(const std::vector<std::string>& texts, const std::string& s) {
  for (const std::string& t : texts)
    if (t == s) return true;
  return false;
}

class LicenceResultEndToEnd : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    config_reset_for_tests();
    g_original_game = 0;
    ta_screens_reset();
    fe_screen_reset();
    fe_build_reset();
    mf::plant();
    sw(kHudWord, mf::kOt);
    put_str(0x800bc310, "B-2 STOP");  // the test's title line
    put_str(0x800bd95f, "Class B");
    tamain_kit::plant_result_texts();
    sw(kMeasured, 83456);
  }
  void TearDown() override {
    g_original_game = 0;
    g_cfg.preservation = 0;
    ta_screens_reset();
    fe_screen_reset();
    fe_build_reset();
    TamainTest::TearDown();
  }

  // One frame of the run: the panel drawn (while `drawn`), then the
  // screen choice and the frame build as the renderer asks them.
  struct Frame {
    uint64_t n;
    int screen;
    bool built;
    std::vector<std::string> texts;
    std::vector<std::string> page;  // the result page's own texts at that moment
  };
  Frame frame(uint64_t n, bool drawn) {
    g_cpu.cycles = n * kFrameCycles + 100;
    if (drawn) guest_call(tamain_8002a124);
    Frame f{n, fe_screen(), false, {}, {}};
    std::vector<FeOp> ops;
    f.built = fe_build(ops, 1920, 1080);
    f.texts = texts_of(ops);
    std::vector<FeOp> page;
    FeCanvas c(page, 1920, 1080);
    ta_result_build(c);
    f.page = texts_of(page);
    return f;
  }
  std::vector<Frame> run() {
    std::vector<Frame> out;
    for (uint64_t n = kFirst; n < kFirst + kDrawn + 10; ++n) out.push_back(frame(n, n < kFirst + kDrawn));
    return out;
  }

  StandIn time_{TA_SLOT(tamain_8006ca30), [](CPU* cpu) {
                  put_str(cpu->a0(), "1:23:456");
                  cpu->v0() = cpu->a0();
                }};
  StandIn fill_{TA_SLOT(tamain_8006f4d0)};
  StandIn outline_{TA_SLOT(tamain_8006f604)};
  StandIn line_{TA_SLOT(tamain_8006f5b4)};
  StandIn area_{TA_SLOT(tamain_8006f478)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  StandIn sound_{TA_SLOT(tamain_8003136c)};
};

TEST_F(LicenceResultEndToEnd, ThePanelIsTheHdResultPageUntilFiveFramesAfterItsLastDrawing) {
  for (int8_t outcome : {int8_t(1), int8_t(-1)}) {
    SCOPED_TRACE(int(outcome));
    sb(kOutcome, uint32_t(outcome));
    const bool pass = outcome == 1;
    const std::vector<Frame> frames = run();
    for (const Frame& f : frames) {
      SCOPED_TRACE(f.n);
      const bool up = f.n < kFirst + kDrawn + 4;  // drawn in this frame or one of the four before
      EXPECT_EQ(f.screen, up ? 14 : 0);
      EXPECT_EQ(f.built, up);
      if (!up) continue;
      // The frame's list is the page's: the captured time as the page shows
      // it, the verdict, and from the second frame (the title line's frame
      // turned over) the test the title names.
      EXPECT_EQ(f.texts, f.page);
      EXPECT_TRUE(has(f.texts, "1'23.456"));
      EXPECT_TRUE(has(f.texts, pass ? "PASS" : "FAIL"));
      EXPECT_FALSE(has(f.texts, pass ? "FAIL" : "PASS"));
      EXPECT_TRUE(has(f.texts, "TEST RESULTS"));
      if (f.n == kFirst) continue;
      EXPECT_TRUE(has(f.texts, "B-2 STOP"));
      EXPECT_TRUE(has(f.texts, "Starting and stopping 2"));
    }
    EXPECT_EQ(g_result_time, "1:23:456");
    EXPECT_EQ(g_result_pass, pass);
    EXPECT_EQ(g_result_seen, kFirst + kDrawn - 1);
  }
}

TEST_F(LicenceResultEndToEnd, TheMeasuredTimeAnHourOrMoreDrawsNoTimeBox) {
  sb(kOutcome, 1);
  sw(kMeasured, 3600000);
  const Frame f = frame(kFirst, true);
  EXPECT_EQ(f.screen, 14);
  EXPECT_EQ(g_result_time, "");
  EXPECT_FALSE(has(f.texts, "TIME"));
  EXPECT_TRUE(has(f.texts, "PASS"));
}

TEST_F(LicenceResultEndToEnd, InEitherPreservationModeTheGamesPanelStays) {
  sb(kOutcome, 1);
  for (int32_t level : {1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    g_cfg.preservation = 1;
    ta_screens_reset();
    for (const Frame& f : run()) {
      EXPECT_EQ(f.screen, 0) << f.n;
      EXPECT_FALSE(f.built) << f.n;
    }
    EXPECT_EQ(g_result_seen, kNever);
  }
}

}  // namespace
