// HUD sprite recognition: the texel fingerprint, the table lookup, glyph ink
// and the text printer's strings in guest RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/hud_classify.h"
#include "runtime/mem.h"
#include "tests/render/render_kit.h"

namespace {

// Depth 0 reads four texels from a VRAM word, 1 reads two and 2 reads one 15-bit colour. The page
// starts at word (512, 0) by default and the palette at (0, 500), so tests that need a palette
// entry write it in row 500.
RState page(int depth, int page_x = 512, int page_y = 0) {
  RState s = {};
  s.textured = 1;
  s.depth = depth;
  s.page_x = page_x, s.page_y = page_y;
  s.clut_x = 0, s.clut_y = 500;
  return s;
}

// Five bits a channel with red lowest and blue in bits 10 to 14. kDimRed is 5 of 31, about 16 % of
// full red.
constexpr uint16_t kRed = 0x001F, kBlue = 0x7C00, kDimRed = 0x0005;

TEST(HudFingerprint, FnvOverLowThenHighByteOfEachTexel) {
  Vram vr;
  // 8-bit texels: palette indices 1 and 2 in one word.
  vr.at(512, 0) = 0x0201;
  EXPECT_EQ(hud_fingerprint(page(1), vr.data(), 0, 0, 2, 1), 0x476EAAD6u);  // bytes 01 00 02 00
  // An empty box keeps the offset basis.
  EXPECT_EQ(hud_fingerprint(page(1), vr.data(), 0, 0, 0, 1), 0x811C9DC5u);
  // The box is given as u0, v0, u1, v1 with the far edges exclusive, so rows 3 to 3 hold nothing.
  EXPECT_EQ(hud_fingerprint(page(1), vr.data(), 0, 3, 2, 3), 0x811C9DC5u);
}

TEST(HudFingerprint, FifteenBitMatchesEightBitOnlyWithoutHighBits) {
  Vram vr;
  vr.at(512, 0) = 0x0201;  // 8-bit indices 1, 2
  const uint32_t eight = hud_fingerprint(page(1), vr.data(), 0, 0, 2, 1);
  vr.at(600, 0) = 0x0001, vr.at(601, 0) = 0x0002;
  // Two 15-bit words 0x0001 and 0x0002 give the bytes 01 00 02 00, just as the 8-bit indices 1 and
  // 2 do, so the depth itself does not enter the hash.
  EXPECT_EQ(hud_fingerprint(page(2, 600), vr.data(), 0, 0, 2, 1), eight);
  // The semi-transparency bit is not part of the texel.
  vr.at(600, 0) = 0x8001;
  EXPECT_EQ(hud_fingerprint(page(2, 600), vr.data(), 0, 0, 2, 1), eight);
  // An index never fills the high byte; a 15-bit texel can, and then the hash parts from the 8-bit
  // one.
  vr.at(600, 0) = 0x0101;  // bytes 01 01 02 00
  EXPECT_EQ(hud_fingerprint(page(2, 600), vr.data(), 0, 0, 2, 1), 0xEE4B747Du);
}

TEST(HudFingerprint, FourBitTexelsAreNibblesLowestFirst) {
  Vram vr;
  vr.at(512, 0) = 0x0021;  // indices 1, 2, 0, 0
  // The nibbles are widened to the bytes 01 00 02 00, hence the same value as for 8-bit indices 1
  // and 2.
  EXPECT_EQ(hud_fingerprint(page(0), vr.data(), 0, 0, 2, 1), 0x476EAAD6u);
}

// A glyph cell of a 15-bit page at (512, 0): ink at (2,1) and (5,1) red, (3,6) blue, and a dim
// red at (4,2) below 40 % of the brightest.
void paint_cell(Vram& vr, int u0 = 0, uint16_t extra = 0) {
  // The extra bits are ORed into the four ink texels; 0x8000 marks them semi-transparent without
  // changing their colour.
  vr.at(512 + u0 + 2, 1) = kRed | extra;
  vr.at(512 + u0 + 5, 1) = kRed | extra;
  vr.at(512 + u0 + 4, 2) = kDimRed | extra;
  vr.at(512 + u0 + 3, 6) = kBlue | extra;
}

TEST(GlyphInk, BoundsAndTheBrighterInkOfEachHalf) {
  Vram vr;
  paint_cell(vr);
  GlyphInk ink;
  ASSERT_TRUE(glyph_ink(page(2), vr.data(), 0, 0, 8, 8, ink));
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 1);
  // Right and bottom are one past the last ink: column 5 gives 6 and row 6 gives 7.
  EXPECT_EQ(ink.right, 6);
  EXPECT_EQ(ink.bottom, 7);
  // Split at (1 + 7 + 1) / 2 = 4: rows 1-3 red (the dim texel left out), rows 4-6 blue.
  EXPECT_EQ(ink.colour, 0x0000FFu);
  // Colours come back as 24 bits with red in the low byte, and a channel of 31 widens to 255, so
  // full blue is 0xFF0000.
  EXPECT_EQ(ink.colour2, 0xFF0000u);
  EXPECT_EQ(ink.semi, 0);
}

