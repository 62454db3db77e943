// Identification of the device on each port through configuration
// commands, and the command sequences that carry it: before a transfer the
// command for the record's sequence state is prepared, after a completed one
// its answer reaches the game's receive buffer and the sequence advances,
// one command per port and vertical blank.
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kCmdConfig = 0x43;

// Data byte k of the answer just logged.
uint32_t data_byte(uint32_t rec, uint32_t k) { return lbu(lw(rec + kPortRecvLog) + kRecvData + k); }

uint32_t mode_room(uint32_t rec) { return (2 * lbu(rec + kPortModeCount) + 2) & ~3u; }
uint32_t actuator_room(uint32_t rec) { return (5 * lbu(rec + kPortActuatorTotal) + 3) & 0xFFC; }
uint32_t entry_room(uint32_t size) { return (size + 3) & 0x1FC; }

// The command family: the command byte, with its one parameter byte or none.
void prepare(uint32_t rec, uint32_t cmd, uint32_t param) {
  sb(rec + kPortCmd, cmd);
  sw(rec + kPortCmdData, rec + kPortCmdParam);
  sb(rec + kPortCmdParam, param);
  sb(rec + kPortCmdLength, 1);
}
void prepare_bare(uint32_t rec, uint32_t cmd) {
  sb(rec + kPortCmd, cmd);
  sw(rec + kPortCmdData, 0);
  sb(rec + kPortCmdLength, 0);
}

}  // namespace

