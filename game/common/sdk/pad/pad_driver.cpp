// The controller library's start and stop, its place in the BIOS's
// interrupt chain 2, and the vertical-blank driver that serves the ports
// from the first to the last by busy waiting, all inside the interrupt.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

namespace {

// Where the inline BIOS calls and system calls stand (reported as resume points).
constexpr uint32_t kHookAt = 0x8008073c;
constexpr uint32_t kUnhookAt = 0x80080808;

// A BIOS C-table call: inline where the executable's copy jumps to the
// vector itself, else through the executable's stub.
void bios_c(CPU* cpu, const PadLib& lib, NativeFn* stub, uint32_t at, uint32_t number, uint32_t a0,
            uint32_t a1) {
  charge(cpu, 4);
  if (lib.bios_via_stubs) {
    lib_call(cpu, stub, a0, a1);
    return;
  }
  cpu->a0() = a0;
  cpu->a1() = a1;
  cpu->ra() = kCallRa;
  bios_jump(cpu, at, 0xC0, number);
}

// Enters (1) or leaves (2) a critical section, as bios_c does.
void critical(CPU* cpu, const PadLib& lib, uint32_t at, uint32_t op) {
  if (lib.bios_via_stubs)
    lib_call(cpu, op == 1 ? lib.enter_critical : lib.leave_critical);
  else
    system_call(cpu, at, op);
}

constexpr uint32_t kChainPad = 2;   // the chain the library serves in
constexpr uint32_t kVblankCounter = 3;

}  // namespace

namespace pad {

// starts the library with the receive buffers a0 (first port) and a1: the
// slots, both records cleared and set up, both buffers marked empty and the
// interrupt element filled; nothing polls until it is enabled; v0 = 1
void start(CPU* cpu, const PadLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  sw(lib.active, 0);
  sw(lib.adapter_mode, 0);
  const uint32_t defaults[kSlotCount] = {lib.finish_at,       lib.reset_at,       lib.data_byte_at,
                                         lib.enables_at,      lib.port_code_at,   lib.port_record_at,
                                         lib.pre_transfer_at, lib.seq_test_at,    lib.post_transfer_at,
                                         lib.command_done_at};
  for (uint32_t i = 0; i < kSlotCount; ++i) sw(lib.slots + 4 * i, defaults[i]);
  sw(lib.records_cell, lib.records);
  lib_call(cpu, lib.bios_clear, lib.records, 2 * kPortRecordSize);
  for (uint32_t k = 0; k < 2; ++k) {
    uint32_t rec = lib.records + kPortRecordSize * k;
    uint32_t buf = cpu->s(int(k));
    sw(rec + kPortRecvBuffer, buf);
    sw(rec + kPortSubRecords, 0);
    sw(rec + kPortOwner, rec);
    sb(buf + kRecvStatus, 0xFF);
    sb(buf + kRecvIdentity, 0x00);
    sw(rec + kPortRecvLog, lib.recv_logs + kLogSize * k);
    sw(rec + kPortXmitLog, lib.xmit_logs + kLogSize * k);
    for (uint32_t i = 0; i < kOutputBytes; ++i) sb(rec + kPortAlignment + i, 0xFF);
    loop_edge(cpu, 20, 0x8007f900);
  }
  lib_call(cpu, lib.fill_element);
  sw(lib.active, 1);
  f.leave();
  ret(cpu, 1);
}
TA_LIB_COPIES(pad::start, tamain_8007f900, taos_8003db9c, tamenu_800419ac, taend_800172fc, boot_80013420);

// v0 = the code of record a0: 0x10 for the first port's, 0x20 for the
// second's, 0xFF for any other address
void port_code(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  uint32_t rec = cpu->a0();
  ret(cpu, rec == lib.records ? 0x10 : rec == lib.records + kPortRecordSize ? 0x20 : 0xFF);
}
TA_LIB_COPIES(pad::port_code, tamain_8007ff04, taos_8003e1a0, boot_80013a24, tamenu_80041fb0, taend_80017900);

// v0 = the record of port number a0 (high nibble 0 the first port, else the second)
void port_record(CPU* cpu, const PadLib& lib) {
  charge(cpu, 6);
  cpu->a0() &= 0xF0;
  ret(cpu, cpu->a0() == 0 ? lib.records : lib.records + kPortRecordSize);
}
TA_LIB_COPIES(pad::port_record, tamain_8007ff3c, taos_8003e1d8, boot_80013a5c, tamenu_80041fe8, taend_80017938);

// enables polling: hooks the library into the interrupt chain
void enable(CPU* cpu, const PadLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.irq_setup);
  f.leave();
}
TA_LIB_COPIES(pad::enable, tamain_8007ff80, taos_8003e21c, boot_80013aa0, tamenu_8004202c, taend_8001797c);

// stops polling: takes the library out of the interrupt chain
void stop(CPU* cpu, const PadLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.irq_remove);
  f.leave();
}
TA_LIB_COPIES(pad::stop, tamain_8007ffa0, taos_8003e23c, boot_80013ac0, tamenu_8004204c, taend_8001799c);

// fills the interrupt element: the driver, called when the test says so
void fill_element(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  sw(lib.irq_element + kElementHandler, lib.driver_at);
  sw(lib.irq_element + kElementTest, lib.irq_test_at);
  sw(lib.irq_element + kElementLink, 0);
  sw(lib.irq_element + kElementSpare, 0);
}
TA_LIB_COPIES(pad::fill_element, tamain_80080528, taos_8003e7c4, boot_80014048, tamenu_800425d4, taend_80017f24);

