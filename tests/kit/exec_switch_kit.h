// A run up to the run time's exec switch: the switch jumps back to the
// return point set here instead of starting the next executable.
#pragma once

#include "runtime/exec.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

#include <csetjmp>

// Runs `body` under the switch's return point; true when the run reached
// the switch, false when `body` came back. The point is disarmed after.
template <class Body>
bool reaches_switch(Body&& body) {
  if (setjmp(g_exec_jmp) != 0) {
    g_exec_armed = false;
    return true;
  }
  g_exec_armed = true;
  body();
  g_exec_armed = false;
  return false;
}

// Runs the resident executable from its entry as the run time enters it
// (stack 0x801fff00 unless given, a0 = 1, a1 = 0, interrupts on and the
// first vertical blank a frame ahead) under the switch's return point; true
// when the run reached the switch.
inline bool entry_reaches_switch(uint32_t sp = 0x801FFF00) {
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  g_cpu.sp() = sp;
  g_cpu.ra() = kKitRa;
  g_cpu.a0() = 1;
  g_cpu.a1() = 0;
  return reaches_switch([] { rt_call(&g_cpu, 0x80010000); });
}

// Enters the executable a switch handed over as the top level does (its
// registers from g_exec, the entry called) under the switch's return point;
// true when that run switched again.
inline bool enter_next() {
  exec_enter_registers(&g_cpu);
  g_cpu.ra() = kKitRa;
  return reaches_switch([] { rt_call(&g_cpu, g_exec.entry); });
}

