/*
 * Runs tamain's exit and constructor routines on lists written into guest memory, and reads the
 * call order from the letters that the listed routines append to g_out. Exit functions run
 * forwards, constructors backwards.
 */
#include "tests/game/common/lib_kit.h"
#include "runtime/log.h"
#include "crt_test.routines.h"


namespace {

constexpr uint32_t kCtorList = 0x801fb740, kExitList = 0x801fb74c, kCtorsDone = 0x800b5f7c;

using CrtTest = LibTest;

TEST_F(CrtTest, ExitWithEmptyListsOnlyCallsTheBiosExit) {
  rt_log(0, "before");
  EXPECT_EQ(guest_call(tamain_800829a0, {7}).v0, 0u);
  EXPECT_EQ(last_log_line().rfind("unimplemented A0:06 (a0=00000007 ", 0), 0u) << last_log_line();
}

TEST_F(CrtTest, ExitRunsTheExitFunctionsInOrder) {
  sw(kExitList, kRecA);
  sw(kExitList + 4, kRecB);
  sw(kExitList + 8, 0);
  // The zero in the slot before ends the list, so C must not reach g_out.
  sw(kExitList + 12, kRecC);
  guest_call(tamain_800829a0, {3});
  EXPECT_EQ(g_out, "AB");
}

TEST_F(CrtTest, CountedListRunsLastEntryFirst) {
  sw(kCtorList, 2);
  sw(kCtorList + 4, kRecA);
  sw(kCtorList + 8, kRecB);
  sw(kCtorList + 12, kRecC);
  guest_call(tamain_80082a28);
  EXPECT_EQ(g_out, "BA");
}

TEST_F(CrtTest, UncountedListEndsAtZero) {
  // A count of 0xFFFFFFFF means the length is found by scanning to the zero entry; the entries
  // before that zero still run last to first.
  sw(kCtorList, 0xFFFFFFFF);
  sw(kCtorList + 4, kRecA);
  sw(kCtorList + 8, kRecB);
  sw(kCtorList + 12, 0);
  sw(kCtorList + 16, kRecC);
  guest_call(tamain_80082a28);
  EXPECT_EQ(g_out, "BA");
  g_out.clear();
  sw(kCtorList + 4, 0);
  guest_call(tamain_80082a28);
  EXPECT_EQ(g_out, "");
}

TEST_F(CrtTest, ConstructorsRunOnce) {
  sw(kCtorList, 1);
  sw(kCtorList + 4, kRecC);
  guest_call(tamain_80082ac4);
  guest_call(tamain_80082ac4);
  EXPECT_EQ(g_out, "C");
  EXPECT_EQ(lw(kCtorsDone), 1u);
}

}  // namespace