namespace pad {

// prepares the command of record a0's sequence state for its next transfer; v0 = 0
void pre_transfer(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  bool done = false;
  if (lbu(lw(rec + kPortRecvLog)) == kConfigIdentity) {
    if (lbu(rec + kPortDeviceType) == 0) {
      lib_call(cpu, lib.prepare_config, rec, 0);
      done = true;
    } else if (lbu(rec + kPortState) == kPortNoTables) {
      call_slot(cpu, lib, kSlotReset, rec);
    }
  }
  if (!done) {
    uint32_t seq = lbu(rec + kPortSeqState);
    if (seq == kSeqEnter) {
      lib_call(cpu, lib.prepare_config, rec, 1);
    } else if (seq == kSeqLeave) {
      lib_call(cpu, lib.prepare_config, rec, 0);
    } else if (seq != kSeqNone && seq != kSeqIdle) {
      if (uint32_t handler = lw(rec + kPortSendHandler))
        call_at(cpu, handler, rec);
      else
        lib_call(cpu, lib.id_send, rec);
    }
  }
  f.leave();
  ret(cpu, 0);
}
TA_LIB_COPIES(pad::pre_transfer, tamain_80081144, taos_8003f3e0, boot_80014c64, tamenu_800431f0, taend_80018b40);

// takes record a0's completed answer: the receive buffer (not for answers
// in configuration mode), the resets of a device that changed or left
// configuration mode, and the next sequence state
void post_transfer(CPU* cpu, const PadLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t log = lw(rec + kPortRecvLog);
  uint32_t identity = lbu(log);
  bool type_changed = false;
  if ((identity >> 4) != 0xF) {
    type_changed = lbu(rec + kPortDeviceType) != (identity >> 4);
    sb(rec + kPortDeviceType, identity >> 4);
    uint32_t buf = lw(rec + kPortRecvBuffer);
    sb(buf + kRecvStatus, 0x00);
    sb(buf + kRecvIdentity, identity);
    uint32_t count = lbu(rec + kPortRecvCount);
    for (uint32_t i = kRecvData; i < count && i < kLogSize; ++i) {
      sb(buf + i, lbu(log + i));
      loop_edge(cpu, 6, 0x80081244);
    }
  }
  uint32_t seq = lbu(rec + kPortSeqState);
  if (lbu(log + 1) == 0 && !(seq == kSeqEnter && lw(rec + kPortSendHandler) == 0) &&
      lbu(rec + kPortHold) == 0) {
    call_slot(cpu, lib, kSlotReset, rec);
  } else if (lib_call(cpu, lib.seq_test, rec) == 0 && lbu(rec + kPortLastCmd) == 0 &&
             lbu(rec + kPortRetries) == 0 && type_changed) {
    call_slot(cpu, lib, kSlotReset, rec);
  }
  sb(rec + kPortRetries, 0);
  seq = lbu(rec + kPortSeqState);
  if (seq == kSeqIdle) {
    f.leave();
    return;
  }
  if (seq != kSeqNone && seq != kSeqEnter && seq != kSeqLeave && lbu(log) != kConfigIdentity) {
    call_slot(cpu, lib, kSlotReset, rec);
    seq = lbu(rec + kPortSeqState);
  }
  if (seq != kSeqNone && lbu(rec + kPortCmd) == 0) {
    f.leave();
    return;
  }
  if (seq == kSeqNone) {
    sb(rec + kPortState, kPortFound);
    sb(rec + kPortSeqState, kSeqEnter);
  } else if (seq == kSeqEnter) {
    sb(rec + kPortSeqIndex, 0);
    sb(rec + kPortSeqState, kSeqFirstStep);
  } else if (seq == kSeqLeave) {
    sb(rec + kPortSeqState, kSeqIdle);
  } else {
    uint32_t handler = lw(rec + kPortReceiveHandler);
    uint32_t add = handler != 0 ? call_at(cpu, handler, rec) : lib_call(cpu, lib.id_receive, rec);
    sb(rec + kPortSeqState, lbu(rec + kPortSeqState) + add);
  }
  f.leave();
}
TA_LIB_COPIES(pad::post_transfer, tamain_80081244, taos_8003f4e0, boot_80014d64, tamenu_800432f0, taend_80018c40);

// the built-in identification's command: status, current mode, entry sizes
void id_send(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = cpu->a0();
  switch (lbu(rec + kPortSeqState)) {
    case 2: lib_call(cpu, lib.prepare_status, rec); break;
    case 3: lib_call(cpu, lib.prepare_mode, rec, lbu(rec + kPortModeIndex)); break;
    case 4: lib_call(cpu, lib.prepare_entry, rec, lbu(rec + kPortSeqIndex)); break;
    default: break;
  }
  f.leave();
}
TA_LIB_COPIES(pad::id_send, tamain_800815bc, taos_8003f858, tamenu_80043668, taend_80018fb8, boot_800150dc);

// takes the built-in identification's answer; v0 = the step to the next
// state (0: the same command again); after the last entry size the tables
// are set up when they fit the record
void id_receive(CPU* cpu, const PadLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t v = 1;
  switch (lbu(rec + kPortSeqState)) {
    case 2:
      sb(rec + kPortModeCount, data_byte(rec, 1));
      sh(rec + kPortModeWord, 0);
      sb(rec + kPortModeIndex, data_byte(rec, 2));
      sb(rec + kPortActuatorTotal, data_byte(rec, 3));
      sw(rec + kPortEntryBytes, 0);
      sb(rec + kPortEntryCount, data_byte(rec, 4));
      break;
    case 3:
      sb(rec + kPortSeqIndex, 0);
      sh(rec + kPortModeWord, data_byte(rec, 2) * 256 + data_byte(rec, 3));
      break;
    case 4: {
      sw(rec + kPortEntryBytes, lw(rec + kPortEntryBytes) + 8 + entry_room(data_byte(rec, 2)));
      uint32_t index = (lbu(rec + kPortSeqIndex) + 1) & 0xFF;
      sb(rec + kPortSeqIndex, index);
      v = 0;
      if (index >= lbu(rec + kPortEntryCount)) {
        if (lib_call(cpu, lib.table_room, rec) > kTableRoom) {
          sb(rec + kPortSeqState, kSeqLeave);
          sb(rec + kPortState, kPortNoTables);
        } else {
          sb(rec + kPortSeqState, kSeqIdle);
          lib_call(cpu, lib.table_setup, rec, rec + kPortTableArea);
          sb(rec + kPortSeqState, kSeqFirstStep);
        }
      }
      break;
    }
    default: break;
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::id_receive, tamain_80081640, taos_8003f8dc, tamenu_800436ec, taend_8001903c, boot_80015160);

// lays the three tables out in the area a1 (from its first 4-byte boundary)
// and starts reading them; v0 = 0 when refused
void table_setup(CPU* cpu, const PadLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t area = cpu->s(1) = cpu->a1();
  uint32_t v = 0;
  if (area != 0 && lw(rec + kPortActuatorTable) == 0 && call_slot(cpu, lib, kSlotSeqTest, rec) == 0) {
    uint32_t base = (area + 3) & ~3u;
    sb(rec + kPortState, kPortReading);
    sb(rec + kPortSeqState, kSeqEnter);
    sw(rec + kPortSendHandler, lib.table_send_at);
    sw(rec + kPortReceiveHandler, lib.table_receive_at);
    sw(rec + kPortModeTable, base);
    sb(rec + kPortSeqIndex, 0);
    uint32_t actuators = base + mode_room(rec);
    sw(rec + kPortActuatorTable, actuators);
    sw(rec + kPortEntryTable, actuators + actuator_room(rec));
    v = 1;
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::table_setup, tamain_800817c4, taos_8003fa60, boot_800152e4, tamenu_80043870, taend_800191c0);

// the table reading's command: each mode, each actuator, each entry
void table_send(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = cpu->a0();
  uint32_t index = lbu(rec + kPortSeqIndex);
  switch (lbu(rec + kPortSeqState)) {
    case 2: lib_call(cpu, lib.prepare_mode, rec, index); break;
    case 3: lib_call(cpu, lib.prepare_actuator, rec, index); break;
    case 4:
      if (lbu(rec + kPortSeqBytesLeft) != 0)
        lib_call(cpu, lib.prepare_more, rec);
      else
        lib_call(cpu, lib.prepare_entry, rec, index);
      break;
    default: break;
  }
  f.leave();
}
TA_LIB_COPIES(pad::table_send, tamain_80081898, taos_8003fb34, tamenu_80043944, taend_80019294, boot_800153b8);

// takes the table reading's answer into the tables; v0 = the step to the
// next state; after the last entry the device is identified and leaves
// configuration mode
void table_receive(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  uint32_t rec = cpu->a0();
  uint32_t index = lbu(rec + kPortSeqIndex);
  uint32_t v = 1;
  switch (lbu(rec + kPortSeqState)) {
    case 2:
      sh(lw(rec + kPortModeTable) + 2 * index, data_byte(rec, 2) * 256 + data_byte(rec, 3));
      index = (index + 1) & 0xFF;
      sb(rec + kPortSeqIndex, index);
      if (index >= lbu(rec + kPortModeCount))
        sb(rec + kPortSeqIndex, 0);
      else
        v = 0;
      break;
    case 3: {
      uint32_t e = lw(rec + kPortActuatorTable) + kActuatorEntrySize * index;
      sb(e + 0, data_byte(rec, 2));
      sb(e + 1, data_byte(rec, 3) & 0x7F);
      sb(e + 2, data_byte(rec, 4));
      sb(e + 3, data_byte(rec, 5));
      sb(e + 4, data_byte(rec, 3) >> 7);
      index = (index + 1) & 0xFF;
      sb(rec + kPortSeqIndex, index);
      if (index >= lbu(rec + kPortActuatorTotal)) {
        sb(rec + kPortSeqIndex, 0);
        sb(rec + kPortSeqBytesLeft, 0);
      } else {
        v = 0;
      }
      break;
    }
    case 4: {
      uint32_t table = lw(rec + kPortEntryTable);
      uint32_t h = table + 8 * index;
      uint32_t first, count;
      if (lbu(rec + kPortSeqBytesLeft) == 0) {
        uint32_t size = data_byte(rec, 2);
        sb(rec + kPortSeqBytesLeft, size);
        sb(h + kEntrySize, size);
        uint32_t data;
        if (index == 0) {
          data = table + 8 * lbu(rec + kPortEntryCount);
        } else {
          uint32_t prev = h - 8;
          data = lw(prev + kEntryData) + entry_room(lbu(prev + kEntrySize));
        }
        sw(h + kEntryData, data);
        sw(lib.copy_ptr, data);
        first = 3;
        count = 3;
      } else {
        first = 0;
        count = 6;
      }
      for (uint32_t k = 0; k < count && lbu(rec + kPortSeqBytesLeft) > 0; ++k) {
        uint32_t to = lw(lib.copy_ptr);
        sb(to, data_byte(rec, first + k));
        sw(lib.copy_ptr, to + 1);
        sb(rec + kPortSeqBytesLeft, lbu(rec + kPortSeqBytesLeft) - 1);
        loop_edge(cpu, 12, 0x80081940);
      }
      v = 0;
      if (lbu(rec + kPortSeqBytesLeft) == 0) {
        index = (index + 1) & 0xFF;
        sb(rec + kPortSeqIndex, index);
        if (index < lbu(rec + kPortEntryCount)) {
          sb(rec + kPortSeqBytesLeft, 0);
        } else {
          sb(rec + kPortState, kPortIdentified);
          sb(rec + kPortSeqState, kSeqLeave);
        }
      }
      break;
    }
    default: break;
  }
  ret(cpu, v);
}
TA_LIB_COPIES(pad::table_receive, tamain_80081940, taos_8003fbdc, tamenu_800439ec, taend_8001933c, boot_80015460);

}  // namespace pad

// v0 = 0 when record a0 takes a new command sequence: its device takes
// actuator commands and no sequence runs
void tamain_80081570(CPU* cpu) {
  charge(cpu, 8);
  uint32_t rec = cpu->a0();
  ret(cpu, lhu(rec + kPortModeWord) != 0 && lbu(rec + kPortSeqState) == kSeqIdle ? 0 : 1);
}
TA_COPIES(PadLib::seq_test, tamain_80081570, taos_8003f80c, tamenu_8004361c, taend_80018f6c, boot_80015090);

// v0 = the room record a0's three tables need
void tamain_8008178c(CPU* cpu) {
  charge(cpu, 14);
  uint32_t rec = cpu->a0();
  ret(cpu, mode_room(rec) + actuator_room(rec) + lw(rec + kPortEntryBytes) + 4);
}
TA_COPIES(PadLib::table_room, tamain_8008178c, taos_8003fa28, tamenu_80043838, taend_80019188, boot_800152ac);

// prepares configuration mode on (a1 = 1) or off (0)
void tamain_80081e4c(CPU* cpu) {
  charge(cpu, 6);
  prepare(cpu->a0(), kCmdConfig, cpu->a1());
}
TA_COPIES(PadLib::prepare_config, tamain_80081e4c, taos_800400e8, tamenu_80043ef8, taend_80019848, boot_8001596c);

// prepares the status query
void tamain_80081e6c(CPU* cpu) {
  charge(cpu, 4);
  prepare_bare(cpu->a0(), 0x45);
}
TA_COPIES(PadLib::prepare_status, tamain_80081e6c, taos_80040108, tamenu_80043f18, taend_80019868, boot_8001598c);

// prepares the query of mode a1
void tamain_80081e80(CPU* cpu) {
  charge(cpu, 6);
  prepare(cpu->a0(), 0x4C, cpu->a1());
}
TA_COPIES(PadLib::prepare_mode, tamain_80081e80, taos_8004011c, tamenu_80043f2c, taend_8001987c, boot_800159a0);

// prepares the query of actuator a1
void tamain_80081ea0(CPU* cpu) {
  charge(cpu, 6);
  prepare(cpu->a0(), 0x46, cpu->a1());
}
TA_COPIES(PadLib::prepare_actuator, tamain_80081ea0, taos_8004013c, tamenu_80043f4c, taend_8001989c, boot_800159c0);

// prepares the query of entry a1
void tamain_80081ec0(CPU* cpu) {
  charge(cpu, 6);
  prepare(cpu->a0(), 0x47, cpu->a1());
}
TA_COPIES(PadLib::prepare_entry, tamain_80081ec0, taos_8004015c, tamenu_80043f6c, taend_800198bc, boot_800159e0);

// prepares the query of an entry's next six bytes
void tamain_80081ee0(CPU* cpu) {
  charge(cpu, 4);
  prepare_bare(cpu->a0(), 0x4B);
}
TA_COPIES(PadLib::prepare_more, tamain_80081ee0, taos_8004017c, tamenu_80043f8c, taend_800198dc, boot_80015a00);
