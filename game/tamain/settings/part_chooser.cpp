// The part chooser: the owned parts of one kind offered as a list (no part
// first), the description of the one under the cursor and the kind's
// icon; for the two kinds whose effect is a performance curve a chart
// compares the car as fitted with the car as it would be with the
// highlighted choice, each choice tried one a frame by fitting it for a
// moment and putting the car back. Section 34's choices get unit labels.
#include "game/common/cars/garage_car.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/cars/car_params.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/part_choice_slot.h"
#include "game/tamain/settings/part_records.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_compare_work.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kW = kCompareWork;
constexpr uint32_t kPart35 = kPart35Section, kPart27 = kPart27Section, kPart34 = kPart34Section;
constexpr uint32_t kChooserCursor = kChooserMenu + kGenCursor;

// Section 34's labels: the right-aligned text, or two built ones.
constexpr uint32_t kLabelAlone = 0x800bd305;
constexpr uint32_t kLabelFormatNear = 0x800bd313, kLabelFormatFar = 0x800bd30d;
constexpr uint32_t kLabelOn = 0x800bd3d0, kLabelOff = 0x800bd3df;
constexpr uint32_t kLabelAloneFlag = 4, kLabelNearFlag = 1, kLabelFarFlag = 2;
constexpr uint32_t kLabelRows = 9;

constexpr uint32_t kIconDrawMode = 0x220;
constexpr uint32_t kSemiGrey = 0x03000000, kGrey = 0x010101;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }
bool charted(uint32_t section) { return section == kPart27 || section == kPart35; }

// The evaluate flag of choice k: the work holds eight, a later choice is
// never tried.
uint32_t compare_flag(int32_t k) { return k >= 0 && k < kCompareChoices ? lbu(kW + kCompareFlags + uint32_t(k)) : 0; }

void copy_bytes(uint32_t to, uint32_t from, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sb(to + i, lbu(from + i));
}

// Slot k's record fitted in `section`, with the section's install
// defaults, and the car recomputed.
void fit_choice(CPU* cpu, uint32_t section, uint32_t k) {
  const uint32_t record = lhu(kPartChoiceSlots + kPartChoiceSlotSize * k + kPartChoiceRecord);
  CALL_RA(tamain_8004aaf8, kCallRa, section, record);
  CALL_RA(tamain_80042c10, kCallRa, section);
  CALL_RA(tamain_8001eb08, kCallRa);
}

// The input's frame: the car record's 96 bytes kept while a choice is tried.
using InputFrame = GuestFrame<{.size = 136, .ra_at = 128, .s_at = 112, .s_count = 4}>;
constexpr uint32_t kSavedCar = 16;

// The drawing's frame: the chart's eight stack words, then the generic
// menu's row record.
using DrawFrame = GuestFrame<{.size = 232, .ra_at = 228, .s_at = 196, .s_count = 8}>;
constexpr uint32_t kRowRecord = 48;

}  // namespace

// The chooser's input, once a frame: the next flagged choice tried for the
// chart, then the list; v0 = 1 to leave (back, or a choice fitted), else 0.
void tamain_800458d8(CPU* cpu) {
  charge(cpu, 40);
  InputFrame f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  const uint32_t section = lbu(kChosenSection);
  int32_t k = int32_t(lh(kW + kCompareNext));
  if (k >= 0) {
    if (compare_flag(k) != 0) {
      const uint32_t car = lw(kSettingsCar), saved = f.sp() + kSavedCar;
      copy_bytes(saved, car, kGarageCarSize);
      const uint32_t first = kW + kCompareFirst + kCompareFirstSize * uint32_t(k);
      const uint32_t second = kW + kCompareSecond + kCompareSecondSize * uint32_t(k);
      fit_choice(cpu, section, uint32_t(k));
      CALL_RA(tamain_80058b78, kCallRa, kCarParamBlocks, first, second);
      CALL_RA(tamain_8004d754, kCallRa, kW + kCompareMaxima, first, second);
      copy_bytes(lw(kSettingsCar), saved, kGarageCarSize);
      CALL_RA(tamain_8001eb08, kCallRa);
    }
    ++k;
    if (k >= int32_t(lh(kW + kCompareCount)) || k >= kCompareChoices) k = -1;
    sh(kW + kCompareNext, uint32_t(k));
  }
  uint32_t result = 0;
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  if (lbu(mw + kMenuInputLive) != 0) {
    CALL_RA(tamain_80035350, kCallRa, 1);
    const int32_t r = int32_t(CALL_RA(tamain_8003b91c, 0x80045b30, kChooserMenu, mw + kMenuPad1));
    if (r == -2) {
      CALL_RA(tamain_80035740, kCallRa, kFxLeave);
      result = 1;
    } else if (r >= int32_t(kPartChoiceMax)) {
      // Only a list longer than the slots (the disc's count) gets here.
      rt_log(0, "part chooser: choice %d is past the %u slots, not fitted", r, kPartChoiceMax);
    } else if (r >= 0) {
      fit_choice(cpu, section, uint32_t(r));
      CALL_RA(tamain_80035740, kCallRa, kFxOpen);
      result = 1;
    }
  }
  f.leave();
  ret(cpu, result);
}

