// The car-settings page before a race: the sliders of one setting with a
// live preview of what they would make of the car (a power and torque
// graph, a gear chart, or a picture of sprites), hint sprites and a caption.
// Up and down pick a slider, left, right and the shoulders change it;
// confirming applies the values to the car and leaves, backing out leaves
// the car as it was. Each drawing applies the values for its preview and
// puts the car's record back in the same frame. Also the change-parts
// page's set-up of its comparison of the listed parts. The sprites go
// through the pre-race screens' drawer of the car-settings backdrop's
// sprites (tamain_80046324).
#include "game/common/cars/car_params.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/settings/graph_record.h"
#include "game/tamain/settings/parts_compare_work.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/slider_record.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kMenuCell = 0x800bdd38;  // the MenuWork in use
constexpr uint32_t kHelpList = 1, kHelpSlider = 2;  // MenuWork's help line

// The race executable's menu buttons.
constexpr uint32_t kConfirm = 0x6000, kBack = 0x9000, kUp = 0x0010, kDown = 0x0040;
constexpr uint32_t kLess = 0x0080, kMore = 0x0020, kFastLess = 0x0400, kFastMore = 0x0800;
constexpr int32_t kFastStep = 10;
constexpr uint32_t kEffectMove = 0, kEffectBack = 2, kEffectConfirm = 4;
constexpr uint32_t kResultConfirm = uint32_t(-3), kResultBack = uint32_t(-2), kResultStay = uint32_t(-1);

// The car the page works on and its record's size.
constexpr uint32_t kGarageRecordBytes = 96;

// The page's pictures: SettingsSprite records (16 bytes: +8 size word, +12
// texture word) and the picture lists of PictureSpriteEntry (6 bytes: int16
// x, y offsets, signed byte sprite, signed byte group; group 1 the second
// colour, -1 ends the list).
constexpr uint32_t kPictureLists = 0x80092e5c;
constexpr uint32_t kEntryBytes = 6, kEntryX = 0, kEntryY = 2, kEntrySprite = 4, kEntryGroup = 5;
constexpr int32_t kSecondGroup = 1, kListEnd = -1;
constexpr uint32_t kMostEntries = 256;  // a list without its end is cut here

constexpr uint32_t kGraphKind = 4, kGearKind = 6;
constexpr uint32_t kPageMode = 0x239;
constexpr uint32_t kSemiGrey = 0x03000000;  // semi-transparent, colour-modulated sprites

// Hint sprites by the page kind's low nibble: number, x, y.
struct Hint {
  uint32_t sprite, dx, dy;
};
constexpr Hint kHints0[] = {{0, 56, 112}};
constexpr Hint kHints1[] = {{1, 56, 96}};
constexpr Hint kHints2[] = {{2, 112, 112}, {3, 160, 112}};
constexpr Hint kHints3[] = {{2, 8, 112}, {3, 56, 112}, {0, 104, 112}};
struct HintRow {
  const Hint* hints;
  uint32_t n;
};
constexpr HintRow kHintRows[4] = {{kHints0, 1}, {kHints1, 1}, {kHints2, 2}, {kHints3, 3}};

// The parts whose page compares the listed parts' graphs.
constexpr uint32_t kComparedKinds[2] = {27, 35};
constexpr uint32_t kItemBytes = 8, kItemBarred = 0x40;

uint32_t grey(uint32_t v) { return kSemiGrey + (v & 0xFF) * 0x010101; }

void apply(CPU* cpu) {
  CALL_RA(tamain_800438b4, kCallRa, uint32_t(int8_t(lbu(kSettingsCategory))),
          uint32_t(int8_t(lbu(kChosenSettingsRow))));
}

void copy_bytes(uint32_t to, uint32_t from, uint32_t n) {
  for (uint32_t i = 0; i < n; i += 4) sw(to + i, lw(from + i));
}

}  // namespace

