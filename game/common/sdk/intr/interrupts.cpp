// The interrupt manager: once started it is the BIOS's custom exit, so that
// after the BIOS's own handling every pending source is served by the
// callback a library installed for it. The vertical-blank module counts
// blanks and runs eight slots; the DMA module runs one callback per channel.
// The libraries reach the manager through the wrappers, which call the
// routine named in the manager's table in the executable's data. A copy
// whose diagnostic texts are not known writes lines of its own in their place.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// Jump addresses of the BIOS stubs whose code the manager carries inline
// (tamain's: the resume point of a shared body is its first copy's).
constexpr uint32_t kInlineA72 = 0x8008b6ac;
constexpr uint32_t kInlineB17 = 0x8008b6c4;
constexpr uint32_t kInlineB18 = 0x8008b6d4;
constexpr uint32_t kInlineB19 = 0x8008b694;
// Their system calls report the routine that makes them.
constexpr uint32_t kStartSyscall = 0x8008a4ac;
constexpr uint32_t kStopSyscall = 0x8008a834;
constexpr uint32_t kRestartSyscall = 0x8008a8d4;

void bios_inline(CPU* cpu, uint32_t jump_at, uint32_t vector, uint32_t number) {
  charge(cpu, 3);
  bios_jump(cpu, jump_at, vector, number);
}

uint32_t status_of(const IntrLib& lib) { return lhu(lw(lib.status_cell)); }
uint32_t mask_of(const IntrLib& lib) { return lhu(lw(lib.mask_cell)); }

// The sources that are raised, enabled in the mask and served by a callback.
uint32_t pending_of(const IntrLib& lib, uint32_t* status) {
  *status = status_of(lib);
  return *status & lhu(lib.record + kMgrEnabled) & mask_of(lib);
}

// Calls the routine in one slot of the manager's table, as the wrappers do.
void call_table_slot(CPU* cpu, const IntrLib& lib, uint32_t slot) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->ra() = kCallRa;
  rt_call(cpu, lw(lw(lib.table_cell) + slot));
  f.leave();
}

// The frame the start keeps s0 and ra in; its second half gives it back.
using StartFrame = GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}>;
constexpr uint32_t kStartFrameSize = 24, kStartFrameS0 = 16, kStartFrameRa = 20;

// The setters are given indices in range by every library; one out of range
// changes nothing.
bool out_of_range(const char* what, uint32_t index, uint32_t limit, uint32_t callback) {
  if (index < limit) return false;
  rt_log(0, "interrupt manager: %s %u out of range, callback %08x not set", what, index, callback);
  return true;
}

}  // namespace

namespace intr {

void start_resume(CPU* cpu, const IntrLib& lib);

// starts the manager through its table
void call_start(CPU* cpu, const IntrLib& lib) { call_table_slot(cpu, lib, kTableStart); }
TA_LIB_COPIES(intr::call_start, tamain_8008a2b0, taos_80049d98, boot_8001d54c, tamenu_8004e590, taend_80022978);

// sets the callback of source a0 to a1 through the table; v0 = the previous one
void call_set_source(CPU* cpu, const IntrLib& lib) { call_table_slot(cpu, lib, kTableSetSource); }
TA_LIB_COPIES(intr::call_set_source, tamain_8008a2e0, taos_80049dc8, boot_8001d57c, tamenu_8004e5c0, taend_800229a8);

// sets the callback of DMA channel a0 to a1 through the table; v0 = the previous one
void call_set_dma(CPU* cpu, const IntrLib& lib) { call_table_slot(cpu, lib, kTableSetDma); }
TA_LIB_COPIES(intr::call_set_dma, tamain_8008a310, taos_80049df8, boot_8001d5ac, tamenu_8004e5f0, taend_800229d8);



// sets vertical-blank slot 4 to a0 through the table; v0 = the previous routine
void call_set_vblank(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->a1() = cpu->a0();
  cpu->a0() = kVblankSlotList;
  cpu->ra() = kCallRa;
  rt_call(cpu, lw(lw(lib.table_cell) + kTableSetVblank));
  f.leave();
}
TA_LIB_COPIES(intr::call_set_vblank, tamain_8008a340, taos_80049e28, boot_8001d5dc, tamenu_8004e620, taend_80022a08);

// stops the manager through its table
void call_stop(CPU* cpu, const IntrLib& lib) { call_table_slot(cpu, lib, kTableStop); }
TA_LIB_COPIES(intr::call_stop, tamain_8008a3a4, taos_80049e8c, boot_8001d640, tamenu_8004e684, taend_80022a6c);


// v0 = 1 while the dispatcher runs callbacks
void in_dispatch(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 4);
  ret(cpu, lhu(lib.record + kMgrInDispatch));
}
TA_LIB_COPIES(intr::in_dispatch, tamain_8008a404, taos_80049eec, boot_8001d6a0, tamenu_8004e6e4, taend_80022acc);

