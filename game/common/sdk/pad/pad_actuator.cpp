// The pads' actuators and the calls the game makes: its output bytes and
// alignment table per port, the queries of a port's state and actuators, the
// alignment command sequence, and the enables that decide in each transfer
// which output bytes go out under the power shared by all ports.
#include "game/common/sdk/bios/bios_call.h"
#include "game/common/support/case_table.h"
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kAlignCommand = 0x4D;
constexpr uint32_t kDigitalCost = 10;
constexpr uint32_t kActuatorItems = 5;
constexpr uint32_t kActuatorCaseBytes = 12;  // the query's cases, one per entry byte

// The entry of actuator t of record rec.
uint32_t actuator_entry(uint32_t rec, uint32_t t) {
  return lw(rec + kPortActuatorTable) + kActuatorEntrySize * t;
}

// The query's table of five case addresses: the record's, or where it names
// none, the table of the executable's data that holds the five cases.
uint32_t actuator_cases_of(const PadLib& lib) {
  if (lib.actuator_cases != 0) return lib.actuator_cases;
  return find_case_table("the actuator query's cases", lib.actuator_first_case,
                         {0, kActuatorCaseBytes, 2 * kActuatorCaseBytes, 3 * kActuatorCaseBytes,
                          4 * kActuatorCaseBytes},
                         lib.data_first, lib.data_end);
}

}  // namespace

