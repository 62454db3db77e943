// The car-settings page: its value input and page input, the slider list's
// window and slide, one slider, the page's drawing with its previews, and
// the change-parts page's comparison set-up, on synthetic slider lists,
// pads, car records, sprite tables, picture lists and menus. The services
// under them stand in and log their calls (the palette answers entry << 16
// | level); the packets are the game's own where a test reads them back.
#include "game/common/cars/car_params.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/settings/parts_compare_work.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/slider_record.h"
#include "game/tamain/tamain_data.h"
#include "runtime/hooks.h"
#include "settings_page_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kItems = 0x80121000, kWork = 0x80122000, kPad = kWork + kMenuPad1;
constexpr uint32_t kEntry = 0x80124000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint32_t kCar = 0x800bb7c0;

uint32_t item(uint32_t i) { return kItems + kSliderSize * i; }

void slider(uint32_t i, int16_t low, int16_t high, int16_t value) {
  sh(item(i) + kSliderLow, uint32_t(low));
  sh(item(i) + kSliderHigh, uint32_t(high));
  sh(item(i) + kSliderCurrent, uint32_t(value));
}

void slider_list(int8_t count, int8_t cursor, int8_t rows = 2) {
  sb(kSliderList + kSliderListCount, uint32_t(count));
  sb(kSliderList + kSliderListCursor, uint32_t(cursor));
  sw(kSliderList + kSliderListRecords, kItems);
  sb(kSliderList + kSliderListShown, uint32_t(rows));
}

void pad(uint32_t held, uint32_t pressed = 0, uint32_t repeat = 0) {
  sh(kPad + 2, held);
  sh(kPad + 4, pressed);
  sh(kPad + 8, repeat);
}

class SettingsPageTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 1;
    sw(0x800bdd38, kWork);
    sb(kWork + kMenuInputLive, 1);
    sw(kWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    sw(kEntry + 4, 0x00FFFFFF);
  }
  void TearDown() override {
    g_original_game = saved_;
    TamainTest::TearDown();
  }
  int saved_ = 0;
};

// ---------------------------------------------------------------------------
// Value input.

class ValueInputTest : public SettingsPageTest {
 protected:
  // One frame: v0, the value under the cursor and whether the cursor step ran.
  struct Frame {
    int32_t v0;
    int16_t value;
    bool stepped;
  };
  Frame frame(uint32_t held, uint32_t pressed = 0, uint32_t repeat = 0) {
    pad(held, pressed, repeat);
    StandIn step(TA_SLOT(tamain_80035670), [this](CPU* c) { c->v0() = c->a1() + uint32_t(step_by_); });
    const int32_t v0 = int32_t(guest_call(tamain_8004d7e8, {kSliderList, kPad}).v0);
    if (!step.calls().empty()) steps_ = step.calls();
    const int32_t cursor = int8_t(lbu(kSliderList + kSliderListCursor));
    return {v0, int16_t(lhu(item(uint32_t(cursor < 0 ? 0 : cursor)) + kSliderCurrent)), !step.calls().empty()};
  }
  std::vector<StandIn::Call> steps_;
  int32_t step_by_ = 0;  // the cursor step's answer: the cursor moved by this
};

TEST_F(ValueInputTest, ShouldersAndDirectionsChangeTheValueInItsRange) {
  slider_list(3, 0);
  const struct {
    uint32_t held, pressed, repeat;
    int16_t from, want;
  } cases[] = {
      {0x0400, 0, 0, 50, 49},           // shoulder alone: 1 a frame
      {0x0400 | 0x0080, 0, 0, 50, 40},  // with the direction: 10
      {0x0400 | 0x0080, 0, 0, 14, 10},  // never below the minimum
      {0x0800, 0, 0, 50, 51},
      {0x0800 | 0x0020, 0, 0, 50, 60},
      {0x0800 | 0x0020, 0, 0, 95, 100},  // nor above the maximum
      {0, 0x0080, 0, 50, 49},            // a press
      {0, 0, 0x0020, 50, 51},            // a repeat
      {0x0080, 0, 0, 50, 50},            // the direction held alone does nothing
  };
  for (const auto& c : cases) {
    slider(0, 10, 100, c.from);
    sb(kWork + kMenuFrameStyle, 0);
    const Frame f = frame(c.held, c.pressed, c.repeat);
    EXPECT_EQ(f.v0, -1);
    EXPECT_EQ(f.value, c.want) << std::hex << c.held << " " << c.pressed << " " << c.repeat;
    EXPECT_EQ(f.stepped, c.want == c.from) << std::hex << c.held;
    EXPECT_EQ(lbu(kWork + kMenuFrameStyle), 2u);
  }
}

