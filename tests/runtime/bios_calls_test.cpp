// The BIOS call tables: library functions, random numbers, formatted print,
// event records, interrupt chains, the low-RAM image and unserved calls.
#include "tests/runtime/bios_fixture.h"
#include "runtime/private_ram.h"

#include "host/host_headless.h"
#include "runtime/log.h"

namespace {

// Each test places strings or records in guest RAM, calls one of the three tables through
// bios(table, number, arguments), and checks the result along with whatever the call should have
// changed: guest memory, g_bios, g_cpu or the last log line. Tests that need a preset v0, a known
// stack or a register dump set t1 and the argument registers themselves and use rt_call. Within a
// test the calls build on each other, so their order matters. The scratch areas A, B and C lie
// 0x100 bytes apart; text longer than 255 characters in one would run into the next.
constexpr uint32_t A = 0x80100000, B = 0x80100100, C = 0x80100200;

using BiosCalls = BiosTest;

// Results are exactly -1, 0 or 1, not the byte difference. The n column applies to call 0x18
// alone: "abc" against "abd" gives -1 in full but 0 with n = 2, since the difference is in the
// third byte. With n = 0 even "x" and "y" are equal.
TEST_F(BiosCalls, CompareGivesSignOnly) {
  struct Case {
    const char *a, *b;
    uint32_t n;
    int32_t cmp, ncmp;
  } cases[] = {
      {"abc", "abc", 3, 0, 0},  {"abc", "abd", 2, -1, 0}, {"abd", "abc", 3, 1, 1},
      {"ab", "abc", 5, -1, -1}, {"x", "y", 0, -1, 0},
      // Bytes compare unsigned; past a difference nothing counts.
      {"\xE9", "e", 1, 1, 1},  {"abz", "aby", 2, 1, 0},
  };
  for (const Case& c : cases) {
    put_str(A, c.a);
    put_str(B, c.b);
    EXPECT_EQ(int32_t(bios(0xA0, 0x17, {A, B})), c.cmp) << c.a << " " << c.b;
    EXPECT_EQ(int32_t(bios(0xA0, 0x18, {A, B, c.n})), c.ncmp) << c.a << " " << c.b << " " << c.n;
  }
}

TEST_F(BiosCalls, CopyAppendAndLength) {
  put_str(B, "tail");
  put_str(A, "head");
  EXPECT_EQ(bios(0xA0, 0x15, {A, B}), A);
  EXPECT_EQ(get_str(A), "headtail");
  EXPECT_EQ(bios(0xA0, 0x19, {C, B}), C);
  EXPECT_EQ(get_str(C), "tail");
  // Appending wrote the four letters of "tail" behind the four of "head", hence 8 without the
  // terminator.
  EXPECT_EQ(bios(0xA0, 0x1B, {A}), 8u);

  // strncpy stops at the source's end and fills with zeros up to n
  std::memset(g_ram + (C & 0x1FFFFF), 0x77, 16);
  // Four letters and two zeros make up n = 6; the seventh byte keeps the 0x77 fill, which shows
  // that padding stops at n.
  EXPECT_EQ(bios(0xA0, 0x1A, {C, B, 6}), C);
  EXPECT_EQ(get_bytes(C, 7), (std::vector<uint8_t>{'t', 'a', 'i', 'l', 0, 0, 0x77}));
  // With n = 2 only "he" is copied and no terminator is added, so the third byte is still the 'i'
  // of the earlier "tail".
  EXPECT_EQ(bios(0xA0, 0x1A, {C, A, 2}), C);
  EXPECT_EQ(get_bytes(C, 3), (std::vector<uint8_t>{'h', 'e', 'i'}));
}

TEST_F(BiosCalls, FindCharacterAndSubstring) {
  put_str(A, "racing");
  EXPECT_EQ(bios(0xA0, 0x1E, {A, 'c'}), A + 2);
  EXPECT_EQ(bios(0xA0, 0x1E, {A, 0x100 + 'n'}), A + 4);  // low byte only
  EXPECT_EQ(bios(0xA0, 0x1E, {A, 0}), A + 6);             // the terminator is found
  EXPECT_EQ(bios(0xA0, 0x1E, {A, 'z'}), 0u);
  put_str(B, "ing");
  EXPECT_EQ(bios(0xA0, 0x24, {A, B}), A + 3);
  put_str(B, "");
  EXPECT_EQ(bios(0xA0, 0x24, {A, B}), A);
  put_str(B, "cars");
  EXPECT_EQ(bios(0xA0, 0x24, {A, B}), 0u);
}

// Parsing skips leading spaces, takes a sign and stops at the first non-digit; text without digits
// gives 0. Too large a number wraps at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
TEST_F(BiosCalls, NumbersAndCase) {
  struct {
    const char* text;
    int32_t value;
  } cases[] = {{"42", 42}, {"  -17x", -17}, {"+8", 8}, {"abc", 0}, {"4294967297", 1}};
  for (const auto& c : cases) {
    put_str(A, c.text);
    EXPECT_EQ(int32_t(bios(0xA0, 0x10, {A})), c.value) << c.text;
  }
  // Only the low byte counts: 0x161 becomes 0x61, which is 'a', and comes back as 'A'.
  EXPECT_EQ(bios(0xA0, 0x25, {0x161}), uint32_t('A'));
  EXPECT_EQ(bios(0xA0, 0x25, {'5'}), uint32_t('5'));
  EXPECT_EQ(bios(0xA0, 0x26, {'Q'}), uint32_t('q'));
}

TEST_F(BiosCalls, MemoryCalls) {
  std::memset(g_ram + (A & 0x1FFFFF), 0x55, 16);
  EXPECT_EQ(bios(0xA0, 0x28, {A, 4}), A);
  EXPECT_EQ(get_bytes(A, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0x55}));
  // The fill value is cut to its low byte, 0x1AB to 0xAB, and the fourth byte keeps the zero from
  // the clear before.
  EXPECT_EQ(bios(0xA0, 0x2B, {A, 0x1AB, 3}), A);
  EXPECT_EQ(get_bytes(A, 4), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB, 0}));
  put_str(B, "copy");
  EXPECT_EQ(bios(0xA0, 0x2A, {A + 1, B, 4}), A + 1);
  EXPECT_EQ(get_bytes(A, 6), (std::vector<uint8_t>{0xAB, 'c', 'o', 'p', 'y', 0x55}));
  // The bytes are now AB 'c' 'o' 'p' 'y' 55, so 'p' is at offset 3. The 0x55 at offset 5 is out of
  // reach with n = 5, which covers offsets 0 to 4, and is found with n = 6.
  EXPECT_EQ(bios(0xA0, 0x2E, {A, 'p', 6}), A + 3);
  EXPECT_EQ(bios(0xA0, 0x2E, {A, 0x55, 5}), 0u);  // beyond n
  EXPECT_EQ(bios(0xA0, 0x2E, {A, 0x55, 6}), A + 5);
}

