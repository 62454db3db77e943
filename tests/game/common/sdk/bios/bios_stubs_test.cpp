/*
 * Checks the small routines through which the game images reach the BIOS, and the hook in the BIOS
 * device table. Each stub is called through guest_call with its registers filled beforehand, and
 * the service number and vector it leaves in t1 and t2 are compared with a table. The exit stub
 * and the critical-section pair are looked at through the log, the status register and the cycle
 * count. The device tests build a small table in low RAM and follow the hook as it finds its
 * device by name.
 */
#include "tests/game/common/lib_kit.h"
#include "runtime/log.h"
#include "bios_stubs_test.routines.h"


namespace {

using BiosStubTest = LibTest;

TEST_F(BiosStubTest, StubsLoadTheirNumberAndVector) {
  const struct {
    NativeFn fn;
    uint32_t vector, number;
  } cases[] = {
      {tamain_8008b840, 0xA0, 0x3F}, {tamain_8008b850, 0xA0, 0x18}, {tamain_8008b2d0, 0xB0, 0x08},
      {tamain_8008b878, 0xB0, 0x3F}, {tamain_8008b6c0, 0xB0, 0x17}, {tamain_8008b300, 0xC0, 0x02},
      {tamain_8008b310, 0xC0, 0x0A}, {taos_8004b328, 0xA0, 0x3F},   {tamenu_8004f860, 0xA0, 0x3F},
      {taend_80023910, 0xB0, 0x3F},  {boot_8001e374, 0xB0, 0x3F},
  };
  for (const auto& c : cases) {
    put_str(0x80180000, "text");
    // Both registers get junk, so a stub that failed to load one cannot pass on the value left by
    // the case before.
    g_cpu.r[R_T1] = g_cpu.r[R_T2] = 0x12345678;
    guest_call(c.fn, {0x80180000, 0, 0});
    EXPECT_EQ(g_cpu.r[R_T1], c.number);
    EXPECT_EQ(g_cpu.r[R_T2], c.vector);
  }
}

TEST_F(BiosStubTest, ExitStubReachesTheBiosWithTheVectorInV0) {
  rt_log(0, "before");
  g_cpu.r[R_T2] = 0x55;
  guest_call(tamain_80083150, {0xABCD});
  EXPECT_EQ(g_cpu.r[R_T1], 0x06u);
  EXPECT_EQ(g_cpu.r[R_T2], 0x55u);
  EXPECT_EQ(g_cpu.v0(), 0u);
  EXPECT_EQ(last_log_line().rfind("unimplemented A0:06 (a0=0000abcd ", 0), 0u) << last_log_line();
}

TEST_F(BiosStubTest, ReturnAddressAtTheVectorReturnsWithoutTheBios) {
  rt_log(0, "marker line");
  g_cpu.sp() = kKitSp;
  // The return address equals the vector, so the jump to 0xA0 counts as a return. The stub is
  // called directly because guest_call would supply its own return address.
  g_cpu.ra() = 0xA0;
  g_cpu.a0() = 1;
  tamain_80083150(&g_cpu);
  EXPECT_EQ(last_log_line(), "marker line");
  EXPECT_EQ(g_cpu.r[R_T1], 0x06u);
  EXPECT_EQ(g_cpu.v0(), 0xA0u);
}

// Entering clears bits 0x404 of the status and answers 1 if they were set, so 0x405 becomes 0x001.
// The second entry finds them clear and answers 0, and a single exit sets them again.
TEST_F(BiosStubTest, CriticalSectionsDoNotNest) {
  g_cpu.sr = 0x405;
  EXPECT_EQ(guest_call(tamain_8008af70).v0, 1u);
  EXPECT_EQ(g_cpu.sr, 0x001u);
  EXPECT_EQ(g_cpu.pc, 0x8008af74u);
  EXPECT_EQ(guest_call(tamain_8008af70).v0, 0u);
  guest_call(tamain_8008af80);
  EXPECT_EQ(g_cpu.sr, 0x405u);
  EXPECT_EQ(g_cpu.pc, 0x8008af84u);
}

TEST_F(BiosStubTest, StubsChargeTheirInstructions) {
  uint64_t before = g_cpu.cycles;
  guest_call(tamain_8008af70);
  EXPECT_GT(g_cpu.cycles, before);
}

// The BIOS device table with "tty", "cdrom" and "bu", the card library's
// search having put the hook in place of bu's function.
class DeviceHookTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sw(0x80000150, 0x80004000);
    sw(0x80000154, 240);
    put_str(0x80004100, "tty");
    put_str(0x80004104, "cdrom");
    put_str(0x8000410A, "bu");
    for (uint32_t i = 0; i < 3; ++i) {
      sw(0x80004000 + 80 * i, 0x80004100 + (i == 1 ? 4 : i == 2 ? 10 : 0));
      sw(0x80004000 + 80 * i + 52, 0x1000 + i);
    }
    // The third entry starts at 2 * 80 = 160 and its function word is at offset 52. The function
    // that the hook displaced is kept at 0x800b6110.
    sw(0x80004000 + 160 + 52, 0x8008b1bc);
    sw(0x800b6110, kRecArgs);
    sw(0x80185000, 0);
  }
};

TEST_F(DeviceHookTest, PutsTheKeptFunctionBackAndRunsIt) {
  put_str(0x800b6118, "bu");
  EXPECT_EQ(guest_call(tamain_8008b1bc, {0x80185000, 5, 6}).v0, 77u);
  EXPECT_EQ(g_out, "R2149076992,5,6");  // a0 = 0x80185000
  EXPECT_EQ(lw(0x80185000), 1u);
  EXPECT_EQ(lw(0x80004000 + 160 + 52), kRecArgs);
  EXPECT_EQ(lw(0x80004000 + 52), 0x1000u);
}

TEST_F(DeviceHookTest, UnknownDeviceStillRunsTheKeptFunction) {
  put_str(0x800b6118, "xx");
  // The 9 must survive: the first word of the argument block is set to 1 only when the device is
  // found.
  sw(0x80185000, 9);
  EXPECT_EQ(guest_call(tamain_8008b1bc, {0x80185000, 5, 6}).v0, 77u);
  EXPECT_EQ(lw(0x80185000), 9u);
  EXPECT_EQ(lw(0x80004000 + 160 + 52), 0x8008b1bcu);
}

}  // namespace
