// The SPU library: the start with its transfer event, the register reset,
// the transfers between main RAM and sound RAM (DMA channel 4, or halfword by
// halfword through the data port), the completion the interrupt manager runs
// when channel 4 has finished, and the wait for it. Register addresses come
// from the cells of the executable's data.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

// Jump addresses of the BIOS stubs whose code the library carries inline
// (tamain's: the resume point of a shared body is its first copy's).
constexpr uint32_t kInlineB08 = 0x8008b2d4;
constexpr uint32_t kInlineB0B = 0x8008b654;
constexpr uint32_t kInlineB0C = 0x8008b2e4;
// The event set-up's system calls report the routine that makes them.
constexpr uint32_t kSetUpSyscall = 0x80086698;

constexpr uint32_t kEventMarksReady = 0x2000;
constexpr uint32_t kDmaEnableChannel4 = 0x000B0000;  // enabled, priority 3
constexpr uint32_t kDmaStartWrite = 0x01000201;      // blocks, RAM to device
constexpr uint32_t kDmaStartRead = 0x01000200;       // blocks, device to RAM
constexpr uint32_t kDmaBlockWords = 16;
constexpr uint32_t kCallbackArg = 0xF0000000;
constexpr uint32_t kControlOn = 0xC000;
constexpr uint32_t kSilenceAddress = 0x200;  // sound RAM 0x1000, in 8-byte units

uint32_t block_of(const SpuLib& lib) { return lw(lib.regs_cell); }
uint32_t shift_of(const SpuLib& lib) { return lw(lib.params + kParamShift); }

void set_mode_field(uint32_t block, uint32_t mode) {
  sh(block + kSpuControl, (lhu(block + kSpuControl) & ~kSpuModeMask & 0xFFFF) | mode);
}

// Reads a register until (value & mask) == want: once, then at most 3,840
// times more; false when the value never appeared.
bool wait_register(CPU* cpu, uint32_t reg, uint32_t mask, uint32_t want, uint32_t resume_pc) {
  uint32_t v = lhu(reg);
  for (uint32_t n = 0; (v & mask) != want; ++n) {
    if (n == kSpuWaitReads) return false;
    poll_edge(cpu, 6, resume_pc);
    v = lhu(reg);
  }
  return true;
}

// A wait that ran out says so through the BIOS print with the executable's
// texts, or in a line of ours where they are not known.
void print_timeout(CPU* cpu, const SpuLib& lib, uint32_t msg, const char* what) {
  if (lib.fmt_timeout != 0 && msg != 0)
    lib_call(cpu, lib.sys->intr->bios_printf, lib.fmt_timeout, msg);
  else
    rt_log(0, "spu: %s", what);
}

void bios_inline(CPU* cpu, uint32_t jump_at, uint32_t number) {
  charge(cpu, 3);
  bios_jump(cpu, jump_at, 0xB0, number);
}

// A DMA at the transfer address: the address set again (as a byte address),
// the direction prepared, the channel started.
void start_dma(CPU* cpu, const SpuLib& lib, uint32_t direction, uint32_t ram, uint32_t n) {
  lib_call(cpu, lib.control, kSpuOpAddress, sll(lhu(lib.sys->spu_address), shift_of(lib)));
  lib_call(cpu, lib.control, direction);
  lib_call(cpu, lib.control, kSpuOpStart, ram, n);
}

// The read and the write wrapper: the count cut to the largest transfer,
// the worker, and the done flag cleared unless a callback will tell.
void limited_transfer(CPU* cpu, const SpuLib& lib, NativeFn* worker) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t n = cpu->a1() < kSpuMaxTransfer + 1 ? cpu->a1() : kSpuMaxTransfer;
  cpu->s(0) = n;
  lib_call(cpu, worker, cpu->a0(), n);
  if (lw(lib.callback) == 0) sw(lib.done, 0);
  ret(cpu, n);
  f.leave();
}

}  // namespace

