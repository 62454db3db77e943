// The translation scheme's call forms on routines of the tests' own
// executable: arguments passed by the MIPS convention, frames, and a jump
// through a table in guest memory.
#include "tests/game/common/lib_kit.h"
#include "testmod/routines.h"

// v0 = a0 + a1 + a2 + a3 + the stack words at sp + 16 and sp + 20
void testexe_80030000(CPU* cpu) {
  ret(cpu, arg<0>(cpu) + arg<1>(cpu) + arg<2>(cpu) + arg<3>(cpu) + arg<4>(cpu) + arg<5>(cpu));
}

// v0 = a0 * 1000 + a1
void testexe_80030040(CPU* cpu) { ret(cpu, arg<0>(cpu) * 1000 + arg<1>(cpu)); }

// calls the sum with six arguments from a 32-byte frame; v0 = the sum + 1
void testexe_80030100(CPU* cpu) {
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  cpu->s(0) = 0x5A5A;  // kept for the caller
  uint32_t v = CALL_RA(testexe_80030000, 0x80030120, 1, 2, 3, 4, 50, 600);
  f.leave();
  ret(cpu, v + 1);
}

// calls a0 * 1000 + a1 with a0 and a1 exchanged
void testexe_80030140(CPU* cpu) {
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(testexe_80030040, 0x80030158, cpu->a1(), cpu->a0());
  f.leave();
}

// jumps through the case table at 0x80100100 by a0: cases 1 and 2 known,
// anything else as the console would
void testexe_80030200(CPU* cpu) {
  uint32_t target = lw(0x80100100 + 4 * arg<0>(cpu));
  switch (target) {
    case 0x80030220: ret(cpu, 1); break;
    case 0x80030230: ret(cpu, 2); break;
    default: rt_jump(cpu, target); return;
  }
}

namespace {

using SchemeTest = TestExeTest;

TEST_F(SchemeTest, ArgumentsBeyondFourGoToTheCallersOutgoingWords) {
  make_resident(kTestexeSig);
  CallResult r = guest_call(testexe_80030100);  // guest_call checks s0-s7, sp, fp and ra kept
  EXPECT_EQ(r.v0, 661u);                         // 1 + 2 + 3 + 4 + 50 + 600, + 1
  EXPECT_EQ(lw(kKitSp - 32 + 16), 50u);          // the frame's outgoing words
  EXPECT_EQ(lw(kKitSp - 32 + 20), 600u);
  EXPECT_EQ(lw(kKitSp - 32 + 28), kKitRa);       // ra kept at its offset
}

TEST_F(SchemeTest, ArgumentsAreEvaluatedBeforeAnyRegisterIsSet) {
  EXPECT_EQ(guest_call(testexe_80030140, {7, 9}).v0, 9007u);
}

TEST_F(SchemeTest, AJumpTableIsReadFromGuestMemoryAtEachUse) {
  make_resident(kTestexeSig);
  // A synthetic case table: two known cases, then a routine's entry.
  sw(0x80100100, 0x80030230);
  sw(0x80100104, 0x80030220);
  sw(0x80100108, 0x80030040);
  EXPECT_EQ(guest_call(testexe_80030200, {0}).v0, 2u);
  EXPECT_EQ(guest_call(testexe_80030200, {1}).v0, 1u);
  sw(0x80100100, 0x80030220);  // the game rewrites its table
  EXPECT_EQ(guest_call(testexe_80030200, {0}).v0, 1u);
  // A word naming a routine goes on to it: a0 = 2 and a1 = 5 reach a0 * 1000 + a1.
  EXPECT_EQ(guest_call(testexe_80030200, {2, 5}).v0, 2005u);
}

}  // namespace
