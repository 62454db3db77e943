// The car-settings lists' inputs: the cursor paged by ten, a chosen row
// turned into the slot to load or save into, and the held button pair that
// deletes a used slot sixteen calls after its confirmation.
#include "game/common/cards/card_code.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/cards/settings_file.h"

namespace {

constexpr uint32_t kBtnPageUp = 0x0100, kBtnPageDown = 0x0200;
constexpr uint32_t kDeletePair = 0x0C00;  // both held: delete mode
constexpr uint32_t kFxPage = 0, kFxDelete = 1;

int32_t row_status(const CardCode& lib, uint32_t row) { return int8_t(lbu(lw(lib.list_status) + row)); }
uint32_t row_slot(const CardCode& lib, uint32_t row) {
  return lw(lw(lib.list_items) + kGenItemSize * row + kSlotItemSlot);
}

// Pages the cursor ten rows on the page buttons, with the sound; true when
// it did.
bool page(CPU* cpu, const CardCode& lib, uint32_t pad) {
  uint32_t buttons = lhu(pad + kPadPressed) | lhu(pad + kPadRepeat);
  int32_t step = buttons & kBtnPageUp ? -int32_t(kListPage) : buttons & kBtnPageDown ? int32_t(kListPage) : 0;
  if (step == 0) return false;
  lib_call(cpu, lib.menu->effect, kFxPage);
  int32_t cursor = int8_t(lbu(lib.list_menu + kGenCursor));
  lib_call(cpu, lib.page_move, lib.list_menu, uint32_t(cursor + step));
  return true;
}

}  // namespace

namespace card {

// one frame of the load list with the controller record a0: v0 = the slot
// of a chosen loadable row, 120 for the closing row, -1 nothing (or a row
// that does not fit, refused with a sound), -2 back
void load_input(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t result = kListNothing;
  if (!page(cpu, lib, cpu->s(0))) {
    uint32_t r = lib_call_ra(cpu, lib.list_entry, lib.load_list_ra, lib.list_menu, cpu->s(0));
    if (int32_t(r) >= 0) {
      int32_t status = row_status(lib, r);
      if (status == kRowLoadable) {
        result = row_slot(lib, r);
      } else if (status == kRowClosing) {
        result = kListClosingRow;
      } else {
        lib_call(cpu, lib.menu->effect, kFxRefused);
      }
    } else {
      result = r;
    }
  }
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(card::load_input, tamain_800479b8, taos_80020154);

// one frame of the save list of the file a0 with the controller record a1:
// v0 = the slot of a chosen row (the free one for the new-slot row), 120 for
// the closing row, -1 nothing, -2 back, -3 while a delete counts down or
// in delete mode. The delete takes the slot of the cursor's row.
void save_input(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t result;
  int32_t countdown = int8_t(lbu(lib.delete_count));
  if (countdown >= 1) {
    sb(lib.delete_count, uint32_t(countdown - 1));
    if (countdown == 1) {
      uint32_t row = uint32_t(int8_t(lbu(lib.list_menu + kGenCursor)));
      lib_call(cpu, lib.delete_slot, cpu->s(0), row_slot(lib, row));
      lib_call(cpu, lib.build_save_list, cpu->s(0));
      sb(lib.delete_held, 1);
    }
    result = kListBusy;
  } else {
    sb(lib.delete_held, 0);
    sb(lib.delete_count, 0);
    bool deleting = (lhu(cpu->s(1) + kPadHeld) & kDeletePair) == kDeletePair;
    if (deleting) sb(lib.delete_held, 1);
    if (page(cpu, lib, cpu->s(1))) {
      result = kListNothing;
    } else {
      uint32_t r = lib_call_ra(cpu, lib.list_entry, lib.save_list_ra, lib.list_menu, cpu->s(1));
      if (r == kListBack) {
        result = kListBack;
      } else if (int32_t(r) < 0) {
        result = deleting ? kListBusy : kListNothing;
      } else if (row_status(lib, r) == kRowClosing) {
        result = kListClosingRow;
      } else if (!deleting) {
        result = row_slot(lib, r);
      } else {
        result = kListBusy;
        if (row_status(lib, r) == kRowNewSlot) {
          lib_call(cpu, lib.menu->effect, kFxRefused);
        } else if (row_status(lib, r) == kRowUsed) {
          sb(lib.delete_count, kDeleteCountdown);
          lib_call(cpu, lib.menu->effect, kFxDelete);
        }
      }
    }
  }
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(card::save_input, tamain_80047ecc, taos_80020668);

}  // namespace card