// Both shoulders: down and up in one frame; the cursor stays though the
// value did not change.
TEST_F(ValueInputTest, BothShouldersInOneFrameKeepTheCursor) {
  slider_list(3, 1);
  slider(1, 0, 100, 50);
  const Frame f = frame(0x0400 | 0x0800);
  EXPECT_EQ(f.value, 50);
  EXPECT_FALSE(f.stepped);
  EXPECT_EQ(lbu(kSliderList + kSliderListCursor), 1u);
  slider(1, 0, 100, 0);  // at the minimum: -1 then +1
  EXPECT_EQ(frame(0x0400 | 0x0800).value, 1);
}

// An item without a range: only up and down act, through the list step
// with no wrap and effect 0.
TEST_F(ValueInputTest, ItemWithoutRangeOnlyMovesTheCursor) {
  slider_list(4, 2);
  slider(2, 30, 30, 30);
  sb(kWork + kMenuFrameStyle, 7);
  step_by_ = -1;
  const Frame f = frame(0x0400 | 0x0080 | 0x0800, 0x0040, 0x0010);
  EXPECT_EQ(f.v0, -1);
  EXPECT_EQ(int16_t(lhu(item(2) + kSliderCurrent)), 30);
  ASSERT_TRUE(f.stepped);
  EXPECT_EQ(steps_[0][0], 0x0050u);  // pressed | repeat
  EXPECT_EQ(steps_[0][1], 2u);
  EXPECT_EQ(steps_[0][2], 4u);
  EXPECT_EQ(steps_[0][3], 0x0010u);
  EXPECT_EQ(steps_[0][4], 0x0040u);
  EXPECT_EQ(steps_[0][5], 0u);
  EXPECT_EQ(steps_[0][6], 0u);
  EXPECT_EQ(lbu(kSliderList + kSliderListCursor), 1u);  // the step's answer
  EXPECT_EQ(lbu(kWork + kMenuFrameStyle), 7u);
}

TEST_F(ValueInputTest, ConfirmAndBackChangeNothing) {
  slider_list(3, 2);
  slider(2, 0, 100, 50);
  sb(kSliderList + kSliderListPrevCursor, 0);
  EXPECT_EQ(frame(0x0800, 0x4000).v0, -3);
  EXPECT_EQ(lbu(kSliderList + kSliderListPrevCursor), 2u);
  EXPECT_EQ(frame(0x0800, 0x2000).v0, -3);
  EXPECT_EQ(frame(0x0800, 0x1000).v0, -2);
  EXPECT_EQ(frame(0x0800, 0x8000).v0, -2);
  EXPECT_EQ(frame(0x0800, 0x9000 | 0x6000).v0, -3);
  EXPECT_EQ(int16_t(lhu(item(2) + kSliderCurrent)), 50);
  EXPECT_TRUE(steps_.empty());
}

// A cursor past the list's items changes no slider's value: a log line,
// and the cursor still steps.
TEST_F(ValueInputTest, CursorPastTheListTouchesNoItem) {
  slider_list(2, 5);
  slider(5, 0, 100, 50);
  const size_t from = log_size();
  const Frame f = frame(0x0800);
  EXPECT_EQ(int16_t(lhu(item(5) + kSliderCurrent)), 50);
  EXPECT_TRUE(f.stepped);
  EXPECT_EQ(log_lines_since(from, "slider 5 of 2 is not there"), 1);
}

// ---------------------------------------------------------------------------
// The page's input and init.

