// The console's controller library as each executable links it: the
// vertical-blank driver that exchanges bytes with both controller ports by
// busy waiting, the identification of each device, the actuator output and
// the calls for the game. The code is the same in every executable; each copy
// works on its own executable's cells and reaches the library's routines
// through the slots and the step table in its own guest RAM.
#pragma once

#include "game/calls_PadLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/pad/pad_port.h"
#include "runtime/guest.h"

struct PadLib {
  // This executable's copy of each routine of the library, and of the BIOS
  // stub it calls (generated).
  TA_CALL_SLOTS(PadLib)

  // MIPS addresses of the library's own routines, as its code stores them:
  // the defaults of pad_slots in slot order, the interrupt element's two
  // routines and the handlers of the two command sequences.
  uint32_t finish_at;
  uint32_t reset_at;
  uint32_t data_byte_at;
  uint32_t enables_at;
  uint32_t port_code_at;
  uint32_t port_record_at;
  uint32_t pre_transfer_at;
  uint32_t seq_test_at;
  uint32_t post_transfer_at;
  uint32_t command_done_at;
  uint32_t driver_at;
  uint32_t irq_test_at;
  uint32_t table_send_at;
  uint32_t table_receive_at;
  uint32_t align_send_at;
  uint32_t align_receive_at;

  // 1 where the copy calls the BIOS and enters critical sections through
  // its stubs, 0 where it does so inline.
  uint32_t bios_via_stubs;

  // The two PadPortRecords (record 1 follows record 0).
  uint32_t records;

  // Cells. The register cells, hooks, port range, step table and the
  // initial pending words come with the executable's data.
  uint32_t ctrl_base_cell;   // a port register block whose control is cleared after each port
  uint32_t slots;            // ten routine slots (kSlot... offsets)
  uint32_t vblank_hook;      // called by the interrupt test when nonzero
  uint32_t frame_hook_b;
  uint32_t frame_hook_a;
  uint32_t records_cell;     // address of record 0
  uint32_t active;           // 1 while the driver may run transfers
  uint32_t frame_hooks_on;
  uint32_t port;             // index of the port being served
  uint32_t step;             // index of the next transfer step
  uint32_t power;            // actuator power used in this vertical blank
  uint32_t adapter_mode;
  uint32_t first_port;
  uint32_t last_port;
  uint32_t pending;          // 2 signed words: -1 nothing, 0 an answer to process, >0 sub-records
  uint32_t irq_regs_cell;    // address of the interrupt status register (mask at +4)
  uint32_t port_regs_cell;   // address of the controller-port registers
  uint32_t vblank_seen;
  uint32_t bytes_left;       // signed: data bytes of the transfer still to exchange
  uint32_t data_reg_cell;    // where the last answer byte of a transfer is read
  uint32_t sub_prepare;
  uint32_t steps;            // five step routines
  uint32_t recv_logs;        // 2 x 35 bytes
  uint32_t xmit_logs;        // 2 x 35 bytes
  uint32_t irq_element;      // the library's InterruptChainElement
  uint32_t idle_frames;      // 2 words, counted up to 150
  uint32_t copy_ptr;         // write pointer of the entry-table fetch
  uint32_t timer_start;      // root counter 2 when the running limit started
  uint32_t timer_limit;      // its length in units of 8 cycles

  // The actuator query's jump table of five case addresses, in the
  // executable's data, and the first of those cases (12 bytes apart in the
  // query's code, one per byte of an actuator's entry).
  uint32_t actuator_cases;
  uint32_t actuator_first_case;

  // The executable's initialised data, where a case table that the record
  // gives as 0 is found by its contents.
  uint32_t data_first;
  uint32_t data_end;
};

// Root counter 2, which times the waits.
constexpr uint32_t kCounter2Value = 0x1F801120;
constexpr uint32_t kCounter2Mode = 0x1F801124;
constexpr uint32_t kCounter2Target = 0x1F801128;

// Time limits in units of 8 cycles.
constexpr uint32_t kSelectDelay = 145, kSelectDelayAdapter = 80;
constexpr uint32_t kReleaseLimit = 60, kRecoveryRelease = 100;
constexpr uint32_t kDataAckLimit = 430, kExchangeAckLimit = 400, kCommandDelay = 60;

constexpr uint32_t kPowerLimit = 60;
constexpr uint32_t kIdleFramesMax = 150;

// What the library's files share.
namespace pad {

inline uint32_t record_at(const PadLib& lib, uint32_t index) {
  return lw(lib.records_cell) + kPortRecordSize * index;
}
inline uint32_t port_regs(const PadLib& lib) { return lw(lib.port_regs_cell); }
inline uint32_t sio_status(const PadLib& lib) { return lhu(port_regs(lib) + kSioStatus); }
inline uint32_t irq_status_reg(const PadLib& lib) { return lw(lib.irq_regs_cell); }

// Polls until the port holds an answer byte (every byte sent gets one).
inline void wait_answer(CPU* cpu, uint32_t regs, uint32_t resume_pc) {
  while ((lhu(regs + kSioStatus) & kSioRxReady) == 0) poll_edge(cpu, 5, resume_pc);
}

// Calls the routine at a MIPS address read from guest RAM (a slot, a step,
// a hook or a handler) with the record in a0, as the library's code does.
inline uint32_t call_at(CPU* cpu, uint32_t address, uint32_t a0) {
  cpu->a0() = a0;
  cpu->ra() = kCallRa;
  rt_call(cpu, address);
  return cpu->v0();
}
inline uint32_t call_at(CPU* cpu, uint32_t address, uint32_t a0, uint32_t a1) {
  cpu->a1() = a1;
  return call_at(cpu, address, a0);
}
inline uint32_t call_slot(CPU* cpu, const PadLib& lib, uint32_t slot, uint32_t a0) {
  return call_at(cpu, lw(lib.slots + slot), a0);
}
inline uint32_t call_slot(CPU* cpu, const PadLib& lib, uint32_t slot, uint32_t a0, uint32_t a1) {
  return call_at(cpu, lw(lib.slots + slot), a0, a1);
}

// The time limits: the counter is read at the start; the test counts from
// it across one wrap of the counter, in units of 8 cycles whatever the
// counter's rate.
inline void limit_start(const PadLib& lib, uint32_t length) {
  sw(lib.timer_start, lhu(kCounter2Value));
  sw(lib.timer_limit, length);
}
inline bool limit_passed(uint32_t start, uint32_t length) {
  uint32_t c = lhu(kCounter2Value);
  if (c < start) {
    uint32_t target = lhu(kCounter2Target);
    c += target != 0 ? target : 0x10000;
  }
  uint32_t d = c - start;
  if ((lhu(kCounter2Mode) & 0x200) == 0) d >>= 3;
  return d >= length;
}

// The baud of a data byte: the adapter's once nine answers of an adapter
// transfer are logged.
inline uint32_t data_baud(uint32_t rec) {
  uint32_t log = lw(rec + kPortRecvLog);
  return (lbu(log) >> 4) == 8 && lbu(rec + kPortRecvCount) >= 9 ? kBaudAdapter : kBaudNormal;
}

}  // namespace pad