namespace spu {

// reads a1 bytes from sound RAM at the transfer address into a0 by DMA
// (at most 0x7EFF0); the transfer is unconfirmed until the wait; v0 = the count
void read(CPU* cpu, const SpuLib& lib) { limited_transfer(cpu, lib, lib.dma_read); }
TA_LIB_COPIES(spu::read, tamain_80085900, taos_800453e8, tamenu_80049d90, taend_80021928);

// v0 = 1 once the last transfer is over; a0 = 1 waits for it, 0 only tests
void wait(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  if (lw(lib.sys->spu_mode_asked) == 1 || lw(lib.done) == 1) {
    ret(cpu, 1);
    return;
  }
  bool until_done = cpu->a0() == 1;
  uint32_t ready;
  for (;;) {
    cpu->a0() = lw(lib.event);
    bios_inline(cpu, kInlineB0B, 0x0B);
    ready = cpu->v0();
    if (!until_done || ready != 0) break;
    poll_edge(cpu, 8, 0x80085960);
  }
  if (until_done) ready = 1;
  if (ready == 1) sw(lib.done, 1);
  ret(cpu, ready);
}
TA_LIB_COPIES(spu::wait, tamain_80085960, taos_80045448, tamenu_80049ce0, taend_80021988, boot_8001940c);

// writes a1 bytes from a0 to sound RAM at the transfer address (at most
// 0x7EFF0); unconfirmed until the wait unless a callback tells; v0 = the count
void write_start(CPU* cpu, const SpuLib& lib) { limited_transfer(cpu, lib, lib.write); }
TA_LIB_COPIES(spu::write_start, tamain_80085a10, taos_800454f8, tamenu_80049c80, taend_80021a38, boot_800193ac);

// puts the sound processor into a silent, known state; a full reset (a0 = 0)
// also clears modulation, noise and input volumes, writes the silent block at
// sound RAM 0x1000, points every voice at it and keys them all on and off
void reset(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t mode = cpu->a0();
  cpu->s(0) = mode;
  uint32_t dpcr = lw(lib.dma_enable_cell);
  sw(dpcr, lw(dpcr) | kDmaEnableChannel4);
  sw(lib.sys->spu_mode, 0);
  sw(lib.reset_clear, 0);
  sh(lib.sys->spu_address, 0);

  uint32_t block = block_of(lib);
  cpu->s(1) = block;
  sh(block + kSpuMainLeft, 0);
  sh(block + kSpuMainRight, 0);
  sh(block + kSpuControl, 0);
  lib_call(cpu, lib.delay);
  sh(block + kSpuMainLeft, 0);
  sh(block + kSpuMainRight, 0);
  if (!wait_register(cpu, block + kSpuStatus, 0x7FF, 0, 0x80085a70))
    print_timeout(cpu, lib, lib.msg_reset, "the reset's status did not clear");

  for (uint32_t i = 0; i < 4; ++i) sw(lib.params + 4 * i, kSpuParamValues[i]);
  sh(block + kSpuTransferControl, 4);
  sh(block + kSpuReverbLeft, 0);
  sh(block + kSpuReverbRight, 0);
  sh(block + kSpuKeyOffLo, 0xFFFF);
  sh(block + kSpuKeyOffHi, 0xFFFF);
  sh(block + kSpuReverbOnLo, 0);
  sh(block + kSpuReverbOnHi, 0);
  for (uint32_t i = 0; lib.voice_shadow != 0 && i < 10; ++i) {
    sh(lib.voice_shadow + 2 * i, 0);
    loop_edge(cpu, 3, 0x80085a70);
  }

  if (mode == 0) {
    charge(cpu, 20);
    sh(lib.sys->spu_address, kSilenceAddress);
    for (uint32_t reg : {kSpuPitchModLo, kSpuPitchModHi, kSpuNoiseLo, kSpuNoiseHi, kSpuCdLeft,
                         kSpuCdRight, kSpuExtLeft, kSpuExtRight})
      sh(block + reg, 0);
    lib_call(cpu, lib.register_write, lib.silence_block, 16);
    for (uint32_t v = 0; v < kSpuVoiceCount; ++v) {
      uint32_t voice = block + kSpuVoiceStride * v;
      sh(voice + kSpuVoiceVolLeft, 0);
      sh(voice + kSpuVoiceVolRight, 0);
      sh(voice + kSpuVoicePitch, 0x3FFF);
      sh(voice + kSpuVoiceStart, kSilenceAddress);
      sh(voice + kSpuVoiceEnv1, 0);
      sh(voice + kSpuVoiceEnv2, 0);
      loop_edge(cpu, 9, 0x80085a70);
    }
    sh(block + kSpuKeyOnLo, 0xFFFF);
    sh(block + kSpuKeyOnHi, 0x00FF);
    for (int i = 0; i < 4; ++i) lib_call(cpu, lib.delay);
    sh(block + kSpuKeyOffLo, 0xFFFF);
    sh(block + kSpuKeyOffHi, 0x00FF);
    for (int i = 0; i < 4; ++i) lib_call(cpu, lib.delay);
  }

  charge(cpu, 8);
  sw(lib.done, 1);
  sh(block + kSpuControl, kControlOn);
  sw(lib.callback, 0);
  sw(lib.callback_arg, 0);
  ret(cpu, 0);
  f.leave();
}
TA_LIB_COPIES(spu::reset, tamain_80085a70, taos_80045558, tamenu_80049f50, boot_800194bc, taend_80021a98);

// writes a1 bytes from a0 to sound RAM through the data port, 64 bytes per
// busy wait; the transfer address cell is not advanced
void register_write(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t src = cpu->a0(), left = cpu->a1();
  uint32_t block = block_of(lib);
  uint32_t saved = 0;
  if (!lib.address_first) saved = lhu(block + kSpuStatus) & 0x7FF;
  sh(block + kSpuTransferAddr, lhu(lib.sys->spu_address));
  if (lib.address_first) saved = lhu(block + kSpuStatus) & 0x7FF;
  lib_call(cpu, lib.delay);
  while (left != 0) {
    uint32_t chunk = left <= 64 ? left : 64;
    for (uint32_t i = 0; i < (chunk + 1) / 2; ++i, src += 2) {
      sh(block + kSpuData, lhu(src));
      loop_edge(cpu, 5, 0x80085cf0);
    }
    set_mode_field(block, kSpuModeRegisters);
    lib_call(cpu, lib.delay);
    if (!wait_register(cpu, block + kSpuStatus, kSpuStatusBusy, 0, 0x80085cf0))
      print_timeout(cpu, lib, lib.msg_busy, "a register write stayed busy");
    left -= chunk;
    lib_call(cpu, lib.delay);
    lib_call(cpu, lib.delay);
    loop_edge(cpu, 10, 0x80085cf0);
  }
  set_mode_field(block, 0);
  if (!wait_register(cpu, block + kSpuStatus, 0x7FF, saved, 0x80085cf0))
    print_timeout(cpu, lib, lib.msg_status, "the status did not return after register writes");
  f.leave();
}
TA_LIB_COPIES(spu::register_write, tamain_80085cf0, taos_800457d8, tamenu_8004a1d0, taend_80021d18, boot_8001973c);

// DMA channel 4 has finished: the transfer mode back to off, then the
// completion callback or, without one, the transfer event
void completion(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(lib.direction) == 0) lib_call(cpu, lib.delay);
  uint32_t block = block_of(lib);
  set_mode_field(block, 0);
  wait_register(cpu, block + lib.completion_reg, kSpuModeMask, 0, 0x80085eb0);
  if (uint32_t fn = lw(lib.callback)) {
    cpu->a0() = kCallbackArg;
    cpu->ra() = kCallRa;
    rt_call(cpu, fn);
  } else {
    lib_call(cpu, lib.bios_deliver_event, kSpuEventClass, kSpuEventSpec);
  }
  f.leave();
}
TA_LIB_COPIES(spu::completion, tamain_80085eb0, taos_80045998, tamenu_8004a390, taend_80021ed8, boot_800198fc);

