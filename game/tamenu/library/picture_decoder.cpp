// tamenu's own pieces of the picture-decoder library: the reset of one mode,
// the recovery after a wait ran out, the wait and status entries, the
// callback set and the read of a compressed picture's header. The transfers
// and waits are the library's (game/common/sdk/mdec/mdec_lib.cpp) on tamenu's cells.
#include "game/common/sdk/mdec/mdec_lib.h"

namespace {

void put_reg(uint32_t cell, uint32_t value) { sw(lw(cell), value); }
uint32_t get_reg(uint32_t cell) { return lw(lw(cell)); }

// The reset without tables: the decoder reset, both channels stopped, the
// output channel's control read back, the transfer requests on.
void reset_without_tables(const MdecLib& lib) {
  put_reg(lib.control_cell, kMdecReset);
  put_reg(lib.in_control_cell, 0);
  put_reg(lib.out_control_cell, 0);
  (void)get_reg(lib.out_control_cell);
  put_reg(lib.control_cell, kMdecEnableDma);
}

constexpr uint32_t kStatusInputRunning = 1u << 24;
constexpr uint32_t kChannelIn = 0;

}  // namespace

// resets the decoder for mode a0: 0 with both table blocks sent, 1 without
// them, any other mode only reported
void tamenu_80047070(CPU* cpu) {
  charge(cpu, 10);
  const MdecLib& lib = kTamenuMdecLib;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t mode = cpu->a0();
  if (mode == 0) {
    put_reg(lib.control_cell, kMdecReset);
    put_reg(lib.in_control_cell, 0);
    put_reg(lib.out_control_cell, 0);
    put_reg(lib.control_cell, kMdecEnableDma);
    lib_call(cpu, lib.input, lib.table_a, 32u);
    lib_call(cpu, lib.input, lib.table_b, 32u);
  } else if (mode == 1) {
    reset_without_tables(lib);
  } else {
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_bad_mode, mode);
  }
  f.leave();
}

// reports the wait that ran out (a0) and resets the decoder without tables
void tamenu_800473bc(CPU* cpu) {
  charge(cpu, 12);
  const MdecLib& lib = kTamenuMdecLib;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.intr->bios_printf, lib.fmt_timeout, cpu->a0());
  reset_without_tables(lib);
  f.leave();
}

// a0 = 0: waits for the end of the output transfer (v0 its result); any
// other a0: v0 = the decoder status's input bit at once
void tamenu_80046fec(CPU* cpu) {
  charge(cpu, 6);
  const MdecLib& lib = kTamenuMdecLib;
  if (cpu->a0() != 0) {
    ret(cpu, get_reg(lib.control_cell) & kStatusInputRunning);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t v = lib_call(cpu, lib.wait_output);
  f.leave();
  ret(cpu, v);
}

// sets the routine a0 called when a transfer of DMA channel 0 ends; v0 = the
// previous one
void tamenu_80047028(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t prev = lib_call(cpu, kTamenuMdecLib.intr->call_set_dma, kChannelIn, cpu->a0());
  f.leave();
  ret(cpu, prev);
}

// v0 = the decoder's status register
void tamenu_800473a4(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, get_reg(kTamenuMdecLib.control_cell));
}

// v0 = the 16-bit value at a0 (the first half-word of a picture's header)
void tamenu_80046f08(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lhu(cpu->a0()));
}
