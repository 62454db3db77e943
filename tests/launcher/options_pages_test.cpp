// The settings pages inside taos's options screen: the pad filter's page
// flips, row moves, value changes, the Back press handed to the game and the
// reset when the screen goes; the binding capture over the stand-in devices;
// the binding texts; and the page layout in game pixels. The options screen's
// records are synthetic, planted where taos keeps them; sounds are played
// through the front end's queue into a recorder at taos's effect routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/custom_race_showroom.h"
#include "frontend/fe_canvas.h"
#include "frontend/pad_filters.h"
#include "game/common/menus/menu_work.h"
#include "host/input.h"
#include "host/input_devices_headless.h"
#include "host/runtime_links.h"
#include "launcher/launcher_services.h"
#include "launcher/options_pages.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/taos_resident.h"
#include "tests/launcher/launcher_kit.h"

namespace {

using namespace options;

std::vector<uint32_t> effects;
void effect(CPU* c) { effects.push_back(c->a0()); }
void noop(CPU*) {}
const FuncEntry kTaos[] = {{0x80010000, noop}, {0x8001409c, effect}};

void taos_resident(bool on) { taos_resident(on ? kTaos : nullptr, 2); }

// A synthetic menu work record and the five page items of the options list.
constexpr uint32_t kWork = 0x80100000, kItems = 0x80101000, kList = 0x8004e81c;
constexpr uint16_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr uint16_t kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;

HostHidPad g_hid;
HostWheel g_wheel;

class PagesTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    here = std::filesystem::current_path();
    std::filesystem::current_path(s.dir);
    lkit::fresh_settings(s);
    config_load("tarecomp.ini");  // the built-in bindings under an empty file
    taos_resident(true);
    on_options(0x8004e82c);
    game_list(1);
    fake_input_reset();
    input_reset_for_tests();
    saved = g_launcher_host;
    g_launcher_host = host_launcher_services();
    g_hid = {};
    g_wheel = {};
    g_launcher_host.hid_pad = [](HostHidPad& o) { o = g_hid; };
    g_launcher_host.wheel_input = [](HostWheel& o) { o = g_wheel; };
    options_pages_reset();
    g_pages.clear();
    fe_play_se(-1);
    effects.clear();
  }
  void TearDown() override {
    options_pages_reset();
    g_pages.clear();
    g_launcher_host = saved;
    fe_play_se(-1);
    taos_resident(false);
    g_cfg.preservation = 0;
    g_isolate_cache = false;
    std::filesystem::current_path(here);
    config_reset_for_tests();
  }
  static void on_options(uint32_t descriptor, uint32_t top = 2) {
    sw(kCurrentMenuWork, kWork);
    sb(kWork + kMenuTop, top);
    sw(kWork + kMenuStack + 4 * top, descriptor);
  }
  // The game resting on its page `cursor`.
  static void game_list(int cursor) {
    sb(kList + 0, 5);
    sb(kList + 1, uint32_t(cursor));
    sh(kList + 2, 320);
    sw(kList + 8, kItems);
    sb(kList + 12, 0);
    sb(kList + 13, uint32_t(cursor));
    sb(kList + 14, 0);
    sb(kList + 15, 0);
  }
  static void next_frame() { g_cpu.cycles = (g_cpu.cycles / kFrameCycles + 1) * kFrameCycles; }
  // One frame with the active-high buttons `held`: the filter, then the host's frame work.
  bool frame(uint16_t held = 0) {
    next_frame();
    return filter(held);
  }
  // A filter call within the current frame.
  bool filter(uint16_t held) {
    lo = uint8_t(~held & 0xFF), hi = uint8_t(~held >> 8);
    const bool took = options_pages_pad(lo, hi);
    options_pages_frame();
    return took;
  }
  // A press: down for a frame, then up.
  void press(uint16_t b) {
    frame(b);
    frame(0);
  }
  // The sounds queued last (-1 none), played as the options input plays them.
  int sound() {
    effects.clear();
    play_queued_se(&g_cpu);
    return effects.empty() ? -1 : int(effects.back());
  }
  // Opens settings page `page` from the game's second page, past its slide.
  void open(int page) {
    game_list(1);
    press(kRight);
    for (int p = 0; p < page; ++p) {
      for (int i = 0; i < 12; ++i) frame();
      press(kRight);
    }
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_EQ(g_page, page);
  }
  static std::string file() {
    std::ifstream f("tarecomp.ini");
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
  lkit::Scratch s;
  std::filesystem::path here;
  LauncherHostServices saved;
  uint8_t lo = 0, hi = 0;
};

// --- The filter ---

TEST_F(PagesTest, RightOnTheGamesSecondPageOpensTheFirstSettingsPageInNavigation) {
  EXPECT_TRUE(frame(kRight));
  EXPECT_EQ(g_page, 0);
  EXPECT_FALSE(g_edit);
  // Its first row is the "Game Mode" heading; the next is selected, not yet highlighted.
  ASSERT_EQ(g_pages[0].rows[0].kind, kRowHeading);
  EXPECT_EQ(g_row, 1);
  EXPECT_EQ(sound(), 1);
  EXPECT_EQ(lo, 0xFF);
  EXPECT_EQ(hi, 0xFF);
  EXPECT_TRUE(options_pages_active());
}

