// The parts-settings and change-parts menus' input: a category bar on the
// left and the parts table of its current category, a level byte telling
// which has the cursor; a chosen row opens the row's slider page or the
// part chooser, and either menu can replace the other. The two menus are
// one body over the tables that tell them apart.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/part_choice_slot.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "game/tamain/settings/slider_record.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

struct PartsMenu {
  bool change;              // the change-parts menu
  uint32_t bar, categories;
  uint32_t sibling;         // the descriptor that replaces this menu
  uint32_t switch_bit;      // the pad bit that switches to it
  uint32_t switched;        // the result after switching
  uint32_t init_text;
};
constexpr PartsMenu kSettingsMenu = {false, kSettingsBar, kSettingsCategories, kChangePartsScreen, 0x800, 6, 0x8008d9b0};
constexpr PartsMenu kChangeMenu = {true, kChangeBar, kChangeCategories, kPartsSettingsScreen, 0x400, 5, 0x8008d9c8};

constexpr uint32_t kLevelBar = 0, kLevelRows = 1;
constexpr uint32_t kPadEnter = 0x20, kPadLeave = 0x80;  // right enters the rows, left leaves them
constexpr uint32_t kPushRa = kCallRa;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
void sound(CPU* cpu, uint32_t n) { CALL_RA(tamain_80035740, kCallRa, n); }
uint32_t category_table(const PartsMenu& m, int32_t c) { return lw(m.categories + 4 * uint32_t(c)); }

// The per-row tables' column of category c: categories past the last
// column (or negative) take the last.
uint32_t column(int32_t c, uint32_t columns) { return c >= 0 && uint32_t(c) < columns ? uint32_t(c) : columns - 1; }

// The menu replaced by its sibling: v0 its switch result.
uint32_t switch_menu(CPU* cpu, const PartsMenu& m) {
  sound(cpu, kFxSwitch);
  CALL_RA(tamain_8003532c, kCallRa, m.sibling);
  sb(kPreraceState, kLevelBar);
  return m.switched;
}

// Parts-settings row r of category c: the slider page named, filled and
// pushed.
void open_sliders(CPU* cpu, int32_t c, uint32_t r) {
  const uint32_t k = column(c, 3);
  sw(kSliderTitle, lw(kSettingsRowTitle[k] + 4 * r));
  sw(kSettingsRowTexts, lw(kSettingsRowDescriptions[k] + 4 * r));
  sb(kPartsIcon, lbu(kSettingsRowIcon[k] + r));
  sw(kSliderList + kSliderListRecords, lw(kSettingsRowSliders[k] + 4 * r));
  const uint32_t n = lbu(kSettingsRowSliderCount[k] + r);
  sb(kSliderList + kSliderListCount, n);
  sb(kSliderList + kSliderListShown, n < 3 ? n : kSlidersShownMost);
  sb(kChosenSettingsRow, r);
  CALL_RA(tamain_80043838, kCallRa, uint32_t(c), r);
  sound(cpu, kFxOpen);
  CALL_RA(tamain_800352a4, kPushRa, kSliderScreen);
}

// Change-parts row r of category c: the offer built, the chooser named,
// filled and pushed. The offer has twelve slots; a longer list from the
// disc is offered as twelve.
void open_chooser(CPU* cpu, int32_t c, uint32_t r) {
  const uint32_t k = column(c, 4);
  sw(kChooserTitle, lw(kChangeRowTitle[k] + 4 * r));
  sw(kChangeRowTexts, lw(kChangeRowDescriptions[k] + 4 * r));
  sb(kPartsIcon, lbu(kChangeRowIcon[k] + r));
  const uint32_t items = lw(kChangeRowItems[k] + 4 * r);
  const uint32_t section = lbu(kChangeRowSection[k] + r);
  uint32_t n = lbu(kChangeRowChoices[k] + r);
  CALL_RA(tamain_8004af94, kCallRa, items, kPartChoiceSlots, n, section);
  if (n > kPartChoiceMax) {
    rt_log(0, "change parts: row %u of category %d offers %u choices, shown as %u", r, c, n, kPartChoiceMax);
    n = kPartChoiceMax;
  }
  sb(kChosenSection, section);
  sw(kChooserMenu + 4, items);
  sb(kChooserMenu + 0, n);
  sb(kChooserMenu + 2, n);
  sound(cpu, kFxOpen);
  CALL_RA(tamain_800352a4, kPushRa, kChooserScreen);
}

