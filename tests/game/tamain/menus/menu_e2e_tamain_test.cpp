// tamain's generic menu, list input and name keyboard through the real run
// time: a screen run on the real frame-loop runner paced by vertical blanks,
// the controller library reading the run time's pad from a scripted report,
// the menu framework's logic and screen drawer, each frame drawn by the
// graphics library through DMA onto the software renderer.
//
// The test screens are stand-ins at made-up addresses that call the game's
// routines: the menu screen draws rows 5 of a 10-item GenMenu and moves it
// with the list input; the keyboard screen runs a three-box NameKeyboard.
// The picture check compares the menu's last still frame with a picture
// built from the rows' glyph rectangles and the colours the menu rules give
// (a font of solid glyphs: every texel of its 15-bit page white). Tables,
// descriptors, palette, colour cycle, font and texts are synthetic.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/sdk/pad/pad_input.h"
#include "menu_e2e_tamain_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
namespace mf = menu_font;

constexpr uint32_t kScreen = 0x80092cdc, kInputAt = 0x80005000, kDrawAt = 0x80005010, kTitle = 0x80121000;
constexpr uint32_t kMenu = 0x80122000, kItems = 0x80122100, kLabels = 0x80122200;
constexpr uint32_t kKeyboard = 0x800919b0, kName = 0x80123000;
constexpr uint32_t kKinds = 0x8008ce10, kLabel2 = 0x8003c020;
constexpr uint32_t kEndLabel = 0x800bc992, kKeyChar = 0x80092284;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kBarColour = 3;
constexpr uint8_t kBarRgb[3] = {40, 80, 200};
constexpr uint8_t kPulseRgb[3] = {255, 64, 0};  // every step of the cycle alike
constexpr int kMenuX = 40, kMenuY = 60, kPitch = 15, kRows = 5, kCount = 10;
constexpr uint32_t kUnselectable = 4, kResultEnd = 7;
constexpr uint32_t kDown = 0x0040, kUp = 0x0010, kRight = 0x0020, kCross = 0x4000;

// Calls a routine from a stand-in, in a frame of its own.
template <typename... A>
uint32_t call_in(CPU* cpu, NativeFn fn, A... args) {
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  uint32_t v = ta_call(cpu, fn, kCallRa, args...);
  f.leave();
  return v;
}

std::string label_of(uint32_t i) { return {char('A' + 2 * i), char('B' + 2 * i)}; }

class TamainMenuEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override {
    MenuRunEndToEnd::SetUp();
    ts::descriptor(kScreen, kInputAt, kDrawAt, ts::kEmptyAt, ts::kEmptyAt, kTitle);
    sb(kScreen + kScreenPlace, 2);
    sb(kScreen + kScreenColour, kBarColour);
    put_str(kTitle, " ");  // a title without a picture: the bar and its underline
    put_bytes(ts::kPalette + 3 * kBarColour, kBarRgb, 3);
    for (uint32_t k = 0; k < 17; ++k) put_bytes(ts::kPulseTable + 3 * k, kPulseRgb, 3);
    sw(ts::kBlinkPattern, 0);  // no arrows: the blink bit stays clear
    ts::plant_menu_display();
    ts::plant_frame_texts();
    mf::plant();
    for (uint32_t k = 0; k < 15; ++k) sw(kKinds + 4 * k, kLabel2);

    start_run();
  }
  static bool on_top_and_still() {
    return lbu(ts::kMW + kMenuTop) == 1 && lw(ts::kMW + kMenuStack + 4) == kScreen && lbu(ts::kMW + kMenuSlide) == 0;
  }
  // The screen run on the test screen; the screen's input `input` returns
  // its result code. Keeps the last complete frame drawn while the test
  // screen stood on top and the menu did not slide.
  void run(const std::function<uint32_t(CPU*)>& input, const std::function<void(CPU*)>& draw) {
    StandIn in(kInputAt, [&](CPU* cpu) { cpu->v0() = input(cpu); });
    StandIn dr(kDrawAt, [&](CPU* cpu) { draw(cpu); });
    int last_drawn = 0, still_frame = 0, kept_frame = 0;
    uint32_t still_buffer = 2;
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++frames_;
      uint32_t buffer = cpu->a0();
      tamain_800702d8(cpu);
      last_drawn = frames_;
      if (on_top_and_still() && lbu(kMenu + kGenSlideDir) == 0) still_buffer = buffer, still_frame = frames_;
      if (frames_ >= 400) sb(ts::kMW + kMenuEndRun, 1);
    });
    StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
      tamain_80086b5c(cpu);
      if (still_frame != 0 && still_frame != kept_frame && last_drawn == still_frame) {
        uint32_t y0 = uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
        still_.assign(320 * 240, 0);
        const uint16_t* vram = g_renderer->vram();
        for (uint32_t y = 0; y < 240; ++y)
          for (uint32_t x = 0; x < 320; ++x) still_[y * 320 + x] = vram[(y0 + y) * kVramW + x];
        kept_frame = still_frame;
      }
    });
    sw(ts::kRootCell, kScreen);
    guest_call(tamain_8003a604, {ts::kMW, ts::kLauncher});
    guest_call(tamain_8003a6e8);
  }

  int frames_ = 0;
  std::vector<uint16_t> still_;
};

uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }
// A white texel under the glyph colour: (31 x channel) >> 7 each.
uint16_t modulated(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t((31 * r) >> 7 | ((31 * g) >> 7) << 5 | ((31 * b) >> 7) << 10);
}

