// The C run time: the exit routine with its list of exit functions, and the
// constructor list run once before the game starts. Each executable's copy
// reads its own lists.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace clib {

// ends the program with the status a0 after the exit functions, through
// BIOS A 06h; the run time does not serve that call, so it comes back with v0 = 0
void crt_exit(CPU* cpu, const CLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t status = cpu->a0();
  lib_call(cpu, lib.crt_run_exits);
  cpu->a0() = status;
  cpu->ra() = kCallRa;
  bios_jump(cpu, lib.a06_stub + 4, 0xA0, 0x06, R_V0);
  f.leave();
}
TA_LIB_COPIES(clib::crt_exit, tamain_800829a0, taos_80040c3c, tamenu_80044a4c, taend_8001d1fc, boot_800160d0);

// runs the exit functions in list order, until a 0 word (an executable
// without a list, its address 0, runs none)
void crt_run_exits(CPU* cpu, const CLib& lib) {
  charge(cpu, 6);
  if (lib.exit_list == 0) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t p = lib.exit_list;
  for (uint32_t fn; (fn = lw(p)) != 0;) {
    p += 4;
    cpu->ra() = lib.exit_list_at + 0x34;
    rt_call(cpu, fn);
    loop_edge(cpu, 6, lib.exit_list_at);
  }
  f.leave();
}
TA_LIB_COPIES(clib::crt_run_exits, tamain_800829d0, taos_80040c6c, tamenu_80044a7c, taend_8001d22c, boot_80016100);

// runs the constructor list, last entry first; a count of -1 means the
// list ends at its first 0 word (an executable without a list runs none)
void crt_run_ctors(CPU* cpu, const CLib& lib) {
  charge(cpu, 10);
  if (lib.ctor_list == 0) return;
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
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
TA_LIB_COPIES(clib::crt_run_ctors, tamain_80082a28, taos_80040cc4, tamenu_80044ad4, taend_8001d284, boot_80016158);

// runs the constructors the first time only
void crt_ctors_once(CPU* cpu, const CLib& lib) {
  charge(cpu, 7);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(lib.ctors_done) == 0) {
    sw(lib.ctors_done, 1);
    lib_call(cpu, lib.crt_run_ctors);
  }
  f.leave();
}
TA_LIB_COPIES(clib::crt_ctors_once, tamain_80082ac4, taos_80040d60, tamenu_80044b70, boot_800161f4, taend_8001d320);

}  // namespace clib