TEST_F(BiosCalls, RandomSequence) {
  // state = state * 1103515245 + 12345 (mod 2^32), result bits 16-30
  uint32_t fresh[3] = {20346, 17442, 3669};
  // No seed is set before these three, so they pin the state a fresh start has.
  for (uint32_t v : fresh) EXPECT_EQ(bios(0xA0, 0x2F), v);
  bios(0xA0, 0x30, {1});
  // From state 1 the first step gives 1103527590, and its bits 16-30 are 16838. Seeding with 1
  // again further down must restart at the same value.
  uint32_t seeded[3] = {16838, 5758, 10113};
  for (uint32_t v : seeded) EXPECT_EQ(bios(0xA0, 0x2F), v);
  bios(0xA0, 0x30, {1});
  EXPECT_EQ(bios(0xA0, 0x2F), 16838u);
}

// Records the run time keeps for libraries start out zero in every executable,
// as their own places in the executable's cleared data would.
TEST_F(BiosCalls, PrivateRamIsZeroAtEachExecutableStart) {
  // The first word, one inside and the last word are dirtied, and the words just outside on both
  // sides get marks, so a clear that is too short or too long shows up.
  for (uint32_t off : {0u, kPrivateKeyChar - kPrivateRam, kPrivateRamSize - 4}) sw(kPrivateRam + off, 0xdeadbeef);
  sw(kPrivateRam - 4, 0x1234);
  sw(kPrivateRam + kPrivateRamSize, 0x5678);
  bios_on_exec();
  for (uint32_t off = 0; off < kPrivateRamSize; off += 4) ASSERT_EQ(lw(kPrivateRam + off), 0u) << off;
  EXPECT_EQ(lw(kPrivateRam - 4), 0x1234u);
  EXPECT_EQ(lw(kPrivateRam + kPrivateRamSize), 0x5678u);
}