TEST_F(PagesTest, TheGameNeverWrapsPastItsOwnFirstTwoPages) {
  // A direction held while the game moves between its two pages reaches the
  // game only until it lands on the end page of that direction.
  struct Step {
    int cursor;
    uint16_t held;
    uint8_t first;  // as the game reads it
  } steps[] = {{0, kRight, uint8_t(~kRight)}, {1, kRight, 0xFF}, {1, kRight | kUp, uint8_t(~kUp)},
               {1, 0, 0xFF},                 {1, kLeft, uint8_t(~kLeft)}, {0, kLeft, 0xFF},
               {0, kLeft | kDown, uint8_t(~kDown)}};
  for (const Step& c : steps) {
    game_list(c.cursor);
    EXPECT_FALSE(frame(c.held));
    EXPECT_EQ(lo, c.first) << c.cursor << " " << c.held;
  }
  EXPECT_EQ(g_page, -1);
}

TEST_F(PagesTest, ASecondCallInAFrameHandlesNothingAndSwallowsAlike) {
  frame(kRight);
  ASSERT_EQ(g_page, 0);
  for (int i = 0; i < 12; ++i) frame();
  frame(kRight);
  EXPECT_EQ(g_page, 1);
  frame();
  for (int i = 0; i < 12; ++i) frame();
  // A new press seen by the frame's first call only.
  lo = hi = 0;
  EXPECT_TRUE(frame(kRight));
  EXPECT_EQ(g_page, 2);
  EXPECT_TRUE(filter(kRight));
  EXPECT_TRUE(filter(kLeft));
  EXPECT_EQ(g_page, 2);
  EXPECT_EQ(lo, 0xFF);
  EXPECT_EQ(hi, 0xFF);
}

TEST_F(PagesTest, AHeldDirectionFiresOnItsFirstFrameThenAfter25ThenEvery5) {
  open(3);  // Button Mapping: 21 rows, the first selectable 1
  press(kCross);
  ASSERT_TRUE(g_edit);
  std::vector<int> moved;
  int row = g_row;
  for (int f = 0; f < 41; ++f) {
    frame(kDown);
    if (g_row != row) moved.push_back(f);
    row = g_row;
  }
  EXPECT_EQ(moved, (std::vector<int>{0, 25, 30, 35, 40}));
}

TEST_F(PagesTest, UpFromTheFirstRowWrapsToResetAndScrollsItIntoView) {
  open(3);
  press(kCross);
  ASSERT_EQ(g_row, 1);
  press(kUp);
  EXPECT_EQ(g_row, 20);
  // 20 - 9: rows 12 to 20 under the pinned column titles.
  EXPECT_EQ(g_top, 11);
  EXPECT_EQ(sound(), 0);
  press(kDown);
  EXPECT_EQ(g_row, 1);
  EXPECT_EQ(g_top, 0);
}

TEST_F(PagesTest, TheRingRunsThroughTheGamesFirstTwoPages) {
  // Left on the first settings page: the game's second page, sliding in from the left.
  open(0);
  press(kLeft);
  EXPECT_EQ(g_page, -1);
  EXPECT_EQ(lbu(kList + 1), 1u);
  EXPECT_EQ(lbu(kList + 13), 7u);
  EXPECT_EQ(lbu(kList + 14), 1u);
  EXPECT_EQ(lbu(kList + 15), 0u);
  EXPECT_EQ(g_leave.page, 0);
  // The pad is swallowed until the game's slide has run.
  sb(kList + 14, 1);
  EXPECT_TRUE(frame(kRight));
  sb(kList + 14, 0);
  sb(kList + 13, 1);
  EXPECT_TRUE(frame());
  EXPECT_EQ(g_leave.page, -1);
  EXPECT_FALSE(frame());
  // Right on the last: the game's first page.
  open(4);
  frame(kRight);
  EXPECT_EQ(lbu(kList + 1), 0u);
  EXPECT_EQ(lbu(kList + 14), 2u);
  // The game's slide runs (the return has seen it start), then ends.
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(frame()) << i;
  sb(kList + 14, 0);
  EXPECT_TRUE(frame());
  EXPECT_EQ(g_leave.page, -1);
  // Left on the game's first page opens the last settings page.
  game_list(0);
  frame(kLeft);
  EXPECT_EQ(g_page, 4);
}

