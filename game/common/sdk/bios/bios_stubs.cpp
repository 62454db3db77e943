// BIOS call stubs: each loads a function number into t1 and jumps to one of
// the BIOS vectors, where the run time's BIOS serves it and returns straight
// to the stub's caller. The critical-section stubs enter and leave through
// the system call. The stubs are the same code in every executable; only
// their own address, reported as the resume point, differs.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/card/card_dir.h"
#include "game/common/sdk/card/card_lib.h"
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace {

// A stub is the jump alone; a translated register jump whose target is the
// return address returns instead.
void bios_stub(CPU* cpu, uint32_t at, uint32_t vector, uint32_t number, int vector_reg = R_T2) {
  charge(cpu, 3);
  if (cpu->ra() == vector) {
    cpu->r[R_T1] = number;
    cpu->r[vector_reg] = vector;
    if (cpu->cycles >= cpu->deadline) {
      cpu->pc = at + 4;
      rt_event(cpu);
    }
    return;
  }
  bios_jump(cpu, at + 4, vector, number, vector_reg);
}

void critical_stub(CPU* cpu, uint32_t at, uint32_t op) {
  charge(cpu, 4);
  system_call(cpu, at + 4, op);
}

}  // namespace

// --- boot

// BIOS A 06h: end the program (the run time does not serve it and comes back)
void boot_80016898(CPU* cpu) { bios_stub(cpu, 0x80016898, 0xA0, 0x06, R_V0); }

// enters a critical section: v0 = 1 when interrupts were enabled
void boot_8001e20c(CPU* cpu) { critical_stub(cpu, 0x8001e20c, 1); }

// leaves the critical section
void boot_8001e21c(CPU* cpu) { critical_stub(cpu, 0x8001e21c, 2); }

// BIOS C 03h: unlink an interrupt handler from its chain
void boot_8001e22c(CPU* cpu) { bios_stub(cpu, 0x8001e22c, 0xC0, 0x03); }

// BIOS C 02h: link an interrupt handler into a priority chain
void boot_8001e23c(CPU* cpu) { bios_stub(cpu, 0x8001e23c, 0xC0, 0x02); }

// BIOS C 0Ah: set a root counter's acknowledge flag
void boot_8001e24c(CPU* cpu) { bios_stub(cpu, 0x8001e24c, 0xC0, 0x0A); }

// BIOS B 07h: deliver an event
void boot_8001e25c(CPU* cpu) { bios_stub(cpu, 0x8001e25c, 0xB0, 0x07); }

// BIOS B 09h: close an event
void boot_8001e26c(CPU* cpu) { bios_stub(cpu, 0x8001e26c, 0xB0, 0x09); }

// BIOS B 0Dh: disable an event
void boot_8001e27c(CPU* cpu) { bios_stub(cpu, 0x8001e27c, 0xB0, 0x0D); }

// BIOS B 0Bh: test an event
void boot_8001e28c(CPU* cpu) { bios_stub(cpu, 0x8001e28c, 0xB0, 0x0B); }

// BIOS B 08h: open an event
void boot_8001e29c(CPU* cpu) { bios_stub(cpu, 0x8001e29c, 0xB0, 0x08); }

// BIOS B 0Ch: enable an event
void boot_8001e2ac(CPU* cpu) { bios_stub(cpu, 0x8001e2ac, 0xB0, 0x0C); }

// BIOS A 49h: send one drawing command to the GPU
void boot_8001e2bc(CPU* cpu) { bios_stub(cpu, 0x8001e2bc, 0xA0, 0x49); }

// BIOS A 44h: flush the instruction cache (nothing here)
void boot_8001e2cc(CPU* cpu) { bios_stub(cpu, 0x8001e2cc, 0xA0, 0x44); }

// BIOS B 19h: set the custom interrupt exit
void boot_8001e2dc(CPU* cpu) { bios_stub(cpu, 0x8001e2dc, 0xB0, 0x19); }

// BIOS A 72h: a BIOS service the run time does nothing for
void boot_8001e2f4(CPU* cpu) { bios_stub(cpu, 0x8001e2f4, 0xA0, 0x72); }

