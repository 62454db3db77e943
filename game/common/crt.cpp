// The C run time: the exit routine with its list of exit functions, and the
// constructor list run once before the game starts. Each executable's copy
// reads its own lists.
#include "game/common/bios_call.h"
#include "game/common/clib.h"
#include "runtime/guest.h"

namespace {

// Runs the exit functions, then ends through BIOS A 06h; the run time does
// not serve that call, so the routine comes back with v0 = 0.
void crt_exit(CPU* cpu, const CLib& lib) {
  charge(cpu, 8);
  GuestFrame f(cpu, 24, 16, 1, 20);
  uint32_t status = cpu->a0();
  lib_call(cpu, lib.run_exits);
  cpu->a0() = status;
  cpu->ra() = kCallRa;
  bios_jump(cpu, lib.a06_stub + 4, 0xA0, 0x06, R_V0);
  f.leave();
}

// Calls the exit functions in list order until a 0 word.
void crt_run_exits(CPU* cpu, const CLib& lib) {
  charge(cpu, 6);
  GuestFrame f(cpu, 24, 16, 1, 20);
  uint32_t p = lib.exit_list;
  for (uint32_t fn; (fn = lw(p)) != 0;) {
    p += 4;
    cpu->ra() = lib.exit_list_at + 0x34;
    rt_call(cpu, fn);
    loop_edge(cpu, 6, lib.exit_list_at);
  }
  f.leave();
}

// Calls the constructors from the last entry to the first; a count of -1
// means the list ends at its first 0 word.
void crt_run_ctors(CPU* cpu, const CLib& lib) {
  charge(cpu, 10);
  GuestFrame f(cpu, 32, 16, 2, 24);
  uint32_t list = lib.ctor_list;
  uint32_t n = lw(list);
  if (n == 0xFFFFFFFFu) {
    n = 0;
    while (lw(list + 4 + 4 * n) != 0) {
      ++n;
      loop_edge(cpu, 4, lib.ctor_list);
    }
  }
  for (; n != 0; --n) {
    cpu->ra() = kCallRa;
    rt_call(cpu, lw(list + 4 * n));
    loop_edge(cpu, 6, lib.ctor_list);
  }
  f.leave();
}

void crt_ctors_once(CPU* cpu, const CLib& lib) {
  charge(cpu, 7);
  GuestFrame f(cpu, 24, 0, 0, 16);
  if (lw(lib.ctors_done) == 0) {
    sw(lib.ctors_done, 1);
    lib_call(cpu, lib.run_ctors);
  }
  f.leave();
}

}  // namespace

// boot

// ends the program with the status a0
void boot_800160d0(CPU* cpu) { crt_exit(cpu, kBootLib); }
// runs the constructors the first time only
void boot_800161f4(CPU* cpu) { crt_ctors_once(cpu, kBootLib); }

// taos

void taos_80040c3c(CPU* cpu) { crt_exit(cpu, kTaosLib); }
// runs the constructor list, last entry first
void taos_80040cc4(CPU* cpu) { crt_run_ctors(cpu, kTaosLib); }
void taos_80040d60(CPU* cpu) { crt_ctors_once(cpu, kTaosLib); }

// tamenu

void tamenu_80044a4c(CPU* cpu) { crt_exit(cpu, kTamenuLib); }
void tamenu_80044ad4(CPU* cpu) { crt_run_ctors(cpu, kTamenuLib); }
void tamenu_80044b70(CPU* cpu) { crt_ctors_once(cpu, kTamenuLib); }

// tamain

// ends the program with the status a0 after the exit functions
void tamain_800829a0(CPU* cpu) { crt_exit(cpu, kTamainLib); }
// runs the exit functions in list order
void tamain_800829d0(CPU* cpu) { crt_run_exits(cpu, kTamainLib); }
// runs the constructor list, last entry first
void tamain_80082a28(CPU* cpu) { crt_run_ctors(cpu, kTamainLib); }
// runs the constructors the first time only
void tamain_80082ac4(CPU* cpu) { crt_ctors_once(cpu, kTamainLib); }

// taend

void taend_8001d1fc(CPU* cpu) { crt_exit(cpu, kTaendLib); }
