/*
 * Checks the guest's memory and string routines: fill, copy, move, compare, length, append, search
 * and number parsing. Most tests repeat a call at every byte offset within a word, because
 * routines that work a word at a time can go wrong at unaligned starts and ends. Guard bytes laid
 * by canary around the target show any store outside the range. The return values are checked as
 * closely as the memory, including those that differ from the standard C functions.
 */
#include "tests/game/common/lib_kit.h"
#include "string_test.routines.h"

#include <string>
#include <vector>


namespace {

constexpr uint32_t kArea = 0x80100000;
constexpr uint8_t kCanary = 0xEE;

void canary(uint32_t addr, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sb(addr + i, kCanary);
}

using StringTest = LibTest;

TEST_F(StringTest, FillSevenBytesFromOddAddress) {
  canary(kArea, 16);
  uint32_t dst = kArea + 1;
  // The result is not the start address: once the unaligned head is filled, v0 holds the next word
  // boundary.
  EXPECT_EQ(guest_call(tamain_8007bc90, {dst, 0x5A, 7}).v0, kArea + 4);
  EXPECT_EQ(lbu(kArea), kCanary);
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(lbu(dst + i), 0x5Au) << i;
  EXPECT_EQ(lbu(dst + 7), kCanary);
}

TEST_F(StringTest, FillEveryAlignmentAndCount) {
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t n = 0; n < 12; ++n) {
      canary(kArea, 32);
      uint32_t dst = kArea + 8 + k;
      // Only a fill of 4 or more bytes from an unaligned start moves v0; kArea + 9 to kArea + 11
      // all round up to kArea + 12.
      uint32_t expect_v0 = (n >= 4 && k != 0) ? kArea + 12 : dst;
      EXPECT_EQ(guest_call(tamain_8007bc90, {dst, 0x1234, n}).v0, expect_v0) << k << " " << n;
      for (uint32_t i = 0; i < 32; ++i) {
        uint32_t a = kArea + i;
        bool inside = a >= dst && a < dst + n;
        // Only the low byte of the fill value 0x1234 is used.
        EXPECT_EQ(lbu(a), inside ? 0x34u : kCanary) << "k=" << k << " n=" << n << " i=" << i;
      }
    }
}

TEST_F(StringTest, FillWrapsAtTwoMegabytesAndReachesTheScratchpad) {
  // Two bytes fit below the 2 MB end; the other two wrap round to the start of RAM.
  guest_call(tamain_8007bc90, {0x801FFFFE, 0x77, 4});
  EXPECT_EQ(g_ram[0x1FFFFE], 0x77);
  EXPECT_EQ(g_ram[0x1FFFFF], 0x77);
  EXPECT_EQ(g_ram[0], 0x77);
  EXPECT_EQ(g_ram[1], 0x77);
  EXPECT_EQ(g_ram[2], 0);

  guest_call(tamain_8007bc90, {0x1F800001, 0x42, 9});
  EXPECT_EQ(g_scratch[0], 0);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(g_scratch[i], 0x42) << i;
  EXPECT_EQ(g_scratch[10], 0);
}

TEST_F(StringTest, FillStoresNothingWhileTheCacheIsIsolated) {
  // While this flag is set, stores are dropped, so the area must still read as zero.
  g_isolate_cache = 1;
  guest_call(tamain_8007bc90, {kArea + 1, 0x11, 10});
  g_isolate_cache = 0;
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(lbu(kArea + i), 0u);
}

TEST_F(StringTest, CopyEveryAlignment) {
  for (uint32_t ks = 0; ks < 4; ++ks)
    for (uint32_t kd = 0; kd < 4; ++kd)
      for (uint32_t n = 0; n < 10; ++n) {
        canary(kArea, 64);
        // At most 9 bytes are copied, so the target ends well before the source at kArea + 32 and
        // the two never overlap here.
        uint32_t src = kArea + 32 + ks, dst = kArea + 4 + kd;
        for (uint32_t i = 0; i < n; ++i) sb(src + i, 0x30 + i);
        EXPECT_EQ(guest_call(tamain_8007bd34, {dst, src, n}).v0, dst);
        for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(lbu(dst + i), 0x30 + i);
        EXPECT_EQ(lbu(dst - 1), kCanary);
        EXPECT_EQ(lbu(dst + n), kCanary);
      }
}

