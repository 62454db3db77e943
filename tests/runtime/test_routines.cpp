// A small test executable, "testexe", with hand-written routines: its table is
// generated from this file as the game's tables are from theirs.
#include "runtime/guest.h"

#include <csetjmp>

// v0 = a0 + a1
void testexe_80010000(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, arg<0>(cpu) + arg<1>(cpu));
}

// v0 = the fifth and sixth arguments, from the caller's stack, summed
void testexe_80010040(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, arg<4>(cpu) + arg<5>(cpu));
}

// calls the adder with (a0, 1) and doubles its result, keeping ra and s0 as
// compiled MIPS code does: on the stack
void testexe_80010100(CPU* cpu) {
  charge(cpu, 10);
  uint32_t sp = cpu->sp() - 24;
  cpu->sp() = sp;
  sw(sp + 20, cpu->ra());
  sw(sp + 16, cpu->s(0));
  cpu->s(0) = 2;
  cpu->a1() = 1;
  CALL_RA(testexe_80010000, 0x80010120);
  ret(cpu, cpu->v0() * cpu->s(0));
  cpu->s(0) = lw(sp + 16);
  cpu->ra() = lw(sp + 20);
  cpu->sp() = sp + 24;
}

// calls a routine that has no translation
void testexe_80010200(CPU* cpu) {
  charge(cpu, 4);
  CALL_RA(testexe_80010300, 0x80010210);
}

// recursion a0 deep, then leaves through the test's jump buffer
extern jmp_buf g_test_jmp;
void testexe_80010400(CPU* cpu) {
  charge(cpu, 6);
  if (cpu->a0() == 0) longjmp(g_test_jmp, 7);
  cpu->a0() -= 1;
  CALL_RA(testexe_80010400, 0x80010418);
}

// the same body listed again at another address
TA_COPIES(testexe_80010000, testexe_80010500);

// calls the routine whose address is a0 the way a library calls a callback it
// was given: through rt_call with (a1, a2, a3, 40, 50, 60), the last two as stack
// words; gives the callback's result plus one
void testexe_80010900(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 28}> f(cpu);
  uint32_t target = cpu->a0();
  cpu->a0() = cpu->a1();
  cpu->a1() = cpu->a2();
  cpu->a2() = cpu->a3();
  cpu->a3() = 40;
  sw(f.sp() + 16, 50);
  sw(f.sp() + 20, 60);
  cpu->ra() = 0x80010930;
  rt_call(cpu, target);
  ret(cpu, cpu->v0() + 1);
  f.leave();
}