// transfer control, called with a variable argument list: a0 = 0 prepares a
// read, 1 a write, 2 sets the transfer address (byte address), 3 starts the
// DMA (RAM address, byte count); v0 = 0, or -2 when a register never showed
// the address or mode it waited for
void control(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 10);
  uint32_t sp = cpu->sp();
  for (int i = 0; i < 4; ++i) sw(sp + 4 * uint32_t(i), cpu->r[R_A0 + i]);
  uint32_t op = lw(sp), x = lw(sp + 4), y = lw(sp + 8);
  uint32_t block = block_of(lib);
  switch (op) {
    case kSpuOpRead:
    case kSpuOpWrite: {
      sw(lib.direction, op == kSpuOpRead ? 1 : 0);
      if (!wait_register(cpu, block + kSpuTransferAddr, 0xFFFF, lhu(lib.sys->spu_address),
                         0x80086014)) {
        ret(cpu, 0xFFFFFFFE);
        return;
      }
      if (op == kSpuOpRead)
        sh(block + kSpuControl, lhu(block + kSpuControl) | kSpuModeDmaRead);
      else
        set_mode_field(block, kSpuModeDmaWrite);
      break;
    }
    case kSpuOpAddress: {
      uint32_t units = srl(x, lw(lib.params + kParamShift));
      sh(lib.sys->spu_address, units);
      sh(block + kSpuTransferAddr, units);
      break;
    }
    case kSpuOpStart: {
      bool reading = lw(lib.direction) == 1;
      if (!wait_register(cpu, block + kSpuControl, kSpuModeMask,
                         reading ? kSpuModeDmaRead : kSpuModeDmaWrite, 0x80086014)) {
        ret(cpu, 0xFFFFFFFE);
        return;
      }
      GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
      lib_call(cpu, reading ? lib.bus_for_read : lib.bus_for_write);
      uint32_t blocks = (y >> 6) + ((y & 63) != 0 ? 1 : 0);
      sw(lib.dma_ram, x);
      sw(lib.dma_blocks, blocks);
      sw(lw(lib.dma_addr_cell), x);
      sw(lw(lib.dma_block_cell), (blocks << 16) | kDmaBlockWords);
      sw(lw(lib.dma_control_cell), reading ? kDmaStartRead : kDmaStartWrite);
      f.leave();
      break;
    }
    default: break;
  }
  ret(cpu, 0);
}
TA_LIB_COPIES(spu::control, tamain_80086014, taos_80045afc, tamenu_8004a4f4, taend_8002203c, boot_80019a60);

