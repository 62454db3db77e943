/*
 * Checks the guest's print engine and the buffer prints built on it. The engine takes an output
 * record, a format and an array of 4-byte argument slots; the kit's output routines collect the
 * characters in g_out, and some fail on purpose. run writes the format and slots into guest memory
 * and returns the engine's answer, while print also requires that answer to equal the number of
 * characters put out. The format tables are planted before each test because conversions look up
 * their handlers and digits there.
 */
#include "tests/game/common/lib_kit.h"
#include "printf_test.routines.h"
#include "tests/game/common/format_tables.h"

#include <string>
#include <vector>


namespace {

constexpr uint32_t kEngine = 0x8007ca1c;
constexpr uint32_t kConvTable = kFormatConvTable, kHexLower = kFormatHexLower;
constexpr uint32_t kPrintPos = 0x800b5608;
constexpr uint32_t kFormat = 0x80120000, kArgs = 0x80121000, kText = 0x80122000;
constexpr uint32_t kBuf = 0x80123000;

class PrintTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_format_tables();
  }
  // Runs the engine on a format and argument slots; returns its v0.
  uint32_t run(const std::string& format, const std::vector<uint32_t>& slots,
               uint32_t out = kOutRecord) {
    g_out.clear();
    put_str(kFormat, format);
    for (size_t i = 0; i < slots.size(); ++i) sw(kArgs + 4 * uint32_t(i), slots[i]);
    return guest_call(tamain_8007ca1c, {out, kFormat, kArgs}).v0;
  }
  std::string print(const std::string& format, const std::vector<uint32_t>& slots = {}) {
    uint32_t n = run(format, slots);
    EXPECT_EQ(n, g_out.size()) << "'" << format << "'";
    return g_out;
  }
};

struct Case {
  const char* format;
  std::vector<uint32_t> slots;
  const char* want;
};

TEST_F(PrintTest, Conversions) {
  put_str(kText, "abcde");
  put_str(kText + 16, "abcdef");
  // Many results differ from standard printf. Zero fill from a precision stops at the field width:
  // 123 gives "0123" for %4.5d and "123" for %.5d. L takes two slots, low word first, so {0, 1}
  // prints 4294967296. A conversion that prints nothing still uses up its slots, as "%e%d" with
  // {1, 2} shows by printing 2. An unknown letter is printed as text without its percent sign, yet
  // a star before it has already taken a slot.
  const Case cases[] = {
      {"%%", {}, "%"},
      {"ab%", {}, "ab"},
      {"x%dy", {0}, "x0y"},
      {"%.0d", {0}, ""},
      {"%3d", {0}, "  0"},
      {"%3.0d", {0}, "   "},
      {"%8.5d", {123}, "   00123"},
      {"%4.5d", {123}, "0123"},
      {"%.5d", {123}, "123"},
      {"%04d", {uint32_t(-5)}, "-005"},
      {"%-4d|", {uint32_t(-5)}, "-5  |"},
      {"%+d", {5}, "+5"},
      {"% d", {5}, "5"},
      {"%d", {0x80000000u}, "-2147483648"},
      {"%i", {0x80000000u}, "-2147483648"},
      {"%u", {0x80000000u}, "2147483648"},
      {"%hd", {0x0001fffb}, "-5"},
      {"%hu", {0x0001fffb}, "65531"},
      {"%x", {0xFFFFFFFB}, "fffffffb"},
      {"%Ld", {0xFFFFFFFF, 0xFFFFFFFF}, "-1"},
      {"%Lu|%d", {0, 1, 7}, "4294967296|7"},
      {"%Lu", {0xFFFFFFFF, 0xFFFFFFFF}, "B446744073709551615"},
      {"%ld", {42}, "42"},
      {"%.2t", {12345}, "123.45"},
      {"%.2t", {5}, "0.05"},
      {"%.2t", {0}, "0.00"},
      {"%.0t", {7}, "7."},
      {"%t", {7}, "7"},
      {"%.2t", {uint32_t(-5)}, "-0.05"},
      {"%#x", {255}, "0xff"},
      {"%#X", {255}, "0XFF"},
      {"%X", {0xBEEF}, "BEEF"},
      {"%#o", {8}, "010"},
      {"%o", {0}, "0"},
      {"%Lo", {0, 0x80000000u}, "1000000000000000000000"},
      {"%#d", {5}, "05"},
      {"%08x", {0xABC}, "00000abc"},
      {"%c%c", {0x141, 'b'}, "Ab"},
      {"%5c", {'z'}, "z"},
      {"%s", {kText}, "abcde"},
      {"%6.3s", {kText}, "   abc"},
      {"%-6.3s|", {kText}, "abc   |"},
      {"%06.3s", {kText}, "000abc"},
      {"%.*s", {2, kText + 16}, "ab"},
      {"%*d", {3, 5}, "  5"},
      {"%*d", {uint32_t(-3), 5}, "5"},
      {"%5q", {}, "5q"},
      {"%*q|%d", {9, 4}, "*q|4"},
      {"%lld", {}, "lld"},
      {"%e%d", {1, 2}, "2"},
      {"%le%d", {1, 2, 3}, "3"},
      {"%n%d", {1, 2}, "2"},
      {"%K|%d", {5, 6}, "|6"},
      {"%D", {}, "D"},
      {"%Yd", {}, "Yd"},
  };
  for (const Case& c : cases) EXPECT_EQ(print(c.format, c.slots), c.want) << "'" << c.format << "'";
}

