// The controller module: starts and stops the controller library with its
// two receive buffers, and once per frame takes a stable copy of them, finds
// which of up to eight pads are present (two ports, each possibly with a
// four-way adapter) and hands the actuator output the game asked for on.
#include "game/common/sdk/pad/pad_module.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kKindSwitch = 1;  // an on/off motor and a switch value

uint32_t slot_record(uint32_t state, uint32_t slot) {
  return state + kCtlSlots + kPadSlotSize * slot;
}

}  // namespace

namespace pad {

// starts the module: its state cleared, the library started with both
// buffers and polling
void module_start(CPU* cpu, const PadModule& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->memset, lib.state, 0, kCtlSize);
  lib_call(cpu, lib.pad->start, lib.buffers, lib.buffers + kBufferSize);
  lib_call(cpu, lib.pad->enable);
  f.leave();
}
TA_LIB_COPIES(pad::module_start, tamain_8007a39c, taos_8003a6d0, tamenu_8004068c, taend_80015e34, boot_80012e98);

// stops the module's library
void module_stop(CPU* cpu, const PadModule& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.pad->stop);
  f.leave();
}
TA_LIB_COPIES(pad::module_stop, tamain_8007a6d0, taos_8003aa24, tamenu_80040934, boot_80012f44, taend_80015f8c);

// asks for actuator output a1, a2 on slot a0
void request_output(CPU* cpu, const PadModule& lib) {
  charge(cpu, 8);
  uint32_t r = slot_record(lib.state, cpu->a0());
  sb(r + kPadSlotWant0, cpu->a1());
  sb(r + kPadSlotWant1, cpu->a2());
  sb(r + kPadSlotPending, 1);
}
TA_LIB_COPIES(pad::request_output, tamain_8007a730);

// v0 = the address of slot a0's data in the frame's copy (behind an
// adapter, its position's sub-record)
void slot_data(CPU* cpu, const PadModule& lib) {
  charge(cpu, 10);
  uint32_t slot = cpu->a0();
  uint32_t base = lib.copy + kBufferSize * (slot >> 2);
  if ((lbu(base + kRecvIdentity) >> 4) == 8) base += kRecvData + kAdapterSub * (slot & 3);
  ret(cpu, base);
}
TA_LIB_COPIES(pad::slot_data, tamain_8007a7b4, taos_8003ab58, tamenu_8004124c, taend_8001604c);

// the frame's update: the buffers copied, the ports scanned, the presence
// and its changes kept, and each present slot's type byte counted
void update(CPU* cpu, const PadModule& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t st = lib.state;
  lib_call(cpu, lib.clib->memcpy, lib.copy, lib.buffers, 2 * kBufferSize);
  lib_call(cpu, lib.clib->memset, st + kCtlTypeCounts, 0, 16);
  uint32_t mask = cpu->s(0) = lib_call(cpu, lib.scan, st);
  sw(st + kCtlChanged, mask ^ lw(st + kCtlPresence));
  sw(st + kCtlPresence, mask);
  for (uint32_t s = 0; s < 8; ++s) {
    cpu->s(1) = s;
    uint32_t type = 0;
    if (mask & (1u << s)) {
      type = lbu(lib_call(cpu, lib.slot_data, s) + kRecvIdentity);
      uint32_t counter = st + kCtlTypeCounts + (type >> 4);
      sb(counter, lbu(counter) + 1);
    }
    sb(st + kCtlTypes + s, type);
    loop_edge(cpu, 14, 0x8007a924);
  }
  f.leave();
}
TA_LIB_COPIES(pad::update, tamain_8007a924, taos_8003acc8, tamenu_80041074, taend_800161bc);

// refreshes slot a2's record from the library's state for pad id a1 and
// hands its pending output on; v0 = 1 << slot, 0 when no pad is there
void refresh(CPU* cpu, const PadModule& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t id = cpu->s(0) = cpu->a1();
  uint32_t slot = cpu->s(1) = cpu->a2();
  uint32_t r = cpu->s(2) = slot_record(cpu->a0(), slot);
  uint32_t state = lib_call(cpu, lib.pad->port_state, id) & 0xFF;
  sb(r + kPadSlotState, state);
  if (state == 2)
    sb(r + kPadSlotKind, kKindSwitch);
  else if (state == 6)
    sb(r + kPadSlotKind, lib_call(cpu, lib.pad->actuator_info, id, uint32_t(-1), 0));
  else if (state == 0)
    sb(r + kPadSlotKind, 0);
  if (lbu(r + kPadSlotPending) != 0) {
    uint32_t b0 = lbu(r + kPadSlotWant0), b1 = lbu(r + kPadSlotWant1);
    if (lbu(r + kPadSlotKind) == kKindSwitch) {
      b1 = b0 != 0 ? b0 : b1 >= 97 ? 1 : 0;
      b0 = 0x40;
    }
    sb(r + kPadSlotSent0, b0);
    sb(r + kPadSlotSent1, b1);
    lib_call(cpu, lib.pad->set_output, id, r + kPadSlotSent0, 2);
    state = lbu(r + kPadSlotState);
    if (state == 6 && lib.align_table == 0)
      rt_fatal("controller module: slot %u asks for actuator alignment, but this executable's "
               "alignment table has no known place", slot);
    if (state == 2 || state == 0 || (state == 6 && lib_call(cpu, lib.pad->align, id, lib.align_table) != 0))
      sb(r + kPadSlotPending, 0);
  }
  uint32_t v = lbu(r + kPadSlotState) == 0 ? 0 : 1u << slot;
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::refresh, tamain_8007b780, taos_8003ba90, tamenu_8004169c, taend_80016580);

// v0 = the presence mask of both ports, each present pad's slot refreshed
void scan(CPU* cpu, const PadModule& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t st = cpu->s(0) = cpu->a0();
  uint32_t mask = cpu->s(2) = 0;
  for (uint32_t p = 0; p < 2; ++p) {
    cpu->s(1) = p;
    sb(slot_record(st, 4 * p) + kPadSlotState, 0);
    uint32_t buf = lib.copy + kBufferSize * p;
    if (lbu(buf + kRecvStatus) == 0) {
      mask |= 1u << (8 + p);
      if ((lbu(buf + kRecvIdentity) >> 4) == 8) {
        mask |= 1u << (10 + p);
        for (uint32_t k = 0; k < 4; ++k) {
          cpu->s(3) = k;
          mask |= lib_call(cpu, lib.refresh, st, 16 * p + k, 4 * p + k);
          loop_edge(cpu, 10, 0x8007b8dc);
        }
      } else {
        mask |= lib_call(cpu, lib.refresh, st, 16 * p, 4 * p);
      }
    }
    loop_edge(cpu, 16, 0x8007b8dc);
  }
  f.leave();
  ret(cpu, mask);
}
TA_LIB_COPIES(pad::scan, tamain_8007b8dc, taos_8003bbec, tamenu_800417f8, taend_800166dc);

}  // namespace pad