TEST_F(SettingsPageTest, PageInputLeavesOnBackAndAppliesOnConfirm) {
  slider_list(2, 0);
  slider(0, 0, 10, 4);
  sb(kSettingsCategory, 2);
  sb(kChosenSettingsRow, uint32_t(-1));
  SlotLog s;
  s.add(TA_SLOT(tamain_8003a2cc), "keep");
  s.add(TA_SLOT(tamain_80035740), "effect");
  s.add(TA_SLOT(tamain_800438b4), "apply");
  using Names = std::vector<std::string>;
  auto frame = [](uint32_t pressed) {
    SlotLog::log.clear(), SlotLog::args.clear();
    pad(0, pressed);
    return guest_call(tamain_80046274).v0;
  };
  // A transition: only the keep-alive.
  sb(kWork + kMenuInputLive, 0);
  sb(kWork + kMenuFrameStyle, 9);
  EXPECT_EQ(frame(0x4000), 0u);
  EXPECT_EQ(SlotLog::log, (Names{"keep"}));
  EXPECT_EQ(lbu(kWork + kMenuFrameStyle), 9u);
  sb(kWork + kMenuInputLive, 1);
  // Nothing pressed: stay; help line 2 on a slider with a range, else 1.
  EXPECT_EQ(frame(0), 0u);
  EXPECT_EQ(lbu(kWork + kMenuFrameStyle), 2u);
  slider(0, 4, 4, 4);
  EXPECT_EQ(frame(0), 0u);
  EXPECT_EQ(lbu(kWork + kMenuFrameStyle), 1u);
  // Back: effect 2, leave, the car untouched.
  EXPECT_EQ(frame(0x1000), 1u);
  EXPECT_EQ(SlotLog::log, (Names{"keep", "effect"}));
  EXPECT_EQ(SlotLog::args[1][0], 2u);
  // Confirm, even unchanged: effect 4, the apply with the category and the setting.
  EXPECT_EQ(frame(0x4000), 1u);
  EXPECT_EQ(SlotLog::log, (Names{"keep", "effect", "apply"}));
  EXPECT_EQ(SlotLog::args[1][0], 4u);
  EXPECT_EQ(SlotLog::args[2][0], 2u);
  EXPECT_EQ(SlotLog::args[2][1], 0xFFFFFFFFu);
}

TEST_F(SettingsPageTest, InitPutsTheListAtRest) {
  for (uint32_t off : {kSliderListCursor, kSliderListPrevCursor, kSliderListScroll}) sb(kSliderList + off, 5);
  sb(kSliderList + kSliderListFrames, 6);
  EXPECT_EQ(guest_call(tamain_80046990).v0, 0u);
  EXPECT_EQ(lbu(kSliderList + kSliderListCursor), 0u);
  EXPECT_EQ(lbu(kSliderList + kSliderListPrevCursor), 0u);
  EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 0u);
  EXPECT_EQ(lbu(kSliderList + kSliderListFrames), 6u);
}

// ---------------------------------------------------------------------------
// The slider list.

class SliderListTest : public SettingsPageTest {
 protected:
  struct Row {
    int32_t index, y;
    uint32_t level, focus;
    bool operator==(const Row&) const = default;
  };
  struct Drawn {
    std::vector<Row> rows;
    bool up = false, down = false;
  };
  Drawn draw(uint32_t level = 200) {
    Drawn d;
    StandIn one(TA_SLOT(tamain_8004d998), [&](CPU* c) {
      EXPECT_EQ(c->a2(), 40u);
      d.rows.push_back({int32_t((c->a1() - kItems) / kSliderSize), int32_t(c->a3()), arg<4>(c), arg<5>(c)});
    });
    StandIn up(TA_SLOT(tamain_8003b580), [&](CPU* c) {
      d.up = true;
      EXPECT_EQ(c->a1(), 76u);
      EXPECT_EQ(c->a2(), 92u);
    });
    StandIn down(TA_SLOT(tamain_8003b5c8), [&](CPU* c) {
      d.down = true;
      EXPECT_EQ(c->a2(), uint32_t(100 + 24 * int8_t(lbu(kSliderList + kSliderListShown)) + 8));
    });
    StandIn pal(TA_SLOT(tamain_80035360), [](CPU* c) { c->v0() = c->a0() << 16 | c->a1(); });
    guest_call(tamain_8004dd48, {kEntry, kSliderList, 40, 100, 0xDEAD, level});
    return d;
  }
  void move(int8_t from, int8_t to) {
    sb(kSliderList + kSliderListPrevCursor, uint32_t(from));
    sb(kSliderList + kSliderListCursor, uint32_t(to));
  }
};