// the change-parts page's set-up: for the parts of kinds 27 and 35 the items
// still to compare (the selectable ones, eight at most: the record holds no
// more), the common scale started from the car as it is; the list's cursor
// reset; v0 = 0
void tamain_80046168(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t kind = lbu(kChosenSection);
  if (kind == kComparedKinds[0] || kind == kComparedKinds[1]) {
    const int32_t count = int8_t(lbu(kChooserMenu + kGenCount));
    sh(kCompareWork + kCompareCount, uint32_t(count));
    const uint32_t items = lw(kChooserMenu + kGenItems);
    for (int32_t i = 0; i < count && i < kCompareChoices; ++i) {
      const uint32_t flag = kCompareWork + kCompareFlags + uint32_t(i);
      sb(flag, 0);
      if ((lbu(items + kItemBytes * uint32_t(i)) & kItemBarred) == 0) sb(flag, 1);
      loop_edge(cpu, 8, 0x80046168);
    }
    if (count > kCompareChoices)
      rt_log(0, "change parts: %d parts listed, the comparison holds the first %d", count, kCompareChoices);
    sh(kCompareWork + kCompareNext, 0);
    CALL_RA(tamain_8004d7c0, kCallRa, kCompareWork + kCompareMaxima);
    CALL_RA(tamain_80058b78, kCallRa, kCarParamBlocks, kCompareWork + kCompareFittedFirst,
            kCompareWork + kCompareFittedSecond);
    CALL_RA(tamain_8004d754, kCallRa, kCompareWork + kCompareMaxima, kCompareWork + kCompareFittedFirst,
            kCompareWork + kCompareFittedSecond);
  } else {
    sh(kCompareWork + kCompareNext, 0xFFFF);
  }
  CALL_RA(tamain_8003b844, kCallRa, kChooserMenu);
  ret(cpu, 0);
  f.leave();
}

// the page's input, once a frame: the slider values under the pad; back
// leaves the car as it is, confirm applies the values; v0 = 1 to leave
void tamain_80046274(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8003a2cc);
  const uint32_t work = lw(kMenuCell);
  uint32_t leave = 0;
  if (lbu(work + kMenuInputLive) != 0) {
    sb(work + kMenuFrameStyle, kHelpList);
    const uint32_t r = CALL_RA(tamain_8004d7e8, kCallRa, kSliderList, work + kMenuPad1);
    if (r == kResultBack) {
      CALL_RA(tamain_80035740, kCallRa, kEffectBack);
      leave = 1;
    } else if (r == kResultConfirm) {
      CALL_RA(tamain_80035740, kCallRa, kEffectConfirm);
      apply(cpu);
      leave = 1;
    }
  }
  ret(cpu, leave);
  f.leave();
}

// the page at (a1, a2) into the entry a0 at brightness b (sp + 16), a3 the
// frame's buffer line: the preview of the page kind (a graph scaled from the
// first slider near its top, a gear chart, or a picture), the car put back
// as it was, the hint sprites, the sliders and the caption; v0 = 0
void tamain_8004636c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 384, .ra_at = 376, .s_at = 344, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2(), line = cpu->a3();
  const uint32_t saved = f.sp() + 64, graph = f.sp() + 160;
  const uint32_t car = lw(kSettingsCar);
  copy_bytes(saved, car, kGarageRecordBytes);
  const uint32_t bright = grey(b / 2), dim = grey(b / 6);
  const bool first_slider = int8_t(lbu(kSliderList + kSliderListCursor)) == 0;
  const uint32_t first_colour = first_slider ? bright : dim, second_colour = first_slider ? dim : bright;
  const uint32_t kind = lbu(kPartsIcon), preview = kind >> 4;
  uint32_t hint = grey(b / 2);
  if (preview == kGraphKind) {
    const uint32_t item = lw(kSliderList + kSliderListRecords);
    const uint32_t value = lhu(item + kSliderCurrent);
    sh(item + kSliderCurrent, uint32_t(int32_t(int16_t(lhu(item + kSliderHigh))) - 1));
    apply(cpu);
    CALL_RA(tamain_8004d7c0, kCallRa, graph);
    CALL_RA(tamain_80058b78, kCallRa, kCarParamBlocks, graph + kGraphGearing, graph + kGraphCurves);
    CALL_RA(tamain_8004d754, kCallRa, graph, graph + kGraphGearing, graph + kGraphCurves);
    sh(item + kSliderCurrent, value);
    apply(cpu);
    CALL_RA(tamain_80058b78, kCallRa, kCarParamBlocks, graph + kGraphGearing, graph + kGraphCurves);
    CALL_RA(tamain_8004cfe8, kCallRa, entry, x + 176, y + 80, b, graph, b, x + 140, y + 100, x + 140, y + 132, 1u,
            1u);
  } else if (preview == kGearKind) {
    apply(cpu);
    CALL_RA(tamain_8004c530, kCallRa, entry, x + 176, y + 102, b,
            uint32_t(int8_t(lbu(kSliderList + kSliderListCursor))), x + 32, y + 110);
  } else {
    const uint32_t list = lw(kPictureLists + 4 * preview);
    for (uint32_t n = 0;; ++n) {
      const uint32_t e = list + kEntryBytes * n;
      const int32_t group = int8_t(lbu(e + kEntryGroup));
      if (group == kListEnd) break;
      if (n == kMostEntries) {
        rt_log(0, "settings page: picture %u has no end in %u entries", preview, kMostEntries);
        break;
      }
      CALL_RA(tamain_80046324, kCallRa, entry, x + lh(e + kEntryX), y + lh(e + kEntryY),
              uint32_t(int8_t(lbu(e + kEntrySprite))), group == kSecondGroup ? second_colour : first_colour);
      loop_edge(cpu, 14, 0x8004636c);
    }
  }
  if (preview == kGraphKind || preview == kGearKind) {
    copy_bytes(car, saved, kGarageRecordBytes);
    CALL(tamain_8001eb08);
    hint = grey(b / 8);
  }
  const uint32_t arrangement = kind & 0xF;
  if (arrangement < 4) {
    const HintRow& row = kHintRows[arrangement];
    for (uint32_t i = 0; i < row.n; ++i)
      CALL_RA(tamain_80046324, kCallRa, entry, x + row.hints[i].dx, y + row.hints[i].dy, row.hints[i].sprite, hint);
  }
  CALL_RA(tamain_8006f570, kCallRa, entry, kPageMode);
  CALL_RA(tamain_8004dd48, kCallRa, entry, kSliderList, x + 16, y + 48, line, b);
  CALL_RA(tamain_80043efc, kCallRa, entry, lw(kSettingsRowTexts), x, y, b);
  ret(cpu, 0);
  f.leave();
}

