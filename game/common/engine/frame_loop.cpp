// The frame-loop runner: every screen that draws frame by frame hands it a
// SceneRecord and leaves the frame to it. It counts vertical blanks through
// a handler of its own, calls the scene's routines in a fixed order, prepares
// the work buffer, waits for the GPU, paces by the frame period, swaps the
// buffers and starts the drawing of the frame just built, which the GPU draws
// while the next one is computed.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/scene_record.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "runtime/guest.h"
#include "runtime/poll.h"

namespace {

// Calls the scene's routine at `at` when there is one; the argument
// registers hold what the previous call left.
void call_scene(CPU* cpu, uint32_t scene, uint32_t at) {
  charge(cpu, 3);
  uint32_t fn = lw(scene + at);
  if (fn != 0) rt_call(cpu, fn);
}

}  // namespace

namespace frame {

// runs the scene a0 frame after frame until its exit test gives a non-zero
// v0, and returns that value
void run(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  uint32_t scene = cpu->s(0) = cpu->a0();
  uint32_t st = lib.loop_state;
  sw(st + kLoopScene, scene);
  sw(st + kLoopVblankTotal, 0);
  uint32_t vblank = lw(scene + kSceneVblank);
  sw(st + kLoopVblankFn, vblank != 0 ? vblank : lib.empty_vblank_at);
  sw(st + kLoopFrameVblanks, 0);
  // The handler record lives in this frame while the run lasts.
  uint32_t handler = f.sp() + 16;
  sw(handler + kHandlerFn, lib.handler_at);
  sw(handler + kHandlerPriority, 0);
  lib_call(cpu, lib.vblank_insert, handler);
  lib_call(cpu, lib.wait_vblank, 0);
  lib_call(cpu, lib.display_start);
  for (;;) {
    scene = cpu->s(0);
    call_scene(cpu, scene, kSceneFrameStart);
    if (lbu(scene + kSceneOwnBuffers) == 0) lib_call(cpu, lib.prepare_frame, 0);
    call_scene(cpu, scene, kSceneLogic);
    uint32_t test = lw(scene + kSceneExitTest);
    if (test != 0) {
      rt_call(cpu, test);
      if (cpu->v0() != 0) break;
    }
    uint32_t draw = lw(scene + kSceneDraw);
    if (draw != 0) {
      cpu->a0() = 0;
      rt_call(cpu, draw);
    }
    if (lbu(scene + kSceneNoSync) == 0) lib_call(cpu, lib.gpu_sync, 0);
    call_scene(cpu, scene, kSceneAfterSync);
    // The frame wait: the period is read once, the count on every turn.
    int32_t period = int32_t(lw(lib.display_state + kDisplayFramePeriod));
    while (int32_t(lw(st + kLoopFrameVblanks)) < period) {
      // The rest of a frame is thousands of passes: those before the next
      // event at once (only the blank's handler moves the count).
      cpu->cycles += quiet_passes(cpu, 5, ~uint64_t{0}) * poll_cycles(5);
      poll_edge(cpu, 5, 0x8006f154);
    }
    if (lbu(scene + kSceneExtraWait) != 0) {
      sw(st + kLoopFrameVblanks, 0);
      while (lw(st + kLoopFrameVblanks) == 0) {
        call_scene(cpu, scene, kSceneIdle);
        poll_edge(cpu, 5, 0x8006f154);
      }
    }
    sw(st + kLoopFrameVblanks, 0);
    if (lbu(scene + kSceneNoSync) != 0) lib_call(cpu, lib.gpu_reset, 1);
    call_scene(cpu, scene, kSceneBeforeSwap);
    lib_call(cpu, lib.swap, 0);
    call_scene(cpu, scene, kSceneFrameEnd);
    if (lbu(scene + kSceneOwnBuffers) == 0) lib_call(cpu, lib.draw_buffer, 1);
    loop_edge(cpu, 4, 0x8006f154);
  }
  cpu->s(1) = cpu->v0();  // the exit value, kept across the end's calls
  lib_call(cpu, lib.gpu_sync, 0);
  lib_call(cpu, lib.vblank_remove, f.sp() + 16);
  ret(cpu, cpu->s(1));
  f.leave();
}
TA_LIB_COPIES(frame::run, tamain_8006f154, taos_8002a4f0, boot_800115b8);

// the runner's vertical-blank handler: advances both counts, then calls the
// scene's vertical-blank routine
void vblank_handler(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t st = lib.loop_state;
  sw(st + kLoopFrameVblanks, lw(st + kLoopFrameVblanks) + 1);
  sw(st + kLoopVblankTotal, lw(st + kLoopVblankTotal) + 1);
  rt_call(cpu, lw(st + kLoopVblankFn));
  f.leave();
}
TA_LIB_COPIES(frame::vblank_handler, tamain_8006f104, taos_8002a4a0, boot_80011568);

// prepares the buffer a0 (0: the work buffer, else the drawn one) for a
// frame: its ordering table cleared with the segments pointing into it, the
// prim buffer switched to it
void prepare_frame(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.prepare_buffers, cpu->s(0));
  lib_call(cpu, lib.select_prim, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(frame::prepare_frame, tamain_8006f8e0, taos_8002f430, tamenu_80034c3c, taend_80012da0, boot_80011d34);

// starts the display: the drawing reset with mode 1, then the work buffer's
// display settings and the drawn buffer's drawing settings put
void display_start(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.gpu_reset, 1);
  lib_call(cpu, lib.refresh);
  f.leave();
}
TA_LIB_COPIES(frame::display_start, tamain_80078a90, taos_8002f408, tamenu_80034b4c, taend_80012d78, boot_80011d0c);

// sets the frame period to a0 vertical blanks
void set_frame_period(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 3);
  sw(lib.display_state + kDisplayFramePeriod, cpu->a0());
}
TA_LIB_COPIES(frame::set_frame_period, tamain_8006f0a0, taos_8002a374, taend_80012b9c, boot_8001143c);

}  // namespace frame

// the vertical-blank routine of a scene that has none
void tamain_8006f0fc(CPU* cpu) { charge(cpu, 2); }
TA_COPIES(tamain_8006f0fc, taos_8002a498, boot_80011560);