TEST_F(SliderListTest, WindowFollowsTheCursorInsideTheList) {
  slider_list(6, 0, 4);
  const int32_t firsts[6] = {0, 0, 0, 1, 2, 2};
  for (int8_t c = 0; c < 6; ++c) {
    move(c, c);
    const Drawn d = draw();
    ASSERT_EQ(d.rows.size(), 4u) << int(c);
    for (int32_t r = 0; r < 4; ++r)
      EXPECT_EQ(d.rows[size_t(r)], (Row{firsts[c] + r, 100 + 24 * r, 200, uint32_t(firsts[c] + r == c)})) << int(c);
    EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 0u);
  }
}

// Cursor 2 to 3 moves the window down a row: seven frames of sliding up 3
// pixels a frame, the outgoing row fading 223 ... 31 and the incoming rising
// 32 ... 224, at rest on the eighth.
TEST_F(SliderListTest, WindowMoveSlidesSevenFramesThenRests) {
  slider_list(6, 3, 4);
  move(2, 3);
  for (int32_t frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    const Drawn d = draw();
    if (frame == 0) move(3, 3);  // the input copies the cursor every frame
    const int32_t m = 7 - frame;
    if (m >= 1) {
      EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 3u);
      EXPECT_EQ(int8_t(lbu(kSliderList + kSliderListFrames)), m);
      ASSERT_EQ(d.rows.size(), 5u);
      const uint32_t out = uint32_t(m * 255) >> 3;
      EXPECT_EQ(d.rows[0], (Row{0, 100 - (24 - 3 * m), out, 0}));
      for (int32_t r = 1; r < 4; ++r) EXPECT_EQ(d.rows[size_t(r)].level, 200u);
      EXPECT_EQ(d.rows[4], (Row{4, 100 - (24 - 3 * m) + 96, 255 - out, 0}));
    } else {
      EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 0u);
      EXPECT_EQ(lbu(kSliderList + kSliderListFrames), 0u);
      ASSERT_EQ(d.rows.size(), 4u);
      EXPECT_EQ(d.rows[0], (Row{1, 100, 200, 0}));
    }
  }
}

// From the last item to the first the window jumps two rows but slides one,
// downwards, from the row after the new window.
TEST_F(SliderListTest, JumpFromLastToFirstSlidesOneRow) {
  slider_list(6, 0, 4);
  move(5, 0);
  const Drawn d = draw();
  EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 4u);
  ASSERT_EQ(d.rows.size(), 5u);
  EXPECT_EQ(d.rows[0], (Row{0, 100 - 21, 32, 1}));  // incoming: 255 - (7 x 255 >> 3)
  EXPECT_EQ(d.rows[4], (Row{4, 100 - 21 + 96, 223, 0}));  // outgoing: the old end
}

TEST_F(SliderListTest, ArrowsOnlyWithTheBlinkAndOnlyWhereTheListGoesOn) {
  slider_list(6, 0, 4);
  const struct {
    int8_t cursor;
    bool blink, up, down;
  } cases[] = {{0, true, false, true}, {3, true, true, true}, {5, true, true, false}, {3, false, false, false}};
  for (const auto& c : cases) {
    move(c.cursor, c.cursor);
    sb(0x80091b85, c.blink ? 1 : 0);
    const Drawn d = draw();
    EXPECT_EQ(d.up, c.up) << int(c.cursor);
    EXPECT_EQ(d.down, c.down) << int(c.cursor);
  }
}

// A list shorter than its rows starts at item 0 and draws its items only.
TEST_F(SliderListTest, ShortListDrawsItsItems) {
  slider_list(3, 2, 4);
  move(0, 2);
  sb(0x80091b85, 1);
  const Drawn d = draw();
  ASSERT_EQ(d.rows.size(), 3u);
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(d.rows[size_t(r)].index, r);
  EXPECT_FALSE(d.up);
  EXPECT_FALSE(d.down);
  EXPECT_EQ(lbu(kSliderList + kSliderListScroll), 0u);
}

// ---------------------------------------------------------------------------
// One slider.