// The seed is set before the switch; 16838, the first value after seed 1, shows that bios_on_exec
// leaves the generator's state alone.
TEST_F(BiosCalls, RandomStateSurvivesExecutableSwitch) {
  bios(0xA0, 0x30, {1});
  bios_on_exec();
  EXPECT_EQ(bios(0xA0, 0x2F), 16838u);
}

struct PrintCase {
  const char* format;
  std::vector<uint32_t> args;  // after the format
  const char* text;
};

// The return value is the length of the text without the "[printf] " prefix of the log. Some less
// obvious cases: the h modifier does not cut 70000 to 16 bits, a character argument of 0x141
// prints its low byte 'A', and an unknown conversion such as %q prints its letter without using up
// an argument, so the 9 goes to the %d after it.
TEST_F(BiosCalls, FormattedPrint) {
  put_str(C, "guest");
  const PrintCase cases[] = {
      {"plain", {}, "plain"},
      {"%d|%i", {uint32_t(-5), 7}, "-5|7"},
      {"[%5d][%-5d][%05d]", {42, 42, 42}, "[   42][42   ][00042]"},
      {"%+d % d", {3, 3}, "+3  3"},
      {"%ld %hd %lu", {uint32_t(-1), 70000, uint32_t(-1)}, "-1 70000 4294967295"},
      {"%x %X %#x %o", {255, 255, 255, 8}, "ff FF 0xff 10"},
      {"%.3d %8.3x", {5, 0xA}, "005      00a"},
      {"%s|%.3s|%7s|%-7s|", {C, C, C, C}, "guest|gue|  guest|guest  |"},
      {"%c%c", {0x141, 'b'}, "Ab"},
      {"%p", {0x1234}, "00001234"},
      {"100%%", {}, "100%"},
      {"%q%d", {9}, "q9"},
      {"%5-d", {7}, "    7"},  // flags out of order are dropped, the width stays
      {"end%-05", {1}, "end"},  // an unfinished conversion is dropped
  };
  for (const PrintCase& c : cases) {
    put_str(A, c.format);
    std::vector<uint32_t> args{A};
    args.insert(args.end(), c.args.begin(), c.args.end());
    g_cpu.sp() = kKitSp;
    g_cpu.r[R_T1] = 0x3F;
    // The format is argument 0, so a0 to a3 hold it and three values, and argument i from 4 on
    // goes to sp + 4 * i. The four-string case is the one that gets there: its last pointer lies
    // at sp + 16.
    for (size_t i = 0; i < args.size(); ++i) {
      if (i < 4)
        g_cpu.r[R_A0 + i] = args[i];
      else
        sw(kKitSp + 4 * uint32_t(i), args[i]);
    }
    rt_call(&g_cpu, 0xA0);
    EXPECT_EQ(last_log_line(), std::string("[printf] ") + c.text) << c.format;
    EXPECT_EQ(g_cpu.v0(), std::strlen(c.text)) << c.format;
  }
}

TEST_F(BiosCalls, PrintReadsLaterArgumentsFromTheStack) {
  put_str(A, "%d %d %d %d %d");
  // a1-a3 hold the first three; the fourth is at sp + 16, the fifth at sp + 20
  EXPECT_EQ(bios(0xA0, 0x3F, {A, 1, 2, 3, 4, 5}), 9u);
  EXPECT_EQ(last_log_line(), "[printf] 1 2 3 4 5");
}