// BIOS B 17h: return from the interrupt dispatcher
void boot_8001e30c(CPU* cpu) { bios_stub(cpu, 0x8001e30c, 0xB0, 0x17); }

// BIOS B 5Bh: set the BIOS's own vertical-blank acknowledge
void boot_8001e31c(CPU* cpu) { bios_stub(cpu, 0x8001e31c, 0xB0, 0x5B); }

// BIOS B 18h: forget the custom interrupt exit
void boot_8001e32c(CPU* cpu) { bios_stub(cpu, 0x8001e32c, 0xB0, 0x18); }

// BIOS A 3Fh: print a diagnostic to the log
void boot_8001e33c(CPU* cpu) { bios_stub(cpu, 0x8001e33c, 0xA0, 0x3F); }

// BIOS A 18h: compare at most a2 characters of two strings
void boot_8001e34c(CPU* cpu) { bios_stub(cpu, 0x8001e34c, 0xA0, 0x18); }

// BIOS A 28h: clear a1 bytes from a0
void boot_8001e35c(CPU* cpu) { bios_stub(cpu, 0x8001e35c, 0xA0, 0x28); }

// BIOS B 3Fh: put a line to the log
void boot_8001e374(CPU* cpu) { bios_stub(cpu, 0x8001e374, 0xB0, 0x3F); }

// BIOS A 13h: save the registers for the custom exit
void boot_8001e38c(CPU* cpu) { bios_stub(cpu, 0x8001e38c, 0xA0, 0x13); }

// --- taos

// The memory-card layer's entries and those of its BIOS start-up.
// BIOS A 70h: start the card file system
void taos_8004091c(CPU* cpu) { bios_stub(cpu, 0x8004091c, 0xA0, 0x70); }

// BIOS A ABh: check the card of channel a0
void taos_8004092c(CPU* cpu) { bios_stub(cpu, 0x8004092c, 0xA0, 0xAB); }

// BIOS A ACh: load the card of channel a0
void taos_8004093c(CPU* cpu) { bios_stub(cpu, 0x8004093c, 0xA0, 0xAC); }

// BIOS B 4Fh: read sector a1 of channel a0's card into a2
void taos_8004098c(CPU* cpu) { bios_stub(cpu, 0x8004098c, 0xB0, 0x4F); }

// BIOS B 4Eh: write sector a1 of channel a0's card from a2
void taos_8004099c(CPU* cpu) { bios_stub(cpu, 0x8004099c, 0xB0, 0x4E); }

// BIOS B 4Ah: start the card driver (a0 = flag)
void taos_800409ac(CPU* cpu) { bios_stub(cpu, 0x800409ac, 0xB0, 0x4A); }

// BIOS B 4Bh: start the card service
void taos_80040b8c(CPU* cpu) { bios_stub(cpu, 0x80040b8c, 0xB0, 0x4B); }

// BIOS B 4Ch: stop the card service
void taos_80040b9c(CPU* cpu) { bios_stub(cpu, 0x80040b9c, 0xB0, 0x4C); }

// BIOS B 50h, entered at the three shutdown words before the stub
void taos_80040c1c(CPU* cpu) {
  charge(cpu, 4);
  bios_stub(cpu, 0x80040c2c, 0xB0, 0x50);
}

// BIOS B 50h
void taos_80040c2c(CPU* cpu) { bios_stub(cpu, 0x80040c2c, 0xB0, 0x50); }

// BIOS A 06h: end the program (the run time does not serve it and comes back)
void taos_800422a8(CPU* cpu) { bios_stub(cpu, 0x800422a8, 0xA0, 0x06, R_V0); }

// enters a critical section: v0 = 1 when interrupts were enabled
void taos_8004aa58(CPU* cpu) { critical_stub(cpu, 0x8004aa58, 1); }

// leaves the critical section
void taos_8004aa68(CPU* cpu) { critical_stub(cpu, 0x8004aa68, 2); }

// BIOS B 09h: close an event
void taos_8004aa78(CPU* cpu) { bios_stub(cpu, 0x8004aa78, 0xB0, 0x09); }

// BIOS B 32h: open a memory-card file
void taos_8004aa88(CPU* cpu) { bios_stub(cpu, 0x8004aa88, 0xB0, 0x32); }

