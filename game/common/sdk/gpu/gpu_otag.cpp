// Ordering tables: arrays of empty packets that fix the drawing order,
// cleared by DMA channel 6 into a chain from the last entry down to entry 0,
// which leads through the library's two fixed packets; and the drawing of a
// packet list, queued like every other GPU operation. The list must stay in
// place until drawing sync reports the queue empty.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace gpu {

// clears the ordering table of a1 entries at a0, entry 0 leading to the
// library's fixed packets; v0 = a0
void clear_table(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t table = cpu->s(0) = cpu->a0();
  uint32_t n = cpu->a1();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextClearTable, table, n);
  call_driver(cpu, lib, kSlotClearTable, cpu->s(0), n);
  charge(cpu, 8);
  uint32_t closer = lib.cells + kCellOtCloser;
  sw(closer, 0x04000000 | ((lib.cells + kCellOtTail) & 0x00ffffff));
  sw(cpu->s(0), closer & 0x00ffffff);
  ret(cpu, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(gpu::clear_table, tamain_80087048, taos_80046b30, boot_8001a9f4, tamenu_8004b328, taend_8001a814);

// queues the drawing of the packet list from a0; v0 = the enqueue's answer
void draw_list(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t list = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextDrawList, list);
  call_driver(cpu, lib, kSlotEnqueue, driver(lib, kSlotSendList), cpu->s(0), 0, 0);
  f.leave();
}
TA_LIB_COPIES(gpu::draw_list, tamain_80087150, taos_80046c38, boot_8001aafc, tamenu_8004b430, taend_8001a91c);

// links the a1 entries of the table at a0 by DMA channel 6, each to the
// one below; v0 = a1, or -1 when the channel stays busy until the time-out
void dma_clear_table(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t n = cpu->s(0) = cpu->a1();
  uint32_t enable = reg(lib, kCellDmaEnable);
  sw(enable, lw(enable) | 0x08000000);
  sw(reg(lib, kCellDma6Control), 0);
  sw(reg(lib, kCellDma6Address), cpu->a0() + 4 * n - 4);
  sw(reg(lib, kCellDma6Block), n);
  sw(reg(lib, kCellDma6Control), 0x11000002);
  lib_call(cpu, lib.timeout_start);
  while (lw(reg(lib, kCellDma6Control)) & kDmaBusy) {
    if (lib_call(cpu, lib.timeout_check) != 0) {
      ret(cpu, 0xffffffff);
      f.leave();
      return;
    }
    poll_edge(cpu, 6, 0x8008802c);
  }
  ret(cpu, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(gpu::dma_clear_table, tamain_8008802c, taos_80047b14, boot_8001b9d8, tamenu_8004c30c, taend_8001b7f8);

}  // namespace gpu
