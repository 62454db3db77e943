/*
 * Drives the runtime log and checks what comes out: the last line, the files on disk, stderr and
 * the exit code of a fatal error. The log is one process-wide state shared by these tests, and its
 * files have fixed names in the current folder. So the tests that redirect or rotate it close it
 * when done, and those that depend on a file's full history delete or rewrite it first.
 */
#include "runtime/log.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(LogTest, LongMessageIsCutTo1023Characters) {
  std::string text(2000, 'x');
  rt_log(0, "%s", text.c_str());
  // Were the rest carried over to a second line, the last line would hold 977 characters instead.
  EXPECT_EQ(last_log_line(), std::string(1023, 'x'));
}

TEST(LogTest, CategoryHasNoEffect) {
  rt_log(0x80, "category %d", 0x80);
  EXPECT_EQ(last_log_line(), "category 128");
  rt_log(0xFFFFFFFF, "every category is written");
  EXPECT_EQ(last_log_line(), "every category is written");
}

TEST(LogTest, LogToMakesAFreshQuietFile) {
  FILE* f = rt_log_to("other.log");
  ASSERT_NE(f, nullptr);
  testing::internal::CaptureStderr();
  rt_log(0, "to the other file");
  std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "");
  // Read while the log is still open, so a line must reach the file as soon as it is written, not
  // at close.
  EXPECT_EQ(read_file("other.log"), "to the other file\n");
  EXPECT_EQ(rt_log_to("missing-folder/x.log"), nullptr);
  // After the failed open the call only has to return; where the line goes is not checked.
  rt_log(0, "still fine without a file");
  rt_log_close();
}

TEST(LogTest, RegisterDumpNamesEveryRegister) {
  rt_log_to("dump.log");
  CPU cpu{};
  // Register i prints as its own number in each byte, so a swapped or skipped name shows: 29 gives
  // sp=1d1d1d1d.
  for (int i = 0; i < 32; ++i) cpu.r[i] = 0x01010101u * uint32_t(i);
  cpu.pc = 0x80012345;
  cpu.sr = 0x401;
  // A frame is 565976 cycles here: 1697935 / 565976 gives frame 3, and the 7 left over must not
  // change it.
  cpu.cycles = 565976ull * 3 + 7;
  rt_dump_state(&cpu);
  rt_log_close();
  EXPECT_EQ(read_file("dump.log"),
            "  zr=00000000 at=01010101 v0=02020202 v1=03030303\n"
            "  a0=04040404 a1=05050505 a2=06060606 a3=07070707\n"
            "  t0=08080808 t1=09090909 t2=0a0a0a0a t3=0b0b0b0b\n"
            "  t4=0c0c0c0c t5=0d0d0d0d t6=0e0e0e0e t7=0f0f0f0f\n"
            "  s0=10101010 s1=11111111 s2=12121212 s3=13131313\n"
            "  s4=14141414 s5=15151515 s6=16161616 s7=17171717\n"
            "  t8=18181818 t9=19191919 k0=1a1a1a1a k1=1b1b1b1b\n"
            "  gp=1c1c1c1c sp=1d1d1d1d fp=1e1e1e1e ra=1f1f1f1f\n"
            "  pc=80012345 (last loop edge; resident: none) sr=00000401 cycles=1697935 frame=3\n");
}

TEST(LogDeathTest, FatalLogsDumpsAndExitsWithOne) {
  // Leftovers from an earlier run would otherwise satisfy the checks below.
  std::remove("ram_dump.bin");
  rt_log_close();
  std::remove("tarecomp.log");
  // Marks the first and last byte, so a dump that is shifted or cut short fails. The exit happens
  // in a child process, which sees these values; the parent then reads the files it left.
  g_ram[0] = 0xAB;
  g_ram[kRamSize - 1] = 0xCD;
  EXPECT_EXIT(rt_fatal("broken %d", 42), ::testing::ExitedWithCode(1), "broken 42");
  std::string dump = read_file("ram_dump.bin");
  ASSERT_EQ(dump.size(), kRamSize);
  EXPECT_EQ(uint8_t(dump[0]), 0xAB);
  EXPECT_EQ(uint8_t(dump[kRamSize - 1]), 0xCD);
  std::string log = read_file("tarecomp.log");
  EXPECT_NE(log.find("FATAL: broken 42\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  pc="), std::string::npos) << log;
}

// The previous run's log is what a player sends after a fault: set aside as
// tarecomp.log.1, or, when that cannot be replaced (held open by a viewer,
// or something else in its place), kept with this run's lines after it.
TEST(Log, ThePreviousRunsLogIsSetAsideOrKeptButNeverWrittenOver) {
  struct Case {
    bool in_the_way;
    const char* log;
  } cases[] = {
      {false, "this run\n"},
      {true, "earlier run\nthis run\n"},
  };
  for (const Case& c : cases) {
    rt_log_close();
    std::error_code ec;
    std::filesystem::remove_all("tarecomp.log.1", ec);
    { std::ofstream("tarecomp.log", std::ios::binary) << "earlier run\n"; }
    // A folder with something in it can be neither replaced by a rename nor deleted by a plain
    // remove, so setting the log aside must fail.
    if (c.in_the_way) std::filesystem::create_directories("tarecomp.log.1/x");
    rt_log_rotate();
    rt_log(0, "this run");
    rt_log_close();
    EXPECT_EQ(read_file("tarecomp.log"), c.log) << c.in_the_way;
    if (!c.in_the_way) EXPECT_EQ(read_file("tarecomp.log.1"), "earlier run\n");
    rt_log(0, "a later line");  // once opened, later opens start afresh as before
    rt_log_close();
    // Even where the earlier run was kept, appending holds for the first open after the rotation
    // only.
    EXPECT_EQ(read_file("tarecomp.log"), "a later line\n") << c.in_the_way;
    std::filesystem::remove_all("tarecomp.log.1", ec);
    std::remove("tarecomp.log");
  }
}

}  // namespace