// BIOS B 36h: close a memory-card file
void taos_8004aa98(CPU* cpu) { bios_stub(cpu, 0x8004aa98, 0xB0, 0x36); }

// BIOS B 41h: format a memory card
void taos_8004aaa8(CPU* cpu) { bios_stub(cpu, 0x8004aaa8, 0xB0, 0x41); }

// BIOS B 45h: erase a memory-card file
void taos_8004aab8(CPU* cpu) { bios_stub(cpu, 0x8004aab8, 0xB0, 0x45); }

// BIOS B 33h: seek in a memory-card file
void taos_8004aad8(CPU* cpu) { bios_stub(cpu, 0x8004aad8, 0xB0, 0x33); }

// BIOS B 34h: read from a memory-card file
void taos_8004aae8(CPU* cpu) { bios_stub(cpu, 0x8004aae8, 0xB0, 0x34); }

// BIOS B 35h: write to a memory-card file
void taos_8004aaf8(CPU* cpu) { bios_stub(cpu, 0x8004aaf8, 0xB0, 0x35); }

// BIOS B 43h: next directory entry of the memory card
void taos_8004ada8(CPU* cpu) { bios_stub(cpu, 0x8004ada8, 0xB0, 0x43); }

// BIOS B 08h: open an event
void taos_8004adb8(CPU* cpu) { bios_stub(cpu, 0x8004adb8, 0xB0, 0x08); }

// BIOS B 0Ch: enable an event
void taos_8004adc8(CPU* cpu) { bios_stub(cpu, 0x8004adc8, 0xB0, 0x0C); }

// BIOS C 03h: unlink an interrupt handler from its chain
void taos_8004add8(CPU* cpu) { bios_stub(cpu, 0x8004add8, 0xC0, 0x03); }

// BIOS C 02h: link an interrupt handler into a priority chain
void taos_8004ade8(CPU* cpu) { bios_stub(cpu, 0x8004ade8, 0xC0, 0x02); }

// BIOS C 0Ah: set a root counter's acknowledge flag
void taos_8004adf8(CPU* cpu) { bios_stub(cpu, 0x8004adf8, 0xC0, 0x0A); }

// BIOS B 5Bh: set the BIOS's own vertical-blank acknowledge
void taos_8004ae08(CPU* cpu) { bios_stub(cpu, 0x8004ae08, 0xB0, 0x5B); }

// BIOS A 44h: flush the instruction cache (nothing here)
void taos_8004b118(CPU* cpu) { bios_stub(cpu, 0x8004b118, 0xA0, 0x44); }

// BIOS B 07h: deliver an event
void taos_8004b128(CPU* cpu) { bios_stub(cpu, 0x8004b128, 0xB0, 0x07); }

// BIOS B 0Bh: test an event
void taos_8004b138(CPU* cpu) { bios_stub(cpu, 0x8004b138, 0xB0, 0x0B); }

// BIOS B 0Dh: disable an event
void taos_8004b148(CPU* cpu) { bios_stub(cpu, 0x8004b148, 0xB0, 0x0D); }

// BIOS A 49h: send one drawing command to the GPU
void taos_8004b158(CPU* cpu) { bios_stub(cpu, 0x8004b158, 0xA0, 0x49); }

// BIOS B 19h: set the custom interrupt exit
void taos_8004b178(CPU* cpu) { bios_stub(cpu, 0x8004b178, 0xB0, 0x19); }

// BIOS A 72h: a BIOS service the run time does nothing for
void taos_8004b190(CPU* cpu) { bios_stub(cpu, 0x8004b190, 0xA0, 0x72); }

// BIOS B 17h: return from the interrupt dispatcher
void taos_8004b1a8(CPU* cpu) { bios_stub(cpu, 0x8004b1a8, 0xB0, 0x17); }

// BIOS B 18h: forget the custom interrupt exit
void taos_8004b1b8(CPU* cpu) { bios_stub(cpu, 0x8004b1b8, 0xB0, 0x18); }

// BIOS B 42h: first memory-card file matching a name
void taos_8004b1c8(CPU* cpu) { bios_stub(cpu, 0x8004b1c8, 0xB0, 0x42); }

