// The entry stub of a patched routine: the preservation mode decides whether
// the hook or the body alone runs.
#include "tests/game/common/lib_kit.h"

#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {
int body_runs = 0, hook_runs = 0;
}  // namespace

// v0 = a0 + 1
void testexe_80020000_orig(CPU* cpu) {
  ++body_runs;
  ret(cpu, arg<0>(cpu) + 1);
}

namespace {

// Runs the body, then doubles its result.
void hook_double(CPU* cpu, NativeFn body) {
  ++hook_runs;
  body(cpu);
  cpu->v0() *= 2;
}
}  // namespace

void testexe_80020000(CPU* cpu) {
  hook_stub(cpu, hook_double, testexe_80020000_orig, HookGate::kOffInBothModes);
}
void testexe_80020040(CPU* cpu) {
  hook_stub(cpu, hook_double, testexe_80020000_orig, HookGate::kOffInPreservationOnly);
}
void testexe_80020080(CPU* cpu) {
  hook_stub(cpu, hook_run_body, testexe_80020000_orig, HookGate::kOffInBothModes);
}

namespace {

using HookStubTest = LibTest;

TEST_F(HookStubTest, ModeAndGateChooseHookOrBody) {
  struct Case {
    int mode;
    NativeFn stub;
    uint32_t v0;  // 5 + 1, doubled when the hook ran
  } cases[] = {
      {0, testexe_80020000, 12}, {1, testexe_80020000, 6}, {2, testexe_80020000, 6},
      {0, testexe_80020040, 12}, {1, testexe_80020040, 6}, {2, testexe_80020040, 12},
  };
  int saved = g_original_game;
  for (const Case& c : cases) {
    g_original_game = c.mode;
    body_runs = hook_runs = 0;
    g_cpu.a0() = 5;
    c.stub(&g_cpu);
    EXPECT_EQ(g_cpu.v0(), c.v0) << "mode " << c.mode;
    EXPECT_EQ(body_runs, 1) << "mode " << c.mode;
    EXPECT_EQ(hook_runs, c.v0 == 12 ? 1 : 0) << "mode " << c.mode;
  }
  g_original_game = saved;
}

TEST_F(HookStubTest, AHookNotWrittenYetRunsTheBodyOnce) {
  int saved = g_original_game;
  g_original_game = 0;
  body_runs = 0;
  g_cpu.a0() = 41;
  testexe_80020080(&g_cpu);
  EXPECT_EQ(g_cpu.v0(), 42u);
  EXPECT_EQ(body_runs, 1);
  g_original_game = saved;
}

}  // namespace