TEST(GlyphInk, AHalfWithoutInkTakesTheOtherHalfsColour) {
  Vram vr;
  vr.at(513, 1) = 0x03E0;  // one green texel: rows [1, 2), split at 2
  GlyphInk ink;
  ASSERT_TRUE(glyph_ink(page(2), vr.data(), 0, 0, 8, 8, ink));
  EXPECT_EQ(ink.colour, 0x00FF00u);
  // The lower half is rows [2, 2), which is empty, so it borrows the green of the upper half.
  EXPECT_EQ(ink.colour2, 0x00FF00u);
}

TEST(GlyphInk, SemiFlagWhenFewerThanOneInEightLackBit15) {
  // The two counts straddle the limit: one solid texel in 8 is exactly an eighth and leaves the
  // flag clear, one in 9 is less and sets it.
  for (int n : {8, 9}) {
    Vram vr;
    for (int i = 0; i < n; ++i) vr.at(512 + i, 0) = kRed | (i == 0 ? 0 : 0x8000);
    GlyphInk ink;
    ASSERT_TRUE(glyph_ink(page(2), vr.data(), 0, 0, 16, 4, ink));
    EXPECT_EQ(ink.semi, n == 9 ? 1 : 0) << n << " ink texels, one solid";
  }
}

TEST(GlyphInk, BlankCellsAndEmptyBoxesHaveNoInk) {
  Vram vr;
  GlyphInk ink;
  EXPECT_FALSE(glyph_ink(page(2), vr.data(), 0, 0, 8, 8, ink));
  vr.at(512, 0) = kRed;
  // The texel at column 0 is inked by now, so this box fails for its zero width and not for want
  // of ink. The next one has its right edge, 2, left of its left edge, 4.
  EXPECT_FALSE(glyph_ink(page(2), vr.data(), 0, 0, 0, 8, ink));
  EXPECT_FALSE(glyph_ink(page(2), vr.data(), 4, 0, 2, 8, ink));
}

TEST(GlyphInk, OnlyTheFirst128ColumnsAnd64RowsAreMeasured) {
  Vram vr;
  GlyphInk ink;
  // Both texels lie inside the 200 by 100 box but past the measured part, one by column and one by
  // row.
  vr.at(512 + 130, 0) = kRed;
  vr.at(512, 70) = kRed;
  EXPECT_FALSE(glyph_ink(page(2), vr.data(), 0, 0, 200, 100, ink));
  // The last texel that still counts; the exclusive bounds then equal the limits, 128 and 64.
  vr.at(512 + 127, 63) = kRed;
  ASSERT_TRUE(glyph_ink(page(2), vr.data(), 0, 0, 200, 100, ink));
  EXPECT_EQ(ink.right, 128);
  EXPECT_EQ(ink.bottom, 64);
}