TEST_F(StringTest, CopyUpwardOverlapRepeatsTheFirstByte) {
  put_str(kArea, "abcdefgh");
  guest_call(tamain_8007bd34, {kArea + 1, kArea, 8});
  // Copying upwards reads each byte just after it was written, so the first letter spreads over
  // all 8 targets, the old terminator included: nine letters in all.
  EXPECT_EQ(get_str(kArea), "aaaaaaaaa");
  put_str(kArea, "abc");
  EXPECT_EQ(guest_call(tamain_8007bd34, {kArea, kArea, 3}).v0, kArea);
  EXPECT_EQ(guest_call(tamain_8007bd34, {kArea + 1, kArea, 0}).v0, kArea + 1);
  EXPECT_EQ(get_str(kArea), "abc");
}

TEST_F(StringTest, MoveHandlesOverlapBothWays) {
  put_str(kArea, "abcdefgh");
  EXPECT_EQ(guest_call(tamain_8007bf7c, {kArea + 1, kArea, 8}).v0, kArea + 1);
  EXPECT_EQ(get_str(kArea), "aabcdefgh");
  put_str(kArea, "abcdefgh");
  guest_call(tamain_8007bf7c, {kArea, kArea + 1, 8});
  // The 8 bytes moved down include the terminator, which shortens the text by one letter.
  EXPECT_EQ(get_str(kArea), "bcdefgh");
}