// BIOS A 3Fh: print a diagnostic to the log
void taos_8004b328(CPU* cpu) { bios_stub(cpu, 0x8004b328, 0xA0, 0x3F); }

// BIOS A 18h: compare at most a2 characters of two strings
void taos_8004b338(CPU* cpu) { bios_stub(cpu, 0x8004b338, 0xA0, 0x18); }

// BIOS A 28h: clear a1 bytes from a0
void taos_8004b348(CPU* cpu) { bios_stub(cpu, 0x8004b348, 0xA0, 0x28); }

// BIOS B 3Fh: put a line to the log
void taos_8004b360(CPU* cpu) { bios_stub(cpu, 0x8004b360, 0xB0, 0x3F); }

// BIOS A 13h: save the registers for the custom exit
void taos_8004b388(CPU* cpu) { bios_stub(cpu, 0x8004b388, 0xA0, 0x13); }

// --- tamenu

// The memory-card layer's entries and those of its BIOS start-up.
// BIOS A 70h: start the card file system
void tamenu_8004472c(CPU* cpu) { bios_stub(cpu, 0x8004472c, 0xA0, 0x70); }

// BIOS A ABh: check the card of channel a0
void tamenu_8004473c(CPU* cpu) { bios_stub(cpu, 0x8004473c, 0xA0, 0xAB); }

// BIOS A ACh: load the card of channel a0
void tamenu_8004474c(CPU* cpu) { bios_stub(cpu, 0x8004474c, 0xA0, 0xAC); }

// BIOS B 4Eh: write sector a1 of channel a0's card from a2
void tamenu_800447ac(CPU* cpu) { bios_stub(cpu, 0x800447ac, 0xB0, 0x4E); }

// BIOS B 4Ah: start the card driver (a0 = flag)
void tamenu_800447bc(CPU* cpu) { bios_stub(cpu, 0x800447bc, 0xB0, 0x4A); }

// BIOS B 4Bh: start the card service
void tamenu_8004499c(CPU* cpu) { bios_stub(cpu, 0x8004499c, 0xB0, 0x4B); }

// BIOS B 4Ch: stop the card service
void tamenu_800449ac(CPU* cpu) { bios_stub(cpu, 0x800449ac, 0xB0, 0x4C); }

// BIOS B 50h, entered at the card service's restore words before the stub
void tamenu_80044a2c(CPU* cpu) {
  charge(cpu, 4);
  bios_stub(cpu, 0x80044a3c, 0xB0, 0x50);
}

// BIOS B 50h: a card service of the new-card acknowledge (nothing here)
void tamenu_80044a3c(CPU* cpu) { bios_stub(cpu, 0x80044a3c, 0xB0, 0x50); }

// BIOS A 06h: end the program (the run time does not serve it and comes back)
void tamenu_80045db8(CPU* cpu) { bios_stub(cpu, 0x80045db8, 0xA0, 0x06, R_V0); }

// enters a critical section: v0 = 1 when interrupts were enabled
void tamenu_8004f250(CPU* cpu) { critical_stub(cpu, 0x8004f250, 1); }

// leaves the critical section
void tamenu_8004f260(CPU* cpu) { critical_stub(cpu, 0x8004f260, 2); }

// BIOS B 09h: close an event
void tamenu_8004f270(CPU* cpu) { bios_stub(cpu, 0x8004f270, 0xB0, 0x09); }

// BIOS B 32h: open a memory-card file
void tamenu_8004f280(CPU* cpu) { bios_stub(cpu, 0x8004f280, 0xB0, 0x32); }

// BIOS B 36h: close a memory-card file
void tamenu_8004f290(CPU* cpu) { bios_stub(cpu, 0x8004f290, 0xB0, 0x36); }

// BIOS B 41h: format a memory card
void tamenu_8004f2a0(CPU* cpu) { bios_stub(cpu, 0x8004f2a0, 0xB0, 0x41); }

// BIOS B 33h: seek in a memory-card file
void tamenu_8004f2d0(CPU* cpu) { bios_stub(cpu, 0x8004f2d0, 0xB0, 0x33); }

// BIOS B 34h: read from a memory-card file
void tamenu_8004f2e0(CPU* cpu) { bios_stub(cpu, 0x8004f2e0, 0xB0, 0x34); }