TEST(GlyphInk, PalettedTexelsTakeTheirClutColour) {
  Vram vr;
  vr.at(512, 0) = 0x0030;           // 4-bit indices 0, 3
  // The palette starts at x 0 of row 500, so index 3 reads word (3, 500). Index 0 reads a blank
  // entry and gives no ink, which puts the left bound at 1.
  vr.at(3, 500) = 0x8000 | kBlue;   // palette entry 3, semi-transparent
  GlyphInk ink;
  ASSERT_TRUE(glyph_ink(page(0), vr.data(), 0, 0, 4, 1, ink));
  EXPECT_EQ(ink.left, 1);
  EXPECT_EQ(ink.right, 2);
  EXPECT_EQ(ink.colour, 0xFF0000u);
  EXPECT_EQ(ink.semi, 1);
}

// The texture box runs from (0, 0) to (w, h), exclusive, and sizes must fit in a byte. The drawing
// area starts at (20, 10), which the expected item bounds have subtracted.
RState sprite(int w, int h) {
  RState s = page(2);
  s.area_left = 20, s.area_top = 10, s.area_right = 339, s.area_bottom = 249;
  s.uv_min_u = 0, s.uv_min_v = 0, s.uv_max_u = uint8_t(w), s.uv_max_v = uint8_t(h);
  return s;
}

TEST(HudClassify, TableLookupBySizeThenFingerprint) {
  Vram vr;
  paint_cell(vr);
  const RState s = sprite(8, 8);
  const uint32_t fp = hud_fingerprint(s, vr.data(), 0, 0, 8, 8);
  // The rows are, in order, a wrong height, a right size with a wrong fingerprint, the match, and
  // a duplicate of the match with other values. Getting 3 and 9 shows that the first match wins.
  const HudSig table[] = {{8, 7, fp, 1, 1}, {8, 8, fp ^ 1, 2, 2}, {8, 8, fp, 3, 9}, {8, 8, fp, 4, 4}};
  HudItem item;
  ASSERT_TRUE(hud_classify_in(table, 4, s, vr.data(), 100, 50, 116, 66, item));
  EXPECT_EQ(item.kind, 3);
  EXPECT_EQ(item.value, 9);
  // Other kinds keep the sprite's bounds, relative to the drawing area.
  EXPECT_EQ(item.x0, 80.0f);
  EXPECT_EQ(item.y0, 40.0f);
  EXPECT_EQ(item.x1, 96.0f);
  EXPECT_EQ(item.y1, 56.0f);
  // No row of the size, or none with the fingerprint.
  EXPECT_FALSE(hud_classify_in(table, 4, sprite(9, 8), vr.data(), 100, 50, 116, 66, item));
  // A count of 2 ends the search before the matching third row.
  EXPECT_FALSE(hud_classify_in(table, 2, s, vr.data(), 100, 50, 116, 66, item));
  RState untextured = s;
  untextured.textured = 0;
  EXPECT_FALSE(hud_classify_in(table, 4, untextured, vr.data(), 100, 50, 116, 66, item));
}

TEST(HudClassify, WordsTakeTheInkRectangleAndColours) {
  Vram vr;
  paint_cell(vr, 0, 0x8000);
  const RState s = sprite(8, 8);
  const HudSig table[] = {{8, 8, hud_fingerprint(s, vr.data(), 0, 0, 8, 8), 8, 14}};
  HudItem item;
  ASSERT_TRUE(hud_classify_in(table, 1, s, vr.data(), 100, 50, 116, 66, item));
  EXPECT_EQ(item.kind, 8);
  EXPECT_EQ(item.value, 14);
  // Ink columns 2..6 and rows 1..7 of 8, mapped onto 16 units: 2 units a texel.
  EXPECT_EQ(item.x0, 84.0f);
  // Horizontally the sprite starts at 100 - 20 = 80, so the ink spans 80 + 2 * 2 = 84 to 80 + 6 *
  // 2 = 92. Vertically it starts at 50 - 10 = 40, giving 42 to 54.
  EXPECT_EQ(item.x1, 92.0f);
  EXPECT_EQ(item.y0, 42.0f);
  EXPECT_EQ(item.y1, 54.0f);
  EXPECT_EQ(item.colour, 0x0000FFu);
  EXPECT_EQ(item.colour2, 0xFF0000u);
  EXPECT_EQ(item.ink, 1);
}