// writes a0 to the interrupt mask; v0 = the mask before
void swap_mask(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 6);
  uint32_t reg = lw(lib.mask_cell);
  uint32_t old = lhu(reg);
  sh(reg, cpu->a0());
  ret(cpu, old);
}
TA_LIB_COPIES(intr::swap_mask, tamain_8008a42c, taos_80049f14, boot_8001d6c8, tamenu_8004e70c, taend_80022af4);

// starts the manager: masks and acknowledges everything, stops DMA, clears
// the record and keeps the registers of the custom exit, which resumes at
// the second half; v0 = the record, or 0 when it was started already
void start(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 10);
  StartFrame f(cpu);
  cpu->s(0) = lib.record;
  if (lhu(lib.record + kMgrStarted) != 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  charge(cpu, 14);
  sh(lw(lib.mask_cell), 0);
  sh(lw(lib.status_cell), mask_of(lib));
  sw(lw(lib.dma_control_cell), 0x33333333);
  lib_call(cpu, lib.clear_words, lib.record, kMgrWords);
  lib_call_ra(cpu, lib.bios_save_exit, lib.resume_at, lib.record + kMgrExitBuffer);
  start_resume(cpu, lib);  // the code runs on into it
}
TA_LIB_COPIES(intr::start, tamain_8008a444, taos_80049f2c, boot_8001d6e0, taend_80022b0c, tamenu_8004e724);

// second half of the start, and where the custom exit comes in (v0 = 1): that
// runs the dispatcher, which ends the interrupt; else it installs the custom
// exit on the record's own stack, starts both modules and enables interrupts
void start_resume(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 4);
  if (cpu->v0() != 0) lib_call(cpu, lib.dispatch);
  charge(cpu, 20);
  uint32_t exit_buffer = lib.record + kMgrExitBuffer;
  sw(exit_buffer + kExitSp, lib.record + kMgrStackTop);
  cpu->a0() = exit_buffer;
  bios_inline(cpu, kInlineB19, 0xB0, 0x19);
  sh(lib.record + kMgrStarted, 1);
  uint32_t v = lib_call(cpu, lib.vblank_start);
  sw(lw(lib.table_cell) + kTableSetVblank, v);
  v = lib_call(cpu, lib.dma_start);
  sw(lw(lib.table_cell) + kTableSetDma, v);
  bios_inline(cpu, kInlineA72, 0xA0, 0x72);
  system_call(cpu, kStartSyscall, 2);
  ret(cpu, lib.record);
  uint32_t sp = cpu->sp();  // the start's frame
  cpu->s(0) = lw(sp + kStartFrameS0);
  cpu->ra() = lw(sp + kStartFrameRa);
  cpu->sp() = sp + kStartFrameSize;
}
TA_LIB_COPIES(intr::start_resume, tamain_8008a4ac, taos_80049f94, boot_8001d748, taend_80022b74, tamenu_8004e78c);

