// The career screens' memory-card requests: a request set for a card, one
// poll of it a frame, the start of a whole file's load or save, and the
// check-value test of a loaded career save.
#include "game/common/engine/handover.h"
#include "game/tamenu/screens/card_request.h"
#include "runtime/guest.h"

namespace {

uint32_t state_of(uint32_t request) { return lhu(request + kRequestState); }

// Waits until the card layer is idle and keeps the result it ends with; true
// when the card is present and ready.
bool wait_ready(CPU* cpu, uint32_t request) {
  uint32_t code = CALL_RA(tamenu_80040d64, kCallRa);
  sh(request + kRequestResult, code);
  return code == kCardCodeReady;
}

}  // namespace

// marks the request a0 for the card number a1, its port not yet selected
void tamenu_8001ba1c(CPU* cpu) {
  charge(cpu, 4);
  sh(cpu->a0() + kRequestCard, cpu->a1());
  sh(cpu->a0() + kRequestState, kRequestPending);
}

// one poll of the request a0: a pending request selects its card's port
// first; v0 = the card layer's result code, 0 for a request not under way
// (which leaves the card layer alone)
void tamenu_8001ba2c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t s = state_of(cpu->s(0));
  uint32_t code = 0;
  if (s == kRequestPending) {
    CALL_RA(tamenu_80040aa8, kCallRa, uint32_t(int32_t(int16_t(lhu(cpu->s(0) + kRequestCard)))));
    s = kRequestChecking;
  }
  if (s >= kRequestPending && s <= kRequestWriting) {
    CALL_RA(tamenu_80040d14, kCallRa);
    code = lhu(kCardResultCode);
  }
  sh(cpu->s(0) + kRequestState, s);
  sh(cpu->s(0) + kRequestResult, code);
  f.leave();
  ret(cpu, code);
}

// starts loading the file named a1 whole into the buffer a2, a3 card blocks
// long, for the request a0; v0 = 0 started, 1 the file did not open, 2 the
// card was not ready (the request's state kept)
void tamenu_8001baec(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3() * kRequestFramesPerBlock;
  uint32_t result = kStartNotReady;
  if (wait_ready(cpu, cpu->s(0))) {
    if (CALL_RA(tamenu_80040ebc, kCallRa, cpu->s(1), cpu->s(2), 0u, cpu->s(3)) == 0) {
      result = kStartNoFile;
    } else {
      sh(cpu->s(0) + kRequestState, kRequestReading);
      result = kStartOk;
    }
  }
  f.leave();
  ret(cpu, result);
}

// starts saving the buffer a2 whole into the file named a1, a3 card blocks
// long, for the request a0, creating the file with that many blocks when it
// is missing; v0 = 0 started, 2 the card not ready or the write not started,
// 3 the file could not be created
void tamenu_8001bb78(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  uint32_t result = kStartNotReady;
  if (wait_ready(cpu, cpu->s(0))) {
    const uint32_t frames = cpu->s(3) * kRequestFramesPerBlock;
    if (CALL_RA(tamenu_80040f98, kCallRa, cpu->s(1), cpu->s(2), 0u, frames) != 0) {
      sh(cpu->s(0) + kRequestState, kRequestWriting);
      result = kStartOk;
    } else if (CALL_RA(tamenu_8004115c, kCallRa, cpu->s(1), cpu->s(3)) == 0) {
      result = kStartNoCreate;
    } else if (CALL_RA(tamenu_80040f98, kCallRa, cpu->s(1), cpu->s(2), 0u,
                       cpu->s(3) * kRequestFramesPerBlock) != 0) {
      sh(cpu->s(0) + kRequestState, kRequestWriting);
      result = kStartOk;
    }
  }
  f.leave();
  ret(cpu, result);
}

// v0 = 1 when the career save image a0 holds its right check value, else 0
void tamenu_8001bc6c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t value = CALL_RA(tamenu_80040a20, kCallRa, cpu->s(0), kCareerCheck);
  const uint32_t ok = value == lw(cpu->s(0) + kCareerCheck) ? 1 : 0;
  f.leave();
  ret(cpu, ok);
}
