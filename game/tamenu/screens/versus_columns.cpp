// The two-player garage screen's columns, drawn each frame over its page:
// by the column's state a status text, a message with its retry/quit pair,
// or the car list of that player's save with its cursor bar and the option
// pair, and for column 0 the final start/quit pair. Packets linked later
// into the entry are drawn earlier: boxes filled after their texts lie
// behind them.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/versus_work.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGrey = 0x808080, kBlack = 0;
constexpr uint32_t kStatusBlue = 0x800000, kStatusGreen = 128;
constexpr uint32_t kTitleColour = 0x000070, kTextColour = 0x007070;
constexpr uint32_t kPlainTitleColour = 0x707000, kPlainTextColour = 0x707070;  // message code 0
constexpr uint32_t kRowHeight = 16, kShownRows = 9, kFullBright = 255;

// Texts and boxes of the executable's data.
constexpr uint32_t kColumnTitles = 0x80058438, kStateTexts = 0x80058440, kMessageTexts = 0x80058464;
constexpr uint32_t kFinalBoxes = 0x80058484, kOptionFirstBoxes = 0x80058494, kOptionSecondBoxes = 0x800584a4;
constexpr uint32_t kMessageThirdLine = 0x800a7113, kRetryLabel = 0x800a7162, kQuitLabel = 0x800a7166;
constexpr uint32_t kStartLabel = 0x800a716e, kOptionLabel1 = 0x800a7177, kOptionLabel2 = 0x800a7184;
constexpr uint32_t kPairWidth = 96, kPairTop = 108, kPairBottom = 132;

// The drawing of a state, through the word at kStateDrawing + 4 * state.
constexpr uint32_t kStateDrawing = 0x80053d24, kStateCount = 9;
enum : uint32_t {
  kDrawFinal = 0x80018ee8,
  kDrawSteady = 0x80018ef8,
  kDrawOption = 0x80018efc,
  kDrawList = 0x80018f10,
  kDrawMessage = 0x80018f44,
  kDrawStatus = 0x80018f60,
};

int32_t column_cell(uint32_t column, uint32_t at) { return int16_t(lhu(column + at)); }
uint32_t column_of(uint32_t k) { return kVersusColumns + kVersusColumnBytes * k; }

// The pulse of frame counter n: from 255 down to 7, then from 1 up to 249,
// over 64 frames.
uint32_t versus_pulse(uint32_t n) {
  uint32_t e = (n & 63) * 8;
  return e < 256 ? 255 - e : e - 255;
}

}  // namespace

// the text (stack word) centred in the column a1 at y a2 in the colour a3,
// size 0, into the entry a0
void tamenu_8001878c(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t text = lw(cpu->sp() + 16);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = text;
  const uint32_t colour = cpu->a3();
  CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
  CALL_RA(tamenu_8001ad54, kCallRa, colour);
  const int32_t w = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, cpu->s(3)));
  const int32_t left = column_cell(cpu->s(1), kColumnLeft), right = column_cell(cpu->s(1), kColumnRight);
  const int32_t x = left + ((right - left - w) >> 1);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x), cpu->s(2), cpu->s(3));
  f.leave();
}

// a two-choice pair: choice a1 into the entry a2, boxes a3 and the first
// stack word, labelled by the next two, the chosen box lit by the pulse of
// the counter in the fourth; the GPU meets the fills, the outlines, the labels
void tamenu_80018824(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t second = lw(cpu->sp() + 16), label1 = lw(cpu->sp() + 20);
  const uint32_t label2 = lw(cpu->sp() + 24), counter = lw(cpu->sp() + 28);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  cpu->s(3) = second;
  cpu->s(4) = counter;
  CALL_RA(tamenu_800186dc, kCallRa, cpu->s(1), cpu->s(2), kGrey, label1);
  CALL_RA(tamenu_800186dc, kCallRa, cpu->s(1), cpu->s(3), kGrey, label2);
  CALL_RA(tamenu_80032458, kCallRa, cpu->s(1), cpu->s(2), kGrey);
  CALL_RA(tamenu_80032458, kCallRa, cpu->s(1), cpu->s(3), kGrey);
  const uint32_t b = versus_pulse(cpu->s(4)) & 0xFF;
  const uint32_t lit = b | b << 8;
  const bool first = cpu->s(0) == 0;
  CALL_RA(tamenu_80031edc, kCallRa, cpu->s(1), cpu->s(2), first ? lit : kBlack);
  CALL_RA(tamenu_80031edc, kCallRa, cpu->s(1), cpu->s(3), first ? kBlack : lit);
  f.leave();
}