// %n is handled as an unknown conversion: its letter is printed and the pointer passed for it is
// not written through, so the word at B keeps its value.
TEST_F(BiosCalls, PrintNeverWritesThroughItsArguments) {
  put_str(A, "x%ny%n");
  sw(B, 0x11111111);
  bios(0xA0, 0x3F, {A, B, B});
  EXPECT_EQ(lw(B), 0x11111111u);
  EXPECT_EQ(last_log_line(), "[printf] xnyn");
}

TEST_F(BiosCalls, PrintCutsEachConversion) {
  put_str(A, "%300d|%99999999999x|");
  uint32_t n = bios(0xA0, 0x3F, {A, 1, 2});
  // Each conversion yields at most 255 characters, whatever its width, even one too big for 32
  // bits; the two bars are counted on top, 512 in all.
  EXPECT_EQ(n, 255u + 1 + 255 + 1);
}

TEST_F(BiosCalls, PutsAndContextSave) {
  put_str(A, "a line");
  // This call must leave v0 as it was, so it gets a recognisable value and the call goes through
  // rt_call directly.
  g_cpu.v0() = 0x1234;
  g_cpu.r[R_T1] = 0x3F;
  g_cpu.a0() = A;
  rt_call(&g_cpu, 0xB0);
  EXPECT_EQ(last_log_line(), "[puts] a line");
  EXPECT_EQ(g_cpu.v0(), 0x1234u);

  g_cpu.sp() = 0x801FF000;
  g_cpu.fp() = 0x801FF100;
  g_cpu.gp() = 0x80090000;
  for (int i = 0; i < 8; ++i) g_cpu.s(i) = 0x100u + uint32_t(i);
  g_cpu.ra() = 0x80012345;
  g_cpu.r[R_T1] = 0x13;
  g_cpu.a0() = B;
  rt_call(&g_cpu, 0xA0);
  EXPECT_EQ(g_cpu.v0(), 0u);
  // The saved block is twelve words in this order: ra, sp, fp, s0 to s7, gp. Code that restores a
  // context depends on these positions.
  uint32_t want[12] = {0x80012345, 0x801FF000, 0x801FF100, 0x100, 0x101, 0x102,
                       0x103,      0x104,      0x105,      0x106, 0x107, 0x80090000};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lw(B + 4 * uint32_t(i)), want[i]) << i;
}

TEST_F(BiosCalls, AcceptedCallsAndTableAddresses) {
  for (uint32_t nr : {0x44u, 0x70u, 0x71u, 0x72u, 0xADu}) {
    g_cpu.v0() = 99;
    EXPECT_EQ(bios(0xA0, nr), 0u) << std::hex << nr;
  }
  for (uint32_t nr : {0x4Au, 0x4Bu, 0x4Cu, 0x50u}) EXPECT_EQ(bios(0xB0, nr), 1u);
  EXPECT_EQ(bios(0xB0, 0x16), 0xFFFFFFFFu);
  // These two addresses are where the low-RAM image puts its tables, as LowRamImage checks; they
  // have to change together.
  EXPECT_EQ(bios(0xB0, 0x56), 0x674u);
  EXPECT_EQ(bios(0xB0, 0x57), 0x874u);
}

// The log line names table and call number. Tables A0 and B0 show a0 and a1, table C0 only a0.
TEST_F(BiosCalls, UnservedCallsAreLoggedAndAnswerZero) {
  g_cpu.v0() = 5;
  EXPECT_EQ(bios(0xA0, 0x06, {0x11, 0x22}), 0u);
  EXPECT_EQ(last_log_line(), "unimplemented A0:06 (a0=00000011 a1=00000022 ra=80abcde0)");
  EXPECT_EQ(bios(0xB0, 0x20, {0x33, 0x44}), 0u);
  EXPECT_EQ(last_log_line(), "unimplemented B0:20 (a0=00000033 a1=00000044 ra=80abcde0)");
  EXPECT_EQ(bios(0xC0, 0x07, {0x55}), 0u);
  EXPECT_EQ(last_log_line(), "unimplemented C0:07 (a0=00000055 ra=80abcde0)");
  // only the low byte of t1 numbers the call
  put_str(A, "77");
  EXPECT_EQ(bios(0xA0, 0x1210, {A}), 77u);
}

