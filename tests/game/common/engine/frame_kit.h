// Fixtures for the frame engine on tamain's records: the display state, the
// ordering tables, the prim buffers and the runner's state at tamain's
// addresses, scene routines planted at guest addresses that write their
// letters to a trace, and the interrupt layer running so that vertical blanks
// arrive while the runner polls. Records and tables are synthetic.
#pragma once

#include "tests/game/common/sdk/intr/intr_kit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// tamain's records.
constexpr uint32_t kLoopState = 0x800c00c0;
constexpr uint32_t kDisplay = 0x800bfea0;
constexpr uint32_t kModeTable = 0x800ad8dc;
constexpr uint32_t kTableSet = 0x800c0110;
constexpr uint32_t kPrims = 0x800bfe78;
constexpr uint32_t kHandlerAt = 0x8006f104, kEmptyAt = 0x8006f0fc;

// Where the tests put things.
constexpr uint32_t kScene = 0x80120000;   // a SceneRecord
constexpr uint32_t kScene2 = 0x80120040;  // a second one, for a nested run
constexpr uint32_t kSceneFns = 0x80006000;  // the planted scene routines, 16 bytes apart

// What the stand-ins and scene routines write, in call order.
extern std::string g_seq;

// The scene routines: each appends its letter to g_seq. The exit test
// returns g_exit_value from its g_exit_at-th call (from 1) on, else 0.
enum SceneFn : uint32_t {
  kFnVblank, kFnFrameStart, kFnLogic, kFnExit, kFnDraw, kFnAfterSync, kFnIdle,
  kFnBeforeSwap, kFnFrameEnd, kFnCount
};
constexpr uint32_t scene_fn(SceneFn f) { return kSceneFns + 16 * f; }
extern int g_exit_at, g_exit_calls;
extern uint32_t g_exit_value;
extern std::vector<uint32_t> g_draw_a0;       // a0 of each draw call
extern std::vector<uint32_t> g_total_at_exit; // vblank_total at each exit test
extern int g_vblank_calls, g_idle_calls;
extern uint32_t g_list_head_seen;  // the handler list's head when logic last ran

class FrameTest : public IntrTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a scene record with the given routines (0 for none) and flags.
  static void make_scene(uint32_t at, std::initializer_list<SceneFn> fns, uint8_t no_sync = 0,
                         uint8_t extra_wait = 0, uint8_t own_buffers = 0);
  // A stand-in that appends `letter` to g_seq, kept for the test's life.
  StandIn& record(NativeFn& slot, char letter, uint32_t result = 0);
  std::vector<std::unique_ptr<StandIn>> stand_ins_;
};

// The interrupt manager, the handler list's walker and the first vertical
// blank a frame ahead, as the game's start leaves them.
class FrameRunTest : public FrameTest {
 protected:
  void SetUp() override;
};