// serves the pending sources in bit order, each acknowledged just before its
// callback, until none is left; counts the dispatches that leave a source
// nobody serves and clears the status after 2,049 of them; ends the interrupt
void dispatch(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  uint32_t rec = lib.record;
  if (lhu(rec + kMgrStarted) == 0) {
    if (lib.fmt_stopped != 0)
      lib_call(cpu, lib.bios_printf, lib.fmt_stopped, status_of(lib));
    else
      rt_log(0, "interrupt manager: dispatch while stopped, status %04x", status_of(lib));
    bios_inline(cpu, kInlineB17, 0xB0, 0x17);
    f.leave();
    return;
  }
  charge(cpu, 10);
  sh(rec + kMgrInDispatch, 1);
  uint32_t status;
  uint32_t pending = pending_of(lib, &status);
  while (pending != 0) {
    for (uint32_t n = 0; n < kMgrSources && (pending >> n) != 0; ++n) {
      if (pending & (1u << n)) {
        sh(lw(lib.status_cell), ~(1u << n));
        if (uint32_t callback = lw(rec + kMgrCallbacks + 4 * n)) {
          cpu->a0() = status;
          cpu->ra() = kCallRa;
          rt_call(cpu, callback);
        }
      }
      loop_edge(cpu, 9, 0x8008a51c);
    }
    pending = pending_of(lib, &status);
    loop_edge(cpu, 10, 0x8008a51c);
  }
  charge(cpu, 12);
  uint32_t leftover = status_of(lib) & mask_of(lib);
  if (leftover != 0) {
    uint32_t count = lw(lib.unhandled_count);
    sw(lib.unhandled_count, count + 1);
    if (int32_t(count) >= 2049) {
      if (lib.fmt_unhandled != 0)
        lib_call(cpu, lib.bios_printf, lib.fmt_unhandled, status_of(lib), mask_of(lib));
      else
        rt_log(0, "interrupt manager: sources nobody serves, status %04x mask %04x", status_of(lib),
               mask_of(lib));
      sw(lib.unhandled_count, 0);
      sh(lw(lib.status_cell), 0);
    }
  } else {
    sw(lib.unhandled_count, 0);
  }
  sh(rec + kMgrInDispatch, 0);
  bios_inline(cpu, kInlineB17, 0xB0, 0x17);
  f.leave();  // only when the BIOS comes back, outside its interrupt entry
}
TA_LIB_COPIES(intr::dispatch, tamain_8008a51c, taos_8004a004, boot_8001d7b8, taend_80022be4, tamenu_8004e7fc);

// installs (a1) or removes (0) the callback of source a0 with the mask at 0
// meanwhile, and tells the BIOS whether it still acknowledges the vertical
// blank and root counters itself; v0 = the previous callback
void set_source(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t n = cpu->a0(), callback = cpu->a1();
  if (out_of_range("source", n, kMgrSources, callback)) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  uint32_t rec = lib.record;
  uint32_t old = lw(rec + kMgrCallbacks + 4 * n);
  if (callback == old || lhu(rec + kMgrStarted) == 0) {
    ret(cpu, old);
    f.leave();
    return;
  }
  charge(cpu, 16);
  uint32_t mask = mask_of(lib);
  sh(lw(lib.mask_cell), 0);
  sw(rec + kMgrCallbacks + 4 * n, callback);
  uint32_t bit = 1u << n, enabled = lhu(rec + kMgrEnabled);
  if (callback != 0) {
    enabled |= bit;
    mask |= bit;
  } else {
    enabled &= ~bit;
    mask &= ~bit;
  }
  sh(rec + kMgrEnabled, enabled);
  uint32_t bios_acks = callback == 0 ? 1 : 0;
  if (n == kSourceVblank) {
    lib_call(cpu, lib.bios_vblank_ack, bios_acks);
    lib_call(cpu, lib.bios_counter_ack, 3, bios_acks);
  } else if (n >= kSourceCounter0 && n <= kSourceCounter2) {
    lib_call(cpu, lib.bios_counter_ack, n - kSourceCounter0, bios_acks);
  }
  sh(lw(lib.mask_cell), mask);
  ret(cpu, old);
  f.leave();
}
TA_LIB_COPIES(intr::set_source, tamain_8008a6ec, taos_8004a1d4, boot_8001d988, taend_80022db4, tamenu_8004e9cc);

