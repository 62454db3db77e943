// The graphics library's core: the reset and GPU type detection, the
// transfer queue with its runner (also DMA channel 2's completion routine
// while entries wait), drawing sync, and the time-out that ends every wait
// the driver makes. Everything that changes the queue does so with all
// interrupts masked, since the runner also runs from the interrupt manager.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/gpu_local.h"
#include "runtime/guest.h"

using namespace gpu_local;

namespace {

constexpr uint32_t kWaitChecks = 0xf0001;  // checks a wait may pass before it gives up
constexpr uint32_t kWaitBlanks = 240;      // vertical blanks likewise, about 4 seconds

// The routines whose in-place BIOS calls report them (tamain's copy).
constexpr uint32_t kResetAt = 0x800867e0;
constexpr uint32_t kTimeoutCheckAt = 0x800890dc;

uint32_t entry_at(const GpuLib& lib, uint32_t index) { return lib.queue + kEntrySize * index; }

}  // namespace

namespace gpu {

// resets the library for mode a0 & 7: 0 and 3 print the library's line, then
// with 5 the state is cleared, the interrupt manager started, the driver
// reset (mode 0 detects the GPU) and the VRAM size of the type taken; other
// modes only reset the driver's DMA and command buffer; v0 = the GPU type
void reset(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t mode = cpu->s(0) = cpu->a0();
  uint32_t m = mode & 7;
  uint32_t st = state(lib);
  if (m != 0 && m != 3 && m != 5) {
    if (debug_level(lib) >= 2) trace(cpu, lib, kTextResetMode, mode);
    call_driver(cpu, lib, kSlotDriverReset, 1);
    f.leave();
    return;
  }
  if (m != 5) bios_print(cpu, kResetAt, text(lib, kTextReset), lib.cells - kResetTextBefore, st);
  charge(cpu, 30);
  lib_call(cpu, lib.fill_bytes, st, 0, kGlStateSize);
  lib_call(cpu, lib.intr->call_start);
  cpu->a0() = lw(lib.cells + kCellDriverTable) & 0x00ffffff;
  cpu->ra() = kCallRa;
  bios_jump(cpu, kResetAt, 0xA0, 0x49);
  uint32_t type = lib_call(cpu, lib.driver_reset, cpu->s(0));
  sb(st + kGlType, type);
  sb(st + kGlQueueOn, 1);
  sh(st + kGlVramW, lw(lib.cells + kCellVramWidths + 4 * type));
  sh(st + kGlVramH, lw(lib.cells + kCellVramHeights + 4 * type));
  lib_call(cpu, lib.fill_bytes, st + kGlDrawCopy, 0xff, kDrawSetupSize);
  lib_call(cpu, lib.fill_bytes, st + kGlDisplayCopy, 0xff, kDisplaySetupSize);
  ret(cpu, lbu(st + kGlType));
  f.leave();
}
TA_LIB_COPIES(gpu::reset, tamain_800867e0, taos_800462c8, boot_8001a18c, tamenu_8004aac0, taend_80019fac);

// drawing sync: a0 = 0 waits for the queue, DMA and the GPU; other values
// only look; v0 = the driver's answer
void sync(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mode = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextSync, mode);
  call_driver(cpu, lib, kSlotSync, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(gpu::sync, tamain_80086b5c, taos_80046644, boot_8001a508, tamenu_8004ae3c, taend_8001a328);

// queues executor a0 with its argument a1 and second argument a2, copying nothing
void enqueue_plain(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.enqueue, cpu->a0(), cpu->a1(), 0, cpu->a2());
  f.leave();
}
TA_LIB_COPIES(gpu::enqueue_plain, tamain_800888e8, taos_800483d0, boot_8001c294, tamenu_8004cbc8, taend_8001c0b4);

// runs executor a0 on a1 and a3 at once when nothing holds the queue (or the
// queue is off), else queues it, with a copy of the a2 bytes at a1 when a2
// is not 0; v0 = 0 when run at once, the number queued, or -1 when the queue
// stayed full until the time-out
void enqueue(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();  // executor
  cpu->s(1) = cpu->a1();  // argument
  cpu->s(2) = cpu->a2();  // size
  cpu->s(3) = cpu->a3();  // second argument
  lib_call(cpu, lib.timeout_start);
  while (((queue_write(lib) + 1) & 3) == queue_read(lib)) {
    if (lib_call(cpu, lib.timeout_check) != 0) {
      ret(cpu, 0xffffffff);
      f.leave();
      return;
    }
    lib_call(cpu, lib.run_queue);
    loop_edge(cpu, 8, 0x8008890c);
  }
  charge(cpu, 12);
  uint32_t st = state(lib);
  mask_all(lib, kCellMaskEnqueue);
  sw(st + kGlPending, 1);
  bool idle = queue_write(lib) == queue_read(lib) && !dma2_busy(lib) && lw(st + kGlDoneFn) == 0;
  if (lbu(st + kGlQueueOn) == 0 || idle) {
    wait_ready(cpu, lib, 0x8008890c);
    call_at(cpu, cpu->s(0), cpu->s(1), cpu->s(3));
    restore_mask(lib, kCellMaskEnqueue);
    ret(cpu, 0);
    f.leave();
    return;
  }
  charge(cpu, 20);
  lib_call(cpu, lib.intr->call_set_dma, 2, lib.runner_at);
  uint32_t entry = entry_at(lib, queue_write(lib));
  if (cpu->s(2) != 0) {
    uint32_t words = quot_s(cpu->s(2), 4);
    for (uint32_t i = 0; int32_t(i) < int32_t(words); ++i) {
      sw(entry + kEntryBlock + 4 * i, lw(cpu->s(1) + 4 * i));
      loop_edge(cpu, 6, 0x8008890c);
    }
    sw(entry + kEntryArg, entry + kEntryBlock);
  } else {
    sw(entry + kEntryArg, cpu->s(1));
  }
  sw(entry + kEntryExtra, cpu->s(3));
  sw(entry + kEntryFn, cpu->s(0));
  sw(lib.cells + kCellQueueWrite, (queue_write(lib) + 1) & 3);
  restore_mask(lib, kCellMaskEnqueue);
  lib_call(cpu, lib.run_queue);
  ret(cpu, queued(lib));
  f.leave();
}
TA_LIB_COPIES(gpu::enqueue, tamain_8008890c, taos_800483f4, boot_8001c2b8, tamenu_8004cbec, taend_8001c0d8);

// runs the waiting entries in order while DMA 2 is idle, then the completion
// routine once the queue has drained; v0 = 1 when DMA 2 was busy, else the
// number still waiting
void run_queue(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  if (dma2_busy(lib)) {
    ret(cpu, 1);
    f.leave();
    return;
  }
  charge(cpu, 10);
  uint32_t st = state(lib);
  mask_all(lib, kCellMaskRunner);
  if (queue_read(lib) != queue_write(lib) && !dma2_busy(lib)) {
    do {
      uint32_t read = queue_read(lib);
      if (((read + 1) & 3) == queue_write(lib) && lw(st + kGlDoneFn) == 0)
        lib_call(cpu, lib.intr->call_set_dma, 2, 0);
      wait_ready(cpu, lib, 0x80088bbc);
      uint32_t entry = entry_at(lib, queue_read(lib));
      call_at(cpu, lw(entry + kEntryFn), lw(entry + kEntryArg), lw(entry + kEntryExtra));
      sw(lib.cells + kCellQueueRead, (queue_read(lib) + 1) & 3);
      loop_edge(cpu, 24, 0x80088bbc);
    } while (queue_read(lib) != queue_write(lib) && !dma2_busy(lib));
  }
  restore_mask(lib, kCellMaskRunner);
  charge(cpu, 8);
  if (queue_read(lib) == queue_write(lib) && !dma2_busy(lib) && lw(st + kGlPending) != 0 &&
      lw(st + kGlDoneFn) != 0) {
    sw(st + kGlPending, 0);
    uint32_t done = lw(st + kGlDoneFn);
    call_at(cpu, done, done);
  }
  ret(cpu, queued(lib));
  f.leave();
}
TA_LIB_COPIES(gpu::run_queue, tamain_80088bbc, taos_800486a4, boot_8001c568, tamenu_8004ce9c, taend_8001c388);

// resets the driver for mode a0 & 7 with all interrupts masked: the queue
// emptied; 0 and 5 also reset the GPU and clear the control bytes and queue
// entries, 1 and 3 stop DMA 2 and reset the GPU's command buffer; v0 = the
// GPU type for mode 0, else 0
void driver_reset(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mode = cpu->s(0) = cpu->a0();
  uint32_t m = mode & 7;
  mask_all(lib, kCellMaskReset);
  sw(lib.cells + kCellQueueRead, 0);
  sw(lib.cells + kCellQueueWrite, 0);
  if (m == 0 || m == 5) {
    charge(cpu, 12);
    dma2_stop(lib);
    gpu_control(lib, 0x00000000);
    lib_call(cpu, lib.fill_bytes, lib.control_bytes, 0, 256);
    lib_call(cpu, lib.fill_bytes, lib.queue, 0, kEntrySize * kQueueSlots);
  } else if (m == 1 || m == 3) {
    charge(cpu, 10);
    dma2_stop(lib);
    gpu_control(lib, 0x02000000);
    gpu_control(lib, 0x01000000);
  }
  restore_mask(lib, kCellMaskReset);
  uint32_t type = m == 0 ? lib_call(cpu, lib.detect_type, cpu->s(0)) : 0;
  ret(cpu, type);
  f.leave();
}
TA_LIB_COPIES(gpu::driver_reset, tamain_80088e1c, taos_80048904, boot_8001c7c8, tamenu_8004d0fc, taend_8001c5e8);

// the driver's drawing sync: a0 = 0 waits until the queue is empty, DMA 2 is
// idle and the GPU takes commands (v0 = 0, or -1 on the time-out); other
// values run the queue once and give the number waiting, at least 1 while
// DMA or the GPU is still busy
void driver_sync(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (cpu->a0() != 0) {
    uint32_t n = cpu->s(0) = queued(lib);
    if (n != 0) lib_call(cpu, lib.run_queue);
    n = cpu->s(0);
    bool busy = dma2_busy(lib) || !(gpu_status(lib) & kGpuReady);
    ret(cpu, busy && n == 0 ? 1 : n);
    f.leave();
    return;
  }
  lib_call(cpu, lib.timeout_start);
  while (queue_read(lib) != queue_write(lib)) {
    lib_call(cpu, lib.run_queue);
    if (lib_call(cpu, lib.timeout_check) != 0) {
      ret(cpu, 0xffffffff);
      f.leave();
      return;
    }
    loop_edge(cpu, 10, 0x80088f6c);
  }
  while (dma2_busy(lib) || !(gpu_status(lib) & kGpuReady)) {
    if (lib_call(cpu, lib.timeout_check) != 0) {
      ret(cpu, 0xffffffff);
      f.leave();
      return;
    }
    poll_edge(cpu, 10, 0x80088f6c);
  }
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(gpu::driver_sync, tamain_80088f6c, taos_80048a54, boot_8001c918, tamenu_8004d24c, taend_8001c738);

// starts the time-out of a wait: 240 vertical blanks from now, no check made
void timeout_start(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t now = lib_call(cpu, lib.intr->wait_vblank, 0xffffffff);
  sw(lib.cells + kCellDeadline, now + kWaitBlanks);
  sw(lib.cells + kCellPolls, 0);
  f.leave();
}
TA_LIB_COPIES(gpu::timeout_start, tamain_800890a8, taos_80048b90, boot_8001ca54, tamenu_8004d388, taend_8001c874);

// one check of a wait: v0 = 0 while time remains; once the deadline or the
// checks have passed, prints the state, empties the queue, stops DMA 2 and
// resets the GPU's command buffer, and gives -1
void timeout_check(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  int32_t now = int32_t(lib_call(cpu, lib.intr->wait_vblank, 0xffffffff));
  if (now <= int32_t(lw(lib.cells + kCellDeadline))) {
    uint32_t polls = lw(lib.cells + kCellPolls);
    sw(lib.cells + kCellPolls, polls + 1);
    if (int32_t(polls) < int32_t(kWaitChecks)) {
      ret(cpu, 0);
      f.leave();
      return;
    }
  }
  charge(cpu, 30);
  bios_print(cpu, kTimeoutCheckAt, text(lib, kTextTimeout), queued(lib), gpu_status(lib),
             lw(reg(lib, kCellDma2Control)), lw(reg(lib, kCellDma2Address)));
  mask_all(lib, kCellMaskReset);
  sw(lib.cells + kCellQueueRead, 0);
  sw(lib.cells + kCellQueueWrite, queue_read(lib));
  dma2_stop(lib);
  gpu_control(lib, 0x02000000);
  gpu_control(lib, 0x01000000);
  restore_mask(lib, kCellMaskReset);
  ret(cpu, 0xffffffff);
  f.leave();
}
TA_LIB_COPIES(gpu::timeout_check, tamain_800890dc, taos_80048bc4, boot_8001ca88, tamenu_8004d3bc, taend_8001c8a8);

// asks the GPU for its version: v0 = 1 for the answer 2 (2, after allowing
// the texture disable, when a0 has bit 3), else 0 after a draw mode word
void detect_type(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 10);
  gpu_control(lib, 0x10000007);
  uint32_t version = lw(reg(lib, kCellDataPort)) & 0x00ffffff;
  if (version == 2) {
    if (cpu->a0() & 8) {
      gpu_control(lib, 0x09000001);
      ret(cpu, 2);
      return;
    }
    ret(cpu, 1);
    return;
  }
  charge(cpu, 8);
  gpu_data(lib, 0xe1001000 | (gpu_status(lib) & 0x2fff));
  lw(reg(lib, kCellDataPort));
  ret(cpu, 0);
}
TA_LIB_COPIES(gpu::detect_type, tamain_80089220, taos_80048d08, boot_8001cbcc, tamenu_8004d500, taend_8001c9ec);

// sets the routine a0 called once the queue has drained (0: none); v0 = the
// previous one
void set_done_fn(CPU* cpu, const GpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t fn = cpu->s(0) = cpu->a0();
  if (debug_level(lib) >= 2) trace(cpu, lib, kTextDoneFn, fn);
  uint32_t st = state(lib);
  uint32_t prev = lw(st + kGlDoneFn);
  sw(st + kGlDoneFn, cpu->s(0));
  ret(cpu, prev);
  f.leave();
}
TA_LIB_COPIES(gpu::set_done_fn, taend_8001a230);

}  // namespace gpu

// writes the low byte of a1 to the a2 bytes from a0, one at a time; v0 = -1
void tamain_80089700(CPU* cpu) {
  charge(cpu, 4);
  uint32_t at = cpu->a0(), value = cpu->a1();
  for (int32_t n = int32_t(cpu->a2()); n > 0; --n) {
    sb(at++, value);
    loop_edge(cpu, 4, 0x80089700);
  }
  ret(cpu, 0xffffffff);
}
TA_COPIES(GpuLib::fill_bytes, tamain_80089700, taos_800491e8, tamenu_8004d9e0, taend_8001cecc, boot_8001d0ac);
