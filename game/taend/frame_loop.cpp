// taend's own frame loop for the credits: the scene's three routines once a
// frame, the engine's frame end, pacing on a count its vertical-blank
// callback advances. The finished frame is not drawn at once: on each of the
// two vertical blanks after the frame end the callback arms root counter 2,
// and the counter's event, 0x1838 ticks later, draws the frame's ordering
// table.
#include "game/common/engine/scene_record.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "game/taend/taend_data.h"
#include "runtime/guest.h"
#include "runtime/poll.h"

namespace {

constexpr uint32_t kScene = 0x80069ec8;      // word: the SceneRecord being run
constexpr uint32_t kVblanks = 0x80069ec4;    // vertical blanks since the loop started
constexpr uint32_t kCountdown = 0x80025d4c;  // deferred draws still to arm
constexpr uint32_t kCounterEvents = 0x80025d50;
constexpr uint32_t kEvent = 0x80043454;      // word: the counter-2 event's handle

// Root counter 2 as the counter routines and the BIOS events name it.
constexpr uint32_t kCounter2 = 0xF2000002;
constexpr uint32_t kEventSpec = 2;
constexpr uint32_t kEventCallHandler = 0x1000;
constexpr uint32_t kDrawDelay = 0x1838;          // counter ticks after the vertical blank
constexpr uint32_t kModeNoIrq = 0x2000, kModeIrq = 0x1000;
constexpr uint32_t kCounterCount2 = 0x20;        // counter 2's count register in the block

constexpr uint32_t kCallbackAt = 0x80010cb4;  // the loop's vertical-blank callback
constexpr uint32_t kHandlerAt = 0x80010c1c;   // the counter-2 event's handler
constexpr uint32_t kEmptyAt = 0x80010c14;     // the graphics callback while the loop runs

constexpr uint32_t kGpuStatus = 0x1F801814;
constexpr uint32_t kFieldBit = 0x80000000;

// Calls the scene's routine at `at` when there is one; v0 = its v0, 0 when
// there is none.
uint32_t call_slot(CPU* cpu, uint32_t scene, uint32_t at) {
  charge(cpu, 3);
  uint32_t fn = lw(scene + at);
  if (fn == 0) return 0;
  cpu->ra() = kCallRa;
  rt_call(cpu, fn);
  return cpu->v0();
}

}  // namespace

// the counter-2 event: draws the frame just finished, then disarms the
// counter; v0 = 0
void taend_80010c1c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kCounterEvents, lw(kCounterEvents) + 1);
  CALL_RA(taend_80012d38, kCallRa, 1u);
  CALL_RA(taend_8002373c, kCallRa, kCounter2);
  CALL_RA(taend_80023638, kCallRa, kCounter2, kDrawDelay, kModeNoIrq);
  f.leave();
  ret(cpu, 0);
}

// arms counter 2: its interrupt 0x1838 ticks from now
void taend_80010c70(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taend_80023638, kCallRa, kCounter2, kDrawDelay, kModeIrq);
  sh(lw(kTaendCounterBlockCell) + kCounterCount2, 0);
  CALL_RA(taend_8002370c, kCallRa, kCounter2);
  f.leave();
}

// the loop's vertical-blank callback: both counts advanced, and the counter
// armed while a deferred draw is due
void taend_80010cb4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTaendLoopPace, lw(kTaendLoopPace) + 1);
  sw(kVblanks, lw(kVblanks) + 1);
  uint32_t left = lw(kCountdown);
  if (left != 0) {
    sw(kCountdown, left - 1);
    CALL(taend_80010c70);
  }
  f.leave();
}

// runs the scene a0 frame after frame until its exit test gives a non-zero
// v0, and returns that value
void taend_80010d10(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  const uint32_t scene = cpu->s(0) = cpu->a0();
  sw(kScene, scene);
  sw(kVblanks, 0);
  sw(kTaendLoopPace, 0);
  // The callback's record lives in this frame while the loop lasts.
  const uint32_t handler = f.sp() + 16;
  sw(handler + kHandlerFn, kCallbackAt);
  sw(handler + kHandlerPriority, 0);
  CALL_RA(taend_80015ee0, kCallRa, handler);
  CALL_RA(taend_80023038, kCallRa, 0u);
  CALL(taend_80012d78);
  CALL_RA(taend_8001a230, kCallRa, kEmptyAt);

  CALL_RA(taend_80023638, kCallRa, kCounter2, kDrawDelay, kModeNoIrq);
  sh(lw(kTaendCounterBlockCell) + kCounterCount2, 0);
  CALL_RA(taend_8002373c, kCallRa, kCounter2);
  sw(kCountdown, 0);
  sw(kEvent, CALL_RA(taend_800162a4, kCallRa, kCounter2, kEventSpec, kEventCallHandler, kHandlerAt));

  // Field sync: the start of the next field.
  if ((lw(kGpuStatus) & kFieldBit) == 0)
    while ((lw(kGpuStatus) & kFieldBit) == 0) poll_edge(cpu, 4, 0x80010d10);
  while ((lw(kGpuStatus) & kFieldBit) != 0) poll_edge(cpu, 4, 0x80010d10);

  sw(kTaendLoopPace, 0);
  uint32_t result;
  for (;;) {
    CALL_RA(taend_80012da0, kCallRa, 0u);
    call_slot(cpu, cpu->s(0), kSceneLogic);
    result = call_slot(cpu, cpu->s(0), kSceneExitTest);
    if (result != 0) break;
    cpu->a0() = 0;
    call_slot(cpu, cpu->s(0), kSceneDraw);
    CALL_RA(taend_80012dcc, kCallRa, 0u);
    sw(kCountdown, 2);
    while (int32_t(lw(kTaendLoopPace)) < 2) {
      // Only the counter's callback moves the pace: the passes before the
      // next event at once.
      cpu->cycles += quiet_passes(cpu, 4, ~uint64_t{0}) * poll_cycles(4);
      poll_edge(cpu, 4, 0x80010d10);
    }
    sw(kTaendLoopPace, 0);
    loop_edge(cpu, 6, 0x80010d10);
  }
  cpu->s(1) = result;
  CALL_RA(taend_8001a328, kCallRa, 0u);
  CALL_RA(taend_80016324, kCallRa, handler);
  CALL_RA(taend_8002373c, kCallRa, kCounter2);
  CALL_RA(taend_80016374, kCallRa, lw(kEvent));
  CALL_RA(taend_8001a230, kCallRa, 0u);
  ret(cpu, cpu->s(1));
  f.leave();
}