TEST_F(PagesTest, TheSteeringRowHasNoKeyboardColumn) {
  open(3);
  press(kCross);
  ASSERT_EQ(g_pages[3].rows[size_t(g_row)].bind, 0);
  press(kRight);
  EXPECT_EQ(g_col, 2);
  press(kLeft);
  EXPECT_EQ(g_col, 0);
  press(kLeft);
  EXPECT_EQ(g_col, 2);
  press(kDown);  // Gas: every column
  std::vector<int> cols;
  for (int i = 0; i < 3; ++i) {
    press(kRight);
    cols.push_back(g_col);
  }
  EXPECT_EQ(cols, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(sound(), 0);
}

// A synthetic page of a three-way choice and Quit Game.
struct Synthetic {
  int value = 0, quits = 0;
};
Synthetic syn;
Page synthetic_page() {
  Page p;
  p.title = "Test";
  p.rows.push_back(choice("Three", "", {"a", "b", "c"}, [] { return syn.value; }, [](int v) { syn.value = v; }));
  Row quit;
  quit.kind = kRowAction;
  quit.label = "Quit Game";
  quit.act = [](int dir) {
    if (dir != 0) return;
    if (g_exit_armed)
      ++syn.quits;
    else
      g_exit_armed = 1;
  };
  p.rows.push_back(quit);
  return p;
}

TEST_F(PagesTest, CrossStepsAChoiceForwardWithWrapAround) {
  struct Case {
    int v, want;
  } cases[] = {{0, 1}, {2, 0}, {-1, 1}, {9, 0}};
  g_pages = {synthetic_page()};
  open(0);
  press(kCross);
  for (const Case& c : cases) {
    syn.value = c.v;
    press(kCross);
    EXPECT_EQ(syn.value, c.want) << c.v;
    EXPECT_EQ(sound(), 5);
  }
}

TEST_F(PagesTest, AnyButtonButCrossDisarmsTheQuit) {
  syn = {};
  g_pages = {synthetic_page()};
  open(0);
  press(kCross);
  press(kDown);
  press(kCross);
  EXPECT_EQ(g_exit_armed, 1);
  press(kUp);  // disarms, and moves to the choice
  EXPECT_EQ(g_exit_armed, 0);
  press(kDown);
  press(kCross);
  press(kCross);
  EXPECT_EQ(syn.quits, 1);
  // Triangle leaves edit mode with the back sound.
  press(kTriangle);
  EXPECT_FALSE(g_edit);
  EXPECT_EQ(sound(), 3);
}

TEST_F(PagesTest, BackIsTriangleHeldEightFramesThenThreeReleased) {
  open(0);
  frame(kCircle);
  std::vector<uint8_t> seen = {hi};
  for (int f = 1; f < 12; ++f) {
    EXPECT_TRUE(frame());
    seen.push_back(hi);
  }
  const uint8_t held = 0xEF, none = 0xFF;
  EXPECT_EQ(seen, (std::vector<uint8_t>{held, held, held, held, held, held, held, held, none, none, none, none}));
  EXPECT_FALSE(g_inj.active);
  // The game has left its options screen: everything resets.
  on_options(0x8004e3f4);
  EXPECT_FALSE(frame());
  EXPECT_EQ(g_page, -1);
  EXPECT_FALSE(options_pages_active());
}

TEST_F(PagesTest, TheGamesExtraPagesAreHiddenAndLeftForItsFirst) {
  game_list(3);
  frame();
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(lbu(kItems + 12 * i) & 0x40, i >= 2 ? 0x40u : 0u) << i;
  EXPECT_EQ(lbu(kList + 1), 0u);
  EXPECT_EQ(lbu(kList + 13), 0u);
}

TEST_F(PagesTest, PreservationModesLeaveThePadAlone) {
  g_cfg.preservation = 1;
  game_list(1);
  EXPECT_FALSE(frame(kRight));
  EXPECT_EQ(g_page, -1);
  EXPECT_EQ(lo, uint8_t(~kRight));
  EXPECT_EQ(lbu(kItems + 24), 0u);
}

TEST_F(PagesTest, WildGuestStateCountsAsAnotherScreenAndWritesNothing) {
  struct Case {
    uint32_t work;
    uint32_t top;
  } cases[] = {{0xFFFFFFFF, 2}, {0x80200000, 2}, {0x8000FFFF, 2}, {kWork, 16}, {kWork, 0xFF}};
  for (const Case& c : cases) {
    open(0);
    sw(kCurrentMenuWork, c.work);
    if (c.work == kWork) sb(kWork + kMenuTop, c.top);
    std::vector<uint8_t> before(g_ram, g_ram + 0x200000);
    EXPECT_FALSE(frame(kRight)) << std::hex << c.work;
    EXPECT_EQ(g_page, -1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g_ram)) << std::hex << c.work;
    on_options(0x8004e82c);
  }
  // Items in the scratchpad: the game's pages untouched.
  options_pages_reset();
  game_list(3);
  sw(kList + 8, 0x1F800000);
  std::vector<uint8_t> scratch(g_scratch, g_scratch + 1024);
  frame();
  EXPECT_TRUE(std::equal(scratch.begin(), scratch.end(), g_scratch));
  EXPECT_EQ(lbu(kList + 1), 3u);
  // Stores isolated: leaving writes nothing.
  open(0);
  g_isolate_cache = true;
  press(kLeft);
  g_isolate_cache = false;
  EXPECT_EQ(lbu(kList + 13), 1u);
}

// --- Capture ---

class CaptureTest : public PagesTest {
 protected:
  // Starts capturing column `col` of the Button Mapping row of action `act`.
  void capture(int act, int col) {
    open(3);
    press(kCross);
    while (g_pages[3].rows[size_t(g_row)].bind != act) press(kDown);
    while (g_col != col) press(kRight);
    press(kCross);
    ASSERT_TRUE(capturing());
  }
  static std::string bound(const char* key) { return config_str(key, "?"); }
};

TEST_F(CaptureTest, AKeyHeldAtTheStartCountsOnlyAfterItsRelease) {
  fake_input().keys['G'] = true;
  capture(3, 1);
  fake_input().keys[1] = true;  // a mouse button: no name
  frame();
  EXPECT_TRUE(capturing());
  fake_input().keys['G'] = false;
  frame();
  EXPECT_TRUE(capturing());
  fake_input().keys['F'] = true;
  frame();
  EXPECT_FALSE(capturing());
  EXPECT_EQ(bound("input.d_cross"), "pad.a|wheel.b0|key.F");
  EXPECT_EQ(g_note, "Cross: F");
  EXPECT_NE(file().find("d_cross=pad.a|wheel.b0|key.F"), std::string::npos);
}

