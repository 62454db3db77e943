// The hook frame: the track frame mark from an executable switch to the
// first section drawing, the widescreen projection it gates at each frame's
// primitive-buffer switch, the switch's resets in their order, and which
// patched routines enter their hooks at each preservation level, told by
// what the hooks leave.
#include "hook_frame_test.routines.h"
#include "enhance/ta_detail.h"
#include "game/hooks/course_draw.h"
#include "enhance/exec_state.h"
#include "enhance/ta_race_view.h"
#include "enhance/ta_restart.h"
#include "enhance/telemetry.h"
#include "enhance/race_overlays.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/car_physics.h"
#include "game/hooks/race_view.h"
#include "game/tamain/race/control_record.h"
#include "render/sky_view.h"
#include "runtime/gte.h"
#include "frontend/custom_race.h"
#include "enhance/hook_frame.h"
#include "enhance/hud_packets.h"
#include "settings/config.h"
#include "host/runtime_links.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/game/enhance/enhance_kit.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

int g_body_runs = 0;
void counting_body(CPU*) { ++g_body_runs; }

class HookFrameTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    g_cfg.widescreen = 1;
    custom_race_reset();
  }
  static void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles + 1234; }
  // The section drawing's entry at frame f, with no course loaded: the
  // game's own drawing, the stamp taken.
  static void draw_sections_at(uint64_t f) {
    at_frame(f);
    sw(0x800bc1d8, 0);
    hook_draw_sections(&g_cpu, counting_body);
  }
  static bool projection_at(uint64_t f) {
    at_frame(f);
    g_cpu.a0() = 0;
    hook_prim_buffer(&g_cpu, counting_body);
    return pgxp_ws_active();
  }
};

TEST_F(HookFrameTest, TheSwitchClearsTheMarkAndTheMarkWaitsForTheTrack) {
  draw_sections_at(500);
  EXPECT_EQ(ta_track_last_vblank(), 500);
  pgxp_set_ws_active(true);
  g_phase = Phase::PanelOpen;
  host_runtime_services().exec_switched("tamenu");
  EXPECT_EQ(ta_track_last_vblank(), -1);
  EXPECT_FALSE(pgxp_ws_active());
  // The custom race's reset, told the executable now resident: an open
  // panel closes on a switch to anything.
  EXPECT_EQ(g_phase, Phase::Idle);
  // Screens without the track keep the plain projection; the first section
  // drawing marks its frame, whether or not the whole track is on.
  EXPECT_FALSE(projection_at(600));
  EXPECT_EQ(ta_track_last_vblank(), -1);
  g_cfg.full_track = 0;
  draw_sections_at(601);
  EXPECT_EQ(ta_track_last_vblank(), 601);
  EXPECT_EQ(g_body_runs, 3);
}

// The resets of the real switch, each watched as it runs: before the first,
// every state it clears is planted; after the n-th, exactly the states of
// the first n resets in the switch's order are clear (each reset sees the
// effects of those before it, none of those after). The extra arcade
// course's reset clears nothing a hook frame shows; it is counted.
namespace switch_order {

constexpr uint32_t kSkyView = 0x80110000, kSkyEntry = 0x80111000, kCamera = 0x80112000;

// The states in the switch's order.
enum State { kMark, kArcade, kSky, kControls, kRestart, kCustomRace, kStates };

bool cleared(int state) {
  TaSkyView sky;
  switch (state) {
    case kMark: return ta_track_last_vblank() == -1 && !pgxp_ws_active();
    case kArcade: return true;
    case kSky: return !ta_sky_view(kSkyEntry, &sky);
    case kControls: return !ta_car_telemetry().valid && !ta_interior_looking_back();
    case kRestart: return !ta_restart::restart_pending && ta_restart::restart_full == ta_restart::kIdle;
    default: return g_phase == Phase::Idle;
  }
}

ExecReset real[kExecResets];
int runs = 0;
std::vector<std::string> wrong;

template <size_t I>
void watched(const char* resident) {
  real[I](resident);
  ++runs;
  for (int st = 0; st < kStates; ++st)
    if (st != kArcade && cleared(st) != (st < runs))
      wrong.push_back("after reset " + std::to_string(runs) + ": state " + std::to_string(st) +
                      (st < runs ? " not cleared" : " cleared early"));
}

template <size_t... I>
void watch_all(std::index_sequence<I...>) {
  ((real[I] = g_exec_resets[I], g_exec_resets[I] = watched<I>), ...);
}

}  // namespace switch_order

TEST_F(HookFrameTest, TheSwitchResetsEachStateInTurn) {
  using namespace switch_order;
  g_cfg.interior_view = 1;
  // The track drawn, 16:9 on.
  draw_sections_at(500);
  pgxp_set_ws_active(true);
  // The sky drawn in this frame's view.
  for (uint32_t i = 0; i < 9; ++i) sh(kSkyView + kPwViewRot + 2 * i, i % 4 == 0 ? 4096 : 0);
  gte_ctc2(&g_cpu, GTE_H, 256);
  g_cpu.a0() = kSkyView, g_cpu.a1() = kSkyEntry;
  hook_sky(&g_cpu, counting_body);
  // The in-car camera looking back, the player's controls this frame.
  for (uint32_t a = kCamera; a < kCamera + 264; a += 4) sw(a, 0);
  sw(kCamera + kCamTarget, kCars);
  sb(kCamera + kCamLookBack, 1);
  g_cpu.a0() = kCamera;
  hook_race_camera(&g_cpu, counting_body);
  g_cpu.a1() = kControlA, g_cpu.a2() = 1;
  hook_car_controls(&g_cpu, counting_body);
  // A restart chosen, the custom race's panel open.
  ta_restart::restart_pending = true;
  ta_restart::restart_full = ta_restart::kSkipped;
  g_phase = Phase::PanelOpen;
  for (int st = 0; st < kStates; ++st) {
    if (st != kArcade) {
      ASSERT_FALSE(cleared(st)) << st;
    }
  }

  ExecReset saved[kExecResets];
  std::copy(std::begin(g_exec_resets), std::end(g_exec_resets), saved);
  watch_all(std::make_index_sequence<kExecResets>{});
  runs = 0;
  wrong.clear();
  host_runtime_services().exec_switched("tamenu");
  std::copy(std::begin(saved), std::end(saved), g_exec_resets);
  EXPECT_EQ(runs, int(kStates));
  EXPECT_EQ(wrong, std::vector<std::string>{});
  for (int st = 0; st < kStates; ++st) EXPECT_TRUE(cleared(st)) << st;
}

