// The race executable's own routines of the parts module: the countdown
// handlers that the game's data names, which sections of a list offer a
// part made for the car (and the change-parts categories' masks of them),
// and the texts of the parts fitted in a category's rows.
#include "game/common/cars/garage_car.h"
#include "game/common/cars/parts_lib.h"
#include "game/tamain/settings/parts_cells.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"

namespace {

const PartsLib& lib = kTamainPartsLib;

constexpr uint32_t kCountdownFrames = 24;
constexpr uint32_t kCountdownDone = 7;

}  // namespace

// countdown step: v0 = 7 once the countdown has run out (and on every call
// after), else 0
void tamain_8004a92c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t left = (lhu(kPartsCountdown) - 1) & 0xFFFF;
  sh(kPartsCountdown, left);
  ret(cpu, int16_t(left) <= 0 ? kCountdownDone : 0);
}

// the handler that does nothing: v0 = 0
void tamain_8004a958(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}

// countdown start: the flag set and 24 steps to go; v0 = 0
void tamain_8004a960(CPU* cpu) {
  charge(cpu, 6);
  sb(kPartsCountdownFlag, 1);
  sh(kPartsCountdown, kCountdownFrames);
  ret(cpu, 0);
}

// v0 = the mask of the a1 sections listed at a0 (a byte each) that have a
// part record made for the current car: bit i for entry i
void tamain_8004a980(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t list = cpu->a0();
  const int32_t n = int32_t(cpu->a1());
  const uint32_t car = lhu(lw(lib.current_car)) & kGarageCarNumberMask;
  uint32_t mask = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t s = lbu(list + uint32_t(i));
    const uint32_t records = parts::section_records(cpu, lib, s);
    for (uint32_t r = 1; r <= records; ++r) {
      if (CALL_RA(tamain_8006c038, kCallRa, car, s, r, lib.car_data) != 0) {
        mask |= 1u << (uint32_t(i) & 31);
        break;
      }
      loop_edge(cpu, 10, 0x8004a980);
    }
    loop_edge(cpu, 8, 0x8004a980);
  }
  f.leave();
  ret(cpu, mask);
}

// the parts-availability masks of the four change-parts categories, from
// their rows' section lists
void tamain_8004aa80(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  constexpr uint32_t kRas[kPartCategories] = {0x8004aa98, 0x8004aab0, 0x8004aac8, 0x8004aae0};
  for (uint32_t k = 0; k < kPartCategories; ++k) {
    const uint32_t mask = CALL_RA(tamain_8004a980, kRas[k], kChangeRowSection[k], kChangeRowCount[k]);
    sb(kPartMasks + k, mask & 0xFF);
  }
  f.leave();
}

// the text of the part fitted in each row's section of category a0, into
// the row data's value text (+4): the part's name from the row's name
// list, the list's "none fitted" entry when the section offers parts for
// the car, else the fixed text
void tamain_8004ae0c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t k = cpu->a0();
  for (int32_t i = 0; i < int32_t(lbu(kPartCategoryRows + k)); ++i) {
    const uint32_t s = lbu(lw(kPartCategorySections + 4 * k) + uint32_t(i));
    const uint32_t names = lw(lw(kPartCategoryNames + 4 * k) + 4 * uint32_t(i));
    const uint32_t data = lw(lw(kPartCategoryTable + 4 * k) + kPartsRowSize * uint32_t(i) + kPartsRowData);
    const uint32_t p = lhu(lw(lib.current_car) + lbu(lib.part_offsets + s));
    uint32_t text;
    if (p != 0) {
      // A number past the section's records names no part: shown as none.
      if (p <= parts::section_records(cpu, lib, s)) {
        const int32_t g = int32_t(CALL_RA(tamain_8006c098, kCallRa, s, p, lib.car_data));
        text = lw(names + uint32_t(kPartNameSize * (g + 1)) + kPartNameText);
      } else {
        text = kNoPartText;
      }
    } else {
      text = (lbu(kPartMasks + k) >> (uint32_t(i) & 31)) & 1 ? lw(names + kPartNameText) : kNoPartText;
    }
    sw(data + kRowValueText, text);
    loop_edge(cpu, 30, 0x8004ae0c);
  }
  f.leave();
}

// the fitted parts' texts of all four change-parts categories
void tamain_8004af5c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t k = 0; k < kPartCategories; ++k) {
    CALL_RA(tamain_8004ae0c, kCallRa, k);
    loop_edge(cpu, 5, 0x8004af5c);
  }
  f.leave();
}