class SliderTest : public SettingsPageTest {
 protected:
  struct Drawn {
    std::vector<std::pair<uint32_t, uint32_t>> fills;  // entry, first corner word
    int tracks = 0;
    std::vector<uint32_t> figure;  // the value drawer's value, decimals, unit
    std::vector<uint32_t> outlines;
  };
  Drawn draw(uint32_t level, uint32_t focus) {
    Drawn d;
    SlotLog s;
    s.add(TA_SLOT(tamain_80035360), "palette", 0, [](CPU* c) { c->v0() = c->a0() << 16 | c->a1(); });
    s.add(TA_SLOT(tamain_800355d0), "pulse", 0x1FE);
    s.add(TA_SLOT(tamain_8006f4d0), "fill", 0, [&](CPU* c) { d.fills.push_back({c->a0(), lw(c->a1())}); });
    s.add(TA_SLOT(tamain_8007069c), "track", 0, [&](CPU*) { ++d.tracks; });
    s.add(TA_SLOT(tamain_8006f570), "mode");
    s.add(TA_SLOT(tamain_800439d8), "value", 0, [&](CPU* c) { d.figure = {arg<4>(c), arg<5>(c), arg<6>(c)}; });
    s.add(TA_SLOT(tamain_8003a8bc), "width", 30);
    s.add(TA_SLOT(tamain_8006c854), "colour");
    s.add(TA_SLOT(tamain_8003a874), "text");
    s.add(TA_SLOT(tamain_8006f604), "outline", 0, [&](CPU* c) { d.outlines.push_back(c->a2()); });
    guest_call(tamain_8004d998, {kEntry, item(0), 40, 100, level, focus});
    return d;
  }
  static uint32_t pt(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
};

// The marker at x + 189 + (value - min) x 79 / range: min at 229, max at 308.
TEST_F(SliderTest, MarkerRunsOverTheTrack) {
  const struct {
    int16_t value;
    int32_t x;
  } cases[] = {{10, 229}, {110, 308}, {60, 268}, {0, 222}, {120, 315}};  // 60: 50 x 79 / 100 = 39; 0: -7 (toward 0)
  for (const auto& c : cases) {
    slider(0, 10, 110, c.value);
    const Drawn d = draw(200, 0);
    ASSERT_FALSE(d.fills.empty());
    EXPECT_EQ(d.fills[0], (std::pair{kEntry, pt(c.x, 112)})) << c.value;
    EXPECT_EQ(d.tracks, 1);
  }
}

TEST_F(SliderTest, NoRangeDrawsNoMarkerTrackOrFocusLine) {
  slider(0, 10, 10, 10);
  const Drawn d = draw(200, 1);
  EXPECT_EQ(d.tracks, 0);
  // The two boxes (entry + 4) and the bar only.
  ASSERT_EQ(d.fills.size(), 3u);
  EXPECT_EQ(d.fills[0].first, kEntry + 4);
  EXPECT_EQ(d.fills[1].first, kEntry + 4);
  EXPECT_EQ(d.fills[2], (std::pair{kEntry, pt(41, 118)}));
  slider(0, 10, 110, 10);
  const Drawn f = draw(200, 1);
  EXPECT_EQ(f.fills.size(), 5u);  // marker, focus line, two boxes, bar
  EXPECT_EQ(f.fills[1], (std::pair{kEntry, pt(230, 114)}));
}

// The display offset moves only the figure.
TEST_F(SliderTest, DisplayOffsetMovesOnlyTheFigure) {
  slider(0, 10, 110, 60);
  sh(item(0) + kSliderShownFrom, 100);
  sb(item(0) + kSliderDecimals, uint32_t(-1));
  sb(item(0) + kSliderUnit, 0x3F);
  const Drawn d = draw(200, 0);
  EXPECT_EQ(d.figure, (std::vector<uint32_t>{uint32_t(-40), uint32_t(-1), 3}));
  EXPECT_EQ(d.fills[0].second, pt(268, 112));
}

// Without focus the greys come from the level: 0 is black.
TEST_F(SliderTest, LevelZeroIsBlackWithoutFocus) {
  slider(0, 0, 10, 5);
  const Drawn d = draw(0, 0);
  EXPECT_EQ(d.outlines, (std::vector<uint32_t>{0, 0}));
  const Drawn e = draw(200, 0);
  EXPECT_EQ(e.outlines, (std::vector<uint32_t>{0xC8C8C8, 0xC8C8C8}));
}

TEST_F(SliderTest, EntryRunsTheHookOnlyWhenEnhanced) {
  slider(0, 0, 10, 5);
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    StandIn value(TA_SLOT(tamain_800439d8));
    StandIn width(TA_SLOT(tamain_8003a8bc)), text(TA_SLOT(tamain_8003a874));
    guest_call(tamain_8004d998, {kEntry, item(0), 40, 100, 200, 0});
    EXPECT_EQ(value.calls().size(), 1u) << mode;  // the body once, hooked or not
  }
}


