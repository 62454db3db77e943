// taos's text state: its set-up (and the ending's copy), the glyph sprite
// template's setters, the glyph loop's hooked entry, and the JIS to
// Shift-JIS conversion the three executables share.
#include <gtest/gtest.h>

#include "taos_text_test.routines.h"
#include "runtime/guest.h"
#include "runtime/services.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kTaosText = 0x8007a0a0;
constexpr uint32_t kTamainText = 0x800c00a0;
constexpr uint32_t kTaendText = 0x8006a000;
constexpr uint32_t kColourWord = 12;  // red, green, blue, then the sprite command

using TaosTextTest = GuestTest;

// Shift-JIS from JIS X 0208 as the standard gives it: the lead byte pairs
// rows, the trail byte runs 0x40-0x7E, 0x80-0x9E for odd rows (no 0x7F) and
// 0x9F-0xFC for even ones.
uint32_t shift_jis_model(uint32_t row, uint32_t column) {
  uint32_t lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  uint32_t trail = (row & 1) ? column + (column >= 0x60 ? 0x20 : 0x1F) : column + 0x7E;
  return lead << 8 | trail;
}

TEST_F(TaosTextTest, JisCodesGiveTheirShiftJisCodesInEveryCopy) {
  struct Case {
    uint32_t jis, sjis;
  } cases[] = {
      {0x2D7F, 0x877F},      // past row 13's end: not the formula's 0x879F
      {0x2D7E, 0x879E},
      {0x215F, 0x817E},      {0x2160, 0x8180},     // an odd row's trail skips 0x7F
      {0x2121, 0x8140},
      {0x2422, 0x82A0},      {0x5F21, 0xE040},     {0x7E7E, 0xEFFC},
      {0xABCD2121, 0x8140},  // bits above 16 do not count
      {0x00012D7F, 0x877F},  {0xFFFF2160, 0x8180},
  };
  const NativeFn copies[] = {taos_8002bfb4, tamain_80071620, tamenu_80034d40};
  for (NativeFn copy : copies)
    for (const Case& c : cases)
      EXPECT_EQ(guest_call(copy, {c.jis}).v0, c.sjis) << std::hex << c.jis;
}

TEST_F(TaosTextTest, EveryJisX0208CodeMapsAsTheStandardSays) {
  for (uint32_t row = 0x21; row <= 0x7E; ++row)
    for (uint32_t column = 0x21; column <= 0x7E; ++column) {
      uint32_t code = row << 8 | column;
      ASSERT_EQ(guest_call(taos_8002bfb4, {code}).v0, shift_jis_model(row, column))
          << std::hex << code;
    }
}

TEST_F(TaosTextTest, SettersChangeOnlyTheirPartOfTheSpriteTemplate) {
  struct Copy {
    NativeFn command, colour;
    uint32_t text;
  } copies[] = {{taos_8002b554, taos_8002b568, kTaosText},
                {tamain_8006c840, tamain_8006c854, kTamainText}};
  for (const Copy& c : copies) {
    sw(c.text + kColourWord, 0x64123456);
    sw(c.text + 8, 0xDDDDDDDD);
    sw(c.text + 16, 0xEEEEEEEE);
    EXPECT_EQ(guest_call(c.command, {2}).v0, 0x66u);  // semi-transparent
    EXPECT_EQ(lw(c.text + kColourWord), 0x66123456u);
    guest_call(c.colour, {0xFFAABBCC});  // the top byte is not colour
    EXPECT_EQ(lw(c.text + kColourWord), 0x66AABBCCu);
    guest_call(c.command, {1});
    EXPECT_EQ(lw(c.text + kColourWord), 0x65AABBCCu);
    EXPECT_EQ(lw(c.text + 8), 0xDDDDDDDDu);
    EXPECT_EQ(lw(c.text + 16), 0xEEEEEEEEu);
  }
}

TEST_F(TaosTextTest, SetUpUploadsTheFontThenSizeOneOpaqueNeutralGlyphs) {
  struct Copy {
    const char* exe;
    NativeFn setup;
    NativeFn &upload, &size;
    uint32_t text, work, slot;
  } copies[] = {
      {"taos", taos_8002c240, TA_SLOT(taos_80030f6c), TA_SLOT(taos_8002b484), kTaosText,
       0x800672b0, 5},
      {"taend", taend_80012ce8, TA_SLOT(taend_800142c0), TA_SLOT(taend_80013330), kTaendText,
       0x80026954, 15},
  };
  for (const Copy& c : copies) {
    std::string order;
    // The upload leaves a semi-transparent template in another colour; the
    // set-up's own template wins.
    StandIn upload(c.upload, [&](CPU* cpu) {
      order += 'u';
      sw(cpu->a0() + kColourWord, 0x67FFFFFF);
    });
    StandIn size(c.size, [&](CPU*) { order += 's'; });
    guest_call(c.setup, {c.slot});
    EXPECT_EQ(order, "us") << c.exe;
    ASSERT_EQ(upload.calls().size(), 1u);
    EXPECT_EQ(upload.calls()[0][0], c.text) << c.exe;
    EXPECT_EQ(upload.calls()[0][1], c.slot) << c.exe;
    EXPECT_EQ(upload.calls()[0][2], c.work) << c.exe;
    ASSERT_EQ(size.calls().size(), 1u);
    EXPECT_EQ(size.calls()[0][0], 1u) << c.exe;
    EXPECT_EQ(lw(c.text + kColourWord), 0x64808080u) << c.exe;
  }
}

TEST_F(TaosTextTest, GlyphLoopEntryRunsTheLoopOnceInEveryMode) {
  int saved = g_original_game;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    StandIn loop(TA_SLOT(taos_8002fda4_orig), 0x1234);
    uint32_t v0 = guest_call(taos_8002fda4, {kTaosText, 10, 20, 0x80100000, 0x80100040}).v0;
    ASSERT_EQ(loop.calls().size(), 1u) << "mode " << mode;
    EXPECT_EQ(loop.calls()[0][2], 20u) << "mode " << mode;
    EXPECT_EQ(loop.calls()[0][4], 0x80100040u) << "mode " << mode;  // the string at sp + 16
    EXPECT_EQ(v0, 0x1234u) << "mode " << mode;
  }
  g_original_game = saved;
}

}  // namespace