TEST_F(CaptureTest, EscCancelsAndIsNeverBound) {
  capture(3, 1);
  fake_input().keys[27] = true;
  frame();
  EXPECT_FALSE(capturing());
  EXPECT_EQ(g_note, "Unchanged.");
  EXPECT_EQ(bound("input.d_cross"), "pad.a|key.Z|wheel.b0");
  EXPECT_EQ(sound(), 3);
}

TEST_F(CaptureTest, AButtonTakenFromAnotherActionIsNamed) {
  fake_input().xpad_present[1] = true;
  capture(3, 0);
  fake_input().xpad[1].buttons = 0x4000;  // X
  frame();
  EXPECT_EQ(bound("input.d_cross"), "key.Z|wheel.b0|pad.x");
  EXPECT_EQ(bound("input.d_square"), "key.A|wheel.b1");
  EXPECT_EQ(g_note, "Cross: X  (no longer on Square)");
  EXPECT_EQ(sound(), 5);
}

TEST_F(CaptureTest, TriggersCountWhenTheyRiseFromRestToPressed) {
  struct Case {
    uint8_t from, to;
    bool taken;
  } cases[] = {{119, 181, true}, {120, 181, false}, {0, 180, false}, {0, 255, true}};
  for (const Case& c : cases) {
    fake_input().xpad_present[0] = true;
    fake_input().xpad[0] = {};
    fake_input().xpad[0].lt = c.from;
    capture(4, 0);
    fake_input().xpad[0].lt = c.to;
    frame();
    EXPECT_EQ(!capturing(), c.taken) << int(c.from) << " " << int(c.to);
    if (c.taken) {
      EXPECT_EQ(bound("input.d_square"), "key.A|wheel.b1|pad.lt");
    }
    fake_input().keys[27] = true;
    frame();
    fake_input().keys[27] = false;
    options_pages_reset();
  }
}

TEST_F(CaptureTest, SticksGiveHalvesAndSteeringWholeHorizontalAxes) {
  struct Case {
    int act;
    int16_t lx, ly;
    const char* key;
    const char* want;  // null: nothing taken
  } cases[] = {
      {1, 0, -26000, "input.gas", "pad.ly-"},  // 26000 / 32767 = 0.79; the column's others go
      {1, 0, 24000, "input.gas", nullptr},                   // 0.73
      {0, -30000, 0, "input.steer", "pad.lx"},
      {0, 0, 30000, "input.steer", nullptr},                 // no vertical axis steers
  };
  for (const Case& c : cases) {
    fake_input().xpad_present[0] = true;
    fake_input().xpad[0] = {};
    capture(c.act, 0);
    fake_input().xpad[0].lx = c.lx, fake_input().xpad[0].ly = c.ly;
    frame();
    if (c.want) {
      EXPECT_FALSE(capturing()) << c.want;
      // A column holds one binding after a capture.
      EXPECT_EQ(bound(c.key), c.want);
    } else {
      EXPECT_TRUE(capturing()) << c.lx << " " << c.ly;
    }
    options_pages_reset();
  }
}

TEST_F(CaptureTest, TheHidPadsTriggerMustCrossBothMarks) {
  struct Case {
    float from, to;
    bool taken;
  } cases[] = {{0.44f, 0.71f, true}, {0.45f, 0.71f, false}, {0.0f, 0.7f, false}};
  for (const Case& c : cases) {
    g_hid = {};
    g_hid.connected = true;
    g_hid.r2 = c.from;
    capture(10, 0);  // R2
    g_hid.r2 = c.to;
    frame();
    EXPECT_EQ(!capturing(), c.taken) << c.from << " " << c.to;
    if (c.taken) {
      EXPECT_NE(bound("input.d_r2").find("pad.rt"), std::string::npos);
    }
    options_pages_reset();
  }
}

TEST_F(CaptureTest, WheelAxesMustMoveStrictlyBeyondTheirMarks) {
  struct Case {
    int act, axis;
    float to;
    const char* key;
    const char* want;
  } cases[] = {
      {0, 0, 0.25f, "wheel.steer_axis", nullptr},   {0, 0, 0.26f, "wheel.steer_axis", "x"},
      {1, 2, 0.5f, "wheel.gas_axis", nullptr},      {1, 2, -0.51f, "wheel.gas_axis", "z"},
      {3, 4, 0.6f, "input.d_cross", nullptr},       {3, 4, 0.61f, "input.d_cross", "pad.a|key.Z|wheel.ry+"},
      {3, 7, -0.7f, "input.d_cross", "pad.a|key.Z|wheel.s1-"},
  };
  for (const Case& c : cases) {
    g_wheel = {};
    g_wheel.connected = true;
    capture(c.act, 2);
    g_wheel.axes[c.axis] = c.to;
    frame();
    if (c.want) {
      EXPECT_FALSE(capturing()) << c.want;
      EXPECT_EQ(bound(c.key), c.want);
    } else {
      EXPECT_TRUE(capturing()) << c.act << " " << c.to;
    }
    options_pages_reset();
  }
  // A pedal named by its axis forgets the older per-pedal setting.
  EXPECT_EQ(bound("wheel.gas_pedal"), "");
}