TEST_F(PrintTest, WidthIsNotBounded) {
  EXPECT_EQ(print("%1000d", {1}), std::string(999, ' ') + "1");
}

TEST_F(PrintTest, DigitsComeFromTheExecutablesTable) {
  // Digit 15 is now "v" in the lower-case table, while %X still prints FF from a table of its own.
  put_bytes(kHexLower, "ghijklmnopqrstuv", 16);
  EXPECT_EQ(print("%x|%X", {255, 255}), "vv|FF");
}

TEST_F(PrintTest, OutputRoutineThatFails) {
  // a literal character fails on any non-zero answer
  EXPECT_EQ(run("abc", {}, kOutLiteralFail), 0xFFFFFFFFu);
  // The character that was refused is already in g_out, but nothing follows it.
  EXPECT_EQ(g_out, "a");
  // converted characters and fill only on a negative one
  EXPECT_EQ(run("%4d", {42}, kOutLiteralFail), 4u);
  EXPECT_EQ(g_out, "  42");
  // From here the routine fails once this many characters are out: the three fill spaces of "%5d"
  // get through and the digits do not.
  g_out_fail_at = 3;
  EXPECT_EQ(run("%5d", {42}, kOutFailing), 0xFFFFFFFFu);
  EXPECT_EQ(g_out, "   ");
  put_str(kText, "hello");
  EXPECT_EQ(run("%s!", {kText}, kOutFailing), 0xFFFFFFFFu);
  EXPECT_EQ(g_out, "hel");
  g_out_fail_at = 2;
  EXPECT_EQ(run("ab%c", {'c'}, kOutFailing), 0xFFFFFFFFu);
  EXPECT_EQ(g_out, "ab");
}

TEST_F(PrintTest, UnknownHandlerTakesControl) {
  // The table holds one 4-byte handler address per letter, starting at 0x45 ('E'); 'q' is 0x71, so
  // its entry is number 44.
  sw(kConvTable + 4 * ('q' - 0x45), kRecArgs);
  // The handler's own answer, 77, ends the run and becomes the engine's result.
  EXPECT_EQ(run("ab%q", {}), 77u);
  EXPECT_EQ(g_out.substr(0, 3), "abR");
}

TEST_F(PrintTest, BufferPrintCopiesWithTerminator) {
  for (uint32_t i = 0; i < 32; ++i) sb(kBuf + i, 0xEE);
  put_str(kFormat, "plain text");
  EXPECT_EQ(guest_call(tamain_8007d340, {kBuf, kFormat, kArgs}).v0, 10u);
  EXPECT_EQ(get_str(kBuf), "plain text");
  EXPECT_EQ(lbu(kBuf + 11), 0xEEu);
  // The position stays on the terminator, so the count of 10 leaves it out.
  EXPECT_EQ(lw(kPrintPos), kBuf + 10);
}

TEST_F(PrintTest, BufferOutputRoutine) {
  sw(kPrintPos, kBuf);
  // 0 tells the engine that the character was taken; only the low byte of 0x141 is stored.
  EXPECT_EQ(guest_call(tamain_8007d31c, {0x141}).v0, 0u);
  EXPECT_EQ(lbu(kBuf), 0x41u);
  EXPECT_EQ(lw(kPrintPos), kBuf + 1);
}

TEST_F(PrintTest, PrintWithArgumentsInRegistersAndOnTheStack) {
  put_str(kFormat, "%d-%d-%s");
  put_str(kText, "end");
  // the kit puts the fifth argument at the caller's sp + 16
  EXPECT_EQ(guest_call(tamain_8007bf4c, {kBuf, kFormat, 12, uint32_t(-3), kText}).v0, 9u);
  EXPECT_EQ(get_str(kBuf), "12--3-end");
  // The routine stores its third and fourth register arguments at sp + 8 and sp + 12, just below
  // the fifth at sp + 16, so the engine can read all three as one slot array.
  EXPECT_EQ(lw(kKitSp + 8), 12u);
  EXPECT_EQ(lw(kKitSp + 12), uint32_t(-3));
}

}  // namespace