// ---------------------------------------------------------------------------
// The page's drawing.

class PageDrawTest : public SettingsPageTest {
 protected:
  static constexpr uint32_t kCaption = 0x80125000, kPictures = 0x80126000;
  void SetUp() override {
    SettingsPageTest::SetUp();
    sw(kSettingsCar, kCar);
    for (uint32_t i = 0; i < 96; ++i) sb(kCar + i, 0x40 + i);
    sw(kSettingsRowTexts, kCaption);
    slider_list(3, 0);
    slider(0, 20, 80, 50);
    sb(kSettingsCategory, 1);
    sb(kChosenSettingsRow, 3);
  }
  // What the drawing asked: each apply with the first slider's value at the
  // time, the computations, the recompute, the sprites (number, x, y,
  // colour) and the order of the rest.
  struct Run {
    std::vector<int16_t> applied;
    std::vector<std::string> order;
    std::vector<std::array<uint32_t, 4>> sprites;
    std::vector<uint8_t> car_at_recompute;
  };
  Run draw(uint32_t b = 200) {
    Run r;
    SlotLog s;
    s.add(TA_SLOT(tamain_800438b4), "apply", 0, [&](CPU*) {
      r.applied.push_back(int16_t(lhu(item(0) + kSliderCurrent)));
      r.order.push_back("apply");
      for (uint32_t i = 0; i < 96; ++i) sb(kCar + i, 0xEE);  // the apply writes the car
    });
    s.add(TA_SLOT(tamain_8004d7c0), "head", 0, [&](CPU*) { r.order.push_back("head"); });
    s.add(TA_SLOT(tamain_80058b78), "perf", 0, [&](CPU*) { r.order.push_back("perf"); });
    s.add(TA_SLOT(tamain_8004d754), "maxima", 0, [&](CPU*) { r.order.push_back("maxima"); });
    s.add(TA_SLOT(tamain_8004cfe8), "graph", 0, [&](CPU* c) {
      r.order.push_back("graph " + std::to_string(c->a1()) + "," + std::to_string(c->a2()) + " " +
                        std::to_string(c->a3()) + " " + std::to_string(arg<5>(c)) + " " + std::to_string(arg<6>(c)) +
                        "," + std::to_string(arg<7>(c)) + " " + std::to_string(arg<8>(c)) + "," +
                        std::to_string(arg<9>(c)) + " " + std::to_string(arg<10>(c)) + std::to_string(arg<11>(c)));
    });
    s.add(TA_SLOT(tamain_8004c530), "gears", 0, [&](CPU* c) {
      r.order.push_back("gears " + std::to_string(c->a1()) + "," + std::to_string(c->a2()) + " " +
                        std::to_string(arg<4>(c)) + " " + std::to_string(arg<5>(c)) + "," + std::to_string(arg<6>(c)));
    });
    s.add(TA_SLOT(tamain_8001eb08), "recompute", 0, [&](CPU*) {
      r.order.push_back("recompute");
      r.car_at_recompute = get_bytes(kCar, 96);
    });
    s.add(TA_SLOT(tamain_80046324), "sprite", 0, [&](CPU* c) {
      r.sprites.push_back({c->a3(), c->a1(), c->a2(), arg<4>(c)});
    });
    s.add(TA_SLOT(tamain_8006f570), "mode", 0, [&](CPU* c) { r.order.push_back("mode " + std::to_string(c->a1())); });
    s.add(TA_SLOT(tamain_8004dd48), "list", 0, [&](CPU* c) {
      r.order.push_back("list " + std::to_string(c->a2()) + "," + std::to_string(c->a3()) + " " +
                        std::to_string(arg<4>(c)) + " " + std::to_string(arg<5>(c)));
    });
    s.add(TA_SLOT(tamain_80043efc), "caption", 0, [&](CPU* c) {
      EXPECT_EQ(c->a1(), kCaption);
      r.order.push_back("caption " + std::to_string(c->a2()) + "," + std::to_string(c->a3()) + " " +
                        std::to_string(arg<4>(c)));
    });
    guest_call(tamain_8004636c, {kEntry, 10, 20, 240, b});
    return r;
  }
  static uint32_t grey(uint32_t v) { return 0x03000000 + v * 0x010101; }
};