TEST_F(HookFrameTest, TheProjectionHoldsEightFramesAfterTheTrack) {
  draw_sections_at(1000);
  for (uint64_t f = 1000; f <= 1010; ++f) EXPECT_EQ(projection_at(f), f <= 1008) << f;
  // The stamp of a later frame holds it again.
  draw_sections_at(1009);
  EXPECT_TRUE(projection_at(1017));
  EXPECT_FALSE(projection_at(1018));
  // Never without 16:9.
  g_cfg.widescreen = 0;
  draw_sections_at(1020);
  EXPECT_FALSE(projection_at(1020));
  EXPECT_FALSE(projection_at(1021));
  // A frame before the mark (the clock never runs back, but a mark is a
  // frame number like any other) is far from it: off.
  g_cfg.widescreen = 1;
  EXPECT_FALSE(projection_at(1019));
}

// Each patched routine's stub by what its hook leaves: the track mark, the
// primitive buffer moved, a car body's level, the car draw's mark, a
// wheel's model. P hooks run at levels 0 and 2, PP hooks at level 0 only;
// level 1 runs every body alone. (The course objects, the lamps and the
// transform: in their own tests.)
TEST_F(HookFrameTest, EachStubEntersItsHookAtTheLevelsOfItsKind) {
  g_cfg.full_track = 1;
  g_cfg.full_detail_cars = 1;
  struct Stub {
    const char* what;
    bool (*hooked)();  // runs the stub, tells whether the hook's work shows
    bool at[3];        // at levels 0, 1, 2
  } stubs[] = {
      {"draw sections",
       [] {
         at_frame(77);
         sw(0x800bc1d8, 0);
         ta_track_vblank_reset();
         guest_call(tamain_80025098, {0x1F800000, 0x80100000, 0});
         return ta_track_last_vblank() == 77;
       },
       {true, false, true}},
      {"prim buffer",
       [] {
         sw(0x800bfe78 + 16, 0x80180000);
         guest_call(tamain_8007029c, {0});
         return lw(0x800bfe7c) == 0x80a00000;
       },
       {true, false, true}},
      {"model lod",
       [] {
         // Three levels, the first two limits below any distance: the game
         // gives a car body level 2, full detail 0.
         const uint32_t m = 0x80170000;
         sh(m, 3);
         for (uint32_t i = 0; i < 3; ++i) sw(m + 4 + 8 * i, i < 2 ? 0x80000000u : 0x7FFFFFFFu);
         for (uint32_t i = 0; i < 3; ++i) sw(0x1F800000 + 4 * i, 0);
         g_cpu.ra() = 0x8006cc90;
         g_cpu.a0() = m;
         g_cpu.a1() = 0x1F800000;
         g_cpu.a2() = 4096;
         tamain_80070810(&g_cpu);
         return g_cpu.v0() == 0;
       },
       {true, false, true}},
      {"car draw",
       [] {
         // The car's body not drawn: the body gives up at once; the hook
         // has set the level it watches for.
         StandIn body_model(TA_SLOT(tamain_8006cb7c), 0xFFFFFFFFu);
         car_lod_natural = 99;
         guest_call(tamain_800219ac, {0x1F800000, 0x80172000, 0});
         return car_lod_natural == -2;
       },
       {true, false, false}},
      {"wheel lod",
       [] {
         // Wheel model 5 has no quads, model 0 one: the full-detail wheel
         // takes the quad's loop.
         sw(0x800974b4, 0x80173000);
         sh(0x80173000, 1);
         sw(0x800974b4 + 20, 0x80173100);
         sh(0x80173100, 0);
         sw(0x800bfe7c, 0x80180000);
         sw(0x1F800000 + 928, 0x80100000);
         const uint64_t start = g_cpu.cycles;
         g_cpu.ra() = 0x80021d14;
         g_cpu.a0() = 0x1F800000;
         g_cpu.a1() = 4096;
         g_cpu.a2() = 5;
         g_cpu.sp() = 0x801ffe00;
         tamain_8006d2a4(&g_cpu);
         const uint64_t spent = g_cpu.cycles - start;
         sh(0x80173000, 0);
         const uint64_t empty_start = g_cpu.cycles;
         g_cpu.ra() = 0x80021d14;
         g_cpu.a0() = 0x1F800000;
         g_cpu.a1() = 4096;
         g_cpu.a2() = 5;
         tamain_8006d2a4(&g_cpu);
         return spent > g_cpu.cycles - empty_start;
       },
       {true, false, false}},
  };
  for (const Stub& st : stubs)
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE(std::string(st.what) + " at level " + std::to_string(level));
      g_original_game = level;
      EXPECT_EQ(st.hooked(), st.at[level]);
    }
}

}  // namespace