TEST_F(BiosCalls, LowRamImage) {
  bios_init();
  // The first table has 64 filled words and the second 96; the word after each must stay zero.
  EXPECT_EQ(lw(0x674), 0x1000u);
  EXPECT_EQ(lw(0x674 + 63 * 4), 0x1000u);
  EXPECT_EQ(lw(0x674 + 64 * 4), 0u);
  EXPECT_EQ(lw(0x874), 0x2000u);
  EXPECT_EQ(lw(0x874 + 95 * 4), 0x2000u);
  EXPECT_EQ(lw(0x874 + 96 * 4), 0u);
  EXPECT_EQ(lw(0x1070), 0x3C1A0000u);
  EXPECT_EQ(lw(0x1074), 0x375A3000u);
  for (uint32_t w = 0; w < 6; ++w) EXPECT_EQ(lw(0x1028 + 4 * w), 0u);
  EXPECT_EQ(lw(0x150), 0x4000u);
  EXPECT_EQ(lw(0x154), 0xF0u);
  // Three records of 0x50 bytes start at 0x4000, 0xF0 bytes together, and each begins with a
  // pointer to its name. The names are packed with their terminators: "tty" takes 4 bytes, so
  // "cdrom" starts at 0x4104, and its 6 bytes put "bu" at 0x410A.
  EXPECT_EQ(lw(0x4000), 0x4100u);
  EXPECT_EQ(lw(0x4050), 0x4104u);
  EXPECT_EQ(lw(0x40A0), 0x410Au);
  EXPECT_EQ(lw(0x4004), 0u);
  EXPECT_EQ(get_str(0x4100), "tty");
  EXPECT_EQ(get_str(0x4104), "cdrom");
  EXPECT_EQ(get_str(0x410A), "bu");
  for (uint32_t v : {0xA0u, 0xB0u, 0xC0u}) {
    EXPECT_EQ(lw(v), 0x03E00008u);
    EXPECT_EQ(lw(v + 4), 0u);
  }
}

// --- events ---------------------------------------------------------------

TEST_F(BiosCalls, EventLifecycle) {
  // A handle is 0xF1000000 plus the record's index. The record goes from disabled to enabled to
  // ready; testing a ready record answers 1 and puts it back to enabled, so one delivery is seen
  // once. Delivery needs both class and kind to match, and it answers 1 even if no record takes
  // it.
  uint32_t h = bios(0xB0, 0x08, {0xF2000001, 2, EVM_MARK, 0});
  EXPECT_EQ(h, 0xF1000000u);
  EXPECT_EQ(g_bios.events[0].status, EVS_DISABLED);
  // a disabled record is not delivered to
  EXPECT_EQ(bios(0xB0, 0x07, {0xF2000001, 2}), 1u);
  EXPECT_EQ(bios(0xB0, 0x0B, {h}), 0u);
  EXPECT_EQ(bios(0xB0, 0x0C, {h}), 1u);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
  bios(0xB0, 0x07, {0xF2000001, 3});  // other kind
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
  bios(0xB0, 0x07, {0xF2000001, 2});
  EXPECT_EQ(g_bios.events[0].status, EVS_READY);
  EXPECT_EQ(bios(0xB0, 0x0B, {h}), 1u);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
  EXPECT_EQ(bios(0xB0, 0x0B, {h}), 0u);
  EXPECT_EQ(bios(0xB0, 0x0D, {h}), 1u);
  EXPECT_EQ(g_bios.events[0].status, EVS_DISABLED);
  EXPECT_EQ(bios(0xB0, 0x09, {h}), 1u);
  EXPECT_EQ(g_bios.events[0].status, EVS_CLOSED);
  // the freed record is the first taken again
  EXPECT_EQ(bios(0xB0, 0x08, {1, 2, EVM_MARK, 0}), 0xF1000000u);
}

