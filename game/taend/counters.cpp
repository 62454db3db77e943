// taend's root-counter module: a counter's mode and target set up, its
// interrupt unmasked and masked again, its count cleared. The ending's frame
// timer (counter 2) runs through it. Counters are numbered by the low 16 bits
// of a0; a number above 2 is refused by every routine.
#include "game/taend/taend_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kCounterBytes = 16;
constexpr uint32_t kCount = 0, kMode = 4, kTarget = 8;
constexpr uint32_t kMaskRegister = 4;  // after the status register

// Mode bits of the counter.
constexpr uint32_t kModeBase = 0x48;        // back to 0 at the target, repeated interrupt
constexpr uint32_t kModeSync = 0x01;        // counters 0 and 1: synchronised to the display
constexpr uint32_t kModeIrqTarget = 0x10;   // the interrupt at the target
constexpr uint32_t kModeOtherClock = 0x100; // counters 0 and 1: the display's clock
constexpr uint32_t kModeSysClock8 = 0x200;  // counter 2: the system clock / 8
// Flags the caller passes.
constexpr uint32_t kFlagSync = 0x10, kFlagSysClock = 0x1, kFlagIrqTarget = 0x1000;

uint32_t counter_of(CPU* cpu) { return cpu->a0() & 0xFFFF; }
uint32_t counter_regs(uint32_t n) { return lw(kTaendCounterBlockCell) + kCounterBytes * n; }

// Sets (on) or clears the counter's bit in the interrupt mask register.
void mask_bit(CPU* cpu, bool on) {
  charge(cpu, 10);
  uint32_t n = counter_of(cpu);
  if (n > 2) {
    ret(cpu, 0);
    return;
  }
  uint32_t reg = lw(kTaendCounterIrqCell) + kMaskRegister;
  uint32_t bit = lw(kTaendCounterBits + 4 * n);
  sw(reg, on ? lw(reg) | bit : lw(reg) & ~bit);
  ret(cpu, 1);
}

}  // namespace

// sets counter a0 up with target a1 and the mode the flags a2 ask for:
// counter 2 with flags 0x1000 runs in mode 0x258; v0 = 1, 0 for a counter
// above 2
void taend_80023638(CPU* cpu) {
  charge(cpu, 12);
  uint32_t n = counter_of(cpu), target = cpu->a1(), flags = cpu->a2();
  if (n > 2) {
    ret(cpu, 0);
    return;
  }
  charge(cpu, 16);
  uint32_t regs = counter_regs(n);
  sw(regs + kMode, 0);
  sw(regs + kTarget, target);
  uint32_t mode = kModeBase;
  if (n < 2) {
    if (flags & kFlagSync) mode |= kModeSync;
    if ((flags & kFlagSysClock) == 0) mode |= kModeOtherClock;
  } else if ((flags & kFlagSysClock) == 0) {
    mode |= kModeSysClock8;
  }
  if (flags & kFlagIrqTarget) mode |= kModeIrqTarget;
  sw(regs + kMode, mode);
  ret(cpu, 1);
}

// unmasks counter a0's interrupt; v0 = 1, 0 for a counter above 2
void taend_8002370c(CPU* cpu) { mask_bit(cpu, true); }

// masks counter a0's interrupt; v0 = 1, 0 for a counter above 2
void taend_8002373c(CPU* cpu) { mask_bit(cpu, false); }

// clears counter a0's count; v0 = 1, 0 for a counter above 2
void taend_80023770(CPU* cpu) {
  charge(cpu, 8);
  uint32_t n = counter_of(cpu);
  if (n > 2) {
    ret(cpu, 0);
    return;
  }
  sw(counter_regs(n) + kCount, 0);
  ret(cpu, 1);
}
