// Decoding of one pad's data into PadInput once per frame: the buttons held
// (active high), pressed and released since the last decode, and the
// auto-repeat events of each button with its own delay and period.
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_module.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kHeldLevel = 104;  // a pressure byte counts as held from here

// The pressure bytes of a type-2 device and the buttons they stand for.
constexpr struct {
  uint32_t at, bit;
} kPressure[] = {{5, 0x4000}, {6, 0x8000}, {7, 0x0400}};

bool valid(uint32_t data) {
  if (data == 0 || lbu(data + kRecvStatus) != 0) return false;
  uint32_t type = lbu(data + kRecvIdentity) >> 4;
  return type != 1 && type != 3 && type != 6;
}

}  // namespace

namespace pad {

// prepares record a0: no edges, every button's repeat entry the default
void input_prepare(CPU* cpu, const PadModule& lib) {
  charge(cpu, 10);
  uint32_t rec = cpu->a0();
  for (uint32_t at = 0; at < kPadRepeats; at += 2) sh(rec + at, 0);
  uint32_t entry = lw(lib.repeat_default);
  for (uint32_t i = 0; i < kButtons; ++i) {
    uint32_t e = rec + kPadRepeats + kRepeatSize * i;  // 16-bit aligned only
    sh(e, entry);
    sh(e + 2, entry >> 16);
    loop_edge(cpu, 4, 0x8007a754);
  }
}
TA_LIB_COPIES(pad::input_prepare, tamain_8007a754, taos_8003aaf8, tamenu_80041198, taend_80015fec);

// decodes one frame of the pad data at a1 (0: none) into record a0
void input_decode(CPU* cpu, const PadModule& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t rec = cpu->s(0) = cpu->a0();
  uint32_t data = cpu->s(1) = cpu->a1();
  uint32_t held = 0;
  if (valid(data)) {
    held = ~lhu(data + kRecvData) & 0xFFFF;
    if ((lbu(data + kRecvIdentity) >> 4) == 2)
      for (const auto& p : kPressure)
        if (lbu(data + p.at) >= kHeldLevel) held |= p.bit;
    lib_call(cpu, lib.edge_update, rec, held);
  } else {
    lib_call(cpu, lib.input_clear, rec);
  }
  cpu->s(2) = held;
  uint32_t events = cpu->s(3) = 0;
  for (uint32_t i = 0; i < kButtons; ++i) {
    uint32_t bit = 1u << i;
    if (lib_call(cpu, lib.repeat_step, rec + kPadRepeats + kRepeatSize * i, held & bit) != 0) events |= bit;
    loop_edge(cpu, 12, 0x8007a7f4);
  }
  sh(rec + kPadRepeat, events);
  f.leave();
}
TA_LIB_COPIES(pad::input_decode, tamain_8007a7f4, taos_8003ab98, tamenu_8004128c, taend_8001608c);

}  // namespace pad

// clears record a0's edge mask and its held, pressed and released buttons
void tamain_8007b6ec(CPU* cpu) {
  charge(cpu, 5);
  uint32_t rec = cpu->a0();
  sh(rec + kPadEdgeMask, 0);
  sh(rec + kPadHeld, 0);
  sh(rec + kPadPressed, 0);
  sh(rec + kPadReleased, 0);
}
TA_COPIES(PadModule::input_clear, tamain_8007b6ec, taos_8003b9fc, tamenu_80041918, taend_800164ec);

// record a0's buttons held now (a1): pressed and released against the
// previous decode, unless the previous decode had no valid data
void tamain_8007b700(CPU* cpu) {
  charge(cpu, 12);
  uint32_t rec = cpu->a0(), held = cpu->a1() & 0xFFFF;
  uint32_t m = lhu(rec + kPadEdgeMask), h = lhu(rec + kPadHeld);
  sh(rec + kPadEdgeMask, 0xFFFF);
  sh(rec + kPadHeld, held);
  sh(rec + kPadPressed, held & m & ~h);
  sh(rec + kPadReleased, h & ~held & m);
}
TA_COPIES(PadModule::edge_update, tamain_8007b700, taos_8003ba10, tamenu_8004192c, taend_80016500);

// one button's auto-repeat (entry a0, a1 nonzero while held): an event at
// the first delay's frame, then every period; v0 = -1 for an event
void tamain_8007b734(CPU* cpu) {
  charge(cpu, 12);
  uint32_t e = cpu->a0();
  if (cpu->a1() == 0) {
    sh(e + kRepeatCount, 0);
    ret(cpu, 0);
    return;
  }
  uint32_t first = lbu(e + kRepeatDelay), period = lbu(e + kRepeatPeriod);
  uint32_t c = lhu(e + kRepeatCount) + 1;
  uint32_t v = 0;
  if (c == first) {
    v = 0xFFFFFFFF;
  } else if (c == first + period) {
    c = first;
    v = 0xFFFFFFFF;
  }
  sh(e + kRepeatCount, c);
  ret(cpu, v);
}
TA_COPIES(PadModule::repeat_step, tamain_8007b734, taos_8003ba44, tamenu_80041960, taend_80016534);