TEST_F(CaptureTest, HatDirectionsByQuarter) {
  struct Case {
    int deg;
    const char* want;
  } cases[] = {{44, "hat_up"}, {45, "hat_right"}, {314, "hat_left"}, {315, "hat_up"}, {180, "hat_down"}};
  for (const Case& c : cases) {
    g_wheel = {};
    g_wheel.connected = true;
    capture(3, 2);
    g_wheel.hat = c.deg;
    frame();
    EXPECT_EQ(bound("input.d_cross"), std::string("pad.a|key.Z|wheel.") + c.want) << c.deg;
    options_pages_reset();
    config_set("tarecomp.ini", "input", "d_cross", "pad.a|key.Z|wheel.b0");
  }
}

TEST_F(CaptureTest, ClearingBrakesWheelColumnWritesNone) {
  open(3);
  press(kCross);
  press(kDown);
  press(kDown);  // Brake
  press(kRight);
  press(kRight);
  press(kSquare);
  EXPECT_EQ(bound("wheel.brake_axis"), "none");
  EXPECT_EQ(column_text(2, 2), "");
  EXPECT_EQ(sound(), 5);
  // Its Controller column: every pad alternative gone.
  press(kRight);
  press(kSquare);
  EXPECT_EQ(bound("input.brake"), "");
}

TEST_F(CaptureTest, NothingIsTakenWhileTheWindowIsNotInFront) {
  capture(3, 1);
  input_set_focus(false);
  fake_input().keys['F'] = true;
  fake_input().keys[27] = true;
  frame();
  EXPECT_TRUE(capturing());
  // Back in front with both still held: neither counts until pressed again.
  input_set_focus(true);
  frame();
  EXPECT_TRUE(capturing());
  fake_input().keys[27] = false;
  fake_input().keys['F'] = false;
  frame();
  fake_input().keys['F'] = true;
  frame();
  EXPECT_EQ(g_note, "Cross: F");
}

TEST_F(CaptureTest, TheTimeOutEndsPast6000Ms) {
  capture(3, 1);
  fake_input().ms += 6000;
  frame();
  EXPECT_TRUE(capturing());
  fake_input().ms += 1;
  frame();
  EXPECT_FALSE(capturing());
  EXPECT_EQ(g_note, "Nothing was pressed: unchanged.");
}

TEST_F(CaptureTest, AFailedWriteSaysSo) {
  std::filesystem::remove("tarecomp.ini");
  std::filesystem::create_directory("tarecomp.ini");
  capture(3, 1);
  fake_input().keys['F'] = true;
  frame();
  EXPECT_EQ(g_note, "The settings file could not be written.");
  EXPECT_EQ(bound("input.d_cross"), "pad.a|key.Z|wheel.b0");
  press(kSquare);
  EXPECT_EQ(g_note, "The settings file could not be written.");
}

TEST_F(CaptureTest, ClosingThePagesDropsTheCaptureSilently) {
  capture(3, 1);
  on_options(0x8004e3f4);
  frame();
  EXPECT_FALSE(capturing());
  EXPECT_EQ(g_note, "");
}

// --- Binding texts ---

TEST(BindingTexts, SourceLabels) {
  struct Case {
    const char* alt;
    const char* shown;
  } cases[] = {{"key.NUM0", "Num 0"},     {"key.NUMPLUS", "Num PLUS"}, {"key.ENTER", "Enter"},
               {"key.PGUP", "Pgup"},      {"key.F11", "F11"},          {"key.NUM", "Num"},
               {"wheel.b0", "Button 1"},  {"wheel.b12", "Button 13"},  {"wheel.hat_up", "Hat Up"},
               {"wheel.rz", "RZ Axis"},   {"wheel.y-", "Y Axis -"},    {"wheel.s1+", "Slider 2 +"},
               {"pad.lx-", "LS Left"},    {"pad.start", "Menu"},       {"pad.zz", "zz"},
               {"mouse.1", "mouse.1"},    {"wheel.b99999999999999999999", "Button 1000000000"}};
  for (const Case& c : cases) EXPECT_EQ(source_label(c.alt), c.shown) << c.alt;
}

TEST(BindingTexts, SplitAndJoin) {
  EXPECT_EQ(split_alts(" pad.a | |key.Z\t|wheel.b0 "), (std::vector<std::string>{"pad.a", "key.Z", "wheel.b0"}));
  EXPECT_TRUE(split_alts("").empty());
  const std::vector<std::string> v = {"a", "b"};
  EXPECT_EQ(join_alts(v.begin(), v.end()), "a|b");
  EXPECT_EQ(alt_column("pad.a"), 0);
  EXPECT_EQ(alt_column("key.A"), 1);
  EXPECT_EQ(alt_column("wheel.b1"), 2);
  EXPECT_EQ(alt_column("pads.a"), -1);
}