// BIOS B 35h: write to a memory-card file
void tamenu_8004f2f0(CPU* cpu) { bios_stub(cpu, 0x8004f2f0, 0xB0, 0x35); }

// BIOS B 08h: open an event
void tamenu_8004f300(CPU* cpu) { bios_stub(cpu, 0x8004f300, 0xB0, 0x08); }

// BIOS B 0Ch: enable an event
void tamenu_8004f310(CPU* cpu) { bios_stub(cpu, 0x8004f310, 0xB0, 0x0C); }

// BIOS C 03h: unlink an interrupt handler from its chain
void tamenu_8004f320(CPU* cpu) { bios_stub(cpu, 0x8004f320, 0xC0, 0x03); }

// BIOS C 02h: link an interrupt handler into a priority chain
void tamenu_8004f330(CPU* cpu) { bios_stub(cpu, 0x8004f330, 0xC0, 0x02); }

// BIOS C 0Ah: set a root counter's acknowledge flag
void tamenu_8004f340(CPU* cpu) { bios_stub(cpu, 0x8004f340, 0xC0, 0x0A); }

// BIOS B 5Bh: set the BIOS's own vertical-blank acknowledge
void tamenu_8004f350(CPU* cpu) { bios_stub(cpu, 0x8004f350, 0xB0, 0x5B); }

// BIOS A 44h: flush the instruction cache (nothing here)
void tamenu_8004f660(CPU* cpu) { bios_stub(cpu, 0x8004f660, 0xA0, 0x44); }

// BIOS B 07h: deliver an event
void tamenu_8004f670(CPU* cpu) { bios_stub(cpu, 0x8004f670, 0xB0, 0x07); }

// BIOS B 0Dh: disable an event
void tamenu_8004f680(CPU* cpu) { bios_stub(cpu, 0x8004f680, 0xB0, 0x0D); }

// BIOS B 0Bh: test an event
void tamenu_8004f690(CPU* cpu) { bios_stub(cpu, 0x8004f690, 0xB0, 0x0B); }

// BIOS A 49h: send one drawing command to the GPU
void tamenu_8004f6a0(CPU* cpu) { bios_stub(cpu, 0x8004f6a0, 0xA0, 0x49); }

// BIOS B 51h: a card service the run time does not serve (v0 = 0)
void tamenu_8004f6b0(CPU* cpu) { bios_stub(cpu, 0x8004f6b0, 0xB0, 0x51); }

// BIOS B 19h: set the custom interrupt exit
void tamenu_8004f6c0(CPU* cpu) { bios_stub(cpu, 0x8004f6c0, 0xB0, 0x19); }

// BIOS A 72h: a BIOS service the run time does nothing for
void tamenu_8004f6d8(CPU* cpu) { bios_stub(cpu, 0x8004f6d8, 0xA0, 0x72); }

// BIOS B 17h: return from the interrupt dispatcher
void tamenu_8004f6f0(CPU* cpu) { bios_stub(cpu, 0x8004f6f0, 0xB0, 0x17); }

// BIOS B 18h: forget the custom interrupt exit
void tamenu_8004f700(CPU* cpu) { bios_stub(cpu, 0x8004f700, 0xB0, 0x18); }

// BIOS A 3Fh: print a diagnostic to the log
void tamenu_8004f860(CPU* cpu) { bios_stub(cpu, 0x8004f860, 0xA0, 0x3F); }

// BIOS A 26h: the character a0 in lower case
void tamenu_8004f870(CPU* cpu) { bios_stub(cpu, 0x8004f870, 0xA0, 0x26); }

// BIOS A 18h: compare at most a2 characters of two strings
void tamenu_8004f880(CPU* cpu) { bios_stub(cpu, 0x8004f880, 0xA0, 0x18); }

// BIOS A 24h: the first place of the string a1 in the string a0, or 0
void tamenu_8004f890(CPU* cpu) { bios_stub(cpu, 0x8004f890, 0xA0, 0x24); }

// BIOS A 28h: clear a1 bytes from a0
void tamenu_8004f8a0(CPU* cpu) { bios_stub(cpu, 0x8004f8a0, 0xA0, 0x28); }

