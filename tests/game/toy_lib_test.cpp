// A second record type works as the C library's does: each executable's copy
// of a body runs with its own record and calls its own executable's copies.
// The executables and their data are synthetic.
#include "tests/game/common/lib_kit.h"
#include "tests/game/toy_lib.h"
#include "testmod/routines.h"

#include <cstring>

const ToyLib kTestexeToyLib = {
    TA_CALL_SLOTS_OF(kTestexeToyLib)
    .counter = 0x80100000,
};
const ToyLib kTestexfToyLib = {
    TA_CALL_SLOTS_OF(kTestexfToyLib)
    .counter = 0x80100010,
};

namespace toy {

// adds a0 to the counter through the executable's own reader; v0 = the new count
void bump(CPU* cpu, const ToyLib& lib) {
  uint32_t add = arg<0>(cpu);
  uint32_t now = lib_call(cpu, lib.get, lib.counter);
  sw(lib.counter, now + add);
  ret(cpu, now + add);
}
TA_LIB_COPIES(toy::bump, testexe_80010100, testexf_80010200);

// bumps twice by a0
void twice(CPU* cpu, const ToyLib& lib) {
  uint32_t add = arg<0>(cpu);
  lib_call(cpu, lib.bump, add);
  lib_call(cpu, lib.bump, add);
}
TA_LIB_COPIES(toy::twice, testexe_80010140, pending(testexf_80010240));

}  // namespace toy

// v0 = the word at a0
void testexe_80010180(CPU* cpu) { ret(cpu, lw(arg<0>(cpu))); }
TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);

namespace {

using ToyLibTest = TestExeTest;

TEST_F(ToyLibTest, EachCopyRunsWithItsOwnRecordAndCallsItsOwnCopies) {
  sw(0x80100000, 10);
  sw(0x80100010, 500);
  StandIn e_get(TA_SLOT(testexe_80010180), 0), f_get(TA_SLOT(testexf_80010280), 0);
  e_get.result = 10;
  f_get.result = 500;

  make_resident(kTestexfSig);
  rt_call(&g_cpu, 0x80010200);  // testexf's bump, a0 = whatever the CPU holds
  g_cpu.a0() = 7;
  rt_call(&g_cpu, 0x80010200);
  EXPECT_EQ(g_cpu.v0(), 507u);              // 500 + 7
  EXPECT_EQ(lw(0x80100000), 10u);           // testexe's counter untouched
  ASSERT_EQ(f_get.calls().size(), 2u);
  EXPECT_EQ(f_get.calls()[1][0], 0x80100010u);  // its own executable's reader, its own counter
  EXPECT_TRUE(e_get.calls().empty());

  make_resident(kTestexeSig);
  g_cpu.a0() = 3;
  rt_call(&g_cpu, 0x80010140);  // testexe's twice: bump, bump
  ASSERT_EQ(e_get.calls().size(), 2u);
  EXPECT_EQ(e_get.calls()[0][0], 0x80100000u);
  EXPECT_EQ(lw(0x80100000), 13u);  // the stand-in reader answers 10 both times
}

TEST_F(ToyLibTest, IdenticalCopiesRunOneBodyAtEachAddress) {
  sw(0x80100000, 0x1234);
  make_resident(kTestexfSig);
  EXPECT_EQ(dispatch_lookup(0x80010280, nullptr), &testexe_80010180);
  EXPECT_EQ(guest_call(testexf_80010280, {0x80100000}).v0, 0x1234u);
}

TEST_F(ToyLibTest, APendingCopyIsNotListedButItsSlotIsAStopNotNull) {
  make_resident(kTestexfSig);
  EXPECT_EQ(dispatch_lookup(0x80010240, nullptr), nullptr);
  EXPECT_EQ(kTestexfToyLib.twice, &TA_SLOT(testexf_80010240));
  EXPECT_NE(TA_SLOT(testexf_80010240), nullptr);
  EXPECT_EQ(kTestexeToyLib.twice, &TA_SLOT(testexe_80010140));
  EXPECT_EQ(TA_SLOT(testexe_80010140), &testexe_80010140);
}

}  // namespace
