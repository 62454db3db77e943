// The vertical-blank wait that paces the game, the display set-up's mode
// word, and the GTE start with its patch of the BIOS exception handler.
// The waits poll the count the interrupt manager's vertical-blank module
// keeps; it moves only as the run time delivers the interrupt from the polls.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/poll.h"

namespace {

constexpr uint32_t kGpuInterlaced = 1u << 22;
constexpr uint32_t kGpuField = 1u << 31;
constexpr uint32_t kStatusCop2 = 0x40000000;  // coprocessor 2 usable

// The patch compares and replaces this many words, 40 bytes into the
// exception handler named at +24 of the BIOS's C-table.
constexpr uint32_t kPatchWords = 6;
constexpr uint32_t kCTableHandler = 24;
constexpr uint32_t kHandlerPatchAt = 40;

constexpr uint32_t kWaitScratch = 16;  // the wait's scratch word in its frame
constexpr uint32_t kCountBudget = 16;  // the count wait's polls left, in its frame
constexpr uint32_t kCountPass = 10;    // the count wait's instructions a pass

// Reads the line counter until two reads in a row agree, the first of each
// pair through the word at `keep`; gives the reading.
uint32_t steady_lines(CPU* cpu, uint32_t reg, uint32_t keep) {
  for (;;) {
    sw(keep, lw(reg));
    if (lw(keep) == lw(reg)) return lw(keep);
    poll_edge(cpu, 6, 0x8008a970);
  }
}

}  // namespace

namespace intr {

// GTE start: the exception-handler patch, coprocessor 2 made usable, and
// the GTE's default control registers (screen offset 0, projection distance
// 1,000, depth cue, the average-depth scales)
void gte_start(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 22);
  sw(lib.gte_ra_save, cpu->ra());
  lib_call(cpu, lib.patch_handler);
  cpu->ra() = lw(lib.gte_ra_save);
  uint32_t sr = cop0_read(cpu, 12) | kStatusCop2;
  cop0_write(cpu, 12, sr);
  cpu->v1() = kStatusCop2;
  cpu->v0() = sr;
  static constexpr struct {
    int reg;
    uint32_t value;
  } kDefaults[] = {{GTE_ZSF3, 341}, {GTE_ZSF4, 256},         {GTE_H, 1000},
                   {GTE_DQA, 0xFFFFEF9E}, {GTE_DQB, 0x01400000}};
  for (const auto& d : kDefaults) {
    cpu->t(0) = d.value;
    gte_ctc2(cpu, d.reg, d.value);
  }
  gte_ctc2(cpu, GTE_OFX, 0);
  gte_ctc2(cpu, GTE_OFY, 0);
}
TA_LIB_COPIES(intr::gte_start, tamain_8008a148, taos_80049c30, boot_8001d3e4, tamenu_8004e428, taend_80022810);

// patches the BIOS exception handler when it holds the expected code (the
// run time's never does: nothing is written); ra is kept in the copy's cell,
// or by the routine itself where the copy has none (nothing else reads it)
void patch_handler(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 10);
  const uint32_t ra = cpu->ra();
  if (lib.patch_ra_save != 0) sw(lib.patch_ra_save, ra);
  system_call(cpu, 0x8008a1d0, 1);
  charge(cpu, 3);
  bios_jump(cpu, 0x8008a1d0, 0xB0, 0x56);
  uint32_t at = lw(cpu->v0() + kCTableHandler) + kHandlerPatchAt;
  uint32_t i = 0;
  while (i < kPatchWords && lw(at + 4 * i) == lw(lib.patch_code + 4 * i)) {
    ++i;
    loop_edge(cpu, 7, 0x8008a1d0);
  }
  if (i == kPatchWords) {
    for (uint32_t k = 0; k < kPatchWords; ++k) {
      sw(at + 4 * k, lw(lib.patch_code + 4 * (kPatchWords + k)));
      loop_edge(cpu, 6, 0x8008a1d0);
    }
  }
  lib_call(cpu, lib.bios_cache_flush);
  system_call(cpu, 0x8008a1d0, 2);
  cpu->ra() = lib.patch_ra_save != 0 ? lw(lib.patch_ra_save) : ra;
}
TA_LIB_COPIES(intr::patch_handler, tamain_8008a1d0, taos_80049cb8, boot_8001d46c, taend_80022898, tamenu_8004e4b0);

// the patch's expected handler code, as the instructions it decodes to:
// at, v0, v1 and ra kept at k0, the exception's return address and cause
// read, then on into the start wrapper; nothing calls it
void handler_template(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 6);
  uint32_t k0 = cpu->k0();
  sw(k0 + 4, cpu->at());
  sw(k0 + 8, cpu->v0());
  sw(k0 + 12, cpu->v1());
  sw(k0 + 124, cpu->ra());
  cpu->k1() = cop0_read(cpu, 14);
  cpu->k1() = cop0_read(cpu, 13);
  (*lib.call_start)(cpu);  // runs on into it, ra as it is
}
TA_LIB_COPIES(intr::handler_template, tamain_8008a27c, taos_80049d64, boot_8001d518, tamenu_8004e55c, taend_80022944);

