// tamenu's copies of the C library and its BIOS stubs on tamenu's own cells:
// the case-blind compare (tamenu's own), the heap, the settings list, the
// path fetch and the normaliser, the exit list, the format engine with its
// flag table where tamenu's data has it, the 64-bit division without a
// bit-length table, and the BIOS stubs. The cells of tamain and taos hold a
// pattern that each test leaves unchanged.
#include "tamenu_clib_test.routines.h"
#include "runtime/bios.h"
#include "runtime/log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>

namespace {

// tamenu's C library cells.
constexpr uint32_t kStackTop = 0x8005674c, kStackReserve = 0x8007b6d4;
constexpr uint32_t kHeapStart = 0x8007b6cc, kHeapSize = 0x8007b6c8;
constexpr uint32_t kImageEnd = 0x800aca90;
constexpr uint32_t kFileError = 0x8007b6d0, kCwd = 0x8007b774;
constexpr uint32_t kSettingsList = 0x800a8924, kExitList = 0x800a88d4;
constexpr uint32_t kPrintPos = 0x8009b6e4;

// Where the tests put things.
constexpr uint32_t kA = 0x80180000, kB = 0x80180100, kOut = 0x80181000;
constexpr uint32_t kFormat = 0x80182000, kArgs = 0x80183000;

using TamenuCLibTest = TamenuLibTest;

// --- the case-blind compare

TEST_F(TamenuCLibTest, TheCaseBlindCompareTakesSmallLettersAsCapitalsAndSignedBytes) {
  const struct {
    const char *a, *b;
    int32_t result;
  } cases[] = {
      {"ab", "AB", 0},    {"a", "B", -1},  {"\x80", "a", -193},   {"", "", 0},
      {"abc", "ab", 'C'}, {"Zz", "zZ", 0}, {"[", "{", '[' - '{'}, {"a", "", 'A'},
  };
  for (const auto& c : cases) {
    put_str(kA, c.a);
    put_str(kB, c.b);
    EXPECT_EQ(int32_t(guest_call(tamenu_800457f4, {kA, kB}).v0), c.result) << c.a << " " << c.b;
    EXPECT_EQ(get_str(kA), c.a);  // neither string is changed
    EXPECT_EQ(get_str(kB), c.b);
  }
}

// --- heap

TEST_F(TamenuCLibTest, TheHeapLiesBetweenTheImageEndAndTheStackReserve) {
  const struct {
    uint32_t top, reserve, size;
  } cases[] = {
      // (tops below tamain's cells: the heap's block is cleared)
      {0x800b1000, 0x1000, 0x800b0000 - kImageEnd},
      {0x800b1008, 0, 0x800b1000 - kImageEnd},
      {kImageEnd, 0, 0},         // the top at the heap start
      {kImageEnd - 0x10, 0, 0},  // below it
      {kImageEnd + 0xF, 0, 0},   // aligned down to the heap start
      {0x800b0000, 0x8000, 0},   // the reserve reaches below it
  };
  for (const auto& c : cases) {
    sw(kStackTop, c.top);
    sw(kStackReserve, c.reserve);
    guest_call(tamenu_800452ac);
    EXPECT_EQ(lw(kHeapStart), kImageEnd) << std::hex << c.top;
    EXPECT_EQ(lw(kHeapSize), c.size) << std::hex << c.top;
    EXPECT_EQ(lw(kImageEnd + 8), c.size < 16 ? 0 : c.size - 16);  // one free block
  }
}

TEST_F(TamenuCLibTest, AllocationsComeFromTamenusHeapAndAFullOneGivesZero) {
  EXPECT_EQ(guest_call(tamenu_8004522c, {0x80150000, 0x100}).v0, 0x80150000u);
  EXPECT_EQ(lw(kHeapStart), 0x80150000u);
  EXPECT_EQ(lw(kHeapSize), 0x100u);
  uint32_t a = guest_call(tamenu_80045398, {40}).v0;
  uint32_t b = guest_call(tamenu_80045398, {16}).v0;
  EXPECT_EQ(a, 0x80150010u);
  EXPECT_EQ(b, 0x80150050u);  // 40 rounded to 48, and the next header
  EXPECT_EQ(guest_call(tamenu_80045398, {0x200}).v0, 0u);
  guest_call(tamenu_8004530c, {a});
  EXPECT_EQ(guest_call(tamenu_80045398, {32}).v0, a);  // best fit: the freed block
}

// --- settings, paths, exits

TEST_F(TamenuCLibTest, SettingsAreFoundInTheListTamenusGameDataNames) {
  const char list[] = "SPEED=3\0MODE=A,B C\0MODEX=9\0";
  put_bytes(0x80184000, reinterpret_cast<const uint8_t*>(list), sizeof list);
  sw(kSettingsList, 0x80184000);
  put_str(kA, "MODE");
  EXPECT_EQ(guest_call(tamenu_80045f1c, {kA, 4}).v0, 0x80184008u);
  EXPECT_EQ(guest_call(tamenu_8004592c, {kA}).v0, 0x8018400du);
  put_str(kA, "MODEX");
  EXPECT_EQ(guest_call(tamenu_8004592c, {kA}).v0, 0x80184019u);
  put_str(kA, "NONE");
  EXPECT_EQ(guest_call(tamenu_80045f1c, {kA, 4}).v0, 0u);
  put_str(kA, "MODE");
  EXPECT_EQ(guest_call(tamenu_80045c84, {kA, 1, kOut}).v0, kOut);
  EXPECT_EQ(get_str(kOut), "B C");  // items end at commas
  EXPECT_EQ(guest_call(tamenu_80045c84, {kA, 2, kOut}).v0, 0u);
}

TEST_F(TamenuCLibTest, ThePathFetchAndTheNormaliserUseTamenusCells) {
  put_str(kCwd, "bu00:\\");
  sw(kFileError, 99);
  EXPECT_EQ(guest_call(tamenu_80046d14, {kOut, 124}).v0, kOut);
  EXPECT_EQ(get_str(kOut), "bu00:\\");
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(guest_call(tamenu_80046d14, {kOut, 0}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 22u);
  EXPECT_EQ(guest_call(tamenu_80046d14, {kOut, 6}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 34u);

  put_str(kCwd, "/abc");
  put_str(kA, "def\\..\\x.dat");
  EXPECT_EQ(guest_call(tamenu_800459f8, {kOut, kA}).v0, kOut);
  EXPECT_EQ(get_str(kOut), "/abc/x.dat");
  EXPECT_EQ(lw(kFileError), 0u);
  std::string long_name(130, 'n');
  put_str(kA, long_name.c_str());
  EXPECT_EQ(guest_call(tamenu_800459f8, {kOut, kA}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 78u);
}

TEST_F(TamenuCLibTest, ExitFunctionsRunInListOrderUntilZero) {
  sw(kExitList, kRecB);
  sw(kExitList + 4, kRecA);
  sw(kExitList + 8, kRecC);
  sw(kExitList + 12, 0);
  guest_call(tamenu_80044a7c);
  EXPECT_EQ(g_out, "BAC");
}

// --- the format engine

std::string menu_sprintf(const char* format, uint32_t a, uint32_t b) {
  put_str(kFormat, format);
  guest_call(tamenu_80045738, {kOut, kFormat, a, b});
  return get_str(kOut);
}

TEST_F(TamenuCLibTest, SprintfReadsTheFlagTableTamenusDataHolds) {
  EXPECT_EQ(menu_sprintf("%d-%02x", 7, 10), "7-0a");
  EXPECT_EQ(menu_sprintf("%+5d|%-4X|", 0xFFFFFF85, 0xBEEF), " -123|BEEF|");
  EXPECT_EQ(menu_sprintf("%u", 4000000000u, 0), "4000000000");
  EXPECT_EQ(menu_sprintf("%o", 8, 0), "10");
  EXPECT_EQ(lw(kPrintPos), kOut + 2);  // the sink's pointer: past the last character
}

TEST_F(TamenuCLibTest, AFormatLongerThanTheCallersBufferWritesItsTextAndOneZeroOnly) {
  // Bad data: a format of 600 characters; the print writes exactly the text
  // and its end, nothing around it.
  for (uint32_t i = 0; i < 0x400; ++i) sb(kOut - 0x100 + i, 0xEE);
  std::string format(600, 'x');
  format += "%d";
  put_str(kFormat, format.c_str());
  EXPECT_EQ(guest_call(tamenu_80045ed8, {kOut, kFormat, kArgs}).v0, 601u);
  EXPECT_EQ(get_str(kOut), std::string(600, 'x') + "0");
  EXPECT_EQ(lbu(kOut + 602), 0xEEu);
  EXPECT_EQ(lbu(kOut - 1), 0xEEu);
}

TEST_F(TamenuCLibTest, AnOutputRoutineThatFailsEndsTheEngineWithMinusOne) {
  put_str(kFormat, "abc%ddef");
  sw(kArgs, 12345);
  g_out_fail = 0xFFFFFFFF;
  g_out_fail_at = 3;
  EXPECT_EQ(guest_call(tamenu_800467c8, {kOutFailing, kFormat, kArgs}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(g_out, "abc");
}

using TamenuCLibDeathTest = TamenuLibTest;

TEST_F(TamenuCLibDeathTest, AFlagWordNamingNoHandlerStopsTheRun) {
  sw(kMenuFormatFlags + 4 * ('-' - 0x20), kMenuFormatEngine + 0x120);
  EXPECT_EXIT(menu_sprintf("%d", 7, 0), ::testing::ExitedWithCode(1), "flag");
}

// --- the 64-bit division

uint64_t divide(uint64_t n, uint64_t d, uint64_t* rem) {
  constexpr uint32_t kRem = 0x80160000;
  sw(kRem, 0xDEADBEEF);
  sw(kRem + 4, 0xDEADBEEF);
  CallResult r = guest_call(tamenu_80044bc4,
                            {uint32_t(n), uint32_t(n >> 32), uint32_t(d), uint32_t(d >> 32), kRem});
  *rem = uint64_t(lw(kRem)) | (uint64_t(lw(kRem + 4)) << 32);
  return uint64_t(r.v0) | (uint64_t(r.v1) << 32);
}

TEST_F(TamenuCLibTest, TheUnsignedDivisionCountsTheBitsItselfWithoutATable) {
  uint64_t rem;
  EXPECT_EQ(divide(uint64_t(1) << 40, 3, &rem), 366503875925u);
  EXPECT_EQ(rem, 1u);
  // Nothing placed where tamain's table lies in its image is read here.
  for (uint32_t i = 0; i < 256; ++i) sb(0x8008eae8 + i, 0);
  uint64_t x = 0x9E3779B97F4A7C15;
  for (int i = 0; i < 2000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    uint64_t n = x;
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    uint64_t d = x >> (x & 63);
    if (d == 0) continue;
    ASSERT_EQ(divide(n, d, &rem), n / d) << std::hex << n << " / " << d;
    ASSERT_EQ(rem, n % d) << std::hex << n << " % " << d;
  }
}

TEST_F(TamenuCLibTest, ADivisionByZeroLogsTheBreakInTamenusCopy) {
  uint64_t rem;
  EXPECT_EQ(divide(0, 0, &rem), 0x0000000100000001u);
  EXPECT_EQ(rem, 1u);
  EXPECT_EQ(last_log_line(), "break at 80044d58 (ignored)");
}

uint64_t signed_divide(int64_t n, int64_t d) {
  CallResult r = guest_call(tamenu_800104a4, {uint32_t(n), uint32_t(uint64_t(n) >> 32), uint32_t(d),
                                              uint32_t(uint64_t(d) >> 32)});
  return (uint64_t(r.v1) << 32) | r.v0;
}

TEST_F(TamenuCLibTest, TheSignedDivisionTruncatesTowardZeroAndLogsAZeroDivisor) {
  EXPECT_EQ(int64_t(signed_divide(7, -2)), -3);
  EXPECT_EQ(int64_t(signed_divide(-7, 2)), -3);
  EXPECT_EQ(int64_t(signed_divide(-7, -2)), 3);
  EXPECT_EQ(int64_t(signed_divide(int64_t(1) << 40, 3)), 366503875925);
  StandIn print(TA_SLOT(tamenu_8004f860));
  EXPECT_EQ(signed_divide(123456789, 0), 0u);
  EXPECT_TRUE(print.calls().empty());  // the text is not known: a line of ours
  EXPECT_EQ(last_log_line(), "64-bit division by zero, called from 80abcde0");  // kKitRa
}

// --- BIOS stubs

TEST_F(TamenuCLibTest, TheStubsReachTheBiosWithTheirTableAndNumber) {
  const struct {
    NativeFn fn;
    uint32_t table, number;
  } cases[] = {
      {tamenu_8004472c, 0xA0, 0x70}, {tamenu_8004473c, 0xA0, 0xAB}, {tamenu_8004474c, 0xA0, 0xAC},
      {tamenu_800447ac, 0xB0, 0x4E}, {tamenu_800447bc, 0xB0, 0x4A}, {tamenu_8004499c, 0xB0, 0x4B},
      {tamenu_800449ac, 0xB0, 0x4C}, {tamenu_80044a2c, 0xB0, 0x50}, {tamenu_80044a3c, 0xB0, 0x50},
      {tamenu_8004f280, 0xB0, 0x32}, {tamenu_8004f290, 0xB0, 0x36}, {tamenu_8004f2a0, 0xB0, 0x41},
      {tamenu_8004f2d0, 0xB0, 0x33}, {tamenu_8004f2e0, 0xB0, 0x34}, {tamenu_8004f2f0, 0xB0, 0x35},
      {tamenu_8004f350, 0xB0, 0x5B}, {tamenu_8004f660, 0xA0, 0x44}, {tamenu_8004f6b0, 0xB0, 0x51},
      {tamenu_8004f870, 0xA0, 0x26}, {tamenu_8004f890, 0xA0, 0x24}, {tamenu_8004f8d0, 0xA0, 0x27},
  };
  for (const auto& c : cases) {
    put_str(0x80180000, "bu00:NOFILE");
    g_cpu.r[R_T1] = g_cpu.r[R_T2] = 0x12345678;
    guest_call(c.fn, {0x80180000, 0, 0, 0x55});
    EXPECT_EQ(g_cpu.r[R_T1], c.number) << std::hex << c.number;
    EXPECT_EQ(g_cpu.r[R_T2], c.table) << std::hex << c.number;
    EXPECT_EQ(g_cpu.a3(), 0x55u);
  }
}

TEST_F(TamenuCLibTest, TheBiosAnswersTheServedStubsAndLogsTheUnservedOnes) {
  EXPECT_EQ(guest_call(tamenu_8004f870, {'Q'}).v0, uint32_t('q'));  // A0 26h: lower case
  put_str(kA, "ABCDEF");
  put_str(kB, "CD");
  EXPECT_EQ(guest_call(tamenu_8004f890, {kA, kB}).v0, kA + 2);  // A0 24h: string search
  put_str(kA, "XYZ");
  put_str(kB, "abcd");
  guest_call(tamenu_8004f8d0, {kA, kB, 2});  // A0 27h: two bytes from a0 to a1
  EXPECT_EQ(get_str(kB), "XYcd");
  rt_log(0, "before the font calls");
  // B0 51h: without the console's font every code's glyph is the ROM
  // window's start, which reads as zeros
  EXPECT_EQ(guest_call(tamenu_8004f6b0, {0x8140}).v0, 0xBFC10000u);
  EXPECT_EQ(guest_call(tamenu_8004f6b0, {0x22}).v0, 0xBFC10000u);
  EXPECT_EQ(lw(0xBFC10000), 0u);
  EXPECT_EQ(last_log_line(), "before the font calls");  // both served, nothing logged
  EXPECT_EQ(guest_call(tamenu_8004499c, {0}).v0, 1u);  // the card services answer done
  EXPECT_EQ(guest_call(tamenu_80044a2c, {0}).v0, 1u);
}

}  // namespace