TEST(HudClassify, AWordRowOverABlankCellFails) {
  Vram vr;
  const RState s = sprite(8, 8);
  const HudSig table[] = {{8, 8, hud_fingerprint(s, vr.data(), 0, 0, 8, 8), 8, 14}};
  HudItem item;
  EXPECT_FALSE(hud_classify_in(table, 1, s, vr.data(), 100, 50, 116, 66, item));
  // The same fingerprint under kind 5 is accepted, because that kind does not depend on measured
  // ink.
  const HudSig piece[] = {{8, 8, table[0].fingerprint, 5, 0}};
  EXPECT_TRUE(hud_classify_in(piece, 1, s, vr.data(), 100, 50, 116, 66, item));
}

TEST(HudTables, SignaturesAreTheGamesArt) {
  // Counts and sums of the game's signature table, taken from it by hand.
  int w = 0, h = 0, kind = 0, value = 0, kinds[9] = {};
  uint32_t sum = 0, x = 0;
  for (const HudSig& r : kSigs) {
    w += r.w, h += r.h, kind += r.kind, value += r.value;
    sum += r.fingerprint, x ^= r.fingerprint;
    // This must stop the test before the kind is used as an index, since kinds has nine entries.
    ASSERT_LE(r.kind, 8);
    kinds[r.kind] += 1;
  }
  EXPECT_EQ(kSigCount, 56);
  EXPECT_EQ(w, 2020);
  EXPECT_EQ(h, 846);
  EXPECT_EQ(kind, 251);
  EXPECT_EQ(value, 1536);
  EXPECT_EQ(sum, 0xDC50D0C4u);
  EXPECT_EQ(x, 0x7639F44Eu);
  // The nine counts add up to the 56 rows.
  const int expect_kinds[9] = {4, 12, 10, 1, 1, 3, 1, 1, 23};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(kinds[k], expect_kinds[k]) << "kind " << k;
  struct Row {
    int index, w, h;
    uint32_t fp;
    int kind, value;
  };
  // Sums and XOR do not notice rows that swap places, so a few rows, the first and last among
  // them, are pinned by index.
  for (const Row& r : {Row{0, 71, 10, 0x0EE91DDF, 0, 0}, Row{15, 11, 10, 0xB7D33755, 1, 47},
                       Row{27, 31, 63, 0x2C895586, 4, 0}, Row{33, 55, 17, 0x3527547F, 8, 5},
                       Row{42, 71, 9, 0xC9807331, 8, 26}, Row{55, 31, 5, 0xCB0FB586, 8, 25}}) {
    const HudSig& s = kSigs[r.index];
    EXPECT_EQ(s.w, r.w) << r.index;
    EXPECT_EQ(s.h, r.h) << r.index;
    EXPECT_EQ(s.fingerprint, r.fp) << r.index;
    EXPECT_EQ(s.kind, r.kind) << r.index;
    EXPECT_EQ(s.value, r.value) << r.index;
  }
}

TEST(HudTables, WordsAndTheirQueries) {
  EXPECT_EQ(kTextCount, 28);
  size_t chars = 0;
  for (const char* t : kTexts) chars += std::strlen(t);
  EXPECT_EQ(chars, 202u);
  EXPECT_STREQ(hud_word_text(0), "SPEED");
  EXPECT_STREQ(hud_word_text(13), "Retire from race?");
  EXPECT_STREQ(hud_word_text(26), "Quit Game?");
  EXPECT_STREQ(hud_word_text(27), "DEMO MODE");
  // An index past the last word yields an empty string rather than a null pointer, so callers can
  // use the result directly.
  EXPECT_STREQ(hud_word_text(28), "");
  EXPECT_STREQ(hud_word_text(255), "");
  for (int v = 0; v < 40; ++v)
    EXPECT_EQ(hud_word_screen(uint8_t(v)), (v >= 5 && v <= 15) || (v >= 23 && v <= 27)) << v;
  EXPECT_TRUE(hud_word_size(55, 17));
  EXPECT_TRUE(hud_word_size(31, 14));
  EXPECT_TRUE(hud_word_size(43, 5));
  // Height matters as well as width: 71 by 9 belongs to a word row of the table, 71 by 10 does
  // not.
  EXPECT_FALSE(hud_word_size(71, 10));  // a size of the speed pieces only
  EXPECT_FALSE(hud_word_size(11, 10));
}