// the element's test: v0 = 1 when the vertical blank is raised and enabled,
// after the vertical-blank hook has run
void irq_test(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t regs = irq_status_reg(lib);
  uint32_t v = 0;
  if ((lw(regs + 4) & 1) != 0 && (lw(regs) & 1) != 0) {
    if (uint32_t hook = lw(lib.vblank_hook)) {
      cpu->ra() = kCallRa;
      rt_call(cpu, hook);
    }
    v = 1;
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::irq_test, tamain_80080554, taos_8003e7f0, tamenu_80042600, taend_80017f50, boot_80014074);

// the vertical-blank driver: one transfer with each port of the range, the
// ports outside it counted idle
void driver(CPU* cpu, const PadLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.vblank_seen, 1);
  int32_t first = int32_t(lw(lib.first_port)), last = int32_t(lw(lib.last_port));
  if (first != 0 && lw(lib.idle_frames) < kIdleFramesMax) sw(lib.idle_frames, lw(lib.idle_frames) + 1);
  if (last == 0 && lw(lib.idle_frames + 4) < kIdleFramesMax)
    sw(lib.idle_frames + 4, lw(lib.idle_frames + 4) + 1);
  if (lw(lib.active) == 0 || last < first) {
    f.leave();
    return;
  }
  charge(cpu, 12);
  sw(lib.step, 0);
  sw(lib.port, uint32_t(first));
  if (lib_call(cpu, lib.port_start, record_at(lib, lw(lib.port))) == 0)
    call_slot(cpu, lib, kSlotFinish, kXferRefused);
  sw(lib.power, 0);
  while (int32_t(lw(lib.port)) <= int32_t(lw(lib.last_port))) {
    lib_call(cpu, lib.run_step, record_at(lib, lw(lib.port)));
    loop_edge(cpu, 10, 0x800805bc);
  }
  sh(port_regs(lib) + kSioBaud, kBaudNormal);
  f.leave();
}
TA_LIB_COPIES(pad::driver, tamain_800805bc, taos_8003e858, tamenu_80042668, taend_80017fb8, boot_800140dc);

// hooks the library into chain 2 (removing it first, so it is there once),
// enables the vertical blank and stops the BIOS acknowledging it, then
// resets both records
void irq_setup(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.active, 0);
  critical(cpu, lib, kHookAt, 1);
  bios_c(cpu, lib, lib.bios_unlink_irq, kHookAt, 0x03, kChainPad, lib.irq_element);
  bios_c(cpu, lib, lib.bios_link_irq, kHookAt, 0x02, kChainPad, lib.irq_element);
  uint32_t regs = irq_status_reg(lib);
  sw(regs, 0xFFFFFFFE);
  sw(regs + 4, lw(regs + 4) | 1);
  bios_c(cpu, lib, lib.bios_ack_mode, kHookAt, 0x0A, kVblankCounter, 0);
  critical(cpu, lib, kHookAt, 2);
  call_slot(cpu, lib, kSlotReset, lw(lib.records_cell));
  call_slot(cpu, lib, kSlotReset, lw(lib.records_cell) + kPortRecordSize);
  sw(lib.idle_frames + 4, 0);
  sw(lib.idle_frames, 0);
  sw(lib.active, 1);
  f.leave();
}
TA_LIB_COPIES(pad::irq_setup, tamain_8008073c, taos_8003e9d8, tamenu_800427e8, boot_8001425c, taend_80018138);

// takes the library out of chain 2; the BIOS acknowledges the vertical blank again
void irq_remove(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  critical(cpu, lib, kUnhookAt, 1);
  bios_c(cpu, lib, lib.bios_ack_mode, kUnhookAt, 0x0A, kVblankCounter, 1);
  bios_c(cpu, lib, lib.bios_unlink_irq, kUnhookAt, 0x03, kChainPad, lib.irq_element);
  critical(cpu, lib, kUnhookAt, 2);
  f.leave();
}
TA_LIB_COPIES(pad::irq_remove, tamain_80080808, taos_8003eaa4, tamenu_800428b4, boot_80014328, taend_80018204);

// puts the default pre-transfer, sequence-test and post-transfer routines
// back into their slots
void reinstall(CPU* cpu, const PadLib& lib) {
  charge(cpu, 9);
  sw(lib.slots + kSlotPreTransfer, lib.pre_transfer_at);
  sw(lib.slots + kSlotSeqTest, lib.seq_test_at);
  sw(lib.slots + kSlotPostTransfer, lib.post_transfer_at);
}
TA_LIB_COPIES(pad::reinstall, tamain_80081110, taos_8003f3ac, boot_80014c30, tamenu_800431bc, taend_80018b0c);

}  // namespace pad

// resets a record whose device was found: identification starts again
void tamain_8007fa60(CPU* cpu) {
  charge(cpu, 20);
  uint32_t rec = cpu->a0();
  if (lbu(rec + kPortState) == 0) return;
  sb(rec + kPortState, 0);
  sb(rec + kPortSeqState, 0);
  sh(rec + kPortModeWord, 0);
  sw(rec + kPortSendHandler, 0);
  sw(rec + kPortReceiveHandler, 0);
  sb(rec + kPortModeCount, 0);
  sb(rec + kPortModeIndex, 0);
  sb(rec + kPortActuatorTotal, 0);
  sb(rec + kPortEntryCount, 0);
  sw(rec + kPortModeTable, 0);
  sw(rec + kPortActuatorTable, 0);
  sw(rec + kPortEntryTable, 0);
  for (uint32_t i = 0; i < kOutputBytes; ++i) sb(rec + kPortAlignment + i, 0xFF);
}
TA_COPIES(tamain_8007fa60, taos_8003dcfc, tamenu_80041b0c, taend_8001745c, boot_80013580);