// the vertical-blank wait: a0 < 0 gives vblank_count, 1 the lines counted
// since the previous wait ended, 0 waits for the next blank, n > 1 until n
// blanks after the previous wait and at least the next one (in interlace
// also for the other field); v0 = the lines counted at entry
void wait_vblank(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  uint32_t gpu_status = lw(lib.gpu_status_cell), line_reg = lw(lib.line_counter_cell);
  cpu->s(0) = lw(gpu_status);
  uint32_t lines = steady_lines(cpu, line_reg, f.sp() + kWaitScratch);
  cpu->s(1) = (lines - lw(lib.end_lines)) & 0xFFFF;
  int32_t mode = int32_t(cpu->a0());
  if (mode < 0) {
    ret(cpu, lw(lib.vblank_count));
    f.leave();
    return;
  }
  if (mode == 1) {
    ret(cpu, cpu->s(1));
    f.leave();
    return;
  }
  charge(cpu, 12);
  uint32_t target = lw(lib.end_vblank), factor = 0;
  if (mode > 1) {
    target += uint32_t(mode) - 1;
    factor = uint32_t(mode) - 1;
  }
  lib_call(cpu, lib.wait_count, target, factor);
  cpu->s(0) = lw(gpu_status);
  lib_call(cpu, lib.wait_count, lw(lib.vblank_count) + 1, 1);
  if ((cpu->s(0) & kGpuInterlaced) && ((lw(gpu_status) ^ cpu->s(0)) & kGpuField) == 0) {
    while (((lw(gpu_status) ^ cpu->s(0)) & kGpuField) == 0) poll_edge(cpu, 5, 0x8008a970);
  }
  sw(lib.end_vblank, lw(lib.vblank_count));
  for (;;) {
    sw(lib.end_lines, lw(line_reg));
    if (lw(lib.end_lines) == lw(line_reg)) break;
    poll_edge(cpu, 6, 0x8008a970);
  }
  ret(cpu, cpu->s(1));
  f.leave();
}
TA_LIB_COPIES(intr::wait_vblank, tamain_8008a970, taos_8004a458, boot_8001dc0c, tamenu_8004ec50, taend_80023038);

// waits until vblank_count reaches a0, giving up after a1 x 32,768 polls:
// then it says so and tells the BIOS to leave the vertical blank to the
// interrupt manager
void wait_count(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);
  uint32_t target = cpu->a0();
  sw(f.sp() + kCountBudget, sll(cpu->a1(), 15));
  while (slt(lw(lib.vblank_count), target)) {
    // An idle frame is thousands of passes: those before the next event,
    // which none of them can reach the time-out in, are taken at once.
    const uint32_t budget = lw(f.sp() + kCountBudget);
    if (const uint64_t n = quiet_passes(cpu, kCountPass, budget)) {
      sw(f.sp() + kCountBudget, budget - uint32_t(n));
      cpu->cycles += n * poll_cycles(kCountPass);
    }
    uint32_t left = lw(f.sp() + kCountBudget) - 1;
    sw(f.sp() + kCountBudget, left);
    if (left == 0xFFFFFFFF) {
      if (lib.msg_wait_timeout != 0)
        lib_call(cpu, lib.bios_puts, lib.msg_wait_timeout);
      else
        rt_log(0, "vertical-blank wait: timed out before count %u", target);
      lib_call(cpu, lib.bios_vblank_ack, 0);
      lib_call(cpu, lib.bios_counter_ack, 3, 0);
      break;
    }
    poll_edge(cpu, kCountPass, 0x8008aae8);
  }
  f.leave();
}
TA_LIB_COPIES(intr::wait_count, tamain_8008aae8, taos_8004a5d0, boot_8001dd84, taend_800231b0, tamenu_8004edc8);

// stores a0 as the display set-up's mode word; v0 = the word before
void set_video_mode(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 5);
  uint32_t old = lw(lib.video_mode_word);
  sw(lib.video_mode_word, cpu->a0());
  ret(cpu, old);
}
TA_LIB_COPIES(intr::set_video_mode, tamain_8008ab80, taos_8004a668, boot_8001de1c, tamenu_8004ee60, taend_80023248);

// v0 = the display set-up's mode word
void video_mode(CPU* cpu, const IntrLib& lib) {
  charge(cpu, 3);
  ret(cpu, lw(lib.video_mode_word));
}
TA_LIB_COPIES(intr::video_mode, tamain_8008ab94, taos_8004a67c, boot_8001de30, tamenu_8004ee74, taend_8002325c);

}  // namespace intr