// column a1's message (state 1) into the entry a2 in the column a3: its
// title, the message of its code and the third line, then the retry/quit pair
void tamenu_80018920(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 48, .s_count = 6}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  const uint32_t work = cpu->s(0), k = cpu->s(1), column = cpu->s(3);
  const int32_t code = versus_get(work, kVersusMessage, k);
  const uint32_t title = code == 0 ? kPlainTitleColour : kTitleColour;
  const uint32_t text = code == 0 ? kPlainTextColour : kTextColour;
  const int32_t y = column_cell(column, kColumnTop);
  CALL_RA(tamenu_8001878c, kCallRa, cpu->s(2), column, uint32_t(y + 16), title, lw(kColumnTitles + 4 * k));
  CALL_RA(tamenu_8001878c, kCallRa, cpu->s(2), column, uint32_t(y + 40), text,
          lw(kMessageTexts + 4 * uint32_t(code)));
  CALL_RA(tamenu_8001878c, kCallRa, cpu->s(2), column, uint32_t(y + 64), text, kMessageThirdLine);
  const int32_t cx = (column_cell(column, kColumnLeft) + column_cell(column, kColumnRight)) >> 1;
  const uint32_t boxes = f.sp() + 32;
  const int32_t corners[8] = {cx - int32_t(kPairWidth), y + int32_t(kPairTop), cx, y + int32_t(kPairBottom),
                              cx, y + int32_t(kPairTop), cx + int32_t(kPairWidth), y + int32_t(kPairBottom)};
  for (uint32_t i = 0; i < 8; ++i) sh(boxes + 2 * i, uint32_t(corners[i]));
  CALL_RA(tamenu_80018824, kCallRa, 0u, uint32_t(versus_get(work, kVersusChoice, k)), cpu->s(2), boxes,
          boxes + 8, kRetryLabel, kQuitLabel, uint32_t(versus_get(work, kVersusFrames, 0)));
  f.leave();
}

// the final start/quit pair with the final choice, column a1 0 only, into
// the entry a2
void tamenu_80018bc4(CPU* cpu) {
  charge(cpu, 10);
  if (cpu->a1() != 0) return;
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  const uint32_t work = cpu->a0();
  CALL_RA(tamenu_80018824, kCallRa, 0u, uint32_t(versus_get(work, kVersusChoice, 0)), cpu->a2(), kFinalBoxes,
          kFinalBoxes + 8, kStartLabel, kQuitLabel, uint32_t(versus_get(work, kVersusFrames, 0)));
  f.leave();
}

// column a1's option pair into the entry a2; a3 non-zero: steady, at full
// brightness
void tamenu_80018c18(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  const uint32_t work = cpu->a0(), k = cpu->a1();
  const uint32_t counter = cpu->a3() != 0 ? 0 : uint32_t(versus_get(work, kVersusFrames, 0));
  CALL_RA(tamenu_80018824, kCallRa, 0u, uint32_t(versus_get(work, kVersusOption, k)), cpu->a2(),
          kOptionFirstBoxes + 8 * k, kOptionSecondBoxes + 8 * k, kOptionLabel1, kOptionLabel2, counter);
  f.leave();
}

