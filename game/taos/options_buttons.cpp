// The options' button assignment page: both players at once put the
// buttons of their controller's class on the functions of their list. A
// button never serves two functions: the function that held it takes the
// one the target gave up. Left and right change the steering assignment and
// class 1's analog mode of the two analog-capable functions.
#include "game/taos/controller_setup.h"
#include "runtime/guest.h"

namespace {

// The slots rows 3..10 change, and the order in which a pressed button's
// old holder is searched for.
constexpr uint32_t kFirstSlotRow = 3, kSlotRows = 8, kLastRow = 10;
constexpr uint8_t kRowSlot[kSlotRows] = {3, 4, 5, 8, 6, 7, 0, 1};
constexpr uint8_t kHolderOrder[kSlotRows] = {3, 4, 5, 8, 6, 7, 0, 1};

// Each class dispatches a row to its slot through a jump table of the
// executable's data; the targets in row order.
struct ClassRows {
  uint32_t table;
  uint32_t targets[kSlotRows];
};
constexpr ClassRows kDigitalRows = {0x8004c66c, {0x800248b0, 0x800248c8, 0x800248e0, 0x800248f8,
                                                 0x80024910, 0x80024928, 0x80024940, 0x80024958}};
constexpr ClassRows kAnalogRows = {0x8004c68c, {0x80024d8c, 0x80024dd0, 0x80024e14, 0x80024e28,
                                                0x80024e3c, 0x80024e50, 0x80024e64, 0x80024e78}};
constexpr ClassRows kWheelRows = {0x8004c6ac, {0x8002506c, 0x80025098, 0x800250c4, 0x800250dc,
                                               0x800250f4, 0x8002510c, 0x80025124, 0x8002513c}};

// Class 2 keeps cross, square and L1 on its analog-capable slots as the
// analog buttons' channels.
uint32_t wheel_code(uint32_t button) {
  switch (button) {
    case 14: return 17;
    case 15: return 18;
    case 10: return 19;
    default: return button;
  }
}
uint32_t wheel_button(uint32_t code) {
  switch (code) {
    case 17: return 14;
    case 18: return 15;
    case 19: return 10;
    default: return code;
  }
}
bool analog_slot(uint32_t slot) { return slot == kSlotAnalogA || slot == kSlotAnalogB; }

// Class 1's analog mode is on while slot 3 holds an analog code.
bool mode_on(uint32_t block) { return lbu(block + kSlotAnalogA) >= kAnalogCode; }

// Switches class 1's analog mode off: both slots back from their nibbles.
void mode_off(uint32_t block) {
  uint32_t kept = lbu(block + kAnalogKept);
  sb(block + kAnalogMode, 0);
  sb(block + kSlotAnalogA, kept >> 4);
  sb(block + kSlotAnalogB, kept & 15);
}

// Gives `old` to the first slot, in the holder order, that holds `button`.
void hand_on(CPU* cpu, uint32_t cls, uint32_t button, uint32_t old, uint32_t block) {
  charge(cpu, 6);
  bool kept_nibbles = cls == kClassAnalog && mode_on(block);
  for (uint32_t slot : kHolderOrder) {
    loop_edge(cpu, 6, 0x8002479c);
    if (analog_slot(slot) && kept_nibbles) {
      uint32_t kept = lbu(block + kAnalogKept);
      uint32_t shift = slot == kSlotAnalogA ? 4 : 0;
      if (((kept >> shift) & 15) == button) {
        sb(block + kAnalogKept, (kept & ~(15u << shift)) | (old & 15) << shift);
        return;
      }
    } else if (analog_slot(slot) && cls == kClassWheel) {
      if (lbu(block + slot) == wheel_code(button)) {
        sb(block + slot, wheel_code(old));
        return;
      }
    } else if (lbu(block + slot) == button) {
      sb(block + slot, old);
      return;
    }
  }
}

// Puts `button` on `row` of the class's block; v0 = 1 when the row takes a
// button, else 0. A table entry that names none of the row bodies is a jump
// there. The old code is handed on by the class's routine.
void assign(CPU* cpu, uint32_t cls, const ClassRows& rows, NativeFn& hand_on_slot) {
  charge(cpu, 10);
  uint32_t row = cpu->a0(), button = cpu->a1(), block = cpu->a2();
  if (row - kFirstSlotRow >= kSlotRows) {
    ret(cpu, 0);
    return;
  }
  uint32_t target = lw(rows.table + 4 * (row - kFirstSlotRow));
  uint32_t slot = kClassSlots;
  for (uint32_t i = 0; i < kSlotRows; ++i)
    if (rows.targets[i] == target) slot = kRowSlot[i];
  if (slot == kClassSlots) {
    rt_jump(cpu, target);
    return;
  }
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  if (cls == kClassAnalog && analog_slot(slot) && mode_on(block)) mode_off(block);
  uint32_t old = lbu(block + slot);
  if (cls == kClassWheel && analog_slot(slot)) old = wheel_button(old);
  ta_call(cpu, hand_on_slot, kCallRa, button, old, block);
  sb(block + slot, cls == kClassWheel && analog_slot(slot) ? wheel_code(button) : button);
  f.leave();
  ret(cpu, 1);
}

}  // namespace

