// Small pieces of taend's system module: the empty routine its frame loop
// installs as the graphics library's callback, and the setters of the next
// sound-RAM transfer's address and mode.
#include "game/common/sdk/sys/sys_lib.h"
#include "runtime/guest.h"

// returns at once
void taend_80010c14(CPU* cpu) { charge(cpu, 2); }

// sets the sound-RAM address of the next transfer (a0 in bytes); v0 = it in
// 8-byte units, kept in the transfer address's halfword
void taend_800163b0(CPU* cpu) {
  charge(cpu, 4);
  uint32_t units = (cpu->a0() >> 3) & 0xFFFF;
  sh(kTaendSysLib.spu_address, units);
  ret(cpu, units);
}

// sets the sound-RAM transfer mode: 0 and 1 are kept, anything else stands
// for 0, both in the mode and in the mode asked for; v0 = the mode kept
void taend_800163c8(CPU* cpu) {
  charge(cpu, 8);
  uint32_t mode = cpu->a0() < 2 ? cpu->a0() : 0;
  sw(kTaendSysLib.spu_mode, mode);
  sw(kTaendSysLib.spu_mode_asked, mode);
  ret(cpu, mode);
}
