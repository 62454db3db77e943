// The car-settings lists of a settings file held in the card buffer: the
// load list with how each used slot fits the current car, the save list
// with the first free slot's row; both end with the closing row. The rows
// and their statuses lie behind the file in the same buffer.
#include "game/common/cards/card_code.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/cards/settings_file.h"

// The slot check and the list reset each builder calls. taos's slot check
// stays pending: the part-kind list and the car-data block it passes have no
// place a cell of taos gives, and their contents come from the disc. Nor is
// it reached: only a settings request (kind 2) builds the load list, and
// taos's requests ask for the recordings index (1) and the save file (0).
TA_ROLE(CardCode::slot_check, tamain_8004ac80, pending(taos_80028668));
TA_ROLE(CardCode::menu_reset, tamain_8003b844, taos_80022a18);

namespace {

// Appends row `rows` for slot `slot` with its status.
void add_row(uint32_t file, uint32_t rows, int32_t slot, int32_t status) {
  uint32_t item = file + kSettingsListItems + kGenItemSize * rows;
  sb(item + kGenItemKind, kSlotItemKind);
  sw(item + kSlotItemSlot, uint32_t(slot));
  sb(file + kSettingsListStatus + rows, uint32_t(status));
}

// The cells both builders set, before the rows.
void list_cells(const CardCode& lib, uint32_t file) {
  sw(lib.list_slots, file + kSettingsSlots);
  sw(lib.list_items, file + kSettingsListItems);
  sw(lib.list_status, file + kSettingsListStatus);
  sb(lib.delete_held, 0);
  sb(lib.delete_count, 0);
}

// The closing row, the menu's rows and the reset, after the slots' rows.
void list_close(CPU* cpu, const CardCode& lib, uint32_t file, uint32_t rows) {
  add_row(file, rows, kClosingRowSlot, kRowClosing);
  ++rows;
  sb(lib.list_menu + kGenCount, rows);
  sb(lib.list_menu + kGenRows, rows > kListVisibleRows ? kListVisibleRows : rows);
  sw(lib.list_menu + kGenItems, file + kSettingsListItems);
  lib_call(cpu, lib.menu_reset, lib.list_menu);
}

}  // namespace

namespace card {

// builds the load list of the settings file a0: a row for each used slot
// with how it fits the current car, then the closing row
void build_load_list(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  list_cells(lib, cpu->s(0));
  cpu->s(1) = 0;  // rows
  for (cpu->s(2) = 0; cpu->s(2) < kSettingsSlotCount; ++cpu->s(2)) {
    uint32_t slot = settings_slot(cpu->s(0), cpu->s(2));
    if (lh(slot + kSlotUsed) != 0) {
      int32_t fit = int32_t(lib_call(cpu, lib.slot_check, slot + kSlotCar));
      int32_t status = fit == 0 ? kRowLoadable : fit == -1 ? kRowOtherCar : kRowMisfit;
      add_row(cpu->s(0), cpu->s(1), int32_t(cpu->s(2)), status);
      ++cpu->s(1);
    }
    loop_edge(cpu, 24, 0x800477a8);
  }
  list_close(cpu, lib, cpu->s(0), cpu->s(1));
  f.leave();
}
TA_LIB_COPIES(card::build_load_list, tamain_800477a8, taos_8001ff44);

// builds the save list of the settings file a0: a row for each used slot,
// the new-slot row on the first free one, the closing row; the cursor on
// the new-slot row, or on the closing row when the file is full
void build_save_list(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  list_cells(lib, cpu->s(0));
  uint32_t rows = 0;
  int32_t free_slot = -1;
  for (uint32_t i = 0; i < kSettingsSlotCount; ++i) {
    if (lh(settings_slot(cpu->s(0), i) + kSlotUsed) != 0)
      add_row(cpu->s(0), rows++, int32_t(i), kRowUsed);
    else if (free_slot < 0)
      free_slot = int32_t(i);
    loop_edge(cpu, 14, 0x80047c68);
  }
  cpu->s(1) = rows;
  sb(lib.has_new, 0);
  if (free_slot >= 0) {
    sh(lib.new_row, rows);
    add_row(cpu->s(0), rows++, free_slot, kRowNewSlot);
    sb(lib.has_new, 1);
  } else {
    sh(lib.new_row, 0xFFFF);
  }
  list_close(cpu, lib, cpu->s(0), rows);
  sb(lib.list_menu + kGenCursor, cpu->s(1));
  sb(lib.list_menu + kGenPrevCursor, cpu->s(1));
  f.leave();
}
TA_LIB_COPIES(card::build_save_list, tamain_80047c68, taos_80020404);

}  // namespace card
