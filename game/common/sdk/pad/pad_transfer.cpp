// One port's transfer in the vertical blank: the port start with the
// processing of earlier answers and the recovery of a stuck port, the five
// steps that exchange the bytes, the choice of each data byte, and the
// port's completion, which starts the next port of the range.
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kAckIrq = 0x80;
constexpr uint32_t kPlainRead = 0x42;
constexpr uint32_t kAlignCommand = 0x4D;
constexpr uint32_t kStepCount = 5;

uint32_t other_port(uint32_t port) { return port == 0 ? 1 : 0; }

// Sends the next data byte (chosen by the slot) and waits for the device to
// release its acknowledge; false with the result code in *code on failure.
bool send_data_byte(CPU* cpu, const PadLib& lib, uint32_t rec, uint32_t adapter, uint32_t* code) {
  uint32_t byte = pad::call_slot(cpu, lib, kSlotDataByte, rec, adapter);
  uint32_t v = lib_call(cpu, lib.data_exchange, rec, byte);
  if (int32_t(v) < 0) {
    *code = v;
    return false;
  }
  pad::limit_start(lib, kReleaseLimit);
  if (lib_call(cpu, lib.ack_release) == 0) {
    *code = kXferStuck;
    return false;
  }
  return true;
}

// Processes a completed transfer of a record: its answer, then its command done.
void process(CPU* cpu, const PadLib& lib, uint32_t rec) {
  pad::call_slot(cpu, lib, kSlotPostTransfer, rec);
  pad::call_slot(cpu, lib, kSlotCommandDone, rec);
}

// Waits for the answer to a byte of the recovery and for its acknowledge
// within 430 units; false when it did not come.
bool recovery_answer(CPU* cpu, const PadLib& lib) {
  uint32_t regs = pad::port_regs(lib);
  pad::wait_answer(cpu, regs, 0x8008084c);
  lbu(regs + kSioData);
  pad::limit_start(lib, kDataAckLimit);
  while ((lw(pad::irq_status_reg(lib)) & kAckIrq) == 0) {
    if (lib_call(cpu, lib.limit_over) != 0) return false;
    poll_edge(cpu, 8, 0x8008084c);
  }
  return true;
}

// Sends one byte of the recovery and waits for the acknowledge's release.
bool recovery_send(CPU* cpu, const PadLib& lib, uint32_t byte, uint32_t limit) {
  sb(pad::port_regs(lib) + kSioData, byte);
  pad::limit_start(lib, limit);
  return lib_call(cpu, lib.ack_release) != 0;
}

// A port whose interrupt flag stays set: a plain read's head is exchanged
// and every answer dropped, so the device ends its transfer.
void recover(CPU* cpu, const PadLib& lib) {
  while (lib_call(cpu, lib.limit_over) == 0) poll_edge(cpu, 5, 0x8008084c);
  if (!recovery_send(cpu, lib, 0x01, kRecoveryRelease) || !recovery_answer(cpu, lib)) return;
  if (!recovery_send(cpu, lib, kPlainRead, kReleaseLimit) || !recovery_answer(cpu, lib)) return;
  if (!recovery_send(cpu, lib, 0x01, kReleaseLimit)) return;
  lib_call(cpu, lib.receive_wait);
  lbu(pad::port_regs(lib) + kSioData);
}

}  // namespace

