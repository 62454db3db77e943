/*
 * Tests how a guest address becomes a call to a translated routine, and what happens when it
 * can't. The fixture adds testexe to the module table and puts its signature in guest RAM, then
 * dispatch_select picks the resident module that later lookups and calls use. Tests that change
 * the signature must select again. The death tests run the fatal path in a child process and check
 * its exit code, its message and the file it leaves behind.
 */
#include "runtime/exec.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"
#include "tests/kit/guest_kit.h"
#include "testmod/routines.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <string>


// Outside the unnamed namespace, so code in other source files can link to it. It is valid only
// while the test that called setjmp is still running.
jmp_buf g_test_jmp;

namespace {

const uint8_t kTestSig[16] = {'T', 'E', 'S', 'T', 'E', 'X', 'E', ' ', 1, 2, 3, 4, 5, 6, 7, 8};

// Registers testexe as a test module for the life of a test.
class DispatchTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_count_ = g_module_count;
    g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80020000, 0x80011000,
                                   kTestSig,  16,         testexe_funcs, testexe_func_count};
    // RAM offset 0x11000 is guest address 0x80011000, the signature address registered above. The
    // bytes must be in place before dispatch_select compares them.
    std::memcpy(g_ram + 0x11000, kTestSig, 16);
    dispatch_select();
  }
  void TearDown() override {
    // Restoring the saved count drops the slot taken in SetUp, and selecting again keeps later
    // lookups from using the dropped entry.
    g_module_count = saved_count_;
    dispatch_select();
  }
  int saved_count_;
};

TEST_F(DispatchTest, EverySegmentFindsTheSameRoutine) {
  // The three addresses differ only in their top three bits, the segment: each masks to
  // 0x00010000.
  for (uint32_t a : {0x80010000u, 0xA0010000u, 0x00010000u})
    EXPECT_EQ(dispatch_lookup(a, nullptr), &testexe_80010000) << std::hex << a;
  EXPECT_EQ(dispatch_lookup(0xA0010100u, nullptr), &testexe_80010100);
}

TEST_F(DispatchTest, AddressBetweenEntriesFindsNothing) {
  EXPECT_EQ(dispatch_lookup(0x80010004, nullptr), nullptr);
  EXPECT_EQ(dispatch_lookup(0x8001003C, nullptr), nullptr);
  EXPECT_EQ(dispatch_lookup(0x80010FFC, nullptr), nullptr);
  // Inside the first word of an entry, and past the module's last word.
  EXPECT_EQ(dispatch_lookup(0x80010002, nullptr), nullptr);
  // The module's end address is exclusive.
  EXPECT_EQ(dispatch_lookup(0x80020000, nullptr), nullptr);
}

TEST_F(DispatchTest, ResidentExecutableIsChosenBySignature) {
  const char* name = "untouched";
  EXPECT_NE(dispatch_lookup(0x80010000, &name), nullptr);
  EXPECT_STREQ(name, "testexe");

  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  name = "untouched";
  // tamenu holds no translated routine yet, so its table gives nothing...
  EXPECT_EQ(dispatch_lookup(0x80010000, &name), nullptr);
  // A failed lookup must not write the name, so the caller's text survives.
  EXPECT_STREQ(name, "untouched");

  // ...and RAM that matches no signature gives nothing and leaves the name.
  std::memset(g_ram + 0x11000, 0xEE, 16);
  dispatch_select();
  EXPECT_EQ(dispatch_lookup(0x80010000, &name), nullptr);
  EXPECT_STREQ(name, "untouched");
}

TEST_F(DispatchTest, CopiesAreListedAtTheirOwnAddress) {
  EXPECT_EQ(dispatch_lookup(0x80010500, nullptr), &testexe_80010000);
}

TEST_F(DispatchTest, GeneratedTableIsSortedAndUnique) {
  ASSERT_GT(testexe_func_count, 0u);
  // Strictly less rules out duplicates as well as disorder. Starting at 1 also makes an empty
  // table pass through the loop without a read.
  for (uint32_t i = 1; i < testexe_func_count; ++i)
    EXPECT_LT(testexe_funcs[i - 1].addr, testexe_funcs[i].addr);
  for (const Module* m = g_modules; m != g_modules + 5; ++m)
    for (uint32_t i = 1; i < m->func_count; ++i)
      EXPECT_LT(m->funcs[i - 1].addr, m->funcs[i].addr) << m->name;
}

TEST_F(DispatchTest, CallPassesRegisterAndStackArguments) {
  EXPECT_EQ(guest_call_at(0x80010000, {40, 2}).v0, 42u);
  // The first four arguments travel in registers, so 1000 and 234 are the fifth and sixth and come
  // from the stack.
  EXPECT_EQ(guest_call_at(0x80010040, {0, 0, 0, 0, 1000, 234}).v0, 1234u);
}