TEST_F(BiosCalls, OpenEventWhenAllAreTaken) {
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(bios(0xB0, 0x08, {i, 2, EVM_MARK, 0}), 0xF1000000u + i);
  EXPECT_EQ(bios(0xB0, 0x08, {99, 2, EVM_MARK, 0}), 0xFFFFFFFFu);
  // Handle 0xF1000011 is record 17, the only free one afterwards, so the next open must return the
  // same handle.
  bios(0xB0, 0x09, {0xF1000011});
  EXPECT_EQ(bios(0xB0, 0x08, {99, 2, EVM_MARK, 0}), 0xF1000011u);
}

TEST_F(BiosCalls, WaitGivesUpAfterItsSteps) {
  uint32_t h = bios(0xB0, 0x08, {0xF2000002, 2, EVM_MARK, 0});
  bios(0xB0, 0x0C, {h});
  // the vertical blank is the only event: 600 steps of the clock are 600 frames
  sched_at(EV_VBLANK, kFrameCycles);
  // Nothing delivers this event, so the wait runs out of steps. It still answers 1, and the
  // status, left at enabled, is what tells a timeout from a later delivery.
  EXPECT_EQ(bios(0xB0, 0x0A, {h}), 1u);
  EXPECT_EQ(g_cpu.cycles, 600 * kFrameCycles);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
}

TEST_F(BiosCalls, WaitTakesAReadyEvent) {
  uint32_t h = bios(0xB0, 0x08, {0xF2000002, 2, EVM_MARK, 0});
  bios(0xB0, 0x0C, {h});
  bios(0xB0, 0x07, {0xF2000002, 2});
  sched_at(EV_VBLANK, kFrameCycles);
  EXPECT_EQ(bios(0xB0, 0x0A, {h}), 1u);
  // The event was ready before the wait, so it is taken without a single step of the clock.
  EXPECT_EQ(g_cpu.cycles, 0u);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
}

TEST_F(BiosCalls, WaitWhileEventsAreFrozenStopsAtOnce) {
  uint32_t h = bios(0xB0, 0x08, {0xF2000002, 2, EVM_MARK, 0});
  bios(0xB0, 0x0C, {h});
  sched_at(EV_VBLANK, kFrameCycles);
  events_freeze(&g_cpu);
  g_cpu.cycles = 1000;
  // With events frozen, stepping could not bring the event, so the wait returns with the cycle
  // count untouched. The thaw then has to bring back the vertical blank's deadline.
  EXPECT_EQ(bios(0xB0, 0x0A, {h}), 1u);
  EXPECT_EQ(g_cpu.cycles, 1000u);
  events_thaw(&g_cpu);
  EXPECT_EQ(g_cpu.deadline, kFrameCycles);
}

// --- interrupt chains -----------------------------------------------------

TEST_F(BiosCalls, ChainLinkAndUnlink) {
  constexpr uint32_t n1 = 0x80100400, n2 = 0x80100410, n3 = 0x80100420;
  sw(n1, 0xDEAD);  // stale link: linking an element into an empty chain clears it
  EXPECT_EQ(bios(0xC0, 0x02, {5, n1}), 1u);  // priority 5 & 3 = 1
  EXPECT_EQ(g_bios.int_chain[1], n1);
  EXPECT_EQ(lw(n1), 0u);
  // New elements go in at the head, so the chain becomes n3, n2, n1. Linking n2 a second time must
  // not move it to the front.
  bios(0xC0, 0x02, {1, n2});
  bios(0xC0, 0x02, {1, n3});
  bios(0xC0, 0x02, {1, n2});  // already linked: nothing changes
  EXPECT_EQ(g_bios.int_chain[1], n3);
  EXPECT_EQ(lw(n3), n2);
  EXPECT_EQ(lw(n2), n1);
  EXPECT_EQ(bios(0xC0, 0x03, {1, n2}), 1u);  // middle
  EXPECT_EQ(lw(n3), n1);
  EXPECT_EQ(bios(0xC0, 0x03, {1, n3}), 1u);  // head
  EXPECT_EQ(g_bios.int_chain[1], n1);
  EXPECT_EQ(bios(0xC0, 0x03, {1, n2}), 1u);  // absent
  EXPECT_EQ(g_bios.int_chain[1], n1);
}