// restores the class a1's default slots in the ControllerSetup a0 (class 3:
// nothing)
void taos_800246c0(CPU* cpu) {
  charge(cpu, 8);
  uint32_t setup = cpu->a0(), from, to;
  switch (cpu->a1()) {
    case kClassDigital: from = kDefaultsDigital, to = setup + kSetupDigital; break;
    case kClassAnalog: from = kDefaultsAnalog, to = setup + kSetupAnalog; break;
    case kClassWheel: from = kDefaultsWheel, to = setup + kSetupWheel; break;
    default: return;
  }
  for (uint32_t i = 0; i < kClassSlots; ++i, loop_edge(cpu, 4, 0x800246c0)) sb(to + i, lbu(from + i));
}

// class 0: the slot that held the button a0 gets the code a1 (block a2)
void taos_8002479c(CPU* cpu) { hand_on(cpu, kClassDigital, cpu->a0(), cpu->a1(), cpu->a2()); }

// class 0: puts the button a1 on row a0 of the block a2; v0 = 1 when done
void taos_80024860(CPU* cpu) { assign(cpu, kClassDigital, kDigitalRows, TA_SLOT(taos_8002479c)); }

// class 1, left (a1 = -1) or right (-2) on row a0 of the block a2: the
// steering cycle on row 2, the analog mode of slots 3 and 4 on rows 3 and 4;
// v0 = 1 for those rows
void taos_800249a8(CPU* cpu) {
  charge(cpu, 12);
  uint32_t row = cpu->a0(), block = cpu->a2();
  bool right = cpu->a1() == 0xFFFFFFFEu;
  if (row == 2) {
    uint32_t steer = lbu(block + kSlotSteer), next;
    switch (steer) {
      case 16: next = right ? 7 : 18; break;
      case 7: next = right ? 18 : 16; break;
      case 18: next = right ? 16 : 7; break;
      default: next = 18; break;
    }
    sb(block + kSlotSteer, next);
    ret(cpu, 1);
    return;
  }
  if (row != 3 && row != 4) {
    ret(cpu, 0);
    return;
  }
  uint32_t mode;
  if (!mode_on(block)) {
    sb(block + kAnalogKept, lbu(block + kSlotAnalogA) << 4 | lbu(block + kSlotAnalogB));
    mode = right ? 1 : kAnalogModes;
  } else {
    mode = lbu(block + kAnalogMode);
    mode = (right ? mode + 1 : mode - 1) & 0xFF;
    if (mode == kAnalogModes + 1) mode = 0;
  }
  if (mode == 0) {
    mode_off(block);
    ret(cpu, 1);
    return;
  }
  sb(block + kAnalogMode, mode);
  uint32_t code = lbu(kModeCodes + mode);
  sb(block + kSlotAnalogA, code);
  sb(block + kSlotAnalogB, code);
  for (uint32_t i = 0; i < 2; ++i) {
    sb(block + kAnalogPairA + i, lbu(kModePairsA + 2 * mode + i));
    sb(block + kAnalogPairB + i, lbu(kModePairsB + 2 * mode + i));
  }
  ret(cpu, 1);
}

// class 1: the slot that held the button a0 gets the code a1 (block a2);
// with the analog mode on, the kept slots 3 and 4 stand for theirs
void taos_80024c2c(CPU* cpu) { hand_on(cpu, kClassAnalog, cpu->a0(), cpu->a1(), cpu->a2()); }

// class 1: puts the button a1 on row a0 of the block a2, switching the
// analog mode off first on rows 3 and 4; v0 = 1 when done
void taos_80024d3c(CPU* cpu) { assign(cpu, kClassAnalog, kAnalogRows, TA_SLOT(taos_80024c2c)); }