// The arcade text printer's state in guest RAM.
void poke8(uint32_t a, uint8_t v) { g_ram[a & 0x1FFFFF] = v; }
// Guest memory is little-endian, low byte first. poke8 masks the address to 2 MB, so 0x80100000
// lands at offset 0x100000 of g_ram.
void poke16(uint32_t a, uint16_t v) { poke8(a, uint8_t(v)), poke8(a + 1, uint8_t(v >> 8)); }
void poke32(uint32_t a, uint32_t v) { poke16(a, uint16_t(v)), poke16(a + 2, uint16_t(v >> 16)); }

constexpr uint32_t kChars = 0x80100000, kRecords = 0x80101000, kBuf = 0x80102000;

// SetUp builds a valid string in g_ram and matching ink in vr; a test then alters single bytes or
// words before it calls text_glyph. SetUp may be called again within a test to restore the valid
// state.
class TextGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_ram, 0, kRamSize);
    // Static, so the number keeps rising across fixture objects, which gtest creates anew for each
    // test.
    static uint32_t list = 1000;
    g_dma_list_no = list += 7;  // every test measures afresh
    // One string "AB": glyph cells at texels 0..8 and 8..16 of a 15-bit page at (512, 0),
    // drawn 2 screen units a texel from x 100.
    poke32(0x800798AC, 0);
    poke32(0x800798B4, 2);
    poke32(0x800799B8, kBuf);
    poke32(0x800799BC, 0);
    poke32(0x800799C0, kChars);
    poke32(0x800799C4, kRecords);
    // Offset 82 of the string's record holds its character count, read as a signed 16-bit value.
    poke16(kRecords + 82, 2);
    poke8(kChars, 'A'), poke8(kChars + 1, 'B');
    glyph(0, 0, 100);
    glyph(1, 8, 116);
    // 'A': ink columns 1..6, rows 2..7; 'B': columns 1..5, rows 1..6.
    for (int y = 2; y < 8; ++y) vr.at(512 + 1, y) = vr.at(512 + 6, y) = kRed;
    for (int y = 1; y < 7; ++y) vr.at(512 + 9, y) = vr.at(512 + 13, y) = kRed;
  }
  void TearDown() override { std::memset(g_ram, 0, kRamSize); }
  // Writes glyph i as a 40-byte packet: left and right x at 8 and 16, the texture corners at 12
  // and 36, the page word at 22. glyph(1, 8, 116) goes to kBuf + 40 and covers x 116 to 132 and u
  // 8 to 16.
  void glyph(int i, int u, int x) {
    const uint32_t p = kBuf + uint32_t(i) * 40;
    poke16(p + 8, uint16_t(x)), poke16(p + 16, uint16_t(x + 16));
    poke8(p + 12, uint8_t(u)), poke8(p + 13, 0);
    poke8(p + 36, uint8_t(u + 8)), poke8(p + 37, 8);
    poke16(p + 22, 8 | 2 << 7);  // page x 512, 15-bit
  }
  Vram vr;
};

TEST_F(TextGlyphTest, MeasuresTheStringOfTheGlyph) {
  TextGlyph tg;
  // The address selects the glyph: 40 bytes past the buffer start is index 1, the 'B'.
  ASSERT_TRUE(text_glyph(kBuf + 40, vr.data(), tg));
  EXPECT_EQ(tg.character, 'B');
  EXPECT_EQ(tg.position, 1);
  EXPECT_EQ(tg.length, 2);
  EXPECT_EQ(tg.string_index, 0);
  EXPECT_EQ(tg.list_no, int32_t(g_dma_list_no));
  EXPECT_EQ(std::string(tg.text, 2), "AB");
  // Capital tops 2 and 1, bottoms 8 and 7: the upper medians.
  EXPECT_EQ(tg.top, 2.0f);
  EXPECT_EQ(tg.baseline, 8.0f);
  EXPECT_EQ(tg.lower_only, 0);
  // Ink columns scale by 2 from the glyph's x. 'A' gives 100 + 1 * 2 = 102 to 100 + 7 * 2 = 114,
  // and 'B' gives 116 + 2 = 118 to 116 + 12 = 128.
  EXPECT_EQ(tg.ink_left[0], 102.0f);
  EXPECT_EQ(tg.ink_right[0], 114.0f);
  EXPECT_EQ(tg.ink_left[1], 118.0f);
  EXPECT_EQ(tg.ink_right[1], 128.0f);
}