TEST_F(StringTest, CompareMemoryIsUnsigned) {
  put_bytes(kArea, "\x80", 1);
  put_bytes(kArea + 8, "\x7f", 1);
  // As signed bytes 0x80 would be -128 and sort below 0x7f; 1 shows that it sorts above.
  EXPECT_EQ(guest_call(tamain_8007d554, {kArea, kArea + 8, 1}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8007d554, {kArea + 8, kArea, 1}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(tamain_8007d554, {kArea, kArea + 8, 0}).v0, 0u);
  put_str(kArea, "abcX");
  put_str(kArea + 8, "abcY");
  EXPECT_EQ(guest_call(tamain_8007d554, {kArea, kArea + 8, 3}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8007d554, {kArea, kArea + 8, 4}).v0, 0xFFFFFFFFu);
}

TEST_F(StringTest, LengthAtEveryAlignment) {
  for (uint32_t k = 0; k < 4; ++k)
    for (uint32_t n = 0; n < 10; ++n) {
      canary(kArea, 32);
      uint32_t s = kArea + 4 + k;
      put_str(s, std::string(n, 'x'));
      EXPECT_EQ(guest_call(tamain_8007c1e8, {s}).v0, n) << k << " " << n;
    }
  // the bytes before the start are not zero-tested
  put_bytes(kArea, "\0\0\0ab\0", 6);
  // Three zero bytes share the first word with "a"; a word-wide zero test that counted them would
  // give 0 instead of 2.
  EXPECT_EQ(guest_call(tamain_8007c1e8, {kArea + 3}).v0, 2u);
  EXPECT_EQ(guest_call(tamain_8007c1e8, {kArea + 2}).v0, 0u);
  put_bytes(kArea, "\0\0abc\0", 6);
  EXPECT_EQ(guest_call(tamain_8007c1e8, {kArea + 2}).v0, 3u);
}

TEST_F(StringTest, CopyStringEveryAlignment) {
  for (uint32_t ks = 0; ks < 4; ++ks)
    for (uint32_t kd = 0; kd < 4; ++kd)
      for (uint32_t n = 0; n < 7; ++n) {
        canary(kArea, 64);
        std::string text = std::string("abcdefg").substr(0, n);
        uint32_t src = kArea + 32 + ks, dst = kArea + 4 + kd;
        put_str(src, text);
        EXPECT_EQ(guest_call(tamain_8007bd70, {dst, src}).v0, dst);
        EXPECT_EQ(get_str(dst), text);
        EXPECT_EQ(lbu(dst + n), 0u);
        EXPECT_EQ(lbu(dst + n + 1), kCanary);
        EXPECT_EQ(lbu(dst - 1), kCanary);
      }
}

TEST_F(StringTest, AppendString) {
  put_str(kArea, "abc");
  put_str(kArea + 32, "def");
  EXPECT_EQ(guest_call(tamain_8007bdfc, {kArea, kArea + 32}).v0, kArea);
  EXPECT_EQ(get_str(kArea), "abcdef");
}

TEST_F(StringTest, BoundedCopyNeitherPadsNorAlwaysTerminates) {
  canary(kArea, 16);
  put_str(kArea + 32, "abcdef");
  EXPECT_EQ(guest_call(tamain_8007bc34, {kArea, kArea + 32, 4}).v0, kArea);
  // The limit of 4 is reached before the terminator, so none is written and the guard byte follows
  // "d" directly.
  EXPECT_EQ(get_bytes(kArea, 5), (std::vector<uint8_t>{'a', 'b', 'c', 'd', kCanary}));

  canary(kArea, 16);
  guest_call(tamain_8007bc34, {kArea, kArea + 32, 10});
  EXPECT_EQ(get_str(kArea), "abcdef");
  // Unlike the standard strncpy, the copy leaves the rest of the limit unfilled after the
  // terminator.
  for (uint32_t i = 7; i < 10; ++i) EXPECT_EQ(lbu(kArea + i), kCanary);

  canary(kArea, 16);
  guest_call(tamain_8007bc34, {kArea, kArea + 32, 0});
  EXPECT_EQ(lbu(kArea), kCanary);
}

struct Cmp {
  const char* a;
  const char* b;
  uint32_t want;
};

TEST_F(StringTest, CompareStringsAtEveryPairOfAlignments) {
  // The two pairs with high bytes follow neither plain signed nor plain unsigned order. They match
  // the sign of the difference cut to one byte: 0x01 - 0xff gives 0x02, positive, and 0x61 - 0xe1
  // gives 0x80, negative.
  const Cmp cases[] = {{"abc", "abc", 0},          {"abc", "abd", 0xFFFFFFFF},
                       {"abd", "abc", 1},          {"ab", "abc", 0xFFFFFFFF},
                       {"abc", "ab", 1},           {"", "", 0},
                       {"\x01", "\xff", 1},        {"\x61", "\xe1", 0xFFFFFFFF},
                       {"longer text", "longer text", 0},
                       {"longer texta", "longer textb", 0xFFFFFFFF}};
  for (const Cmp& c : cases)
    for (uint32_t k1 = 0; k1 < 4; ++k1)
      for (uint32_t k2 = 0; k2 < 4; ++k2) {
        canary(kArea, 64);
        // The longest text takes 13 bytes with its terminator, so the first string stays clear of
        // the second at any offset.
        uint32_t a = kArea + 4 + k1, b = kArea + 36 + k2;
        put_str(a, c.a);
        put_str(b, c.b);
        EXPECT_EQ(guest_call(tamain_8007be3c, {a, b}).v0, c.want)
            << "'" << c.a << "' '" << c.b << "' " << k1 << k2;
      }
}

TEST_F(StringTest, LastOccurrence) {
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t s = kArea + 4 + k;
    put_str(s, "a/b/c");
    EXPECT_EQ(guest_call(tamain_8007d19c, {s, '/'}).v0, s + 3);
    EXPECT_EQ(guest_call(tamain_8007d19c, {s, 0x100 + '/'}).v0, s + 3);
    // Searching for 0 finds the terminator, 5 bytes in.
    EXPECT_EQ(guest_call(tamain_8007d19c, {s, 0}).v0, s + 5);
    put_str(s, "abc");
    EXPECT_EQ(guest_call(tamain_8007d19c, {s, '/'}).v0, 0u);
  }
}

TEST_F(StringTest, TextToNumber) {
  // Spaces and tabs are skipped at the start, but a newline is not, so "\n5" gives 0. Parsing
  // stops at the first non-digit, and large values wrap modulo 2^32: 4294967297 gives 1.
  const struct {
    const char* text;
    uint32_t want;
  } cases[] = {{"  -42x", uint32_t(-42)}, {"\t+7", 7},           {"\n5", 0},
               {"", 0},                   {"2147483648", 0x80000000u}, {"   ", 0},
               {"-", 0},                  {"12 3", 12},           {"4294967297", 1}};
  for (const auto& c : cases) {
    put_str(kArea, c.text);
    EXPECT_EQ(guest_call(tamain_8007bfd4, {kArea}).v0, c.want) << "'" << c.text << "'";
  }
}

}  // namespace
