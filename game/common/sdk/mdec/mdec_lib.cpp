// The motion-decoder library: reset, decode command and input transfer,
// output transfer and its callback, the two waits and their time-out.
#include "game/common/sdk/mdec/mdec_lib.h"
#include "game/common/support/shape_search.h"
#include "runtime/log.h"

namespace {

// The library's data block as taos lays it out: each register cell's
// distance from the first and the register it holds, and the table blocks'
// distances.
constexpr struct {
  uint32_t at, reg;
} kRegisterWords[] = {
    {0x00, 0x1F801080}, {0x04, 0x1F801084}, {0x08, 0x1F801088},  // DMA channel 0
    {0x0C, 0x1F801090}, {0x10, 0x1F801094}, {0x14, 0x1F801098},  // DMA channel 1
    {0x30, 0x1F801820}, {0x34, 0x1F801824},                      // decoder
    {0x38, 0x1F8010F0},                                          // DMA control
};
constexpr uint32_t kRunBytes = 0x3C;
constexpr uint32_t kTableABefore = 0x110, kTableBBefore = 0x8C;

bool holds_registers(uint32_t at) {
  for (const auto& w : kRegisterWords)
    if (lw(at + w.at) != w.reg) return false;
  return true;
}

// The first cell of the one run of register words in the image, found once
// and taken again while its words hold.
uint32_t found_block(const MdecLib& lib) {
  static ShapeFound found;
  return find_by_shape(found, &lib, "motion-decoder library", "runs of its register cells",
                       lib.search_first, lib.search_end, kRunBytes, 4, holds_registers);
}

void put_reg(uint32_t cell, uint32_t value) { sw(lw(cell), value); }
uint32_t get_reg(uint32_t cell) { return lw(lw(cell)); }

// the decoder reset and both transfers stopped, then its transfer requests on
void reset_sequence(const MdecLib& lib) {
  put_reg(mdec_cells(lib).control_cell, kMdecReset);
  put_reg(mdec_cells(lib).in_control_cell, 0);
  put_reg(mdec_cells(lib).out_control_cell, 0);
  put_reg(mdec_cells(lib).control_cell, kMdecEnableDma);
}

// polls the register behind `cell` until `bit` clears; v0 = 0, or -1 with
// the time-out report after 1,048,577 polls that found it set
void wait_bit(CPU* cpu, const MdecLib& lib, uint32_t cell, uint32_t bit, uint32_t name,
              uint32_t resume_pc) {
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t left = kMdecWaitPolls;
  uint32_t result = 0;
  while (get_reg(cell) & bit) {
    if (--left < 0) {
      lib_call(cpu, lib.recover, name);
      result = uint32_t(-1);
      break;
    }
    poll_edge(cpu, 7, resume_pc);
  }
  ret(cpu, result);
  f.leave();
}

}  // namespace

MdecCells mdec_cells(const MdecLib& lib) {
  if (lib.search_first == 0)
    return {lib.in_addr_cell,  lib.in_block_cell,   lib.in_control_cell, lib.out_addr_cell,
            lib.out_block_cell, lib.out_control_cell, lib.command_cell,   lib.control_cell,
            lib.dma_control_cell, lib.table_a,       lib.table_b};
  uint32_t b = found_block(lib);
  return {b,        b + 0x04, b + 0x08, b + 0x0C, b + 0x10, b + 0x14,
          b + 0x30, b + 0x34, b + 0x38, b - kTableABefore, b - kTableBBefore};
}