// column a1's car list into the entry a2 in the column a3: nine rows from
// the top row, as far as the save has cars, each car's name
void tamenu_80018c90(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 112, .ra_at = 104, .s_at = 80, .s_count = 6}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  const uint32_t name = f.sp() + 16;  // 64 bytes
  const int32_t top = versus_get(cpu->s(0), kVersusTop, cpu->s(1));
  const int32_t cars = int32_t(versus_cars(cpu->s(0), cpu->s(1)));
  const int32_t end = top + int32_t(kShownRows) < cars ? top + int32_t(kShownRows) : cars;
  const int32_t x = column_cell(cpu->s(3), kColumnLeft) + 2, y = column_cell(cpu->s(3), kColumnTop);
  for (int32_t row = top < 0 ? 0 : top; row < end; ++row) {
    CALL_RA(tamenu_80018aa0, kCallRa, versus_car(cpu->s(0), cpu->s(1), uint32_t(row)), name);
    CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(2), uint32_t(x), uint32_t(y + int32_t(kRowHeight) * (row - top)),
            name);
    loop_edge(cpu, 12, 0x80018c90);
  }
  f.leave();
}

// column a1's cursor bar into the entry a2 in the column a3, red of the
// brightness in the stack word (255 at most)
void tamenu_80018de4(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t brightness = lw(cpu->sp() + 16);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t work = cpu->a0(), k = cpu->a1(), column = cpu->a3();
  const int32_t row = versus_get(work, kVersusCursor, k) - versus_get(work, kVersusTop, k);
  const int32_t y = column_cell(column, kColumnTop) + int32_t(kRowHeight) * row;
  const uint32_t box = f.sp() + 16;
  sh(box, uint32_t(column_cell(column, kColumnLeft)));
  sh(box + 2, uint32_t(y));
  sh(box + 4, uint32_t(column_cell(column, kColumnRight)));
  sh(box + 6, uint32_t(y + int32_t(kRowHeight)));
  CALL_RA(tamenu_80031edc, kCallRa, cpu->a2(), box, brightness >= 256 ? kFullBright : brightness);
  f.leave();
}

// column a1 into the entry a2 by its state (the state's drawing through the
// table of the executable's data)
void tamenu_80018e5c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = column_of(cpu->s(1));
  const uint32_t work = cpu->s(0), k = cpu->s(1), column = cpu->s(3);
  const uint32_t state = uint32_t(versus_get(work, kVersusState, k));
  if (state >= kStateCount) {
    f.leave();
    return;
  }
  const uint32_t pulse = versus_pulse(uint32_t(versus_get(work, kVersusFrames, 0)));
  const uint32_t target = lw(kStateDrawing + 4 * state);
  uint32_t steady = 0, brightness = pulse;
  switch (target) {
    case kDrawFinal: CALL_RA(tamenu_80018bc4, kCallRa, work, k, cpu->s(2)); [[fallthrough]];
    case kDrawSteady: steady = 1; [[fallthrough]];
    case kDrawOption:
      CALL_RA(tamenu_80018c18, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), steady);
      brightness = kFullBright;
      [[fallthrough]];
    case kDrawList:
      CALL_RA(tamenu_80018c90, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(3));
      CALL_RA(tamenu_80018de4, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(3), brightness);
      break;
    case kDrawMessage: CALL_RA(tamenu_80018920, kCallRa, work, k, cpu->s(2), column); break;
    case kDrawStatus: {
      const uint32_t g = uint32_t(versus_get(work, kVersusServed, 0)) == k ? pulse : kStatusGreen;
      const int32_t y = column_cell(column, kColumnTop);
      CALL_RA(tamenu_8001878c, kCallRa, cpu->s(2), column, uint32_t(y + 16), kStatusBlue + 256 * g,
              lw(kColumnTitles + 4 * k));
      CALL_RA(tamenu_8001878c, kCallRa, cpu->s(2), cpu->s(3), uint32_t(y + 64), kGrey,
              lw(kStateTexts + 4 * state));
      break;
    }
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// both columns into the entry a1, grey text in size 0 to begin with; the
// frame counter moves on
void tamenu_80018ff8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
  CALL_RA(tamenu_80018e5c, kCallRa, cpu->s(0), 0u, cpu->s(1));
  CALL_RA(tamenu_80018e5c, kCallRa, cpu->s(0), 1u, cpu->s(1));
  versus_set(cpu->s(0), kVersusFrames, 0, versus_get(cpu->s(0), kVersusFrames, 0) + 1);
  f.leave();
}