namespace pad {

// finishes the served port with result a0 and starts the next port of the
// range (a port that cannot start is finished as refused)
void finish(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t code = cpu->a0();
  for (;;) {
    uint32_t p = lw(lib.port);
    uint32_t rec = record_at(lib, p);
    if (code == kXferDone) {
      sw(lib.pending + 4 * p, 0);
    } else if (code != kXferBadIdentity) {
      lib_call(cpu, lib.failed, rec);
      lib_call(cpu, lib.command_done, rec);
    }
    sh(lw(lib.ctrl_base_cell) + kSioControl, 0);
    sw(lib.step, 0);
    sw(lib.port, p + 1);
    if (int32_t(p + 1) > int32_t(lw(lib.last_port))) break;
    if (lib_call(cpu, lib.port_start, record_at(lib, p + 1)) != 0) break;
    code = kXferRefused;
    loop_edge(cpu, 20, 0x8007fac8);
  }
  f.leave();
}
TA_LIB_COPIES(pad::finish, tamain_8007fac8, taos_8003dd64, tamenu_80041b74, taend_800174c4, boot_800135e8);

// starts the transfer of record a0 on the served port: port registers, the
// select delay, and the processing of the port's earlier answers; v0 = 1
// when the transfer may run
void port_start(CPU* cpu, const PadLib& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t regs = port_regs(lib);
  sh(regs + kSioControl, 0x0040);
  sh(regs + kSioControl, 0x0000);
  sh(regs + kSioMode, 0x000D);
  sh(regs + kSioBaud, kBaudNormal);
  limit_start(lib, lbu(rec + kPortDeviceType) == 8 ? kSelectDelayAdapter : kSelectDelay);
  uint32_t port = lw(lib.port);
  sh(regs + kSioControl, port == 0 ? 0x1003 : 0x3003);
  uint32_t pending = lib.pending + 4 * port;
  cpu->s(1) = pending;
  while (int32_t(lw(pending)) > 0) {
    uint32_t n = lw(pending) - 1;
    sw(pending, n);
    call_slot(cpu, lib, kSlotPostTransfer, lw(rec + kPortSubRecords) + kPortRecordSize * n);
    loop_edge(cpu, 12, 0x8008084c);
  }
  if (lw(pending) == 0) {
    sw(pending, 0xFFFFFFFF);
    process(cpu, lib, rec);
  }
  uint32_t v = 1;
  if (lhu(regs + kSioStatus) & kSioIrq) {
    sh(regs + kSioControl, lhu(regs + kSioControl) | 0x0010);
    if (lhu(regs + kSioStatus) & kSioIrq) {
      recover(cpu, lib);
      v = 0;
    }
  }
  if (v) {
    sw(irq_status_reg(lib), 0xFFFFFF7F);
    v = lbu(rec + kPortHold) != 0 && lbu(rec + kPortCmd) != 0 ? 0 : 1;
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::port_start, tamain_8008084c, taos_8003eae8, tamenu_800428f8, taend_80018248, boot_8001436c);

// runs the next step of the served port's transfer (record a0); a step that
// fails, or whose byte the device does not release, finishes the port
void run_step(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t k = lw(lib.step);
  sw(lib.step, k + 1);
  uint32_t v = call_at(cpu, lw(lib.steps + 4 * k), rec, lib.step);  // a1: the step cell
  if (int32_t(v) < 0) {
    call_slot(cpu, lib, kSlotFinish, v);
  } else {
    if (lw(lib.step) != 0) {
      limit_start(lib, kReleaseLimit);
      if (lib_call(cpu, lib.ack_release) == 0) call_slot(cpu, lib, kSlotFinish, kXferStuck);
    }
    if (lw(lib.step) >= kStepCount) sw(lib.step, lw(lib.step) - 1);
  }
  f.leave();
}
TA_LIB_COPIES(pad::run_step, tamain_80080b80, taos_8003ee1c, tamenu_80042c2c, taend_8001857c, boot_800146a0);

// a failed transfer of record a0: retried inside a command sequence, else
// the buffer marked empty (not while the device answered in configuration mode)
void failed(CPU* cpu, const PadLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  sw(rec + kPortFailures, lw(rec + kPortFailures) + 1);
  uint32_t seq = lbu(rec + kPortSeqState);
  uint32_t retries = lbu(rec + kPortRetries);
  if (seq == kSeqEnter) {
    if (retries < 2) {
      sb(rec + kPortRetries, retries + 1);
    } else {
      sb(rec + kPortState, kPortNoTables);
      sb(rec + kPortSeqState, kSeqIdle);
    }
    f.leave();
    return;
  }
  if (seq != kSeqNone) {
    if (retries < 4) {
      sb(rec + kPortRetries, retries + 1);
      f.leave();
      return;
    }
    if (lbu(rec + kPortState) != 0) call_slot(cpu, lib, kSlotReset, rec);
  }
  if (lbu(lw(rec + kPortRecvLog)) != kConfigIdentity) {
    uint32_t buf = lw(rec + kPortRecvBuffer);
    sb(buf + kRecvStatus, 0xFF);
    sb(buf + kRecvIdentity, 0x00);
    sb(rec + kPortDeviceType, 0);
  }
  f.leave();
}
TA_LIB_COPIES(pad::failed, tamain_80081494, taos_8003f730, boot_80014fb4, tamenu_80043540, taend_80018e90);

// step 0: the command is chosen, then the address byte goes out once the
// select delay is over
void step_address(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  sw(lib.sub_prepare, call_slot(cpu, lib, kSlotPreTransfer, rec));
  sb(lw(rec + kPortRecvLog), 0);
  lib_call(cpu, lib.data_exchange, rec, uint32_t(-2));
  f.leave();
}
TA_LIB_COPIES(pad::step_address, tamain_80081fc0, taos_8004025c, tamenu_8004406c, taend_800199bc, boot_80015ae0);

// step 1: the frame hooks on the first port, then the command byte
void step_command(CPU* cpu, const PadLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  if (lw(lib.port) == lw(lib.first_port) && lw(lib.frame_hooks_on) != 0) {
    call_at(cpu, lw(lib.frame_hook_a), rec);
    call_at(cpu, lw(lib.frame_hook_b), rec);
  }
  if (lw(lib.sub_prepare) != 0) {
    uint32_t subs = lw(rec + kPortSubRecords);
    call_slot(cpu, lib, kSlotPreTransfer, subs);
    call_slot(cpu, lib, kSlotPreTransfer, subs + kPortRecordSize);
  }
  uint32_t cmd = lbu(rec + kPortCmd);
  lib_call(cpu, lib.byte_exchange, rec, cmd != 0 ? cmd : kPlainRead);
  f.leave();
}
TA_LIB_COPIES(pad::step_command, tamain_80082008, taos_800402a4, tamenu_800440b4, taend_80019a04, boot_80015b28);

// step 2: the third byte; its answer is the identity, whose low nibble
// gives the data words (0: 16)
void step_identity(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  if (lw(lib.sub_prepare) != 0) {
    uint32_t subs = lw(rec + kPortSubRecords);
    call_slot(cpu, lib, kSlotPreTransfer, subs + 2 * kPortRecordSize);
    call_slot(cpu, lib, kSlotPreTransfer, subs + 3 * kPortRecordSize);
  }
  uint32_t third = lbu(rec + kPortCmd) != 0 ? 0 : lw(lib.adapter_mode) & 0xFF;
  uint32_t v = lib_call(cpu, lib.byte_exchange, rec, third);
  if (int32_t(v) >= 0) {
    if ((v & 0xF0) == 0) {
      v = kXferBadIdentity;
    } else {
      uint32_t words = v & 0x0F;
      sw(lib.bytes_left, words != 0 ? 2 * words : 32);
      v = 0;
    }
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::step_identity, tamain_800820e0, taos_8004037c, tamenu_8004418c, taend_80019adc, boot_80015c00);

// step 3: the first data byte; its answer must be 0x5A (or 0)
void step_first_data(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t adapter = (lbu(lw(rec + kPortRecvLog)) >> 4) == 8 && lbu(rec + kPortCmd) == 0 ? 1 : 0;
  uint32_t byte = call_slot(cpu, lib, kSlotDataByte, rec, adapter);
  uint32_t v = lib_call(cpu, lib.byte_exchange, rec, byte);
  if (v != 0x5A && v != 0 && int32_t(v) >= 0) v = kXferBadIdentity;
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::step_first_data, tamain_800821a0, taos_8004043c, tamenu_8004424c, taend_80019b9c, boot_80015cc0);

// step 4: the actuator enables, then the remaining data bytes, with the
// other port's completed answer processed in the gaps; the last answer is
// read without an acknowledge and the port completes
void step_data(CPU* cpu, const PadLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  call_slot(cpu, lib, kSlotEnables, rec);
  uint32_t adapter = lw(lib.adapter_mode) != 0 && (lbu(lw(rec + kPortRecvLog)) >> 4) == 8 &&
                             lbu(rec + kPortCmd) == 0
                         ? 1
                         : 0;
  cpu->s(1) = adapter;
  uint32_t code;
  auto leave_with = [&](uint32_t c) {
    f.leave();
    ret(cpu, c);
  };
  if (adapter) {
    for (int32_t s = -1; s <= 3; ++s) {
      int32_t left = int32_t(lw(lib.bytes_left)) - 1;
      sw(lib.bytes_left, uint32_t(left));
      if (left <= 0) break;
      if (s >= 0) call_slot(cpu, lib, kSlotEnables, lw(rec + kPortSubRecords) + kPortRecordSize * uint32_t(s));
      uint32_t byte = call_slot(cpu, lib, kSlotDataByte, rec, 1);
      uint32_t v = lib_call(cpu, lib.byte_exchange, rec, byte);
      if (int32_t(v) < 0) return leave_with(v);
      limit_start(lib, kReleaseLimit);
      if (lib_call(cpu, lib.ack_release) == 0) return leave_with(kXferStuck);
      loop_edge(cpu, 16, 0x8008222c);
    }
  }
  if (int32_t(lw(lib.bytes_left)) >= 2) {
    uint32_t o = other_port(lw(lib.port));
    uint32_t other = record_at(lib, o);
    uint32_t word = lib.pending + 4 * o;
    cpu->s(2) = other;
    for (;;) {
      int32_t w = int32_t(lw(word));
      if (w < 0) break;
      uint32_t subs = lw(other + kPortSubRecords);
      if (w > 0) call_slot(cpu, lib, kSlotPostTransfer, subs + kPortRecordSize * uint32_t(w - 1));
      w = int32_t(lw(word));
      if (w == 3) {
        call_slot(cpu, lib, kSlotPostTransfer, subs + kPortRecordSize * uint32_t(w - 2));
        sw(word, 1);
      } else if (w == 4) {
        sw(word, 3);
      } else if (w == 0 || w == 1) {
        process(cpu, lib, other);
        sw(word, 0xFFFFFFFF);
      }
      if (!send_data_byte(cpu, lib, rec, adapter, &code)) return leave_with(code);
      int32_t left = int32_t(lw(lib.bytes_left)) - 1;
      sw(lib.bytes_left, uint32_t(left));
      loop_edge(cpu, 24, 0x8008222c);
      if (left < 2) break;
    }
  }
  for (;;) {
    int32_t left = int32_t(lw(lib.bytes_left)) - 1;
    sw(lib.bytes_left, uint32_t(left));
    if (left <= 0) break;
    if (!send_data_byte(cpu, lib, rec, adapter, &code)) return leave_with(code);
    loop_edge(cpu, 12, 0x8008222c);
  }
  uint32_t regs = port_regs(lib);
  wait_answer(cpu, regs, 0x8008222c);
  uint32_t count = lbu(rec + kPortRecvCount);
  sb(lw(rec + kPortRecvLog) + count, lbu(lw(lib.data_reg_cell)));
  sb(rec + kPortRecvCount, count + 1);
  call_slot(cpu, lib, kSlotFinish, kXferDone);
  leave_with(0);
}
TA_LIB_COPIES(pad::step_data, tamain_8008222c, taos_800404c8, tamenu_800442d8, taend_80019c28, boot_80015d4c);

}  // namespace pad

// a transfer's command is done: it becomes the previous command
void tamain_8007fbbc(CPU* cpu) {
  charge(cpu, 4);
  uint32_t rec = cpu->a0();
  sb(rec + kPortLastCmd, lbu(rec + kPortCmd));
  sb(rec + kPortCmd, 0);
}
TA_COPIES(PadLib::command_done, tamain_8007fbbc, taos_8003de58, tamenu_80041c68, taend_800175b8, boot_800136dc);

// v0 = the next data byte of record a0's transfer: the game's actuator
// output when enabled for a plain read, else the command's data, padded
// with 0xFF for the alignment command and with 0 for the others
void tamain_8007fbcc(CPU* cpu) {
  charge(cpu, 16);
  uint32_t rec = cpu->a0();
  int32_t i = int32_t(lbu(rec + kPortXmitPos)) - 3;
  uint32_t cmd = lbu(rec + kPortCmd);
  uint32_t byte;
  if (cmd == 0) {
    if (i <= 5 && lbu(rec + kPortEnable + uint32_t(i)) == 0)
      byte = 0;
    else if (i >= int32_t(lbu(rec + kPortActuatorBytes)))
      byte = 0;
    else
      byte = lbu(lw(rec + kPortActuatorData) + uint32_t(i));
  } else if (i < int32_t(lbu(rec + kPortCmdLength))) {
    byte = lbu(lw(rec + kPortCmdData) + uint32_t(i));
  } else {
    byte = cmd == kAlignCommand ? 0xFF : 0x00;
  }
  ret(cpu, byte);
}
TA_COPIES(tamain_8007fbcc, taos_8003de68, tamenu_80041c78, taend_800175c8, boot_800136ec);