namespace mdec {

// resets the decoder: mode 0 also starts the interrupt manager and loads
// both tables, mode 1 only resets, any other mode is reported
void reset(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t mode = cpu->a0();
  if (mode == 0) lib_call(cpu, lib.intr->call_start);
  lib_call(cpu, lib.reset_mode, mode);
  f.leave();
}
TA_LIB_COPIES(mdec::reset, taos_800425b8, tamenu_80046db0, taend_8001eaf8);

// sets the decode command's output depth and pixel bit from the flags a1
// (bit 0: 24-bit output, bit 1: top bit set) and starts its input transfer
void command(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t b = cpu->a0(), flags = cpu->a1();
  uint32_t w = lw(b);
  w = (flags & 1) ? w & ~kMdecCmd15Bit : w | kMdecCmd15Bit;
  w = (flags & 2) ? w | kMdecCmdSetBit15 : w & ~kMdecCmdSetBit15;
  sw(b, w);
  lib_call(cpu, lib.input, b, w & kMdecCmdWords);
  f.leave();
}
TA_LIB_COPIES(mdec::command, taos_8004271c, tamenu_80046f14, taend_8001ec5c);

// starts the output transfer of a1 words into the buffer a0
void output_start(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.output, cpu->a0(), cpu->a1());
  f.leave();
}
TA_LIB_COPIES(mdec::output_start, taos_80042798, tamenu_80046f90, taend_8001ecd8);

// sets the routine a0 called when an output transfer ends; v0 = the previous one
void set_callback(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t prev = lib_call(cpu, lib.intr->call_set_dma, 1u, cpu->a0());
  ret(cpu, prev);
  f.leave();
}
TA_LIB_COPIES(mdec::set_callback, taos_80042854, taend_8001ed94);

// the reset itself: mode 0 with the tables, mode 1 without, else reported
void reset_body(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t mode = cpu->a0();
  if (mode == 0 || mode == 1) {
    reset_sequence(lib);
    if (mode == 0) {
      lib_call(cpu, lib.input, mdec_cells(lib).table_a, 32u);
      lib_call(cpu, lib.input, mdec_cells(lib).table_b, 32u);
    }
  } else {
    if (lib.fmt_bad_mode != 0)
      lib_call(cpu, lib.intr->bios_printf, lib.fmt_bad_mode, mode);
    else
      rt_log(0, "mdec: reset with mode %u", mode);
  }
  f.leave();
}
TA_LIB_COPIES(mdec::reset_body, taos_80042878, taend_8001edb8);

// sends the command word of the block a0 by register and its a1 parameter
// words by DMA, whole blocks of 32 words only
void input(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t b = cpu->a0(), n = cpu->a1();
  lib_call(cpu, lib.wait_input);  // started anyway when it runs out
  put_reg(mdec_cells(lib).dma_control_cell, get_reg(mdec_cells(lib).dma_control_cell) | kDmaEnableMdec);
  put_reg(mdec_cells(lib).in_addr_cell, b + 4);
  put_reg(mdec_cells(lib).in_block_cell, mdec_blocks(n));
  put_reg(mdec_cells(lib).command_cell, lw(b));
  put_reg(mdec_cells(lib).in_control_cell, kDmaToMdec);
  f.leave();
}
TA_LIB_COPIES(mdec::input, taos_80042968, tamenu_80047160, taend_8001eea8);

// starts the transfer of a1 decoded words into a0, whole blocks of 32 only
void output(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t buffer = cpu->a0(), n = cpu->a1();
  lib_call(cpu, lib.wait_output);  // started anyway when it runs out
  put_reg(mdec_cells(lib).dma_control_cell, get_reg(mdec_cells(lib).dma_control_cell) | kDmaEnableMdec);
  put_reg(mdec_cells(lib).out_control_cell, 0);
  put_reg(mdec_cells(lib).out_addr_cell, buffer);
  put_reg(mdec_cells(lib).out_block_cell, mdec_blocks(n));
  put_reg(mdec_cells(lib).out_control_cell, kDmaFromMdec);
  f.leave();
}
TA_LIB_COPIES(mdec::output, taos_800429f8, tamenu_800471f0, taend_8001ef38);

// waits until the decoder takes no more command words; v0 = 0, -1 on time-out
void wait_input(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 6);
  wait_bit(cpu, lib, mdec_cells(lib).control_cell, kMdecBusy, lib.name_in_wait, 0x80042a84);
}
TA_LIB_COPIES(mdec::wait_input, taos_80042a84, tamenu_8004727c, taend_8001efc4);

// waits until the output transfer has ended; v0 = 0, -1 on time-out
void wait_output(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 6);
  wait_bit(cpu, lib, mdec_cells(lib).out_control_cell, kDmaRunning, lib.name_out_wait, 0x80042b18);
}
TA_LIB_COPIES(mdec::wait_output, taos_80042b18, tamenu_80047310, taend_8001f058);