// BIOS B 3Fh: put a line to the log
void tamenu_8004f8b8(CPU* cpu) { bios_stub(cpu, 0x8004f8b8, 0xB0, 0x3F); }

// BIOS A 27h: a BIOS service the run time does not serve (v0 = 0)
void tamenu_8004f8d0(CPU* cpu) { bios_stub(cpu, 0x8004f8d0, 0xA0, 0x27); }

// BIOS A 13h: save the registers for the custom exit
void tamenu_8004f8e0(CPU* cpu) { bios_stub(cpu, 0x8004f8e0, 0xA0, 0x13); }

// --- tamain

// The card library's entries and those of its service start-up.
// BIOS A 70h: start the card file system
void tamain_80082680(CPU* cpu) { bios_stub(cpu, 0x80082680, 0xA0, 0x70); }

// BIOS A ABh: check the card of channel a0
void tamain_80082690(CPU* cpu) { bios_stub(cpu, 0x80082690, 0xA0, 0xAB); }

// BIOS A ACh: load the directory of channel a0's card
void tamain_800826a0(CPU* cpu) { bios_stub(cpu, 0x800826a0, 0xA0, 0xAC); }

// BIOS B 4Fh: read frame a1 of channel a0's card into a2
void tamain_800826f0(CPU* cpu) { bios_stub(cpu, 0x800826f0, 0xB0, 0x4F); }

// BIOS B 4Eh: write frame a1 of channel a0's card from a2
void tamain_80082700(CPU* cpu) { bios_stub(cpu, 0x80082700, 0xB0, 0x4E); }

// BIOS B 4Ah: start the card driver (a0 = argument)
void tamain_80082710(CPU* cpu) { bios_stub(cpu, 0x80082710, 0xB0, 0x4A); }

// BIOS B 4Bh: the card driver's second start step
void tamain_800828f0(CPU* cpu) { bios_stub(cpu, 0x800828f0, 0xB0, 0x4B); }

// BIOS B 4Ch: stop the card driver
void tamain_80082900(CPU* cpu) { bios_stub(cpu, 0x80082900, 0xB0, 0x4C); }

// BIOS B 50h, entered at the restore words before the stub
void tamain_80082980(CPU* cpu) {
  charge(cpu, 4);
  bios_stub(cpu, 0x80082990, 0xB0, 0x50);
}

// BIOS B 50h: acknowledge a new card on channel a0
void tamain_80082990(CPU* cpu) { bios_stub(cpu, 0x80082990, 0xB0, 0x50); }

// BIOS A 06h: end the program (the run time does not serve it and comes back)
void tamain_80083150(CPU* cpu) { bios_stub(cpu, 0x80083150, 0xA0, 0x06, R_V0); }

// enters a critical section: v0 = 1 when interrupts were enabled
void tamain_8008af70(CPU* cpu) { critical_stub(cpu, 0x8008af70, 1); }

// leaves the critical section
void tamain_8008af80(CPU* cpu) { critical_stub(cpu, 0x8008af80, 2); }

// BIOS B 09h: close an event
void tamain_8008af90(CPU* cpu) { bios_stub(cpu, 0x8008af90, 0xB0, 0x09); }

// BIOS B 32h: open a memory-card file
void tamain_8008afa0(CPU* cpu) { bios_stub(cpu, 0x8008afa0, 0xB0, 0x32); }

// BIOS B 36h: close a memory-card file
void tamain_8008afb0(CPU* cpu) { bios_stub(cpu, 0x8008afb0, 0xB0, 0x36); }

// BIOS B 41h: format a memory card
void tamain_8008afc0(CPU* cpu) { bios_stub(cpu, 0x8008afc0, 0xB0, 0x41); }

// BIOS B 45h: erase a memory-card file
void tamain_8008afd0(CPU* cpu) { bios_stub(cpu, 0x8008afd0, 0xB0, 0x45); }

// BIOS B 33h: seek in a memory-card file
void tamain_8008aff0(CPU* cpu) { bios_stub(cpu, 0x8008aff0, 0xB0, 0x33); }

// BIOS B 34h: read from a memory-card file
void tamain_8008b000(CPU* cpu) { bios_stub(cpu, 0x8008b000, 0xB0, 0x34); }

