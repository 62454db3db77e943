// The entry list: the race's six cars, a row each (position, name, the
// race set-up's number of the entry, type, performance figure and weight),
// in entry order or, once the race is set, in grid order; any button but
// the directions closes it.
#include "game/common/cars/car_params.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kRows = 6;
constexpr int32_t kRowX = 32, kRowY = 48, kRowPitch = 26;

// Texts and tables of the executable's data.
constexpr uint32_t kTypeTexts = 0x80092da0;     // a text address per drive layout
constexpr uint32_t kPositionColours = 0x80091b6c;  // signed palette entries, four per position group
constexpr uint32_t kBlinkStep = 0x80091b84;     // its low two bits: the colours' phase
constexpr uint32_t kNumberFormat = 0x800bcf54;
constexpr uint32_t kFigureSuffix = 0x800bcf4e, kWeightSuffix = 0x800bcf51;
constexpr uint32_t kPlainPosition = 6, kPlayerColour = 7, kRuleColour = 5, kSmallColour = 0;
constexpr uint32_t kSemiLine = 0x02000000, kGrey = 0x010101;
constexpr uint32_t kCloseButtons = 0xFF0F;  // every button but the directions

// The row's frame: the pitched text's two stack words, the rule's corners,
// the text buffer and the performance computation's two result areas.
using RowFrame = GuestFrame<{.size = 272, .ra_at = 264, .s_at = 232, .s_count = 8}>;
constexpr uint32_t kCorners = 24, kText = 32, kFirstResult = 64, kSecondResult = 124;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }
uint32_t palette(CPU* cpu, uint32_t k, uint32_t b) { return CALL_RA(tamain_80035360, kCallRa, k, b); }
void pitched(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t text, uint32_t size) {
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(x), uint32_t(y), text, 8, size);
}

}  // namespace

// The entry list's input: v0 = 1 (closed, sound 2) on a newly pressed
// button other than the directions, else 0.
void tamain_80044640(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  uint32_t result = 0;
  if (lbu(mw + kMenuInputLive) != 0 && (lhu(mw + kMenuPad1 + kPadPressed) & kCloseButtons) != 0) {
    CALL_RA(tamain_80035740, 0x80044688, kFxLeave);
    result = 1;
  }
  f.leave();
  ret(cpu, result);
}

// Row stack +20 of the entry list, entry stack +16, at (a1, a2) at level a3.
void tamain_800446a4(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), b = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t e = arg<4>(cpu), i = arg<5>(cpu);
  RowFrame f(cpu);
  const uint32_t sp = f.sp();
  const uint32_t params = kCarParamBlocks + kCarParamSize * e;
  const uint32_t race_entry = kRaceEntries + kRaceEntrySize * e;
  const uint32_t outcome = lbu(kPreraceOutcome);

  const uint32_t name = CALL_RA(tamain_8006c1ac, kCallRa, lhu(race_entry + kEntryModel));
  const uint32_t type = lw(kTypeTexts + 4 * lbu(params + kCarParamDriveLayout));

  sw(sp + kCorners, point(x + 24, y + 25));
  sw(sp + kCorners + 4, point(x + 343, y + 25));
  CALL_RA(tamain_8006f604, kCallRa, entry, sp + kCorners, palette(cpu, kRuleColour, 2 * b) | kSemiLine);
  CALL_RA(tamain_8006c770, kCallRa, 2);

  // The position, "1." for row 0, in its colour.
  sb(sp + kText, '1' + i);
  sb(sp + kText + 1, '.');
  sb(sp + kText + 2, 0);
  uint32_t k = kPlainPosition;
  if (outcome != 0) k = lb(kPositionColours + 4 * (i < 3 ? i : 3) + (lbu(kBlinkStep) & 3));
  CALL_RA(tamain_8006c854, kCallRa, palette(cpu, k, b));
  pitched(cpu, entry, x, y + 4, sp + kText, 1);

  CALL_RA(tamain_8006c854, kCallRa, e == 0 ? palette(cpu, kPlayerColour, b) : b * kGrey);
  CALL_RA(tamain_8003a874, 0x8004487c, entry, uint32_t(x + 24), uint32_t(y - 1), name, 0);

  CALL_RA(tamain_8007bf4c, kCallRa, sp + kText, kNumberFormat, lhu(kEventPoints + 2 * e));
  const int32_t len = int32_t(CALL_RA(tamain_8007c1e8, kCallRa, sp + kText));
  pitched(cpu, entry, x + 266 - 8 * len, y + 4, sp + kText, 2);

  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c854, kCallRa, palette(cpu, kSmallColour, b));
  pitched(cpu, entry, x + 32, y + 16, type, 1);

  const uint32_t figure = CALL_RA(tamain_80058b78, kCallRa, params, sp + kFirstResult, sp + kSecondResult);
  CALL_RA(tamain_8003a9d8, kCallRa, sp + kText, figure, kFigureSuffix);
  pitched(cpu, entry, x + 88, y + 16, sp + kText, 1);

  int32_t w = int32_t(lh(params + kCarParamWeight));
  if (lbu(kUnitsFlag) == 0) w = w * 22046 / 10000;  // pounds
  CALL_RA(tamain_8003a9d8, kCallRa, sp + kText, uint32_t(w), kWeightSuffix);
  pitched(cpu, entry, x + 152, y + 16, sp + kText, 1);
  f.leave();
}

// The entry list's drawing: six rows from the screen's (a1 + 32, a2 + 48),
// 26 pixels apart, at half the brightness stack +16; once the race is set
// row i shows the entry whose grid byte is i, and a row no entry claims is
// left empty. v0 = 0.
void tamain_80044a10(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t half = uint32_t(int32_t(arg<4>(cpu)) >> 1);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  for (uint32_t i = 0; i < kRows; ++i) {
    uint32_t e = i;
    if (lbu(kPreraceOutcome) != 0) {
      e = kRows;
      for (uint32_t j = 0; j < kRows && e == kRows; ++j)
        if (lbu(kRaceEntries + kRaceEntrySize * j + kEntryStartSlot) == i) e = j;
    }
    if (e < kRows)
      CALL_RA(tamain_800446a4, 0x80044aac, entry, uint32_t(x + kRowX), uint32_t(y + kRowY + kRowPitch * int32_t(i)),
              half, e, i);
    loop_edge(cpu, 20, 0x80044a10);
  }
  f.leave();
  ret(cpu, 0);
}

// The entry list's routine that does nothing: v0 = 0.
void tamain_80044ae8(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}
