// The race executable's own routines of its card records: the recordings'
// total and the unpack as second car, the car-settings lists' builders, the
// slot check and the name step, and the index name buffer.
#include "game/common/card_code.h"
#include "game/common/garage_car.h"
#include "game/common/gen_menu.h"
#include "game/common/settings_file.h"
#include "game/tamain/course/course_data.h"

namespace {

const CardCode& lib = kTamainCardCode;

constexpr uint32_t kIndexNameBuffer = 0x800bea70;  // an index entry's name while it is edited
constexpr uint32_t kPartKinds = 0x800935e8;        // 16-bit part kinds the slot check tests, ended by a negative
constexpr uint32_t kNameKeyboard = 0x80092ef0;     // the settings name's keyboard record

// The GarageCarRecord halfwords a stored setting must share with the car.
constexpr uint32_t kSharedHalves[] = {30, 34, 4, 12, 16, 24};
constexpr uint32_t kStoredPartMisfit = 0xFFFFFFFE;

// Appends row `rows` for slot `slot` with its status.
void add_row(uint32_t file, uint32_t rows, int32_t slot, int32_t status) {
  uint32_t item = file + kSettingsListItems + kGenItemSize * rows;
  sb(item + kGenItemKind, kSlotItemKind);
  sw(item + kSlotItemSlot, uint32_t(slot));
  sb(file + kSettingsListStatus + rows, uint32_t(status));
}

// The cells both builders set, before the rows.
void list_cells(uint32_t file) {
  sw(lib.list_slots, file + kSettingsSlots);
  sw(lib.list_items, file + kSettingsListItems);
  sw(lib.list_status, file + kSettingsListStatus);
  sb(lib.delete_held, 0);
  sb(lib.delete_count, 0);
}

// The closing row, the menu's rows and the reset, after the slots' rows.
void list_close(CPU* cpu, uint32_t file, uint32_t rows) {
  add_row(file, rows, kClosingRowSlot, kRowClosing);
  ++rows;
  sb(lib.list_menu + kGenCount, rows);
  sb(lib.list_menu + kGenRows, rows > kListVisibleRows ? kListVisibleRows : rows);
  sw(lib.list_menu + kGenItems, file + kSettingsListItems);
  CALL_RA(tamain_8003b844, kCallRa, lib.list_menu);
}

}  // namespace

// v0 = the packed size of the recordings to save: the first buffer's, and
// the second's when the race had two cars
void tamain_8002cb04(CPU* cpu) {
  charge(cpu, 16);
  uint32_t n = card::packed_length(lib.recording1);
  if (lbu(lib.recording1 + kRecordingCars) == kRecordingTwoCars) n += card::packed_length(lib.recording2);
  ret(cpu, n);
}

// unpacks the recording a0 into the second buffer as the car raced against,
// and has the next race set-up build its entries anew
void tamain_8002cbb4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t src = cpu->a0();
  CALL_RA(tamain_8002cb60, kCallRa, lib.recording2, src, card::packed_length(src));
  sh(kCarLoadMark, 0);
  f.leave();
}

// builds the load list of the settings file a0: a row for each used slot
// with how it fits the current car, then the closing row
void tamain_800477a8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  list_cells(cpu->s(0));
  cpu->s(1) = 0;  // rows
  for (cpu->s(2) = 0; cpu->s(2) < kSettingsSlotCount; ++cpu->s(2)) {
    uint32_t slot = settings_slot(cpu->s(0), cpu->s(2));
    if (lh(slot + kSlotUsed) != 0) {
      int32_t fit = int32_t(CALL_RA(tamain_8004ac80, kCallRa, slot + kSlotCar));
      int32_t status = fit == 0 ? kRowLoadable : fit == -1 ? kRowOtherCar : kRowMisfit;
      add_row(cpu->s(0), cpu->s(1), int32_t(cpu->s(2)), status);
      ++cpu->s(1);
    }
    loop_edge(cpu, 24, 0x800477a8);
  }
  list_close(cpu, cpu->s(0), cpu->s(1)); 
  f.leave();
}

// builds the save list of the settings file a0: a row for each used slot,
// the new-slot row on the first free one, the closing row; the cursor on
// the new-slot row, or on the closing row when the file is full
void tamain_80047c68(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  list_cells(cpu->s(0));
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
  list_close(cpu, cpu->s(0), rows);
  sb(lib.list_menu + kGenCursor, cpu->s(1));
  sb(lib.list_menu + kGenPrevCursor, cpu->s(1));
  f.leave();
}

// one frame of the settings name's keyboard with the controller record a0:
// v0 = -2 cancelled, 0 finished, -1 still editing
void tamain_800484c0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = CALL_RA(tamain_8003c378, kCallRa, kNameKeyboard, cpu->a0());
  f.leave();
  ret(cpu, r == kListBack || r == 0 ? r : kListNothing);
}

// v0 = the index entry's name buffer
void tamain_80048520(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kIndexNameBuffer);
}

// v0 = how the stored GarageCarRecord a0 fits the current car: 0 fits, -1
// another car, -2 (or -3) a part not owned or not found or another value
void tamain_8004ac80(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t car = lw(lib.current_car);
  uint32_t result = 0;
  if ((lhu(cpu->s(0)) & kGarageCarNumberMask) != (lhu(car) & kGarageCarNumberMask)) {
    result = 0xFFFFFFFFu;
  } else {
    for (cpu->s(1) = kPartKinds; result == 0 && int32_t(lh(cpu->s(1))) >= 0; cpu->s(1) += 2) {
      result = CALL_RA(tamain_8004ab60, kCallRa, cpu->s(0), lh(cpu->s(1)));
      loop_edge(cpu, 10, 0x8004ac80);
    }
    car = lw(lib.current_car);
    for (uint32_t h : kSharedHalves)
      if (result == 0 && lhu(cpu->s(0) + h) != lhu(car + h)) result = kStoredPartMisfit;
  }
  f.leave();
  ret(cpu, result);
}
