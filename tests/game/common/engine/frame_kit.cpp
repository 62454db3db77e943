#include "tests/game/common/engine/frame_kit.h"

#include "game/common/engine/scene_record.h"
#include "frame_kit.routines.h"
#include "runtime/sched.h"

std::string g_seq;
int g_exit_at = 1 << 30, g_exit_calls = 0;
uint32_t g_exit_value = 0;
std::vector<uint32_t> g_draw_a0, g_total_at_exit;
int g_vblank_calls = 0, g_idle_calls = 0;
uint32_t g_list_head_seen = 0;

namespace {

void fn_vblank(CPU*) { ++g_vblank_calls; }
void fn_frame_start(CPU*) { g_seq += 'F'; }
void fn_logic(CPU*) {
  g_seq += 'L';
  g_list_head_seen = lw(0x800b1a64);
}
void fn_exit(CPU* cpu) {
  g_seq += 'X';
  g_total_at_exit.push_back(lw(kLoopState + kLoopVblankTotal));
  // Counted before comparing: with g_exit_at 3 the calls return 0, 0, then g_exit_value. Nested
  // runs share the count.
  ret(cpu, ++g_exit_calls >= g_exit_at ? g_exit_value : 0);
}
void fn_draw(CPU* cpu) {
  g_seq += 'D';
  g_draw_a0.push_back(cpu->a0());
}
void fn_after_sync(CPU*) { g_seq += 'A'; }
void fn_idle(CPU*) { ++g_idle_calls; }
void fn_before_swap(CPU*) { g_seq += 'B'; }
void fn_frame_end(CPU*) { g_seq += 'E'; }

// Indexed by SceneFn, like kSlotOf below; both must follow the enum's order.
constexpr NativeFn kFns[kFnCount] = {fn_vblank, fn_frame_start, fn_logic,       fn_exit,
                                     fn_draw,   fn_after_sync,  fn_idle,        fn_before_swap,
                                     fn_frame_end};
// The record's slot of each routine.
constexpr uint32_t kSlotOf[kFnCount] = {kSceneVblank,    kSceneFrameStart, kSceneLogic,
                                        kSceneExitTest,  kSceneDraw,       kSceneAfterSync,
                                        kSceneIdle,      kSceneBeforeSwap, kSceneFrameEnd};

}  // namespace

void FrameTest::SetUp() {
  IntrTest::SetUp();
  g_seq.clear();
  g_exit_at = 1 << 30;
  g_exit_calls = 0;
  g_exit_value = 0;
  g_draw_a0.clear();
  g_total_at_exit.clear();
  g_vblank_calls = g_idle_calls = 0;
  for (uint32_t f = 0; f < kFnCount; ++f) plant(scene_fn(SceneFn(f)), kFns[f]);
}

void FrameTest::TearDown() {
  stand_ins_.clear();
  IntrTest::TearDown();
}

void FrameTest::make_scene(uint32_t at, std::initializer_list<SceneFn> fns, uint8_t no_sync,
                           uint8_t extra_wait, uint8_t own_buffers) {
  // Slots not listed stay 0, even where an earlier scene was written.
  for (uint32_t i = 0; i < kSceneSize; i += 4) sw(at + i, 0);
  for (SceneFn f : fns) sw(at + kSlotOf[f], scene_fn(f));
  sb(at + kSceneNoSync, no_sync);
  sb(at + kSceneExtraWait, extra_wait);
  sb(at + kSceneOwnBuffers, own_buffers);
}

StandIn& FrameTest::record(NativeFn& slot, char letter, uint32_t result) {
  // Held by pointer, so the returned reference survives the vector's growth.
  stand_ins_.push_back(
      std::make_unique<StandIn>(slot, result, [letter](CPU*) { g_seq += letter; }));
  return *stand_ins_.back();
}

void FrameRunTest::SetUp() {
  FrameTest::SetUp();
  plant_cells(false);
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  start_manager();
  StandIn reset(TA_SLOT(tamain_800867e0));
  ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);
}