// class 2, left or right on row a0 of the block a2: the steering between
// channel 0 and the left direction; v0 = 1 for row 2
void taos_80024ec4(CPU* cpu) {
  charge(cpu, 6);
  uint32_t block = cpu->a2();
  if (cpu->a0() != 2) {
    ret(cpu, 0);
    return;
  }
  sb(block + kSlotSteer, lbu(block + kSlotSteer) == 16 ? 7 : 16);
  ret(cpu, 1);
}

// class 2: the slot that held the button a0 gets the code a1 (block a2),
// as analog codes on slots 3 and 4
void taos_80024f0c(CPU* cpu) { hand_on(cpu, kClassWheel, cpu->a0(), cpu->a1(), cpu->a2()); }

// class 2: puts the button a1 on row a0 of the block a2; v0 = 1 when done
void taos_8002501c(CPU* cpu) { assign(cpu, kClassWheel, kWheelRows, TA_SLOT(taos_80024f0c)); }

// the button newly pressed on the controller record a0: with start held a
// direction as its code, else -1 left, -2 right or a button's code; 0 for
// none. A later test wins.
void taos_8002518c(CPU* cpu) {
  charge(cpu, 30);
  uint32_t rec = cpu->a0();
  uint32_t held = lhu(rec + kPadDown), pressed = lhu(rec + kPadPressed);
  struct Test {
    uint32_t bit, code;
  };
  static constexpr Test kWithStart[] = {{kBtnUp, 4}, {kBtnDown, 6}, {kBtnLeft, 7}, {kBtnRight, 5}};
  static constexpr Test kPlain[] = {{kBtnLeft, 0xFFFFFFFFu}, {kBtnRight, 0xFFFFFFFEu}, {kBtnTriangle, 12},
                                    {kBtnSquare, 15},        {kBtnCross, 14},          {kBtnCircle, 13},
                                    {kBtnL1, 10},            {kBtnL2, 8},              {kBtnR1, 11},
                                    {kBtnR2, 9}};
  uint32_t code = 0;
  if (held & kBtnStart) {
    for (const Test& t : kWithStart)
      if (pressed & t.bit) code = t.code;
  } else {
    for (const Test& t : kPlain)
      if (pressed & t.bit) code = t.code;
  }
  ret(cpu, code);
}

// one player's frame of the page: row a0, controller record a1, port a2,
// ControllerSetup a3; the button pressed is assigned in the block of the
// port's class, row 1 restores the defaults
void taos_80025258(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t row = cpu->a0(), setup = cpu->a3(), cls = lbu(kPortClasses + cpu->a2());
  if (row == 0) {
    f.leave();
    return;
  }
  uint32_t code = CALL_RA(taos_8002518c, kCallRa, cpu->a1());
  int32_t u = int32_t(code);
  if (row == 1) {
    if (u == 13 || u == 14) {
      CALL_RA(taos_800246c0, kCallRa, setup, cls);
      CALL_RA(taos_8001409c, kCallRa, kSoundTaken);
    }
    f.leave();
    return;
  }
  // A button is assigned (sound 5, or 6 when the row takes none); left and
  // right (classes 1 and 2) change a setting, sound 5 when the row has one.
  uint32_t r = 0;
  bool button = u > 0, turn = u < 0 && (cls == kClassAnalog || cls == kClassWheel);
  switch (cls) {
    case kClassDigital:
      if (button) r = CALL_RA(taos_80024860, kCallRa, row, code, setup + kSetupDigital);
      break;
    case kClassAnalog:
      if (button) r = CALL_RA(taos_80024d3c, kCallRa, row, code, setup + kSetupAnalog);
      if (turn) r = CALL_RA(taos_800249a8, kCallRa, row, code, setup + kSetupAnalog);
      break;
    case kClassWheel:
      if (button) r = CALL_RA(taos_8002501c, kCallRa, row, code, setup + kSetupWheel);
      if (turn) r = CALL_RA(taos_80024ec4, kCallRa, row, code, setup + kSetupWheel);
      break;
    default: button = false; break;
  }
  if (button) CALL_RA(taos_8001409c, kCallRa, r == 1 ? kSoundTaken : kSoundRefused);
  if (turn && r == 1) CALL_RA(taos_8001409c, kCallRa, kSoundTaken);
  f.leave();
}