// The menus' input: the per-frame work, then the bar or the rows.
void parts_menu_input(CPU* cpu, const PartsMenu& m) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  if (m.change)
    CALL_RA(tamain_8004af5c, kCallRa);
  else
    CALL_RA(tamain_80042bc0, kCallRa);
  CALL_RA(tamain_8003a2cc, kCallRa);
  uint32_t result = 0;
  const uint32_t mw = menu_work();
  if (lbu(mw + kMenuInputLive) != 0) {
    const uint32_t pad = mw + kMenuPad1;
    const int32_t c = int32_t(lb(m.bar + kBarCursor));
    if (lbu(kPreraceState) == kLevelBar) {
      CALL_RA(tamain_80035350, kCallRa, 0);
      const int32_t r = int32_t(CALL_RA(tamain_8004b224, kCallRa, m.bar, pad));
      bool enter = r >= 0;
      const uint32_t pressed = lhu(pad + kPadPressed);
      if (r == -2) {
        sound(cpu, kFxLeave);
        result = 1;
      } else if (r == -1) {
        if (pressed & m.switch_bit)
          result = switch_menu(cpu, m);
        else
          enter = (pressed & kPadEnter) != 0;
      }
      if (enter) {
        sound(cpu, kFxEnter);
        CALL_RA(tamain_8004b668, kCallRa, category_table(m, int32_t(lb(m.bar + kBarCursor))));
        sb(kPreraceState, kLevelRows);
      }
    } else {
      CALL_RA(tamain_80035350, kCallRa, 1);
      const int32_t r = int32_t(CALL_RA(tamain_8004b670, kCallRa, category_table(m, c), pad));
      const uint32_t pressed = lhu(pad + kPadPressed);
      if (r == -2) {
        sound(cpu, kFxCancel);
        sb(kPreraceState, kLevelBar);
      } else if (r == -1) {
        if (pressed & m.switch_bit) {
          result = switch_menu(cpu, m);
        } else if (pressed & kPadLeave) {
          sound(cpu, kFxCancel);
          sb(kPreraceState, kLevelBar);
        }
      } else if (r >= 0) {
        if (m.change)
          open_chooser(cpu, c, uint32_t(r));
        else
          open_sliders(cpu, c, uint32_t(r));
        result = 3;
      }
    }
  }
  f.leave();
  ret(cpu, result);
}

// The menus' init: both bars back at their first category, the bar level.
void parts_menu_init(CPU* cpu, const PartsMenu& m) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8008b840, kCallRa, m.init_text);
  CALL_RA(tamain_8004b214, kCallRa, kChangeBar);
  CALL_RA(tamain_8004b214, kCallRa, kSettingsBar);
  sb(kPreraceState, kLevelBar);
  f.leave();
  ret(cpu, 0);
}

}  // namespace

// v0 = the parts table of parts-settings category a0
void tamain_80044db4(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, category_table(kSettingsMenu, int32_t(cpu->a0())));
}

// the parts-settings menu's input; v0 = 0 stay, 1 leave, 3 a slider page
// pushed, 6 replaced by the change-parts menu
void tamain_80044dcc(CPU* cpu) { parts_menu_input(cpu, kSettingsMenu); }

// the parts-settings menu's init; v0 = 0
void tamain_80045298(CPU* cpu) { parts_menu_init(cpu, kSettingsMenu); }

// v0 = the parts table of change-parts category a0
void tamain_800452e8(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, category_table(kChangeMenu, int32_t(cpu->a0())));
}

// the change-parts menu's input; v0 = 0 stay, 1 leave, 3 the part chooser
// pushed, 5 replaced by the parts-settings menu
void tamain_80045300(CPU* cpu) { parts_menu_input(cpu, kChangeMenu); }

// the change-parts menu's init; v0 = 0
void tamain_80045888(CPU* cpu) { parts_menu_init(cpu, kChangeMenu); }

// clears bar a0's cursor, previous cursor and scroll
void tamain_8004b214(CPU* cpu) {
  charge(cpu, 4);
  const uint32_t bar = cpu->a0();
  sb(bar + kBarCursor, 0);
  sb(bar + kBarPrevious, 0);
  sb(bar + kBarScroll, 0);
}

// the category bar a0's list input on the pad record a1: v0 = the category
// for a confirm (tested first), -2 for back, else -1 after moving the
// cursor up or down, stopping at the ends
void tamain_8004b224(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t bar = cpu->a0(), pad = cpu->a1();
  GuestFrame<{.size = 32, .ra_at = 28}> f(cpu);
  sb(bar + kBarPrevious, lbu(bar + kBarCursor));
  const uint32_t pressed = lhu(pad + kPadPressed);
  uint32_t result;
  if (pressed & kPadConfirm) {
    result = lb(bar + kBarCursor);
  } else if (pressed & kPadBack) {
    result = kListBack;
  } else {
    const uint32_t v = CALL_RA(tamain_80035670, kCallRa, pressed | lhu(pad + kPadRepeat), lb(bar + kBarCursor),
                               lbu(bar + kBarCount), kPadUp, kPadDown, kFxMove, 0);
    sb(bar + kBarCursor, v);
    result = kListNothing;
  }
  f.leave();
  ret(cpu, result);
}

// sets parts table a0's cursor to its first row
void tamain_8004b668(CPU* cpu) {
  charge(cpu, 2);
  sb(cpu->a0() + kPartsTableCursor, 0);
}

// parts table a0's list input on the pad record a1: the cursor moved
// first (wrapping), then v0 = the row under it for a confirm (a refused
// row buzzes), -2 for back over everything, else -1
void tamain_8004b670(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t table = cpu->a0(), pad = cpu->a1();
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 32, .s_count = 1}> f(cpu);
  const uint32_t pressed = lhu(pad + kPadPressed);
  const uint32_t v = CALL_RA(tamain_80035670, kCallRa, pressed | lhu(pad + kPadRepeat), lb(table + kPartsTableCursor),
                             lb(table + kPartsTableCursorRows), kPadUp, kPadDown, kFxMove, 1);
  sb(table + kPartsTableCursor, v);
  uint32_t result = kListNothing;
  if (pressed & kPadConfirm) {
    const int32_t c = int32_t(lb(table + kPartsTableCursor));
    const uint32_t row = lw(table + kPartsTableRowArray) + kPartsRowSize * uint32_t(c);
    if (lbu(row + kPartsRowByte) & kRowHalfGrey)
      sound(cpu, kFxBuzz);
    else
      result = uint32_t(c);
  }
  if (pressed & kPadBack) result = kListBack;
  f.leave();
  ret(cpu, result);
}