// BIOS B 35h: write to a memory-card file
void tamain_8008b010(CPU* cpu) { bios_stub(cpu, 0x8008b010, 0xB0, 0x35); }

// BIOS B 43h: next directory entry of the memory card
void tamain_8008b2c0(CPU* cpu) { bios_stub(cpu, 0x8008b2c0, 0xB0, 0x43); }

// BIOS B 08h: open an event
void tamain_8008b2d0(CPU* cpu) { bios_stub(cpu, 0x8008b2d0, 0xB0, 0x08); }

// BIOS B 0Ch: enable an event
void tamain_8008b2e0(CPU* cpu) { bios_stub(cpu, 0x8008b2e0, 0xB0, 0x0C); }

// BIOS C 03h: unlink an interrupt handler from its chain
void tamain_8008b2f0(CPU* cpu) { bios_stub(cpu, 0x8008b2f0, 0xC0, 0x03); }

// BIOS C 02h: link an interrupt handler into a priority chain
void tamain_8008b300(CPU* cpu) { bios_stub(cpu, 0x8008b300, 0xC0, 0x02); }

// BIOS C 0Ah: set a root counter's acknowledge flag
void tamain_8008b310(CPU* cpu) { bios_stub(cpu, 0x8008b310, 0xC0, 0x0A); }

// BIOS B 5Bh: set the BIOS's own vertical-blank acknowledge
void tamain_8008b320(CPU* cpu) { bios_stub(cpu, 0x8008b320, 0xB0, 0x5B); }

// BIOS A 44h: flush the instruction cache (nothing here)
void tamain_8008b630(CPU* cpu) { bios_stub(cpu, 0x8008b630, 0xA0, 0x44); }

// BIOS B 07h: deliver an event
void tamain_8008b640(CPU* cpu) { bios_stub(cpu, 0x8008b640, 0xB0, 0x07); }

// BIOS B 0Bh: test an event
void tamain_8008b650(CPU* cpu) { bios_stub(cpu, 0x8008b650, 0xB0, 0x0B); }

// BIOS B 0Dh: disable an event
void tamain_8008b660(CPU* cpu) { bios_stub(cpu, 0x8008b660, 0xB0, 0x0D); }

// BIOS A 49h: send one drawing command to the GPU
void tamain_8008b670(CPU* cpu) { bios_stub(cpu, 0x8008b670, 0xA0, 0x49); }

// BIOS B 19h: set the custom interrupt exit
void tamain_8008b690(CPU* cpu) { bios_stub(cpu, 0x8008b690, 0xB0, 0x19); }

// BIOS A 72h: a BIOS service the run time does nothing for
void tamain_8008b6a8(CPU* cpu) { bios_stub(cpu, 0x8008b6a8, 0xA0, 0x72); }

// BIOS B 17h: return from the interrupt dispatcher
void tamain_8008b6c0(CPU* cpu) { bios_stub(cpu, 0x8008b6c0, 0xB0, 0x17); }

// BIOS B 18h: forget the custom interrupt exit
void tamain_8008b6d0(CPU* cpu) { bios_stub(cpu, 0x8008b6d0, 0xB0, 0x18); }

// BIOS B 42h: first memory-card file matching a name
void tamain_8008b6e0(CPU* cpu) { bios_stub(cpu, 0x8008b6e0, 0xB0, 0x42); }

// BIOS A 3Fh: print a diagnostic to the log
void tamain_8008b840(CPU* cpu) { bios_stub(cpu, 0x8008b840, 0xA0, 0x3F); }

// BIOS A 18h: compare at most a2 characters of two strings
void tamain_8008b850(CPU* cpu) { bios_stub(cpu, 0x8008b850, 0xA0, 0x18); }

// BIOS A 28h: clear a1 bytes from a0
void tamain_8008b860(CPU* cpu) { bios_stub(cpu, 0x8008b860, 0xA0, 0x28); }

// BIOS B 3Fh: put a line to the log
void tamain_8008b878(CPU* cpu) { bios_stub(cpu, 0x8008b878, 0xB0, 0x3F); }

// BIOS A 13h: save the registers for the custom exit
void tamain_8008b8a0(CPU* cpu) { bios_stub(cpu, 0x8008b8a0, 0xA0, 0x13); }