// writes a1 bytes from a0 to sound RAM at the transfer address: by DMA, or
// through the data port when the transfer mode asks for it; v0 = a1
void write(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t src = cpu->a0(), n = cpu->a1();
  cpu->s(0) = src;
  cpu->s(1) = n;
  if (lw(lib.sys->spu_mode) != 0) {
    lib_call(cpu, lib.register_write, src, n);
  } else {
    start_dma(cpu, lib, kSpuOpWrite, src, n);
  }
  ret(cpu, n);
  f.leave();
}
TA_LIB_COPIES(spu::write, tamain_80086294, taos_80045d7c, tamenu_8004a774, taend_800222bc, boot_80019ce0);

// reads a1 bytes from sound RAM at the transfer address into a0 by DMA; v0 = a1
void dma_read(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t dst = cpu->a0(), n = cpu->a1();
  cpu->s(0) = dst;
  cpu->s(1) = n;
  start_dma(cpu, lib, kSpuOpRead, dst, n);
  ret(cpu, n);
  f.leave();
}
TA_LIB_COPIES(spu::dma_read, tamain_80086318, taos_80045e00, tamenu_8004a7f8, taend_80022340);

// writes a1 to the register at block + 2 * a0, as 8-byte units when a2 is set
void reg_set(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 9);
  uint32_t v = cpu->a2() != 0 ? srl(cpu->a1(), shift_of(lib)) : cpu->a1();
  sh(lw(lib.regs_cell) + 2 * cpu->a0(), v);
}
TA_LIB_COPIES(spu::reg_set, tamain_8008637c, taos_80045e64, tamenu_8004a85c, taend_800223a4, boot_80019dc8);

// the sound bus's memory control set for a DMA write
void bus_for_write(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 7);
  uint32_t reg = lw(lib.bus_cell);
  sw(reg, (lw(reg) & 0xF0FFFFFF) | 0x20000000);
}
TA_LIB_COPIES(spu::bus_for_write, tamain_800864f8, taos_80045fe0, tamenu_8004a9d8, taend_80022520, boot_80019f44);