// stops the manager before an executable switch: keeps mask and DMA control,
// masks and acknowledges everything, stops every DMA channel and drops the
// custom exit, leaving the critical section entered; v0 = the record, or 0
// when it was not started
void stop(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = lib.record;
  if (lhu(rec + kMgrStarted) == 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  charge(cpu, 22);
  system_call(cpu, kStopSyscall, 1);
  sh(rec + kMgrSavedMask, mask_of(lib));
  uint32_t dma_control = lw(lib.dma_control_cell);
  sw(rec + kMgrSavedDma, lw(dma_control));
  sh(lw(lib.mask_cell), 0);
  sh(lw(lib.status_cell), mask_of(lib));
  sw(dma_control, lw(dma_control) & 0x77777777);
  bios_inline(cpu, kInlineB18, 0xB0, 0x18);
  sh(rec + kMgrStarted, 0);
  ret(cpu, rec);
  f.leave();
}
TA_LIB_COPIES(intr::stop, tamain_8008a834, taos_8004a31c, boot_8001dad0, taend_80022efc, tamenu_8004eb14);

// starts the manager again after a stop with the mask and DMA control it
// kept; v0 = the record, or 0 when it is started
void restart(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = lib.record;
  if (lhu(rec + kMgrStarted) != 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  charge(cpu, 16);
  cpu->a0() = rec + kMgrExitBuffer;
  bios_inline(cpu, kInlineB19, 0xB0, 0x19);
  sh(rec + kMgrStarted, 1);
  sh(lw(lib.mask_cell), lhu(rec + kMgrSavedMask));
  sw(lw(lib.dma_control_cell), lw(rec + kMgrSavedDma));
  system_call(cpu, kRestartSyscall, 2);
  ret(cpu, rec);
  f.leave();
}
TA_LIB_COPIES(intr::restart, tamain_8008a8d4, taos_8004a3bc, boot_8001db70, taend_80022f9c, tamenu_8004ebb4);

// vertical-blank module start: the line counter's mode, the count and the
// slots cleared, its callback on source 0; v0 = the slot setter
void vblank_start(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(lw(lib.line_mode_cell), 0x107);
  sw(lib.vblank_count, 0);
  lib_call(cpu, lib.clear_words, lib.vblank_slots, kMgrSlots);
  lib_call(cpu, lib.call_set_source, kSourceVblank, lib.vblank_callback_at);
  ret(cpu, lib.vblank_setter_at);
  f.leave();
}
TA_LIB_COPIES(intr::vblank_start, tamain_8008abb0, taos_8004a698, boot_8001de4c, tamenu_8004ee90, taend_80023278);

// source 0: counts the blank, then runs the eight slots in order
void vblank_callback(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  sw(lib.vblank_count, lw(lib.vblank_count) + 1);
  for (uint32_t i = 0; i < kMgrSlots; ++i) {
    if (uint32_t fn = lw(lib.vblank_slots + 4 * i)) {
      cpu->ra() = kCallRa;
      rt_call(cpu, fn);
    }
    loop_edge(cpu, 6, 0x8008ac08);
  }
  f.leave();
}
TA_LIB_COPIES(intr::vblank_callback, tamain_8008ac08, taos_8004a6f0, boot_8001dea4, tamenu_8004eee8, taend_800232d0);

// sets vertical-blank slot a0 to a1; v0 = the previous routine
void set_vblank_slot(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  uint32_t slot = cpu->a0(), fn = cpu->a1();
  if (out_of_range("vertical-blank slot", slot, kMgrSlots, fn)) {
    ret(cpu, 0);
    return;
  }
  uint32_t at = lib.vblank_slots + 4 * slot;
  uint32_t old = lw(at);
  if (fn != old) sw(at, fn);
  ret(cpu, old);
}
TA_LIB_COPIES(intr::set_vblank_slot, tamain_8008ac74, taos_8004a75c, boot_8001df10, tamenu_8004ef54, taend_8002333c);

// DMA module start: the channel callbacks cleared, every channel's interrupt
// and the master enable off, its callback on source 3; v0 = the channel setter
void dma_start(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clear_words, lib.dma_slots, kMgrSlots);
  sw(lw(lib.dma_irq_cell), 0);
  lib_call(cpu, lib.call_set_source, kSourceDma, lib.dma_dispatch_at);
  ret(cpu, lib.dma_setter_at);
  f.leave();
}
TA_LIB_COPIES(intr::dma_start, tamain_8008acd0, taos_8004a7b8, boot_8001df6c, tamenu_8004efb0, taend_80023398);

// source 3: clears each raised channel flag alone and runs that channel's
// callback, in channel order, until no flag is left; reports a DMA error
// state with the channels' addresses
void dma_dispatch(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t reg = lw(lib.dma_irq_cell);
  uint32_t flags = (lw(reg) >> 24) & 0x7F;
  while (flags != 0) {
    for (uint32_t c = 0; c < 7 && (flags >> c) != 0; ++c) {
      if (flags & (1u << c)) {
        sw(reg, lw(reg) & (0x00FFFFFFu | (1u << (24 + c))));
        if (uint32_t fn = lw(lib.dma_slots + 4 * c)) {
          cpu->ra() = kCallRa;
          rt_call(cpu, fn);
        }
      }
      loop_edge(cpu, 12, 0x8008ad1c);
    }
    flags = (lw(reg) >> 24) & 0x7F;
    loop_edge(cpu, 6, 0x8008ad1c);
  }
  charge(cpu, 8);
  uint32_t v = lw(reg);
  if ((v >> 24) == 0x80 || (v & 0x8000) != 0) {
    if (lib.fmt_dma_error != 0)
      lib_call(cpu, lib.bios_printf, lib.fmt_dma_error, v);
    else
      rt_log(0, "interrupt manager: DMA interrupt register %08x", v);
    for (uint32_t c = 0; c < 7; ++c) {
      uint32_t word = lw(lw(lib.dma_channel_cell) + 16 * c);
      if (lib.fmt_dma_channel != 0)
        lib_call(cpu, lib.bios_printf, lib.fmt_dma_channel, c, word);
      else
        rt_log(0, "interrupt manager: DMA channel %u at %08x", c, word);
      loop_edge(cpu, 8, 0x8008ad1c);
    }
  }
  f.leave();
}
TA_LIB_COPIES(intr::dma_dispatch, tamain_8008ad1c, taos_8004a804, boot_8001dfb8, taend_800233e4, tamenu_8004effc);

// sets the callback of DMA channel a0 to a1 and its interrupt enable with
// it, the master enable on and no flag cleared; v0 = the previous callback
void set_dma(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  uint32_t c = cpu->a0(), fn = cpu->a1();
  if (out_of_range("DMA channel", c, kMgrSlots, fn)) {
    ret(cpu, 0);
    return;
  }
  uint32_t at = lib.dma_slots + 4 * c;
  uint32_t old = lw(at);
  if (fn != old) {
    charge(cpu, 10);
    sw(at, fn);
    uint32_t reg = lw(lib.dma_irq_cell);
    uint32_t v = (lw(reg) & 0x00FFFFFF) | 0x00800000;
    uint32_t enable = sll(1, 16 + c);
    sw(reg, fn != 0 ? v | enable : v & ~enable);
  }
  ret(cpu, old);
}
TA_LIB_COPIES(intr::set_dma, tamain_8008ae9c, taos_8004a984, boot_8001e138, tamenu_8004f17c, taend_80023564);

// v0 = the word of the executable's data that the memory-card start-up asks
// for (0 there means: pass 0 on to the BIOS)
void card_word(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 3);
  ret(cpu, lw(lib.card_start_word));
}
TA_LIB_COPIES(intr::card_word, tamain_8008b33c, taos_8004ae24, tamenu_8004f36c);

}  // namespace intr

// writes a1 zero words from a0 upward; v0 = -1
void tamain_8008a94c(CPU* cpu) {
  charge(cpu, 4);
  uint32_t p = cpu->a0();
  for (uint32_t n = cpu->a1(); n != 0; --n, p += 4) {
    sw(p, 0);
    loop_edge(cpu, 4, 0x8008a94c);
  }
  ret(cpu, 0xFFFFFFFF);
}
TA_COPIES(IntrLib::clear_words, tamain_8008a94c, taos_8004a434, tamenu_8004ec2c, taend_80023014, boot_8001dbe8);
TA_COPIES(tamain_8008a94c, tamain_8008aca0, tamain_8008af48, taos_8004a788, taos_8004aa30, tamenu_8004ef80, tamenu_8004f228, taend_80023368, taend_80023610, boot_8001df3c, boot_8001e1e4);
