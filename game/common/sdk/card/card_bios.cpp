// The card BIOS service's start-up and stop as the library does it on the
// console: the driver and service started, a block of the library's code
// copied into kernel memory and two kernel places patched to reach it, and
// the handler's words written back at the stop. The run time serves the
// card natively and never runs the copied code, but guest memory ends up as
// the game leaves it.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/card/card_lib.h"

namespace {

constexpr uint32_t kKernelBlock = 0x0000DF80;   // the code block's place in kernel memory
constexpr uint32_t kKernelBlockWords = 28;
constexpr uint32_t kBlockEndCell = 0x0000DFFC;  // gets the end of the copied jump
constexpr uint32_t kPatchWords = 5, kShutdownWordCount = 3;
constexpr uint32_t kHandlerEntry = 24;          // the exception handler in the C-vector table
constexpr uint32_t kHandlerWords = 112;         // its two address words (upper, lower half)
constexpr uint32_t kHandlerJumpSlot = 40;
constexpr uint32_t kCardEventsEntry = 364;      // function 5Bh in the B-vector table
constexpr uint32_t kCardRoutinePatch = 2504;
constexpr uint32_t kKernelJump = 0xA000DFAC;

void copy_words(uint32_t to, uint32_t from, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sw(to + 4 * i, lw(from + 4 * i));
}

// The address of a BIOS vector table (B 56h: the C vectors, B 57h: the B
// vectors), called inline.
uint32_t vector_table(CPU* cpu, uint32_t at, uint32_t number) {
  cpu->ra() = kCallRa;
  bios_jump(cpu, at, 0xB0, number);
  return cpu->v0();
}

// A patch routine's return address, kept in its executable's cell; a copy
// with no such cell keeps it in its frame (nothing else reads it).
uint32_t keep_ra(uint32_t cell, uint32_t ra) {
  if (cell != 0) sw(cell, ra);
  return ra;
}

}  // namespace

namespace card {

// starts the card BIOS driver (with flag a0, or 0 when the executable's
// driver word is 0) and patches the kernel for the library's card events
void bios_startup(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.bios_card_events, 0);
  lib_call(cpu, lib.enter_critical);
  if (lib_call(cpu, lib.driver_word) == 0) cpu->s(0) = 0;
  lib_call(cpu, lib.bios_driver_start, cpu->s(0));
  lib_call(cpu, lib.copy_kernel_block);
  lib_call(cpu, lib.patch_handler);
  lib_call(cpu, lib.patch_card_routine);
  lib_call(cpu, lib.leave_critical);
  f.leave();
}

// starts the card service
void service_start(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.enter_critical);
  lib_call(cpu, lib.bios_service_start);
  lib_call(cpu, lib.bios_card_events, 0);
  lib_call(cpu, lib.leave_critical);
  f.leave();
}

// stops the card service and writes the handler's words back
void service_stop(CPU* cpu, const CardLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.bios_service_stop);
  lib_call(cpu, lib.write_stop_words);
  f.leave();
}

// copies the library's code block into kernel memory
void copy_kernel_block(CPU* cpu, const CardLib& lib) {
  charge(cpu, 4 + 6 * kKernelBlockWords);
  copy_words(kKernelBlock, lib.kernel_block, kKernelBlockWords);
}

// puts the jump to the copied block into the exception handler, at the
// place its own address words name; the critical section stays entered;
// v0 = the return address
void patch_handler(CPU* cpu, const CardLib& lib) {
  charge(cpu, 12);
  uint32_t ra = keep_ra(lib.patch_ra, cpu->ra());
  lib_call(cpu, lib.enter_critical);
  uint32_t h = lw(vector_table(cpu, lib.patch_at, 0x56) + kHandlerEntry);
  uint32_t t = ((lw(h + kHandlerWords) & 0xFFFF) << 16) + (lw(h + kHandlerWords + 4) & 0xFFFF);
  uint32_t dst = t + kHandlerJumpSlot;
  charge(cpu, 6 * kPatchWords);
  copy_words(dst, lib.handler_jump, kPatchWords);
  sw(kBlockEndCell, dst + 4 * kPatchWords);
  lib_call(cpu, lib.bios_flush_cache);
  cpu->ra() = lib.patch_ra != 0 ? lw(lib.patch_ra) : ra;
  ret(cpu, cpu->ra());
}

// patches the kernel's card-event routine; the critical section stays
// entered; v0 = the return address
void patch_card_routine(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  uint32_t ra = keep_ra(lib.patch_ra, cpu->ra());
  lib_call(cpu, lib.enter_critical);
  uint32_t h = lw(vector_table(cpu, lib.card_patch_at, 0x57) + kCardEventsEntry);
  (void)lw(h + kCardRoutinePatch);  // read, not used
  charge(cpu, 6 * kPatchWords);
  copy_words(h + kCardRoutinePatch, lib.card_patch, kPatchWords);
  lib_call(cpu, lib.bios_flush_cache);
  cpu->ra() = lib.patch_ra != 0 ? lw(lib.patch_ra) : ra;
  ret(cpu, cpu->ra());
}

// writes the three shutdown words over the exception handler's address
// words; v0 = the return address
void write_stop_words(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  uint32_t ra = keep_ra(lib.stop_ra, cpu->ra());
  lib_call(cpu, lib.enter_critical);
  uint32_t h = lw(vector_table(cpu, lib.stop_words_at, 0x56) + kHandlerEntry);
  charge(cpu, 6 * kShutdownWordCount);
  copy_words(h + kHandlerWords, lib.shutdown_words, kShutdownWordCount);
  lib_call(cpu, lib.bios_flush_cache);
  lib_call(cpu, lib.leave_critical);
  cpu->ra() = lib.stop_ra != 0 ? lw(lib.stop_ra) : ra;
  ret(cpu, cpu->ra());
}

// acknowledges a new card on channel a0: the BIOS told, then sector 63
// written from the start of memory
void new_card_ack(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.bios_card_ack, cpu->s(0));
  lib_call(cpu, lib.bios_sector_write, cpu->s(0), 63, 0);
  f.leave();
}

}  // namespace card

TA_LIB_COPIES(card::bios_startup, taos_8004084c, tamain_800825b0, tamenu_8004465c);
TA_LIB_COPIES(card::service_start, taos_800408b8, tamain_8008261c, tamenu_800446c8);
TA_LIB_COPIES(card::service_stop, taos_800408f0, tamain_80082654, tamenu_80044700);
TA_LIB_COPIES(card::new_card_ack, taos_8004094c, tamain_800826b0, tamenu_8004475c);

// the jump into the copied block (nothing calls it; no translated code is there)
void taos_80040a2c(CPU* cpu) {
  charge(cpu, 5);
  cpu->v0() = kKernelJump;
  rt_jump(cpu, kKernelJump);
}
TA_COPIES(taos_80040a2c, tamain_80082790, tamenu_8004483c);

TA_LIB_COPIES(card::patch_handler, taos_80040a54, tamain_800827b8, tamenu_80044864);
TA_LIB_COPIES(card::patch_card_routine, taos_80040ae8, tamain_8008284c, tamenu_800448f8);
TA_LIB_COPIES(card::copy_kernel_block, taos_80040b58, tamain_800828bc, tamenu_80044968);
TA_LIB_COPIES(card::write_stop_words, taos_80040bac, tamain_80082910, tamenu_800449bc);
