// What the graphics library's files share: its registers through their
// cells, the driver table, the diagnostics and the interrupt mask.
#pragma once

#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "runtime/guest.h"

namespace gpu_local {

// The console register a cell names, looked up at every access.
inline uint32_t reg(const GpuLib& lib, uint32_t cell) { return lw(lib.cells + cell); }
inline uint32_t state(const GpuLib& lib) { return lib.cells + kCellState; }
inline uint32_t text(const GpuLib& lib, uint32_t at) { return lib.texts + at; }

inline uint32_t gpu_status(const GpuLib& lib) { return lw(reg(lib, kCellControlPort)); }
inline void gpu_control(const GpuLib& lib, uint32_t word) { sw(reg(lib, kCellControlPort), word); }
inline void gpu_data(const GpuLib& lib, uint32_t word) { sw(reg(lib, kCellDataPort), word); }
inline bool dma2_busy(const GpuLib& lib) { return (lw(reg(lib, kCellDma2Control)) & kDmaBusy) != 0; }

inline uint32_t debug_level(const GpuLib& lib) { return lbu(state(lib) + kGlDebug); }
inline int32_t vram_w(const GpuLib& lib) { return int16_t(lhu(state(lib) + kGlVramW)); }
inline int32_t vram_h(const GpuLib& lib) { return int16_t(lhu(state(lib) + kGlVramH)); }

inline uint32_t queue_write(const GpuLib& lib) { return lw(lib.cells + kCellQueueWrite); }
inline uint32_t queue_read(const GpuLib& lib) { return lw(lib.cells + kCellQueueRead); }
inline uint32_t queued(const GpuLib& lib) { return (queue_write(lib) - queue_read(lib)) & 3; }

// Masks every interrupt, keeping the mask in the saver's own cell.
inline void mask_all(const GpuLib& lib, uint32_t save_cell) {
  uint32_t mask_reg = lw(lib.intr->mask_cell);
  sw(lib.cells + save_cell, lhu(mask_reg));
  sh(mask_reg, 0);
}
inline void restore_mask(const GpuLib& lib, uint32_t save_cell) {
  sh(lw(lib.intr->mask_cell), lw(lib.cells + save_cell));
}

// Stops DMA channel 2 and enables it again: linked-list mode, from RAM.
inline void dma2_stop(const GpuLib& lib) {
  sw(reg(lib, kCellDma2Control), 0x401);
  uint32_t enable = reg(lib, kCellDmaEnable);
  sw(enable, lw(enable) | 0x800);
}

// Calls the routine at a guest address with a0-a3 and the stack words from
// sp + 16 (the caller's frame reserves them); v0.
template <typename... A>
inline uint32_t call_at(CPU* cpu, uint32_t address, A... args) {
  ta_set_args(cpu, args...);
  cpu->ra() = kCallRa;
  rt_call(cpu, address);
  return cpu->v0();
}

// The routine in slot k of the executable's driver table, read at every call.
inline uint32_t driver(const GpuLib& lib, uint32_t slot) {
  return lw(lw(lib.cells + kCellDriverTable) + 4 * slot);
}
template <typename... A>
inline uint32_t call_driver(CPU* cpu, const GpuLib& lib, uint32_t slot, A... args) {
  return call_at(cpu, driver(lib, slot), args...);
}

// A level-gated diagnostic through the print routine of the cell.
template <typename... A>
inline void trace(CPU* cpu, const GpuLib& lib, uint32_t text_at, A... args) {
  call_at(cpu, lw(lib.cells + kCellPrint), text(lib, text_at), args...);
}

// The BIOS print A(3Fh) as the library runs it in place: t1 = 0x3f and a
// jump to the A vector; jump_at is the MIPS address reported as the resume point.
template <typename... A>
inline void bios_print(CPU* cpu, uint32_t jump_at, A... args) {
  ta_set_args(cpu, args...);
  cpu->ra() = kCallRa;
  bios_jump(cpu, jump_at, 0xA0, 0x3F);
}

// Waits until the GPU takes a command.
inline void wait_ready(CPU* cpu, const GpuLib& lib, uint32_t resume_pc) {
  while (!(gpu_status(lib) & kGpuReady)) poll_edge(cpu, 5, resume_pc);
}

// a clamped to 0 .. limit.
inline int32_t clamp_to(int32_t v, int32_t limit) { return v < 0 ? 0 : v > limit ? limit : v; }

}  // namespace gpu_local