// The still menu with the cursor on `cursor`: the title bar and its
// underline, then the window's rows from kMenuY, each label's glyphs as the
// font places them, in the grey of half the row's brightness (the
// unselectable item's halved first), the cursor row in the colour cycle's
// entry at half the brightness.
std::vector<uint16_t> expected_menu(int cursor) {
  std::vector<uint16_t> px(320 * 240, 0);
  auto rect = [&](int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = c;
  };
  rect(0, 0, 319, 27, rgb15(kBarRgb[0], kBarRgb[1], kBarRgb[2]));
  const int title_w = mf::char_width(' ');
  const int tx = (320 - title_w) >> 1;
  rect(tx, 41, tx + title_w - 1, 41, rgb15(255, 0, 0));  // the underline in the level, red
  int top = cursor - kRows / 2;
  if (top < 0) top = 0;
  if (kCount < top + kRows) top = kCount - kRows;
  for (int r = top; r < top + kRows; ++r) {
    const int b = r == int(kUnselectable) ? 127 : 255;
    uint16_t colour = modulated(uint32_t(b >> 1), uint32_t(b >> 1), uint32_t(b >> 1));
    if (r == cursor)
      colour = modulated(kPulseRgb[0] * 127u / 255, kPulseRgb[1] * 127u / 255, kPulseRgb[2] * 127u / 255);
    const int y = kMenuY + kPitch * (r - top);
    int x = kMenuX;
    for (char ch : label_of(uint32_t(r))) {
      const mf::Glyph g = mf::glyph_of(uint8_t(ch));
      rect(x, y + g.top - 4, x + g.w - 1, y + g.top - 4 + g.h - 1, colour);
      x += g.advance + 1;
    }
  }
  return px;
}

TEST_F(TamainMenuEndToEnd, AHeldDownButtonMovesTheCursorOnItsFirstThirtiethAndFortiethFrame) {
  sb(kMenu + kGenCount, kCount);
  sb(kMenu + kGenRows, kRows);
  sw(kMenu + kGenItems, kItems);
  sb(kMenu + kGenStyle, 1);
  sb(kMenu + kGenRowHeight, 10);
  sb(kMenu + kGenRowGap, kPitch - 10);
  for (uint32_t i = 0; i < kCount; ++i) {
    put_str(kLabels + 8 * i, label_of(i));
    sb(kItems + kGenItemSize * i + kGenItemKind, i == kUnselectable ? kItemUnselectable : 0);
    sw(kItems + kGenItemSize * i + kGenItemLabel, kLabels + 8 * i);
  }
  guest_call(tamain_8003b844, {kMenu});

  int held = 0, after = 0;
  std::vector<int> moves;
  auto input = [&](CPU* cpu) -> uint32_t {
    const uint32_t pad = ts::kMW + kMenuPad1;
    const int before = int8_t(lbu(kMenu + kGenCursor));
    call_in(cpu, tamain_8003b91c, kMenu, pad);
    if (lhu(pad + kPadHeld) & kDown) {
      ++held;
      if (int8_t(lbu(kMenu + kGenCursor)) != before) moves.push_back(held);
      if (held == 45) press(0);
    } else if (held == 0 && on_top_and_still()) {
      press(kDown);
    } else if (held > 0 && ++after == 30) {
      return kResultEnd;
    }
    return 0;
  };
  auto draw = [&](CPU* cpu) {
    call_in(cpu, tamain_8003b9f8, cpu->a0(), kMenu, uint32_t(kMenuX) + cpu->a1(), uint32_t(kMenuY) + cpu->a2(), 0u,
            arg<4>(cpu), 0u, 0u);
  };
  run(input, draw);

  EXPECT_LT(frames_, 400);
  EXPECT_EQ(moves, (std::vector<int>{1, 30, 40}));
  EXPECT_EQ(lbu(kMenu + kGenCursor), 3u);
  ASSERT_EQ(still_.size(), 320u * 240);
  const std::vector<uint16_t> want = expected_menu(3);
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint16_t got = still_[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

TEST_F(TamainMenuEndToEnd, TypingABAndTheEndItemOnTheKeyboardLeavesAB) {
  put_str(kEndLabel, "END");
  sb(kKeyChar + 1, 0);
  guest_call(tamain_8003c2dc, {kKeyboard, 3, 0, kName});
  // From the grid's first cell: down twice to row 2, right to 'A', enter;
  // right to 'B', enter; up three times, past row 0, to the end item; enter.
  const uint32_t script[] = {kDown, kDown, kRight, kCross, kRight, kCross, kUp, kUp, kUp, kCross};
  size_t step = 0;
  int phase = 0, finished_at = -1;
  uint32_t result = kListNothing;
  auto input = [&](CPU* cpu) -> uint32_t {
    if (result == 0) return kResultEnd;
    result = call_in(cpu, tamain_8003c378, kKeyboard, ts::kMW + kMenuPad1);
    if (result == 0) finished_at = int(step);
    if (!on_top_and_still() || step == std::size(script)) return 0;
    // Each button held three frames, then three frames released.
    if (phase == 0) press(script[step]);
    if (phase == 3) press(0);
    if (++phase == 6) phase = 0, ++step;
    return 0;
  };
  auto draw = [&](CPU* cpu) {
    call_in(cpu, tamain_8003c958, cpu->a0(), kKeyboard, cpu->a1() + 32, cpu->a2() + 48, arg<4>(cpu));
  };
  run(input, draw);

  EXPECT_LT(frames_, 400);
  EXPECT_EQ(get_str(kName), "AB");
  EXPECT_EQ(finished_at, int(std::size(script)) - 1);
  EXPECT_EQ(lbu(kKeyboard + kKeyRow), uint32_t(kKeyEndRow));
}

}  // namespace