// reports the wait named a0 and resets the decoder and both channels
void timeout(CPU* cpu, const MdecLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lib.fmt_timeout != 0)
    lib_call(cpu, lib.intr->bios_printf, lib.fmt_timeout, cpu->a0());
  else
    rt_log(0, "mdec: a wait ran out");
  reset_sequence(lib);
  f.leave();
}
TA_LIB_COPIES(mdec::timeout, taos_80042bc4, taend_8001f104);

}  // namespace mdec

// The reset of one mode and the recovery after a wait ran out: the library's
// own in taos, and tamenu's own, which reads the output channel back in the
// reset without tables.
TA_ROLE(MdecLib::reset_mode, taos_80042878, tamenu_80047070, taend_8001edb8);
TA_ROLE(MdecLib::recover, taos_80042bc4, tamenu_800473bc, taend_8001f104);

const MdecLib kTaosMdecLib = {
    TA_CALL_SLOTS_OF(kTaosMdecLib)
    .intr = &kTaosIntrLib,
    .in_addr_cell = 0x80073dac,
    .in_block_cell = 0x80073db0,
    .in_control_cell = 0x80073db4,
    .out_addr_cell = 0x80073db8,
    .out_block_cell = 0x80073dbc,
    .out_control_cell = 0x80073dc0,
    .command_cell = 0x80073ddc,
    .control_cell = 0x80073de0,
    .dma_control_cell = 0x80073de4,
    .table_a = 0x80073c9c,
    .table_b = 0x80073d20,
    .fmt_bad_mode = 0x8004d35c,
    .fmt_timeout = 0x8004d398,
    .name_in_wait = 0x8004d378,
    .name_out_wait = 0x8004d388,
    .search_first = 0,
    .search_end = 0,
};

// tamenu keeps the library's data block with taos's layout, 0x7B58 higher:
// both channels' register cells, the control cell and the two table blocks
// sit there, and so the command and DMA-control cells between them. Its two
// diagnostic formats lie 0x8D70 higher than taos's, as far apart, and so do
// the two wait names between them.
const MdecLib kTamenuMdecLib = {
    TA_CALL_SLOTS_OF(kTamenuMdecLib)
    .intr = &kTamenuIntrLib,
    .in_addr_cell = 0x8007b904,
    .in_block_cell = 0x8007b908,
    .in_control_cell = 0x8007b90c,
    .out_addr_cell = 0x8007b910,
    .out_block_cell = 0x8007b914,
    .out_control_cell = 0x8007b918,
    .command_cell = 0x8007b934,
    .control_cell = 0x8007b938,
    .dma_control_cell = 0x8007b93c,
    .table_a = 0x8007b7f4,
    .table_b = 0x8007b878,
    .fmt_bad_mode = 0x800560cc,
    .fmt_timeout = 0x80056108,
    .name_in_wait = 0x800560e8,
    .name_out_wait = 0x800560f8,
    .search_first = 0,
    .search_end = 0,
};

// taend's data places none of the library's cells: its register cells are
// found in its image as the one run of the register addresses in taos's
// layout, and the table blocks at taos's distances from them (tamenu keeps
// the same layout). Its diagnostic texts are not known: the reports are
// lines of ours.
const MdecLib kTaendMdecLib = {
    TA_CALL_SLOTS_OF(kTaendMdecLib)
    .intr = &kTaendIntrLib,
    .in_addr_cell = 0,
    .in_block_cell = 0,
    .in_control_cell = 0,
    .out_addr_cell = 0,
    .out_block_cell = 0,
    .out_control_cell = 0,
    .command_cell = 0,
    .control_cell = 0,
    .dma_control_cell = 0,
    .table_a = 0,
    .table_b = 0,
    .fmt_bad_mode = 0,
    .fmt_timeout = 0,
    .name_in_wait = 0,
    .name_out_wait = 0,
    .search_first = 0x80010000,
    .search_end = 0x80043000,
};
