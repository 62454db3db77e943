// A run up to the run time's exec switch: the switch jumps back to the
// return point set here instead of starting the next executable.
#pragma once

#include "runtime/exec.h"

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