// the sound bus's memory control set for a DMA read
void bus_for_read(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 7);
  uint32_t reg = lw(lib.bus_cell);
  sw(reg, (lw(reg) & 0xF0FFFFFF) | 0x22000000);
}
TA_LIB_COPIES(spu::bus_for_read, tamain_80086520, taos_80046008, tamenu_8004aa00, taend_80022548, boot_80019f6c);

// starts the library: the interrupt manager, the register reset (a0 = 0
// full), the transfer event once, and the library's cells cleared
void start(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mode = cpu->a0();
  cpu->s(0) = mode;
  lib_call(cpu, lib.sys->intr->call_start);
  lib_call(cpu, lib.reset, mode);
  if (mode == 0) {
    for (uint32_t i = kSpuVoiceCount; i-- > 0;) {
      sh(lib.voice_levels + 2 * i, 0xC000);
      loop_edge(cpu, 3, 0x800865b0);
    }
  }
  lib_call(cpu, lib.set_up_event);
  charge(cpu, 16);
  for (uint32_t w : lib.start_words) sw(w, 0);
  sw(lib.voice_record, 0);
  for (uint32_t i = 0; i < 2; ++i) sh(lib.voice_record + kVoiceRecordHalves + 2 * i, 0);
  sw(lib.voice_record + 8, 0);
  sw(lib.voice_record + 12, 0);
  uint32_t reverb = lw(lib.reverb_start);
  sw(lib.reverb_copy, reverb);
  lib_call(cpu, lib.reg_set, kSpuReverbArea / 2, reverb, 0);
  charge(cpu, 9);
  for (int i = 0; i < 3; ++i)
    if (lib.start_clears[i] != 0) sw(lib.start_clears[i], 0);
  sw(lib.sys->spu_mode_asked, 0);
  sw(lib.sys->spu_mode, 0);
  for (int i = 3; i < 7; ++i)
    if (lib.start_clears[i] != 0) sw(lib.start_clears[i], 0);
  f.leave();
}
TA_LIB_COPIES(spu::start, tamain_800865b0, taos_80046098, tamenu_80049df0, taend_800225d8, boot_80019ffc);

// once per executable: the completion on DMA channel 4 and the transfer
// event opened and enabled, in a critical section
void set_up_event(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 4);
  if (lw(lib.set_up) != 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.set_up, 1);
  system_call(cpu, kSetUpSyscall, 1);
  lib_call(cpu, lib.set_dma_callback, lib.completion_at);
  cpu->a0() = kSpuEventClass;
  cpu->a1() = kSpuEventSpec;
  cpu->a2() = kEventMarksReady;
  cpu->a3() = 0;
  bios_inline(cpu, kInlineB08, 0x08);
  uint32_t handle = cpu->v0();
  sw(lib.event, handle);
  cpu->a0() = handle;
  bios_inline(cpu, kInlineB0C, 0x0C);
  system_call(cpu, kSetUpSyscall, 2);
  f.leave();
}
TA_LIB_COPIES(spu::set_up_event, tamain_80086698, taos_80046180, tamenu_80049ed8, boot_8001a0e4, taend_800226c0);

// sets the completion callback of DMA channel 4 (0: none); v0 = the previous one
void set_dma_callback(CPU* cpu, const SpuLib& lib) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.sys->intr->call_set_dma, 4, cpu->a0());
  f.leave();
}
TA_LIB_COPIES(spu::set_dma_callback, tamain_800867b0, taos_80046298, tamenu_8004aa90, taend_800227d8, boot_8001a15c);

}  // namespace spu

// a short delay: a counter in the frame runs to 60 while a second local is
// multiplied by 13 each round
void tamain_80086548(CPU* cpu) {
  charge(cpu, 4);
  uint32_t sp = cpu->sp() - 8;
  sw(sp, 0);
  sw(sp + 4, 13);
  while (lw(sp) < 60) {
    sw(sp + 4, lw(sp + 4) * 13);
    sw(sp, lw(sp) + 1);
    loop_edge(cpu, 9, 0x80086548);
  }
}
TA_COPIES(SpuLib::delay, tamain_80086548, taos_80046030, tamenu_8004aa28, taend_80022570, boot_80019f94);