TEST_F(DispatchTest, DirectCallsSetRaAndCanBeStoodIn) {
  EXPECT_EQ(guest_call(testexe_80010100, {20}).v0, 42u);
  StandIn adder(TA_SLOT(testexe_80010000), 5);
  EXPECT_EQ(guest_call(testexe_80010100, {20}).v0, 10u);
  ASSERT_EQ(adder.calls().size(), 1u);
  EXPECT_EQ(adder.calls()[0][0], 20u);
  EXPECT_EQ(adder.calls()[0][1], 1u);
}

TEST_F(DispatchTest, BiosVectorsInEverySegmentReachTheBios) {
  for (uint32_t a : {0x800000B0u, 0x000000B0u, 0xA00000A0u, 0x000000C0u}) {
    g_cpu.r[R_T1] = 0xFF;  // a function number no table serves
    // A nonzero value beforehand, so that the 0 checked below must have been written by the call.
    g_cpu.v0() = 0x1234;
    rt_call(&g_cpu, a);
    EXPECT_EQ(g_cpu.v0(), 0u) << std::hex << a;  // the BIOS answered
  }
}

TEST_F(DispatchTest, BreakIsLoggedAndExecutionGoesOn) {
  rt_break(&g_cpu, 0x80082cac);
  EXPECT_EQ(last_log_line(), "break at 80082cac (ignored)");
}

TEST_F(DispatchTest, LongjmpLeavesNestedTranslatedCalls) {
  // Volatile because a plain local changed after setjmp has an indeterminate value once longjmp
  // returns.
  volatile int depth_seen = 0;
  // Returns 0 at first, then a second time with longjmp's value, 7, after the nested calls have
  // brought a0 from 50 down to 0.
  int rc = setjmp(g_test_jmp);
  if (rc == 0) {
    depth_seen = 1;
    g_cpu.a0() = 50;
    rt_call(&g_cpu, 0x80010400);
    FAIL() << "the routine returned";
  }
  EXPECT_EQ(rc, 7);
  EXPECT_EQ(depth_seen, 1);
  EXPECT_EQ(g_cpu.a0(), 0u);
}

using DispatchDeathTest = DispatchTest;

TEST_F(DispatchDeathTest, UnknownAddressIsFatalAndRecorded) {
  // The file is compared whole below, so an entry left from an earlier run would break the match.
  std::remove("missing_entries.txt");
  g_cpu.ra() = 0x80012000;
  EXPECT_EXIT(rt_call(&g_cpu, 0x80010004), ::testing::ExitedWithCode(1),
              "call to unknown code address 80010004 \\(ra=80012000\\)");
  EXPECT_EQ(read_file("missing_entries.txt"), "80010004 call ra=80012000\n");
}

// The box says in a player's words what happened, where the files are and
// which three to send; the address stays, last, for the report.
TEST_F(DispatchDeathTest, UnknownAddressBoxNamesTheFilesToSend) {
  const char* const lines[] = {"reached a part that this version can't run yet, and has to stop here",
                               "please send these three files from the data folder",
                               "tarecomp.log .what the program did.",
                               "missing_entries.txt .where the game stopped.",
                               "ram_dump.bin .the game's memory when it stopped.",
                               "Details: call to unknown code address 80010004 .ra=80012000."};
  g_cpu.ra() = 0x80012000;
  // Each pattern needs its own child run, since EXPECT_EXIT takes one pattern. The dots in the
  // patterns stand for parentheses and similar signs.
  for (const char* line : lines)
    EXPECT_EXIT(rt_call(&g_cpu, 0x80010004), ::testing::ExitedWithCode(1), line) << line;
  // The data folder by its path (the current folder), every sign in it
  // matched as any character, as both builds' death tests read patterns.
  std::string folder = rt_utf8(std::filesystem::current_path());
  for (char& c : folder)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '.';
  EXPECT_EXIT(rt_call(&g_cpu, 0x80010004), ::testing::ExitedWithCode(1), folder) << folder;
  std::remove("missing_entries.txt");
  std::remove("ram_dump.bin");
}

TEST_F(DispatchDeathTest, KsegOneBiosAddressIsNotAVector) {
  // Without its segment bits this is 0x1FC000A0, not 0xA0, so a match on the low byte alone would
  // be wrong.
  EXPECT_EXIT(rt_call(&g_cpu, 0xBFC000A0), ::testing::ExitedWithCode(1),
              "unknown code address bfc000a0");
}

TEST_F(DispatchDeathTest, CallToUntranslatedRoutineNamesIt) {
  std::remove("missing_entries.txt");
  // The routine at 80010200 is found and runs; its own call to 80010300 fails. The recorded ra is
  // therefore the one that routine set, 80010210, and not a value from the test.
  EXPECT_EXIT(rt_call(&g_cpu, 0x80010200), ::testing::ExitedWithCode(1),
              "call to unknown code address 80010300 \\(ra=80010210\\)");
  EXPECT_EQ(read_file("missing_entries.txt"), "80010300 call ra=80010210\n");
}

}  // namespace