// the page's init: the sliders from the first, at rest; v0 = 0
void tamain_80046990(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8004d7d8, kCallRa, kSliderList);
  ret(cpu, 0);
  f.leave();
}

// the slider list a0 back to its first slider with no slide
void tamain_8004d7d8(CPU* cpu) {
  charge(cpu, 4);
  const uint32_t list = cpu->a0();
  sb(list + kSliderListCursor, 0);
  sb(list + kSliderListPrevCursor, 0);
  sb(list + kSliderListScroll, 0);
}

// one frame of the pad a1 on the slider list a0: confirm v0 = -3, back -2,
// else the value under the cursor changed (the shoulders held: by 1 a frame,
// by 10 with the direction held too; else by 1 a press or repeat, kept in
// its range) or, when it did not change, the cursor moved; v0 = -1
void tamain_8004d7e8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const uint32_t list = cpu->a0(), pad = cpu->a1();
  sb(list + kSliderListPrevCursor, lbu(list + kSliderListCursor));
  const uint32_t pressed = lhu(pad + kPadPressed), held = lhu(pad + kPadHeld), repeat = lhu(pad + kPadRepeat);
  if ((pressed & kConfirm) != 0 || (pressed & kBack) != 0) {
    ret(cpu, (pressed & kConfirm) != 0 ? kResultConfirm : kResultBack);
    f.leave();
    return;
  }
  const int32_t count = int8_t(lbu(list + kSliderListCount));
  const int32_t cursor = int8_t(lbu(list + kSliderListCursor));
  const uint32_t steps = pressed | repeat;
  int32_t change = 0;
  if (cursor < 0 || cursor >= count) {
    rt_log(0, "settings page: slider %d of %d is not there", cursor, count);
  } else {
    const uint32_t item = lw(list + kSliderListRecords) + kSliderSize * uint32_t(cursor);
    const int32_t low = int16_t(lhu(item + kSliderLow)), high = int16_t(lhu(item + kSliderHigh));
    if (high - low > 0) {
      sb(lw(kMenuCell) + kMenuFrameStyle, kHelpSlider);
      const int32_t down = (held & kFastLess) != 0 ? ((held & kLess) != 0 ? kFastStep : 1) : ((steps & kLess) != 0);
      int32_t v = int16_t(lhu(item + kSliderCurrent)) - down;
      if (v < low) v = low;
      const int32_t up = (held & kFastMore) != 0 ? ((held & kMore) != 0 ? kFastStep : 1) : ((steps & kMore) != 0);
      v += up;
      if (v > high) v = high;
      sh(item + kSliderCurrent, uint32_t(v));
      change = down + up;
    }
  }
  if (change == 0) {
    const uint32_t moved =
        CALL_RA(tamain_80035670, kCallRa, steps, uint32_t(cursor), uint32_t(count), kUp, kDown, kEffectMove, 0u);
    sb(list + kSliderListCursor, moved);
  }
  ret(cpu, kResultStay);
  f.leave();
}