// The graph: scales from the first slider at max - 1, then the current
// values; the car put back byte for byte and recomputed.
TEST_F(PageDrawTest, GraphScalesFromTheFirstSliderNearItsTop) {
  sb(kPartsIcon, 0x40);
  const std::vector<uint8_t> car = get_bytes(kCar, 96);
  const Run r = draw();
  EXPECT_EQ(r.applied, (std::vector<int16_t>{79, 50}));
  EXPECT_EQ(int16_t(lhu(item(0) + kSliderCurrent)), 50);
  EXPECT_EQ(r.order, (std::vector<std::string>{"apply", "head", "perf", "maxima", "apply", "perf",
                                               "graph 186,100 200 200 150,120 150,152 11", "recompute", "mode 569",
                                               "list 26,68 240 200", "caption 10,20 200"}));
  EXPECT_EQ(r.car_at_recompute, car);
  EXPECT_EQ(get_bytes(kCar, 96), car);
  // Hint sprite 0 at (66, 132) in grey b / 8.
  ASSERT_EQ(r.sprites.size(), 1u);
  EXPECT_EQ(r.sprites[0], (std::array<uint32_t, 4>{0, 66, 132, grey(25)}));
  // A first slider without a range scales at its minimum - 1.
  slider(0, 30, 30, 30);
  EXPECT_EQ(draw().applied, (std::vector<int16_t>{29, 30}));
}

TEST_F(PageDrawTest, GearChartAppliesOnceAndMarksTheCursorsGear) {
  sb(kPartsIcon, 0x61);
  sb(kSliderList + kSliderListCursor, 2);
  const std::vector<uint8_t> car = get_bytes(kCar, 96);
  const Run r = draw(160);
  EXPECT_EQ(r.applied.size(), 1u);
  EXPECT_EQ(r.order[1], "gears 186,122 2 42,130");
  EXPECT_EQ(r.order[2], "recompute");
  EXPECT_EQ(r.car_at_recompute, car);
  ASSERT_EQ(r.sprites.size(), 1u);
  EXPECT_EQ(r.sprites[0], (std::array<uint32_t, 4>{1, 66, 116, grey(20)}));
}

// A picture applies nothing; its second group takes the bright grey off the
// first slider; hints after it in grey b / 2.
TEST_F(PageDrawTest, PictureDrawsItsGroupsAndAppliesNothing) {
  sb(kPartsIcon, 0x53);
  sw(0x80092e5c + 4 * 5, kPictures);
  const int16_t entries[3][2] = {{5, -3}, {100, 7}, {0, 0}};
  const int8_t sprite_group[3][2] = {{9, 0}, {8, 1}, {0, -1}};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(kPictures + 6 * i, uint32_t(entries[i][0]));
    sh(kPictures + 6 * i + 2, uint32_t(entries[i][1]));
    sb(kPictures + 6 * i + 4, uint32_t(sprite_group[i][0]));
    sb(kPictures + 6 * i + 5, uint32_t(sprite_group[i][1]));
  }
  for (int8_t cursor : {0, 1}) {
    sb(kSliderList + kSliderListCursor, uint32_t(cursor));
    const Run r = draw(240);
    EXPECT_TRUE(r.applied.empty());
    EXPECT_EQ(r.car_at_recompute.size(), 0u);
    ASSERT_EQ(r.sprites.size(), 2u + 3);
    const uint32_t bright = grey(120), dim = grey(40);
    EXPECT_EQ(r.sprites[0], (std::array<uint32_t, 4>{9, 15, 17, cursor == 0 ? bright : dim}));
    EXPECT_EQ(r.sprites[1], (std::array<uint32_t, 4>{8, 110, 27, cursor == 0 ? dim : bright}));
    // Arrangement 3: 2, 3 and 0 along y + 112.
    EXPECT_EQ(r.sprites[2], (std::array<uint32_t, 4>{2, 18, 132, grey(120)}));
    EXPECT_EQ(r.sprites[3], (std::array<uint32_t, 4>{3, 66, 132, grey(120)}));
    EXPECT_EQ(r.sprites[4], (std::array<uint32_t, 4>{0, 114, 132, grey(120)}));
  }
  sb(kPartsIcon, 0x54);  // arrangements past 3 have no hints
  EXPECT_EQ(draw(240).sprites.size(), 2u);
}

// ---------------------------------------------------------------------------
// The change-parts comparison.

