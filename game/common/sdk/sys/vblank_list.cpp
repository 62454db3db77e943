// The system module's list of vertical-blank handlers: records ordered by
// priority, walked once per blank by the module's callback in the interrupt
// manager's slot 4, which then advances the two frame counters. Game code
// changes the list only inside a critical section, so the walk never sees a
// half-linked record.
#include "game/common/sdk/sys/sys_lib.h"
#include "runtime/guest.h"

namespace sys {

// starts the module: counters cleared, the graphics library reset with the
// caller's mode, the list emptied and the walker installed; v0 = 0, or -1
// when it was started already
void vblank_start(CPU* cpu, const SysLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (lw(lib.walker_on) != 0) {
    ret(cpu, 0xFFFFFFFF);
    f.leave();
    return;
  }
  charge(cpu, 10);
  sw(lib.walker_on, 1);
  sw(lib.frame_count, 0);
  sw(lib.frame_count2, 0);
  lib_call(cpu, lib.gpu_reset, cpu->a0());
  sw(lib.list_head, 0);
  lib_call(cpu, lib.intr->call_set_vblank, lib.walk_at);
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(sys::vblank_start, tamain_8007a3e0, taos_8003a714, tamenu_800406d0, taend_80015e78, boot_80012edc);

// inserts the handler record a0 behind every record of its priority or lower
void vblank_insert(CPU* cpu, const SysLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.enter_critical);
  uint32_t priority = lw(rec + kHandlerPriority);
  uint32_t prev = 0, next = lw(lib.list_head);
  while (next != 0 && lw(next + kHandlerPriority) <= priority) {
    prev = next;
    next = lw(next + kHandlerNext);
    loop_edge(cpu, 6, 0x8007a5e8);
  }
  charge(cpu, 10);
  sw(rec + kHandlerPrev, prev);
  sw(rec + kHandlerNext, next);
  sw(prev != 0 ? prev + kHandlerNext : lib.list_head, rec);
  if (next != 0) sw(next + kHandlerPrev, rec);
  lib_call(cpu, lib.leave_critical);
  f.leave();
}
TA_LIB_COPIES(sys::vblank_insert, tamain_8007a5e8, taos_8003a91c, tamenu_80040994, taend_80015ee0, boot_800132b0);

// removes the walker; the list and counters stay; v0 = 0, or -1 when it was
// not installed
void vblank_stop(CPU* cpu, const SysLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(lib.walker_on) == 0) {
    ret(cpu, 0xFFFFFFFF);
    f.leave();
    return;
  }
  sw(lib.walker_on, 0);
  lib_call(cpu, lib.intr->call_set_vblank, 0);
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(sys::vblank_stop, tamain_8007a6f0, taos_8003aa44, tamenu_80040954, boot_80012f64, taend_80015fac);

// once per vertical blank: runs each record's handler in list order (its
// next link read first, so a handler may unlink its own record), then
// advances both frame counters
void vblank_walk(CPU* cpu, const SysLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (uint32_t rec = lw(lib.list_head); rec != 0;) {
    uint32_t fn = lw(rec + kHandlerFn);
    rec = cpu->s(0) = lw(rec + kHandlerNext);
    if (fn != 0) {
      cpu->ra() = kCallRa;
      rt_call(cpu, fn);
    }
    loop_edge(cpu, 6, 0x8007b588);
  }
  charge(cpu, 8);
  sw(lib.frame_count, lw(lib.frame_count) + 1);
  sw(lib.frame_count2, lw(lib.frame_count2) + 1);
  f.leave();
}
TA_LIB_COPIES(sys::vblank_walk, tamain_8007b588, taos_8003aa84, tamenu_80041454, taend_80016478, boot_80013174);

// unlinks the handler record a0, which must be in the list; its own links stay
void vblank_remove(CPU* cpu, const SysLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.enter_critical);
  uint32_t prev = lw(rec + kHandlerPrev), next = lw(rec + kHandlerNext);
  sw(prev != 0 ? prev + kHandlerNext : lib.list_head, next);
  if (next != 0) sw(next + kHandlerPrev, prev);
  lib_call(cpu, lib.leave_critical);
  f.leave();
}
TA_LIB_COPIES(sys::vblank_remove, tamain_8007b61c, taos_8003adb0, taend_80016324, boot_8001333c);

}  // namespace sys