TEST_F(PagesTest, ColumnTexts) {
  config_set("tarecomp.ini", "input", "d_up", "pad.dpup|key.UP|key.W|wheel.hat_up");
  EXPECT_EQ(column_text(13, 0), "D-pad Up");
  EXPECT_EQ(column_text(13, 1), "Up +");
  EXPECT_EQ(column_text(13, 2), "Hat Up");
  config_set("tarecomp.ini", "input", "d_up", "");
  EXPECT_EQ(column_text(13, 1), "");
  // The pedals' wheel column is their axis setting.
  config_set("tarecomp.ini", "wheel", "gas_axis", "s0");
  EXPECT_EQ(column_text(1, 2), "Slider 1");
  // A 10,000-alternative binding, a pile of one.
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "key.A|";
  config_set_mem("input.d_up", many);
  EXPECT_EQ(column_text(13, 1), "A +");
}

// --- Drawing ---
// The test canvas measures 0.6 x size per character: a glyph h run is
// ceil(0.6 x 0.95 h x 3.4 / 3.4 x n) = ceil(0.57 h n) game pixels for n characters.

class DrawTest : public PagesTest {
 protected:
  std::vector<FeOp> ops;
  std::vector<FeString> strs;
  std::vector<FeBox> boxes;
  Arrows arrows;
  void layout(int page, int top, bool interactive) {
    ops.clear(), strs.clear(), boxes.clear();
    arrows = {};
    FeCanvas c(ops, 1920, 1080);
    page_content(c, page, top, interactive, 0x7F7F7F, strs, boxes, &arrows);
  }
  const FeString* run(const std::string& text) const {
    for (const FeString& s : strs)
      if (s.text == text) return &s;
    return nullptr;
  }
  std::vector<const UiItem*> items(UiItem::Kind kind) const {
    std::vector<const UiItem*> out;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == kind) out.push_back(&it);
    return out;
  }
  const UiItem* text(const std::string& t) const {
    for (const UiItem* it : items(UiItem::kText))
      if (it->text == t) return it;
    return nullptr;
  }
  // The scroll triangles: quads with a repeated first corner.
  std::vector<const UiItem*> triangles() const {
    std::vector<const UiItem*> out;
    for (const UiItem* q : items(UiItem::kQuad))
      if (q->points.size() == 8 && q->points[0] == q->points[2] && q->points[1] == q->points[3]) out.push_back(q);
    return out;
  }
  void draw() {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    options_pages_draw(c);
  }
};

TEST_F(DrawTest, TheWheelPageLaysOutItsRowsAndSliders) {
  open(4);
  press(kCross);  // Steering Lock selected
  layout(4, g_top, true);
  // Title "Racing Wheel" (12 characters, glyph 15): ceil(8.55 x 12) = 103, centred.
  const FeString* t = run("Racing Wheel");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x0, 160 - 103 / 2);
  EXPECT_EQ(t->x1, 320 - t->x0);
  EXPECT_EQ(t->y0, 49);
  EXPECT_EQ(t->y1, 74);
  // Row 2 (Steering Lock) at 79 + 32: the bar, the label and the value with its arrows.
  const FeString* lock = run("Steering Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->y0, 111);
  EXPECT_EQ(lock->x0, 30);
  EXPECT_EQ(lock->x1, 30 + 97);  // ceil(7.41 x 13)
  const FeString* v = run("Whole Wheel");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x0, 200);
  EXPECT_EQ(v->x1, 200 + 63);  // ceil(5.7 x 11)
  EXPECT_TRUE(arrows.show);
  EXPECT_EQ(arrows.x, 200);
  EXPECT_EQ(arrows.w, 63);
  EXPECT_EQ(arrows.y, 111 + 7.5f);
  const bool bar = std::any_of(boxes.begin(), boxes.end(), [](const FeBox& b) {
    return b.x0 == 22 && b.y0 == 112 && b.x1 == 298 && b.y1 == 127 && b.colour == 0xFF0000 && b.semi;
  });
  EXPECT_TRUE(bar);
  // Ten rows listed: up to Collisions (row 9); Overall (row 7) at y 191 with 8 of 16 lit at 100 of 200.
  EXPECT_NE(run("Collisions"), nullptr);
  EXPECT_EQ(run("Road Feel"), nullptr);
  int lit = 0, unlit = 0;
  for (const FeBox& b : boxes)
    if (b.y0 == 192 && b.y1 == 204) (b.colour == 0xFFFFFF ? lit : unlit) += 1;
  EXPECT_EQ(lit, 8);
  EXPECT_EQ(unlit, 8);
  const FeString* pc = run("100%");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->x0, 284);
}

TEST_F(DrawTest, SliderSegmentsRoundHalvesUp) {
  struct Case {
    int value, max, lit;
  } cases[] = {{60, 50, 16}, {50, 50, 16}, {1, 200, 0}, {7, 200, 1}, {6, 200, 0}, {25, 50, 8}, {1, 32, 1}};
  for (const Case& c : cases) {
    Page p;
    Row r;
    r.kind = kRowSlider;
    r.max = c.max;
    r.get = [v = c.value] { return v; };
    p.rows.push_back(r);
    g_pages = {p};
    layout(0, 0, false);
    int lit = 0;
    for (const FeBox& b : boxes) lit += b.colour == 0xFFFFFF;
    EXPECT_EQ(lit, c.lit) << c.value << " of " << c.max;  // round(value x 16 / max)
  }
}

