// Small routines of the system module: the frame-period wait of the frame
// loop, the BCD conversions of CD track numbers, the display application of
// the buffer swap, and the sound-hardware setters.
#include "game/common/sdk/sys/sys_lib.h"
#include "game/common/support/shape_search.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSpuControl = 0x1F801DAA;  // bit 0: CD audio input on
constexpr uint32_t kBcdEntries = 100;

bool holds_bcd(uint32_t at) {
  for (uint32_t r = 0; r < kBcdEntries; ++r)
    if (lbu(at + r) != (r / 10) * 16 + r % 10) return false;
  return true;
}

// The executable's BCD table: its cell, or the one place in its image that
// holds the codes of 0 .. 99, found once and taken again while it holds.
uint32_t bcd_table(const SysLib& lib) {
  if (lib.bcd_table != 0) return lib.bcd_table;
  static ShapeFound found;
  return find_by_shape(found, &lib, "BCD table", "tables of the codes of 0 to 99",
                       lib.bcd_search_first, lib.bcd_search_end, kBcdEntries, 1, holds_bcd);
}

}  // namespace

namespace sys {

// waits as the frame period asks: not at all for 0, the next vertical blank
// for 1, else that many blanks after the previous wait
void frame_wait(CPU* cpu, const SysLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t period = lw(lib.display_state + kDisplayFramePeriod);
  if (period != 0) lib_call(cpu, lib.intr->wait_vblank, period == 1 ? 0 : period);
  f.leave();
}
TA_LIB_COPIES(sys::frame_wait, tamain_8007a1dc, taos_80038d04, boot_80012b90, tamenu_80036994, taend_80014470);

// v0 = the BCD form of a0 (the eight lowest decimal digits), from the
// executable's table of two-digit codes
void to_bcd(CPU* cpu, const SysLib& lib) {
  charge(cpu, 4);
  uint32_t v = cpu->a0(), out = 0;
  if (v != 0) {
    const uint32_t table = bcd_table(lib);
    for (uint32_t shift = 0; shift < 32; shift += 8) {
      mult_u(cpu, v, 0x51EB851F);
      uint32_t q = cpu->hi >> 5;
      out |= sll(lbu(table + (v - 100 * q)), shift);
      v = q;
      loop_edge(cpu, 14, 0x8007a258);
      if (q == 0) break;
    }
  }
  ret(cpu, out);
}
TA_LIB_COPIES(sys::to_bcd, tamain_8007a258, taos_8002fc34, tamenu_800404a4, taend_800141d4, boot_80012ca4);

// applies the display settings record of the work buffer (a0 = 0) or of the
// drawn buffer
void apply_display(CPU* cpu, const SysLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t ds = lib.display_state;
  uint32_t index = selected_buffer(ds, cpu->a0());
  lib_call(cpu, lib.put_display, ds + kDisplayRecords + kDisplayRecordSize * index);
  f.leave();
}
TA_LIB_COPIES(sys::apply_display, tamain_8007a348, taos_8002fcf4, boot_80012d84, tamenu_8003eca8, taend_8001574c);

// sets the sound-RAM address of the next transfer (a0 in bytes); v1 = it in 8-byte units
void spu_set_address(CPU* cpu, const SysLib& lib) {
  charge(cpu, 4);
  uint32_t units = cpu->a0() >> 3;
  sw(lib.spu_address, units);
  cpu->v0() = cpu->a0();
  cpu->v1() = units;
}
TA_LIB_COPIES(sys::spu_set_address, tamain_8007b548, taos_8003b93c, tamenu_8004143c, boot_80013270);

// sets the sound-RAM transfer mode: 0 and 1 are kept, anything else stands
// for 0; v0 = the mode kept
void spu_set_mode(CPU* cpu, const SysLib& lib) {
  charge(cpu, 8);
  uint32_t asked = cpu->a0();
  uint32_t mode = asked < 2 ? asked : 0;
  sw(lib.spu_mode_asked, asked);
  sw(lib.spu_mode, mode);
  ret(cpu, mode);
}
TA_LIB_COPIES(sys::spu_set_mode, tamain_8007b560, taos_8003b954, tamenu_80041414, boot_80013288);

}  // namespace sys

// v0 = the value of the eight BCD digits of a0, the top one first (digits
// above 9 count with their face value)
void tamain_8007a228(CPU* cpu) {
  charge(cpu, 4);
  uint32_t bcd = cpu->a0(), v = 0;
  for (uint32_t shift = 28;; shift -= 4) {
    v = v * 10 + ((bcd >> shift) & 0xF);
    loop_edge(cpu, 7, 0x8007a228);
    if (shift == 0) break;
  }
  ret(cpu, v);
}
TA_COPIES(tamain_8007a228, taos_8002fc04, tamenu_80040474, taend_800141a4, boot_80012c74);

// switches the CD audio input of the sound processor on (a0 != 0) or off;
// v0 = the control register as it was
void tamain_8007b5fc(CPU* cpu) {
  charge(cpu, 8);
  uint32_t v = lhu(kSpuControl);
  sh(kSpuControl, cpu->a0() != 0 ? v | 1 : v & ~1u);
  ret(cpu, v);
}
TA_COPIES(tamain_8007b5fc, taos_8003a9a8, taend_80015f6c);