// Section 34's unit labels of one row at (a1, a2) by the flags a3, in the
// current font and colour: one text right-aligned on x, or two built ones
// at x - 24 and x - 120.
void tamain_80045bbc(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), flags = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 56, .s_count = 4}> f(cpu);
  const uint32_t buffer = f.sp() + 16;
  if (flags & kLabelAloneFlag) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 2, kLabelAlone));
    CALL_RA(tamain_8006c9f0, 0x80045c94, entry, uint32_t(x - w), uint32_t(y), kLabelAlone);
  } else {
    CALL_RA(tamain_8007bf4c, kCallRa, buffer, kLabelFormatNear, flags & kLabelNearFlag ? kLabelOn : kLabelOff);
    CALL_RA(tamain_8006c9f0, 0x80045c5c, entry, uint32_t(x - 24), uint32_t(y), buffer);
    CALL_RA(tamain_8007bf4c, kCallRa, buffer, kLabelFormatFar, flags & kLabelFarFlag ? kLabelOn : kLabelOff);
    CALL_RA(tamain_8006c9f0, 0x80045c94, entry, uint32_t(x - 120), uint32_t(y), buffer);
  }
  f.leave();
}

// The chooser's drawing at the screen's (a1, a2), brightness stack +16:
// the list (its bottom on row 126 beside the chart, else centred on row
// 112), section 34's labels beside the rows drawn, the chart once every
// choice is tried (the fitted car dimmed, the highlighted choice over it
// when it was tried), the kind's icon and the choice's description; v0 = 0.
void tamain_80045cb8(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), z = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  DrawFrame f(cpu);
  const uint32_t rows = f.sp() + kRowRecord;
  const uint32_t section = lbu(kChosenSection);
  const int32_t h = int32_t(CALL_RA(tamain_8003b8f0, kCallRa, kChooserMenu));
  int32_t mx = x + 160, my = y + 112 - (h >> 1);
  if (charted(section)) mx = x + 120, my = y + 126 - h;
  CALL_RA(tamain_8003b9f8, 0x80045d74, entry, kChooserMenu, uint32_t(mx), uint32_t(my), z, b, 1, rows);

  if (section == kPart34) {
    CALL_RA(tamain_8006c770, kCallRa, 2);
    // Only the rows the menu drew are in the row record.
    for (uint32_t i = 0; i < kLabelRows && lbu(rows + kRowsIndex + i) != kRowsEnd; ++i) {
      CALL_RA(tamain_8006c854, kCallRa, lbu(rows + kRowsGrey + i) * kGrey);
      CALL_RA(tamain_80045bbc, kCallRa, entry, uint32_t(x + 152), lh(rows + kRowsY + 2 * i),
              lbu(kUnitLabels + kUnitLabelSize * i + kUnitLabelFlags));
      loop_edge(cpu, 20, 0x80045cb8);
    }
  }

  const int32_t cursor = int32_t(lb(kChooserCursor));
  if (charted(section) && int16_t(lhu(kW + kCompareNext)) < 0) {
    const uint32_t tried = compare_flag(cursor);
    copy_bytes(kW + kCompareCurve, kW + kCompareFittedSecond, kCompareCurveSize);
    CALL_RA(tamain_8004cfe8, 0x80045f58, entry, uint32_t(x + 176), uint32_t(y + 80), b, kW + kCompareMaxima,
            uint32_t(int32_t(b) >> 2), uint32_t(x + 140), uint32_t(y + 138), uint32_t(x + 140), uint32_t(y + 166), 1,
            tried == 0 ? 1 : 0);
    if (tried != 0) {
      copy_bytes(kW + kCompareCurve, kW + kCompareSecond + kCompareSecondSize * uint32_t(cursor), kCompareCurveSize);
      CALL_RA(tamain_8004cfe8, 0x80046088, entry, uint32_t(x + 176), uint32_t(y + 80), b, kW + kCompareMaxima, b,
              uint32_t(x + 140), uint32_t(y + 138), uint32_t(x + 140), uint32_t(y + 166), 0, 1);
    }
  }

  const uint32_t icon = kChooserIcons + kBarSpriteSize * lb(kPartsIcon);
  const uint32_t s = section == kPart27 ? 0 : section == kPart35 ? uint32_t(int32_t(b) >> 3) : uint32_t(int32_t(b) >> 1);
  CALL_RA(tamain_8007069c, kCallRa, entry, point(x + 180, y + 80), lw(icon + kBarSpriteTexture), lw(icon + kBarSpriteWH),
          s * kGrey + kSemiGrey);
  CALL_RA(tamain_8006f570, kCallRa, entry, kIconDrawMode | lbu(icon + kBarSpritePage));

  CALL_RA(tamain_80043efc, 0x80046134, entry, lw(lw(kChangeRowTexts) + 4 * uint32_t(cursor)), uint32_t(x), uint32_t(y), b);
  f.leave();
  ret(cpu, 0);
}

// Raises the chart maxima a0 with the first and second performance
// results a1, a2.
void tamain_8004d754(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t m = cpu->a0(), r1 = cpu->a1(), r2 = cpu->a2();
  const uint32_t n = lw(r1 + kPerfPointCount);
  const uint32_t v = lhu(r1 + kPerfPoints + 2 * n);
  if (int32_t(lw(m + kMaximaFirst)) < int32_t(v)) sw(m + kMaximaFirst, v);
  if (lhu(m + kMaximaSecondA) < lhu(r2 + kPerfSecondA)) sh(m + kMaximaSecondA, lhu(r2 + kPerfSecondA));
  if (lhu(m + kMaximaSecondB) < lhu(r2 + kPerfSecondB)) sh(m + kMaximaSecondB, lhu(r2 + kPerfSecondB));
}