TEST_F(DrawTest, ButtonMappingAtItsLastRow) {
  open(3);
  press(kCross);
  press(kUp);  // Reset to Defaults, g_top 11
  layout(3, g_top, true);
  // The pinned column titles, then rows 12 to 20.
  const FeString* ctl = run("Controller");
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(ctl->y0, 79);
  EXPECT_EQ(ctl->colour, 0x6D2513u);
  const FeString* reset = run("Reset to Defaults");
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->y0, 79 + 16 * 9);
  EXPECT_EQ(run("R1"), nullptr);  // row 9
  EXPECT_NE(run("L3"), nullptr);  // row 12
  draw();
  // Eleven or more rows: the upper triangle bright (rows above), the lower faint.
  std::vector<const UiItem*> quads = triangles();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0]->colour, 0xC8FFFFFFu);
  EXPECT_EQ(quads[1]->colour, 0x28FFFFFFu);
  // Upper tip: 230 + (79 + 16 - 44) x 3.4 + 4 = 407.4; lower: 230 + 195 x 3.4 - 4 = 889.
  EXPECT_NEAR(quads[0]->points[1], 407.4f, 0.01f);
  EXPECT_NEAR(quads[1]->points[1], 889.0f, 0.01f);
  // The help and footer of an Action row with an act.
  EXPECT_NE(text("Every action back to its default buttons, keys and wheel inputs."), nullptr);
  EXPECT_NE(text("Select"), nullptr);
  EXPECT_EQ(text("Change"), nullptr);
}

TEST_F(DrawTest, TenRowsOrFewerShowNoTriangles) {
  open(2);  // Picture Quality
  ASSERT_LE(g_pages[2].rows.size(), 10u);
  draw();
  EXPECT_TRUE(triangles().empty());
}

TEST_F(DrawTest, TrianglesFromTheEleventhRow) {
  for (int n : {10, 11}) {
    Page p;
    p.title = "Rows";
    for (int i = 0; i < n; ++i) p.rows.push_back(choice("Row", "", {"a"}, [] { return 0; }, [](int) {}));
    g_pages = {p};
    options_pages_reset();
    open(0);
    draw();
    const std::vector<const UiItem*> t = triangles();
    if (n == 10) {
      EXPECT_TRUE(t.empty());
    } else {
      ASSERT_EQ(t.size(), 2u);
      EXPECT_EQ(t[0]->colour, 0x28FFFFFFu);  // nothing above the first row
      EXPECT_EQ(t[1]->colour, 0xC8FFFFFFu);  // the eleventh below
    }
  }
}

TEST_F(DrawTest, ABindingRowsPrompts) {
  open(3);
  press(kCross);
  draw();
  for (const char* f : {"Choose", "Set", "Clear", "Back"}) EXPECT_NE(text(f), nullptr) << f;
  EXPECT_NE(text("Controller for Steering.   Set: press a new input.   Clear: none."), nullptr);
}

TEST_F(DrawTest, ABindingColumnDuringCapture) {
  open(3);
  press(kCross);
  press(kRight);  // Steering's wheel column
  press(kCross);
  ASSERT_TRUE(capturing());
  g_cpu.cycles = 40 * kFrameCycles;  // frame 40: 40 / 20 even
  layout(3, 0, true);
  EXPECT_NE(run("Press..."), nullptr);
  g_cpu.cycles = 20 * kFrameCycles;
  layout(3, 0, true);
  EXPECT_EQ(run("Press..."), nullptr);
  draw();
  EXPECT_NE(text("Press the wheel input for Steering.   Esc: keep it as it is."), nullptr);
  // An empty footer: no prompts at all.
  for (const char* f : {"Set", "Clear", "Back", "Page"}) EXPECT_EQ(text(f), nullptr) << f;
}

TEST_F(DrawTest, ALongBindingIsCutToItsColumn) {
  // "Backslashes0", 12 characters at glyph 10: ceil(68.4) = 69 > 64; less two
  // and a ".": "Backslashe.", 11 characters, 63.
  config_set("tarecomp.ini", "input", "d_l1", "key.BACKSLASHES0");
  open(3);
  layout(3, 0, false);
  EXPECT_NE(run("Backslashe."), nullptr);
  // No wider than 64 at 3 characters and more: kept whole.
  config_set("tarecomp.ini", "input", "d_l1", "key.BACKSLASHE");  // 10: 57
  layout(3, 0, false);
  EXPECT_NE(run("Backslashe"), nullptr);
}

TEST_F(DrawTest, NavigationBlinksThePageMarkers) {
  open(1);
  g_cpu.cycles = 33 * 10 * kFrameCycles + 24 * kFrameCycles;
  g_slide.active = false;
  draw();
  // Through the panel the markers are small slanted boxes at game (28, 55) and (286, 55).
  const float k = 3.4f;
  auto marker_at = [&](float gx) {
    for (const UiItem* q : items(UiItem::kQuad))
      if (std::abs(q->points[6] - (960 + (gx - 160) * k)) < 0.5f &&
          std::abs(q->points[7] - (230 + (67 - 44) * k)) < 0.5f)
        return true;
    return false;
  };
  EXPECT_TRUE(marker_at(28));
  EXPECT_TRUE(marker_at(286));
  g_cpu.cycles += kFrameCycles;  // 25 of 33: off
  draw();
  EXPECT_FALSE(marker_at(28));
  EXPECT_NE(text("Page"), nullptr);
}