namespace pad {

// computes record a0's actuator enables for this transfer: a described
// device's actuators in number order while the power of the vertical blank
// stays within 60, a digital pad's pair of bytes, or everything
void enables(CPU* cpu, const PadLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  if (lib.bios_via_stubs) {
    lib_call(cpu, lib.bios_clear, rec + kPortEnable, kOutputBytes);
  } else {
    cpu->a0() = rec + kPortEnable;
    cpu->a1() = kOutputBytes;
    cpu->ra() = kCallRa;
    bios_jump(cpu, 0x8007fc88, 0xA0, 0x28);
  }
  uint32_t mode_word = lhu(rec + kPortModeWord);
  uint32_t data = lw(rec + kPortActuatorData);
  uint32_t have = lbu(rec + kPortActuatorBytes);
  uint32_t type = lbu(rec + kPortDeviceType);
  if (mode_word != 0 && data != 0) {
    uint32_t n = have > kOutputBytes ? kOutputBytes : have;
    uint32_t total = lbu(rec + kPortActuatorTotal);
    for (uint32_t t = 0; t < total; ++t) {
      uint32_t e = actuator_entry(rec, t);
      uint32_t mask = lbu(e + kActuatorBytes) != 0 ? 0xFF : 0x01;
      bool on = false;
      for (uint32_t i = 0; i < n && !on; ++i)
        on = lbu(rec + kPortAlignment + i) == t && (lbu(data + i) & mask) != 0;
      if (on) {
        uint32_t p = lbu(e + kActuatorCost) + lw(lib.power);
        if (p <= kPowerLimit) {
          sw(lib.power, p);
          for (uint32_t i = 0; i < n; ++i)
            if (lbu(rec + kPortAlignment + i) == t) sb(rec + kPortEnable + i, 1);
        }
      }
      loop_edge(cpu, 30, 0x8007fc88);
    }
  } else if ((type == 4 || type == 5 || type == 7) && mode_word == 0 && have >= 2) {
    if ((lbu(data) & 0xC0) == 0x40 && (lbu(data + 1) & 1) != 0 && lw(lib.power) + kDigitalCost <= kPowerLimit) {
      sb(rec + kPortEnable + 1, 1);
      sb(rec + kPortEnable + 0, 1);
      sw(lib.power, lw(lib.power) + kDigitalCost);
    }
  } else if (type == 3) {
    sb(rec + kPortEnable, 1);
  } else if (mode_word == 0) {
    for (uint32_t i = kOutputBytes; i-- > 0;) sb(rec + kPortEnable + i, 1);
  }
  f.leave();
}
TA_LIB_COPIES(pad::enables, tamain_8007fc88, taos_8003df24, tamenu_80041d34, taend_80017684, boot_800137a8);

// v0 = the state of port a0 for the game: 0 nothing, 1 being identified,
// 2 identified without tables, 4 reading tables, 6 identified; a busy
// device reports 1 or 4
void port_state(CPU* cpu, const PadLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = call_slot(cpu, lib, kSlotPortRecord, cpu->a0());
  uint32_t s = lbu(rec + kPortState);
  bool idle = lbu(rec + kPortCmd) == 0 && lbu(rec + kPortLastCmd) == 0 &&
              (lw(rec + kPortOwner) == rec || lbu(rec + kPortLinkedBusy) == 0) &&
              lbu(lw(rec + kPortRecvBuffer) + kRecvStatus) == 0x00;
  if (!idle) s = s == 2 || s == 3 ? 1 : s == 6 ? 4 : s;
  f.leave();
  ret(cpu, s);
}
TA_LIB_COPIES(pad::port_state, tamain_8008000c, taos_8003e2a8, tamenu_800420b8, taend_80017a08);

// v0 = port a0's number of actuators (a1 < 0), or item a2 (1-5) of
// actuator a1's entry, 0 for an actuator or item out of range
void actuator_info(CPU* cpu, const PadLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t t = cpu->s(0) = cpu->a1();
  uint32_t item = cpu->s(1) = cpu->a2();
  uint32_t rec = call_slot(cpu, lib, kSlotPortRecord, cpu->a0());
  uint32_t total = lbu(rec + kPortActuatorTotal);
  uint32_t v = 0;
  if (int32_t(t) < 0) {
    v = total;
  } else if (t < total && item - 1 < kActuatorItems) {
    uint32_t e = actuator_entry(rec, t);
    uint32_t target = lw(actuator_cases_of(lib) + 4 * (item - 1));
    uint32_t k = (target - lib.actuator_first_case) / kActuatorCaseBytes;
    if (target - lib.actuator_first_case != k * kActuatorCaseBytes || k >= kActuatorItems) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
    v = lbu(e + k);  // case k gives byte k of the entry
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::actuator_info, tamain_800801c4, taos_8003e460, tamenu_80042270, taend_80017bc0);

// asks port a0 to align its actuators by the game's table a1; v0 = 1 when
// the sequence starts
void align(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  uint32_t rec = call_slot(cpu, lib, kSlotPortRecord, cpu->a0());
  lib_call(cpu, lib.align_start, rec, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(pad::align, tamain_80080340, taos_8003e5dc, tamenu_800423ec, taend_80017d3c);

// gives port a0 the game's a2 actuator output bytes at a1
void set_output(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  uint32_t rec = call_slot(cpu, lib, kSlotPortRecord, cpu->a0());
  lib_call(cpu, lib.output_bytes, rec, cpu->s(0), cpu->s(1));
  f.leave();
}
TA_LIB_COPIES(pad::set_output, tamain_800803c0, taos_8003e65c, tamenu_8004246c, taend_80017dbc);

// starts record a0's alignment sequence with the table a1 when it takes a
// new sequence; v0 = 1 when it does
void align_start(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t table = cpu->s(1) = cpu->a1();
  uint32_t v = 0;
  if (call_slot(cpu, lib, kSlotSeqTest, rec) == 0) {
    sb(rec + kPortSeqState, kSeqEnter);
    sw(rec + kPortSendHandler, lib.align_send_at);
    sw(rec + kPortAlignRequest, table);
    sw(rec + kPortReceiveHandler, lib.align_receive_at);
    v = 1;
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::align_start, tamain_80081bb4, taos_8003fe50, tamenu_80043c60, taend_800195b0);

}  // namespace pad

// record a0's actuator output: a2 bytes at a1
void tamain_800815a0(CPU* cpu) {
  charge(cpu, 3);
  sw(cpu->a0() + kPortActuatorData, cpu->a1());
  sb(cpu->a0() + kPortActuatorBytes, cpu->a2());
}
TA_COPIES(PadLib::output_bytes, tamain_800815a0, taos_8003f83c, tamenu_8004364c, taend_80018f9c);

// the alignment sequence's command: the game's six table bytes
void tamain_80081c1c(CPU* cpu) {
  charge(cpu, 5);
  uint32_t rec = cpu->a0();
  sb(rec + kPortCmd, kAlignCommand);
  sb(rec + kPortCmdLength, kOutputBytes);
  sw(rec + kPortCmdData, lw(rec + kPortAlignRequest));
}
TA_COPIES(tamain_80081c1c, taos_8003feb8, tamenu_80043cc8, taend_80019618);

// takes the alignment: each actuator gets the output bytes the game gave
// it when they are as many as it needs, else none; v0 = 0
void tamain_80081c38(CPU* cpu) {
  charge(cpu, 10);
  uint32_t rec = cpu->a0();
  uint32_t table = lw(rec + kPortAlignRequest);
  uint32_t total = lbu(rec + kPortActuatorTotal);
  for (uint32_t t = 0; t < total; ++t) {
    uint32_t c = 0;
    for (uint32_t i = 0; i < kOutputBytes; ++i) c += lbu(table + i) == t ? 1 : 0;
    uint32_t need = lbu(actuator_entry(rec, t) + kActuatorBytes);
    if (need == 0) need = 1;
    for (uint32_t i = 0; i < kOutputBytes; ++i) {
      if (lbu(table + i) != t) continue;
      if (c < need) {
        sb(rec + kPortAlignment + i, 0xFF);
        c -= 1;
      } else {
        sb(rec + kPortAlignment + i, t);
      }
    }
    loop_edge(cpu, 40, 0x80081c38);
  }
  sb(rec + kPortSeqState, kSeqLeave);
  ret(cpu, 0);
}
TA_COPIES(tamain_80081c38, taos_8003fed4, tamenu_80043ce4, taend_80019634);