// --- taend

// BIOS A 06h: end the program (the run time does not serve it and comes back)
void taend_8001e850(CPU* cpu) { bios_stub(cpu, 0x8001e850, 0xA0, 0x06, R_V0); }

// enters a critical section: v0 = 1 when interrupts were enabled
void taend_800237a8(CPU* cpu) { critical_stub(cpu, 0x800237a8, 1); }

// leaves the critical section
void taend_800237b8(CPU* cpu) { critical_stub(cpu, 0x800237b8, 2); }

// BIOS B 08h: open an event
void taend_800237c8(CPU* cpu) { bios_stub(cpu, 0x800237c8, 0xB0, 0x08); }

// BIOS B 0Ch: enable an event
void taend_800237d8(CPU* cpu) { bios_stub(cpu, 0x800237d8, 0xB0, 0x0C); }

// BIOS B 0Dh: disable an event
void taend_800237e8(CPU* cpu) { bios_stub(cpu, 0x800237e8, 0xB0, 0x0D); }

// BIOS B 09h: close an event
void taend_800237f8(CPU* cpu) { bios_stub(cpu, 0x800237f8, 0xB0, 0x09); }

// BIOS C 03h: unlink an interrupt handler from its chain
void taend_80023808(CPU* cpu) { bios_stub(cpu, 0x80023808, 0xC0, 0x03); }

// BIOS C 02h: link an interrupt handler into a priority chain
void taend_80023818(CPU* cpu) { bios_stub(cpu, 0x80023818, 0xC0, 0x02); }

// BIOS C 0Ah: set a root counter's acknowledge flag
void taend_80023828(CPU* cpu) { bios_stub(cpu, 0x80023828, 0xC0, 0x0A); }

// BIOS A 49h: send one drawing command to the GPU
void taend_80023838(CPU* cpu) { bios_stub(cpu, 0x80023838, 0xA0, 0x49); }

// BIOS B 07h: deliver an event
void taend_80023848(CPU* cpu) { bios_stub(cpu, 0x80023848, 0xB0, 0x07); }

// BIOS B 0Bh: test an event
void taend_80023858(CPU* cpu) { bios_stub(cpu, 0x80023858, 0xB0, 0x0B); }

// BIOS A 44h: flush the instruction cache (nothing here)
void taend_80023868(CPU* cpu) { bios_stub(cpu, 0x80023868, 0xA0, 0x44); }

// BIOS B 19h: set the custom interrupt exit
void taend_80023878(CPU* cpu) { bios_stub(cpu, 0x80023878, 0xB0, 0x19); }

// BIOS A 72h: a BIOS service the run time does nothing for
void taend_80023890(CPU* cpu) { bios_stub(cpu, 0x80023890, 0xA0, 0x72); }

// BIOS B 17h: return from the interrupt dispatcher
void taend_800238a8(CPU* cpu) { bios_stub(cpu, 0x800238a8, 0xB0, 0x17); }

// BIOS B 5Bh: set the BIOS's own vertical-blank acknowledge
void taend_800238b8(CPU* cpu) { bios_stub(cpu, 0x800238b8, 0xB0, 0x5B); }

// BIOS B 18h: forget the custom interrupt exit
void taend_800238c8(CPU* cpu) { bios_stub(cpu, 0x800238c8, 0xB0, 0x18); }

// BIOS A 3Fh: print a diagnostic to the log
void taend_800238d8(CPU* cpu) { bios_stub(cpu, 0x800238d8, 0xA0, 0x3F); }

// BIOS A 18h: compare at most a2 characters of two strings
void taend_800238e8(CPU* cpu) { bios_stub(cpu, 0x800238e8, 0xA0, 0x18); }

// BIOS A 28h: clear a1 bytes from a0
void taend_800238f8(CPU* cpu) { bios_stub(cpu, 0x800238f8, 0xA0, 0x28); }

// BIOS B 3Fh: put a line to the log
void taend_80023910(CPU* cpu) { bios_stub(cpu, 0x80023910, 0xB0, 0x3F); }

// BIOS A 13h: save the registers for the custom exit
void taend_80023928(CPU* cpu) { bios_stub(cpu, 0x80023928, 0xA0, 0x13); }