TEST_F(DrawTest, TheSlideFromTheGamesPage) {
  // The game's page as last seen settled: a heading at y 50, glyph 14, 90
  // pixels for 9 characters.
  FeString heading;
  heading.text = "GAME PAGE";
  heading.x0 = 100, heading.y0 = 50, heading.x1 = 190, heading.y1 = 62, heading.height = 14;
  heading.colour = 0x7F7F7F;
  std::vector<FeString> gs = {heading};
  std::vector<FeBox> gb;
  {
    std::vector<FeOp> o;
    FeCanvas c(o, 1920, 1080);
    options_pages_game_strings(c, gs, gb);
  }
  ASSERT_EQ(gs.size(), 1u);  // nothing added while the game's page shows
  press(kRight);  // from the game's second page, rightwards: 320 pixels
  const uint64_t start = g_slide.start;
  // Output x of a run not centred: 960 + (x0 - 160) x 3.4.
  struct Case {
    int k;
    const char* game;  // the heading as it slides out, null when gone
    float game_x;
    const char* title;  // "Game Settings" (x0 104, 112 wide) sliding in
    float title_x;
  } cases[] = {
      {0, "GAME PAGE", 756, nullptr, 0},          // the title starts at 424, off the screen
      {6, "AGE", 416, "Game S", 1313.6f},         // -60: 6 characters of 10 pixels cut; 264: 7 of 8.6
      {11, nullptr, 0, "Game Settings", 861.4f},  // 100 - 293 ends left of 0; 104 + 27
  };
  for (const Case& c : cases) {
    g_cpu.cycles = (start + uint64_t(c.k)) * kFrameCycles;
    draw();
    EXPECT_TRUE(g_slide.active) << c.k;
    EXPECT_EQ(text("GAME PAGE") != nullptr || text("AGE") != nullptr, c.game != nullptr) << c.k;
    if (c.game) {
      const UiItem* g = text(c.game);
      ASSERT_NE(g, nullptr) << c.k;
      EXPECT_NEAR(g->x0, c.game_x, 0.01f) << c.k;
    }
    if (c.title) {
      const UiItem* t = text(c.title);
      ASSERT_NE(t, nullptr) << c.k;
      EXPECT_NEAR(t->x0, c.title_x, 0.01f) << c.k;
    } else {
      EXPECT_EQ(text("Game Settings"), nullptr);
    }
  }
  g_cpu.cycles = (start + 12) * kFrameCycles;
  draw();
  EXPECT_FALSE(g_slide.active);
}

TEST(Shifted, RunsAreCutAtTheEdgesAndBoxesClipped) {
  FeString s;
  s.text = "ABCDEFGHIJ";  // 10 characters, 100 pixels: 10 each
  s.x0 = 10, s.x1 = 110, s.y0 = 80, s.y1 = 95, s.height = 10;
  struct Case {
    int dx;
    const char* text;  // null: dropped
    int x0, x1;
  } cases[] = {{0, "ABCDEFGHIJ", 10, 110}, {-15, "BCDEFGHIJ", 5, 95},  {-35, "DEFGHIJ", 5, 75},
               {250, "ABCDEF", 260, 320},  {-110, nullptr, 0, 0},     {310, nullptr, 0, 0},
               {-95, "J", 5, 15},         {-105, nullptr, 0, 0}};
  for (const Case& c : cases) {
    std::vector<FeString> out;
    std::vector<FeBox> bo;
    options::shifted({s}, {}, c.dx, out, bo);
    if (!c.text) {
      EXPECT_TRUE(out.empty()) << c.dx;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << c.dx;
    EXPECT_EQ(out[0].text, c.text) << c.dx;
    EXPECT_EQ(out[0].x0, c.x0) << c.dx;
    EXPECT_EQ(out[0].x1, c.x1) << c.dx;
  }
  FeBox in, high, wide;
  in.x0 = 300, in.x1 = 318, in.y0 = 50, in.y1 = 60;
  high = in, high.y0 = 43;
  wide = in, wide.x0 = 0, wide.x1 = 301;
  std::vector<FeString> so;
  std::vector<FeBox> out;
  options::shifted({}, {in, high, wide}, 10, so, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x0, 310);
  EXPECT_EQ(out[0].x1, 320);
  out.clear();
  options::shifted({}, {in}, 20, so, out);
  EXPECT_TRUE(out.empty());  // 320 to 320: under a pixel
}

TEST_F(DrawTest, MessageLineAndFooterByState) {
  open(0);
  draw();
  EXPECT_NE(text("Page"), nullptr);
  EXPECT_NE(text("Select"), nullptr);
  g_note = "A notice";
  g_note_until = frame_now() + 5;
  draw();
  const UiItem* n = text("A notice");
  ASSERT_NE(n, nullptr);
  g_note_until = frame_now();
  draw();
  EXPECT_EQ(text("A notice"), nullptr);
  press(kCross);  // the first Choice row
  draw();
  EXPECT_NE(text("Change"), nullptr);
  EXPECT_NE(text(g_pages[0].rows[size_t(g_row)].help), nullptr);
}

TEST_F(DrawTest, AWheelNameOf1000CharactersIsCut) {
  g_launcher_host.wheel = [](std::string& name) {
    name = std::string(1000, 'W');
    return true;
  };
  open(4);
  layout(4, 0, false);
  bool found = false;
  for (const FeString& s : strs) found |= s.text == std::string(17, 'W') + ".";
  EXPECT_TRUE(found);
}

}  // namespace