TEST_F(BiosCalls, LoopedChainDoesNotHangTheCalls) {
  constexpr uint32_t n1 = 0x80100400, n2 = 0x80100410;
  g_bios.int_chain[0] = n1;
  sw(n1, n2);
  sw(n2, n1);  // a damaged list that loops
  constexpr uint32_t n3 = 0x80100420;
  // Linking looks for the element in the chain first and unlinking searches for one that is
  // absent, so both would run round n1 and n2 forever without a limit.
  EXPECT_EQ(bios(0xC0, 0x02, {0, n3}), 1u);
  EXPECT_EQ(g_bios.int_chain[0], n3);
  EXPECT_EQ(bios(0xC0, 0x03, {0, 0x80100430}), 1u);
}

TEST_F(BiosCalls, CounterAcknowledgeSwitch) {
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0xFu);
  // The answer is the counter's former flag and the second argument sets the new one, any nonzero
  // value counting as 1. The mask goes from 0xF to 0x7 without bit 3, to 0x5 without bit 1, and
  // back to 0x7.
  EXPECT_EQ(bios(0xC0, 0x0A, {3, 0}), 1u);
  EXPECT_EQ(bios(0xC0, 0x0A, {3, 0}), 0u);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
  EXPECT_EQ(bios(0xC0, 0x0A, {5, 0}), 1u);  // counter 5 & 3 = 1
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x5u);
  EXPECT_EQ(bios(0xC0, 0x0A, {1, 7}), 0u);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0x7u);
  EXPECT_EQ(bios(0xB0, 0x5B, {0}), 1u);
  EXPECT_FALSE(g_bios.clear_pad);
  bios(0xB0, 0x5B, {2});
  EXPECT_TRUE(g_bios.clear_pad);
}

TEST_F(BiosCalls, PadCalls) {
  EXPECT_EQ(bios(0xB0, 0x12, {A, 10, B, 20}), 2u);
  EXPECT_EQ(g_bios.pad_buf[0], A);
  EXPECT_EQ(g_bios.pad_len[1], 20u);
  g_cpu.sr = 0;
  EXPECT_EQ(bios(0xB0, 0x13), 1u);
  EXPECT_TRUE(g_bios.pad_started);
  // Starting the pads sets bits 0 and 10 in a status register that was zero.
  EXPECT_EQ(g_cpu.sr, 0x401u);
  EXPECT_EQ(bios(0xB0, 0x14), 1u);
  EXPECT_FALSE(g_bios.pad_started);
  // One buffer serves both ports, split into two halves of 34 bytes, and this call also starts the
  // pads again.
  EXPECT_EQ(bios(0xB0, 0x15, {C}), 1u);
  EXPECT_EQ(g_bios.pad_buf[1], C + 34);
  EXPECT_EQ(g_bios.pad_len[0], 34u);
  EXPECT_TRUE(g_bios.pad_started);
}

TEST_F(BiosCalls, PadBuffersFilledFromTheHost) {
  // no pad in either port: nothing is copied, the buffer stays
  headless_set_pad(0, nullptr, 0);
  headless_set_pad(1, nullptr, 0);
  bios(0xB0, 0x15, {C});
  // The fill covers both 34-byte halves and comes after the setup call, so only the vertical blank
  // could change the bytes checked.
  std::memset(g_ram + (C & 0x1FFFFF), 0x3C, 68);
  bios_vblank(&g_cpu);
  EXPECT_EQ(lbu(C), 0x3Cu);
  EXPECT_EQ(lbu(C + 34), 0x3Cu);
}

}  // namespace