TEST_F(TextGlyphTest, LowerCaseStringsTakeTheirXHeight) {
  // Only the character codes change; the ink stays as painted, so the top is again the upper
  // median of 2 and 1.
  poke8(kChars, 'a'), poke8(kChars + 1, 'x');
  TextGlyph tg;
  ASSERT_TRUE(text_glyph(kBuf, vr.data(), tg));
  EXPECT_EQ(tg.character, 'a');
  EXPECT_EQ(tg.lower_only, 1);
  EXPECT_EQ(tg.top, 2.0f);
}

TEST_F(TextGlyphTest, TheSecondBufferIsTriedWhenTheFirstIsNoRamAddress) {
  poke32(0x800799B8, 0x1F000000);
  poke32(0x800799BC, kBuf);
  TextGlyph tg;
  EXPECT_TRUE(text_glyph(kBuf, vr.data(), tg));
  // The list number is unchanged since the successful call, so the buffer pointers have to be
  // checked on every call and not only when a string is measured.
  poke32(0x800799BC, 0x00000010);
  EXPECT_FALSE(text_glyph(kBuf, vr.data(), tg));
}

TEST_F(TextGlyphTest, RefusesWhatIsNotAMeasuredCharacter) {
  TextGlyph tg;
  EXPECT_FALSE(text_glyph(kBuf + 20, vr.data(), tg));  // not on a glyph boundary
  EXPECT_FALSE(text_glyph(kBuf + 80, vr.data(), tg));  // beyond the glyph count
  EXPECT_FALSE(text_glyph(kBuf - 40, vr.data(), tg));
  struct Case {
    const char* what;
    uint32_t addr, value;
  };
  for (const Case& c : {Case{"no glyphs", 0x800798B4, 0}, Case{"513 glyphs", 0x800798B4, 513},
                        Case{"72 strings", 0x800798AC, 72},
                        Case{"character buffer off RAM", 0x800799C0, 0x00100000},
                        Case{"string records off RAM", 0x800799C4, 0x80200000}}) {
    // Undoes the previous case's bad word and moves to a new list number, so that each case fails
    // by its own change alone.
    SetUp();
    poke32(c.addr, c.value);
    EXPECT_FALSE(text_glyph(kBuf, vr.data(), tg)) << c.what;
  }
  SetUp();
  // The query is for the valid 'A', yet it fails: one character out of range spoils the whole
  // string.
  poke8(kChars + 1, 0x7F);  // outside 32..126
  EXPECT_FALSE(text_glyph(kBuf, vr.data(), tg));
  SetUp();
  poke16(kRecords + 82, 0xFFFF);  // a negative count holds nothing
  EXPECT_FALSE(text_glyph(kBuf, vr.data(), tg));
}

TEST_F(TextGlyphTest, StringsOfDigitsAndPunctuationOnly) {
  // A single digit is enough to measure the string by.
  poke8(kChars, '1'), poke8(kChars + 1, '.');
  TextGlyph tg;
  ASSERT_TRUE(text_glyph(kBuf, vr.data(), tg));
  poke8(kChars, ','), poke8(kChars + 1, '.');
  // The characters changed in mid-test, so a new list number is needed for them to be measured
  // again. SetUp steps by 7, so this does not collide with the next test's number.
  g_dma_list_no += 1;
  EXPECT_FALSE(text_glyph(kBuf, vr.data(), tg));  // no letter or digit
}

}  // namespace