class CompareTest : public SettingsPageTest {
 protected:
  static constexpr uint32_t kMenuItems = 0x80127000;
  void menu(int8_t count, uint32_t barred_mask) {
    sb(kChooserMenu + kGenCount, uint32_t(count));
    sw(kChooserMenu + kGenItems, kMenuItems);
    for (uint32_t i = 0; i < 12; ++i) sb(kMenuItems + 8 * i, (barred_mask >> i & 1) != 0 ? 0x41 : 0x01);
  }
  std::vector<std::string> run() {
    SlotLog s;
    s.add(TA_SLOT(tamain_80058b78), "perf", 0, [](CPU* c) {
      EXPECT_EQ(c->a0(), kCarParamBlocks);
      EXPECT_EQ(c->a1(), kCompareWork + kCompareFittedFirst);
      EXPECT_EQ(c->a2(), kCompareWork + kCompareFittedSecond);
    });
    s.add(TA_SLOT(tamain_8004d754), "maxima", 0, [](CPU* c) {
      EXPECT_EQ(lw(c->a0()), 1u);  // the head was set first
      EXPECT_EQ(c->a0(), kCompareWork + kCompareMaxima);
    });
    s.add(TA_SLOT(tamain_8003b844), "reset");
    EXPECT_EQ(guest_call(tamain_80046168).v0, 0u);
    return SlotLog::log;
  }
  static uint32_t flag(uint32_t i) { return lbu(kCompareWork + kCompareFlags + i); }
};

TEST_F(CompareTest, SelectableItemsAreFlaggedAndTheScaleStarted) {
  sb(kChosenSection, 27);
  menu(5, 0b00110);
  for (uint32_t i = 0; i < 8; ++i) sb(kCompareWork + kCompareFlags + i, 9);
  EXPECT_EQ(run(), (std::vector<std::string>{"perf", "maxima", "reset"}));
  EXPECT_EQ(lh(kCompareWork + kCompareNext), 0u);
  EXPECT_EQ(lh(kCompareWork + kCompareCount), 5u);
  const uint32_t want[8] = {1, 0, 0, 1, 1, 9, 9, 9};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(flag(i), want[i]) << i;
  EXPECT_EQ(lw(kCompareWork + kCompareMaxima), 1u);
  EXPECT_EQ(lhu(kCompareWork + kCompareMaxima + 4), 1u);
  EXPECT_EQ(lhu(kCompareWork + kCompareMaxima + 6), 1u);
}

TEST_F(CompareTest, AllDimItemsGetNoFlags) {
  sb(kChosenSection, 35);
  menu(3, 0b111);
  run();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(flag(i), 0u);
  EXPECT_EQ(lh(kCompareWork + kCompareNext), 0u);
}

TEST_F(CompareTest, EmptyListKeepsTheFlags) {
  sb(kChosenSection, 27);
  menu(0, 0);
  sb(kCompareWork + kCompareFlags, 7);
  sh(kCompareWork + kCompareCount, 4);
  run();
  EXPECT_EQ(flag(0), 7u);
  EXPECT_EQ(lh(kCompareWork + kCompareNext), 0u);
  EXPECT_EQ(lh(kCompareWork + kCompareCount), 0u);
}

TEST_F(CompareTest, OtherKindsOnlyMarkNothingToCompare) {
  sb(kChosenSection, 26);
  menu(4, 0);
  for (uint32_t i = 0; i < 16; ++i) sb(kCompareWork + i, 0x5A);
  EXPECT_EQ(run(), (std::vector<std::string>{"reset"}));
  EXPECT_EQ(int16_t(lhu(kCompareWork + kCompareNext)), -1);
  for (uint32_t i = 2; i < 16; ++i) EXPECT_EQ(lbu(kCompareWork + i), 0x5Au) << i;
}

// Ten items: only the eight the record holds get flags; the head is the
// scale's, not flags of items 8 and 9.
TEST_F(CompareTest, LongListFlagsTheFirstEight) {
  sb(kChosenSection, 27);
  menu(10, 0);
  const size_t from = log_size();
  run();
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(flag(i), 1u) << i;
  EXPECT_EQ(lh(kCompareWork + kCompareCount), 10u);
  EXPECT_EQ(lw(kCompareWork + kCompareMaxima), 1u);
  EXPECT_EQ(lhu(kCompareWork + kCompareMaxima + 4), 1u);
  EXPECT_EQ(log_lines_since(from, "the comparison holds the first 8"), 1);
}

}  // namespace
