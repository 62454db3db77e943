// Proportional strings (taos's and the race executable's string drawing with
// their glyph loop), the race executable's font size and width, the time
// text, lines and outlines, and the car look-up by code, on synthetic fonts,
// tables and buffers.
#include <gtest/gtest.h>

#include "text_draw_test.routines.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kTaosText = 0x8007a0a0, kTamainText = 0x800c00a0, kTaendText = 0x8006a000;
constexpr uint32_t kTaosWrite = 0x8007a0d4, kTamainWrite = 0x800bfe7c, kTaendWrite = 0x80069f0c;

// A synthetic font: glyph records, kerning-row pointers and 128-byte rows.
constexpr uint32_t kGlyphs = 0x80100000, kRowPointers = 0x80100800, kRows = 0x80101000;
constexpr uint32_t kPackets = 0x80110000, kEntry = 0x80120000, kString = 0x80121000;
constexpr uint32_t kOldLink = 0x07FFFFFF;  // the entry's owner byte 0x07, the list's end

struct Glyph {
  uint8_t ch, u, v, w, h, x_offset, top, advance;
};

// 'A' carries an x offset that proportional text must not add; the space
// has no picture.
const Glyph kFont[] = {
    {'A', 16, 32, 10, 12, 3, 6, 11},
    {'B', 30, 32, 9, 12, 0, 4, 10},
    {' ', 0, 0, 4, 0, 0, 0, 5},
    {'C', 40, 48, 8, 11, 0, 7, 9},
    {0xC1, 60, 64, 12, 13, 0, 4, 12},
};

void set_kerning(uint32_t ch, uint32_t next, uint32_t value) {
  uint32_t word = kRows + 128 * ch + 4 * (next / 8);
  uint32_t shift = 4 * (next % 8);
  sw(word, (lw(word) & ~(15u << shift)) | value << shift);
}

// The font in the state t, colour word, page and size palette chosen so
// each lands in its own place of a packet.
void install_font(uint32_t t) {
  for (uint32_t c = 0; c < 256; ++c) sw(kRowPointers + 4 * c, kRows + 128 * c);
  for (const Glyph& g : kFont) {
    const uint8_t rec[8] = {g.u, g.v, g.w, g.h, g.x_offset, g.top, g.advance, 0xEE};
    put_bytes(kGlyphs + 8 * g.ch, rec, 8);
  }
  set_kerning('A', 'B', 2);
  set_kerning(' ', 'C', 1);
  set_kerning('C', 0, 3);
  set_kerning('A', 0xC1, 6);  // in the row's second half: word 24, nibble 1
  set_kerning('A', 0x41, 1);  // the same nibble of word 8, which 0xC1 must not read
  sw(t + 0, kGlyphs);
  sw(t + 4, kRowPointers);
  sh(t + 10, 0x0015);
  sw(t + 12, 0x66102030);
  sh(t + 24, 0x7A40);
}

struct Sprite {
  int16_t x, y;
  uint8_t u, v, w, h;
};

void expect_sprite(uint32_t p, uint32_t link, const Sprite& s) {
  EXPECT_EQ(lw(p), 0x04000000u | (link & 0xFFFFFF)) << std::hex << p;
  EXPECT_EQ(lw(p + 4), 0x66102030u);
  EXPECT_EQ(int16_t(lhu(p + 8)), s.x);
  EXPECT_EQ(int16_t(lhu(p + 10)), s.y);
  EXPECT_EQ(lbu(p + 12), s.u);
  EXPECT_EQ(lbu(p + 13), s.v);
  EXPECT_EQ(lhu(p + 14), 0x7A40u);
  EXPECT_EQ(lhu(p + 16), s.w);
  EXPECT_EQ(lhu(p + 18), s.h);
}

class TextDrawTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_ = g_original_game;
    sw(0x1f801810, 0xE100061F);  // the GPU reports dithering and drawing to the shown area
  }
  void TearDown() override { g_original_game = saved_; }
  int saved_ = 0;
};

// "AB C" at (100, 50); pens by hand (advance - kerning + 1):
//   A at 100, top 50 + 6 - 4 = 52; pen 100 + 11 - 2 + 1 = 110
//   B at 110, top 50 + 4 - 4 = 50; pen 110 + 10 - 0 + 1 = 121
//   space: no packet;               pen 121 + 5 - 1 + 1 = 126
//   C at 126, top 50 + 7 - 4 = 53 (kerning before the end 3)
TEST_F(TextDrawTest, StringDrawsARunPacketThenItsGlyphsLastFirstInEveryMode) {
  for (int mode : {0, 1, 2}) {
    guest_reset();
    sw(0x1f801810, 0xE100061F);
    g_original_game = mode;
    install_font(kTaosText);
    sw(kTaosWrite, kPackets);
    sw(kEntry, kOldLink);
    put_str(kString, "AB C");
    guest_call(taos_8002b704, {kEntry, 100, 50, kString});
    const uint32_t run = kPackets, a = run + 8, b = a + 20, c = b + 20;
    EXPECT_EQ(lw(kEntry), 0x07000000u | (run & 0xFFFFFF)) << "mode " << mode;
    EXPECT_EQ(lw(run), 0x01000000u | (c & 0xFFFFFF));
    EXPECT_EQ(lw(run + 4), 0xE1000615u);  // page 0x15 with the status' 0x600
    expect_sprite(c, b, {126, 53, 40, 48, 8, 11});
    expect_sprite(b, a, {110, 50, 30, 32, 9, 12});
    expect_sprite(a, kOldLink, {100, 52, 16, 32, 10, 12});
    EXPECT_EQ(lw(kTaosWrite), c + 20) << "mode " << mode;
  }
}

TEST_F(TextDrawTest, EdgeStrings) {
  struct Case {
    const char* what;
    std::string text;
    int32_t x, y;
    std::vector<Sprite> sprites;  // in buffer order
  } cases[] = {
      {"empty: the run packet alone", "", 5, 5, {}},
      {"spaces alone: no sprite", "  ", 5, 5, {}},
      // A then 0xC1: kerning 6 from word 24, not word 8's 1: 0xC1 at
      // -20 + 11 - 6 + 1 = -14; tops -10 + 6 - 4 = -8 and -10 + 4 - 4 = -10
      {"second half of a kerning row, negative position", "A\xC1", -20, -10,
       {{-20, -8, 16, 32, 10, 12}, {-14, -10, 60, 64, 12, 13}}},
  };
  for (const Case& k : cases) {
    guest_reset();
    sw(0x1f801810, 0xE1000200);  // dithering only
    install_font(kTaosText);
    sw(kTaosWrite, kPackets);
    sw(kEntry, kOldLink);
    put_str(kString, k.text);
    guest_call(taos_8002b704, {kEntry, uint32_t(k.x), uint32_t(k.y), kString});
    EXPECT_EQ(lw(kPackets + 4), 0xE1000215u) << k.what;
    EXPECT_EQ(lw(kTaosWrite), kPackets + 8 + 20 * uint32_t(k.sprites.size())) << k.what;
    uint32_t link = kOldLink;
    for (size_t i = 0; i < k.sprites.size(); ++i) {
      uint32_t p = kPackets + 8 + 20 * uint32_t(i);
      SCOPED_TRACE(k.what);
      expect_sprite(p, link, k.sprites[i]);
      link = p;
    }
    EXPECT_EQ(lw(kPackets), 0x01000000u | (link & 0xFFFFFF)) << k.what;
  }
}

// Each copy hands its own text state to its own glyph-loop entry, the string
// as the fifth argument in a 32-byte frame keeping ra at +24; the race
// executable's call returns to 0x8006ca20, where its text hook looks.
TEST_F(TextDrawTest, EachCopyRunsItsOwnGlyphLoopEntry) {
  struct Copy {
    const char* exe;
    NativeFn draw;
    NativeFn& loop;
    uint32_t text;
  } copies[] = {
      {"taos", taos_8002b704, TA_SLOT(taos_8002fda4), kTaosText},
      {"tamain", tamain_8006c9f0, TA_SLOT(tamain_800723f8), kTamainText},
      {"taend", taend_800135b0, TA_SLOT(taend_80014be0), kTaendText},
  };
  for (const Copy& c : copies) {
    StandIn loop(c.loop, 0x5151);
    guest_call(c.draw, {kEntry, 7, 9, kString});
    ASSERT_EQ(loop.calls().size(), 1u) << c.exe;
    const StandIn::Call& call = loop.calls()[0];
    EXPECT_EQ(call[0], c.text) << c.exe;
    EXPECT_EQ(call[1], kEntry) << c.exe;
    EXPECT_EQ(call[2], 7u) << c.exe;
    EXPECT_EQ(call[3], 9u) << c.exe;
    EXPECT_EQ(call[4], kString) << c.exe;
    EXPECT_EQ(call.sp, kKitSp - 32) << c.exe;
    EXPECT_EQ(lw(call.sp + 24), kKitRa) << c.exe;
    if (c.text == kTamainText) {
      EXPECT_EQ(call.ra, 0x8006ca20u);
    }
  }
}

// The race executable's and the ending's loops write to their own buffers.
TEST_F(TextDrawTest, OtherExecutablesDrawIntoTheirOwnBuffers) {
  struct Copy {
    NativeFn draw;
    uint32_t text, write;
  } copies[] = {{tamain_8006c9f0, kTamainText, kTamainWrite}, {taend_800135b0, kTaendText, kTaendWrite}};
  for (const Copy& c : copies) {
    guest_reset();
    sw(0x1f801810, 0xE1000400);
    install_font(c.text);
    sw(c.write, kPackets);
    sw(kEntry, kOldLink);
    put_str(kString, "B");
    guest_call(c.draw, {kEntry, 1, 2, kString});
    EXPECT_EQ(lw(kPackets + 4), 0xE1000415u);
    expect_sprite(kPackets + 8, kOldLink, {1, 2, 30, 32, 9, 12});
    EXPECT_EQ(lw(c.write), kPackets + 28);
  }
}

TEST_F(TextDrawTest, RunPacketAloneLinksAtTheEntrysHead) {
  sw(0x1f801810, 0xE1000000);
  sh(kTaosText + 10, 0x002A);
  sw(kTaosWrite, kPackets);
  sw(kEntry, kOldLink);
  EXPECT_EQ(guest_call(taos_8002e79c, {kTaosText, kEntry}).v0, kPackets);
  EXPECT_EQ(lw(kPackets), 0x01FFFFFFu);
  EXPECT_EQ(lw(kPackets + 4), 0xE100002Au);
  EXPECT_EQ(lw(kEntry), 0x07000000u | (kPackets & 0xFFFFFF));
  EXPECT_EQ(lw(kTaosWrite), kPackets + 8);
}

// The race executable's four sizes: tables, palette row below the base,
// pitch and size; anything else leaves the state as it was.
TEST_F(TextDrawTest, FontSizesSelectTheirTablesPaletteRowAndPitch) {
  struct Case {
    uint32_t size, glyphs, rows, clut, pitch;
  } cases[] = {
      {0, 0x800999dc, 0x8009ba5c, 0x7A40, 6},
      {1, 0x8009be5c, 0x800a195c, 0x7A40 + 64, 8},
      {2, 0x800a1d5c, 0x800a725c, 0x7A40 + 128, 12},
      {3, 0x800a765c, 0x800ad4dc, 0x7A40 + 192, 24},
  };
  for (int mode : {0, 1}) {
    g_original_game = mode;
    for (const Case& c : cases) {
      for (uint32_t i = 0; i < 32; i += 4) sw(kTamainText + i, 0xA5A5A5A5);
      sh(kTamainText + 8, 0x7A40);
      guest_call(tamain_8006c770, {c.size});
      EXPECT_EQ(lw(kTamainText + 0), c.glyphs) << c.size;
      EXPECT_EQ(lw(kTamainText + 4), c.rows) << c.size;
      EXPECT_EQ(lhu(kTamainText + 24), c.clut) << c.size;
      EXPECT_EQ(lhu(kTamainText + 26), c.size);
      EXPECT_EQ(lhu(kTamainText + 30), c.pitch) << c.size;
      // the rest as it was
      EXPECT_EQ(lhu(kTamainText + 10), 0xA5A5u);
      EXPECT_EQ(lw(kTamainText + 12), 0xA5A5A5A5u);
      EXPECT_EQ(lw(kTamainText + 16), 0xA5A5A5A5u);
      EXPECT_EQ(lw(kTamainText + 20), 0xA5A5A5A5u);
      EXPECT_EQ(lhu(kTamainText + 28), 0xA5A5u);
    }
    for (uint32_t bad : {4u, 0xFFFFFFFFu, 0x10001u}) {
      for (uint32_t i = 0; i < 32; i += 4) sw(kTamainText + i, 0x5A5A5A5A);
      guest_call(tamain_8006c770, {bad});
      for (uint32_t i = 0; i < 32; i += 4) EXPECT_EQ(lw(kTamainText + i), 0x5A5A5A5Au) << bad;
    }
  }
}

// The width in a size is the glyph loop's pen movement for the same string
// in that size: "AB C" moves the pen 33 (from 100 to 133, worked out above).
TEST_F(TextDrawTest, WidthIsThePenMovementOfTheGlyphLoop) {
  constexpr uint32_t kSize2Glyphs = 0x800a1d5c, kSize2Rows = 0x800a725c;
  install_font(kTamainText);
  // the same font at the race executable's size-2 tables
  put_bytes(kSize2Glyphs, get_bytes(kGlyphs, 2048).data(), 2048);
  put_bytes(kSize2Rows, get_bytes(kRowPointers, 1024).data(), 1024);
  struct Case {
    uint32_t size;
    std::string text;
    uint32_t width;
  } cases[] = {
      {2, "AB C", 33},
      {2, "", 0},
      {2, " ", 6},  // a space of no picture: advance 5, no kerning, plus 1
      {2, "A\xC1", 11 - 6 + 1 + 12 + 1},
      {4, "AB C", 0},
      {0xFFFFFFFF, "AB C", 0},
  };
  for (const Case& c : cases) {
    put_str(kString, c.text);
    EXPECT_EQ(guest_call(tamain_8006c8e0, {c.size, kString}).v0, c.width) << c.text << " size " << c.size;
  }
  // and the loop agrees: the last glyph C of "AB C" at 126 after 100, and
  // its advance 9 - 3 + 1 brings the pen to 133
  sw(kTamainWrite, kPackets);
  sw(kEntry, kOldLink);
  guest_call(tamain_8006c770, {2});
  put_str(kString, "AB C");
  guest_call(tamain_8006c9f0, {kEntry, 100, 50, kString});
  EXPECT_EQ(lhu(kPackets + 8 + 40 + 8), 126u);
}

// The race executable's time text on synthetic texts: the values handed to
// sprintf are worked out from the milliseconds.
TEST_F(TextDrawTest, TimeTextSplitsClampsAndGivesThePlaceholder) {
  constexpr uint32_t kNone = 0x8008e16c, kShort = 0x8008e178, kLong = 0x8008e188;
  constexpr uint32_t kBuffer = 0x80130000;
  put_str(kNone, " -'--\"---");
  struct Case {
    uint32_t ms;
    uint32_t format;                 // 0: the placeholder copied
    std::vector<uint32_t> values;    // as sprintf gets them
  } cases[] = {
      {0, 0, {}},
      {0xFFFFFFFF, 0, {}},
      {1, kShort, {0, 0, 1}},
      {61234, kShort, {1, 1, 234}},
      {3599999, kShort, {59, 59, 999}},
      {3600000, kLong, {1, 0, 0, 0}},
      {3723456, kLong, {1, 2, 3, 4}},       // 1 h 2 min 3.456 s: tenths 4
      {35999999, kLong, {9, 59, 59, 9}},    // the clamp itself
      {36000000, kLong, {9, 59, 59, 9}},
      {0x80000000, kLong, {9, 59, 59, 9}},  // unsigned: a top bit is long, not negative
      {0xFFFFFFFE, kLong, {9, 59, 59, 9}},
  };
  for (const Case& c : cases) {
    put_str(kBuffer, "stale text");
    StandIn print(TA_SLOT(tamain_8007bf4c));
    EXPECT_EQ(guest_call(tamain_8006ca30, {kBuffer, c.ms}).v0, kBuffer) << c.ms;
    if (c.format == 0) {
      EXPECT_TRUE(print.calls().empty()) << c.ms;
      EXPECT_EQ(get_str(kBuffer), " -'--\"---") << c.ms;
      continue;
    }
    ASSERT_EQ(print.calls().size(), 1u) << c.ms;
    const StandIn::Call& call = print.calls()[0];
    EXPECT_EQ(call[0], kBuffer) << c.ms;
    EXPECT_EQ(call[1], c.format) << c.ms;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(call[2 + i], c.values[i]) << c.ms << " value " << i;
  }
}

// Outlines by the corners, in any order; point words x low, y high.
uint32_t pt(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

TEST_F(TextDrawTest, OutlinesAreFourLinesOrTwoOrOne) {
  constexpr uint32_t kCorners = 0x80130000;
  struct Case {
    const char* what;
    int32_t x0, y0, x1, y1;
    std::vector<std::pair<uint32_t, uint32_t>> lines;
  } cases[] = {
      {"four sides, no corner twice", 10, 20, 30, 40,
       {{pt(10, 20), pt(30, 20)}, {pt(10, 40), pt(30, 40)}, {pt(10, 21), pt(10, 39)}, {pt(30, 21), pt(30, 39)}}},
      {"corners given the other way", 30, 40, 10, 20,
       {{pt(10, 20), pt(30, 20)}, {pt(10, 40), pt(30, 40)}, {pt(10, 21), pt(10, 39)}, {pt(30, 21), pt(30, 39)}}},
      {"height 1: top and bottom", 10, 21, 30, 20, {{pt(10, 20), pt(30, 20)}, {pt(10, 21), pt(30, 21)}}},
      {"height 2: sides of one pixel", 10, 20, 30, 22,
       {{pt(10, 20), pt(30, 20)}, {pt(10, 22), pt(30, 22)}, {pt(10, 21), pt(10, 21)}, {pt(30, 21), pt(30, 21)}}},
      {"zero width", 10, 40, 10, 20, {{pt(10, 20), pt(10, 40)}}},
      {"zero height", 30, 20, 10, 20, {{pt(10, 20), pt(30, 20)}}},
      {"one pixel", 5, 5, 5, 5, {{pt(5, 5), pt(5, 5)}}},
      {"negative corners", 4, 6, -5, -3,
       {{pt(-5, -3), pt(4, -3)}, {pt(-5, 6), pt(4, 6)}, {pt(-5, -2), pt(-5, 5)}, {pt(4, -2), pt(4, 5)}}},
  };
  struct Copy {
    NativeFn outline;
    uint32_t write;
  } copies[] = {{taos_8002cb24, kTaosWrite}, {tamain_8006f604, kTamainWrite}};
  for (const Copy& cp : copies)
    for (const Case& c : cases) {
      sw(cp.write, kPackets);
      sw(kEntry, kOldLink);
      sw(kCorners, pt(c.x0, c.y0));
      sw(kCorners + 4, pt(c.x1, c.y1));
      uint32_t n = uint32_t(c.lines.size());
      EXPECT_EQ(guest_call(cp.outline, {kEntry, kCorners, 0x02123456}).v0, kPackets + 16 * (n - 1)) << c.what;
      EXPECT_EQ(lw(cp.write), kPackets + 16 * n) << c.what;
      EXPECT_EQ(lw(kEntry), 0x07000000u | (kPackets & 0xFFFFFF)) << c.what;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t p = kPackets + 16 * i;
        uint32_t next = i + 1 < n ? p + 16 : kOldLink;
        EXPECT_EQ(lw(p), 0x03000000u | (next & 0xFFFFFF)) << c.what << " line " << i;
        EXPECT_EQ(lw(p + 4), 0x43123456u) << c.what;  // semi-transparent line
        EXPECT_EQ(lw(p + 8), c.lines[i].first) << c.what << " line " << i;
        EXPECT_EQ(lw(p + 12), c.lines[i].second) << c.what << " line " << i;
      }
    }
}

TEST_F(TextDrawTest, LineIsOnePacketAtTheEntrysHead) {
  constexpr uint32_t kEnds = 0x80130000;
  sw(kTaosWrite, kPackets);
  sw(kEntry, kOldLink);
  sw(kEnds, pt(-1, 2));
  sw(kEnds + 4, pt(300, 200));
  EXPECT_EQ(guest_call(taos_8002e820, {kEntry, kEnds, 0x00ABCDEF}).v0, kPackets);
  EXPECT_EQ(lw(kPackets), 0x03FFFFFFu);
  EXPECT_EQ(lw(kPackets + 4), 0x41ABCDEFu);
  EXPECT_EQ(lw(kPackets + 8), pt(-1, 2));
  EXPECT_EQ(lw(kPackets + 12), pt(300, 200));
  EXPECT_EQ(lw(kEntry), 0x07000000u | (kPackets & 0xFFFFFF));
  EXPECT_EQ(lw(kTaosWrite), kPackets + 16);
}

// The car look-up by code on a synthetic GameDataFile: count at +14, the
// code table's address at +36, codes of 6 bytes from the table + 32.
TEST_F(TextDrawTest, CarIndexIsTheFirstEqualCodeWithinTheCount) {
  constexpr uint32_t kTable = 0x80140000, kCode = 0x80141000;
  struct Copy {
    NativeFn look_up;
    uint32_t file;
  } copies[] = {{taos_8002bae4, 0x801b1770}, {tamain_8006b808, 0x800c0c20}};
  const char* codes[] = {"ab123", "xy987", "ab123", "qq555"};
  for (uint32_t k = 0; k < 4; ++k) put_str(kTable + 32 + 6 * k, codes[k]);
  struct Case {
    const char* code;
    uint16_t count;
    uint32_t index;
  } cases[] = {
      {"xy987", 3, 1},
      {"ab123", 3, 0},            // the first of two equal codes
      {"zz000", 3, 0xFFFFFFFF},
      {"qq555", 3, 0xFFFFFFFF},   // past the count
      {"qq555", 4, 3},
      {"ab12", 3, 0xFFFFFFFF},    // a prefix is not equal
      {"ab123", 0, 0xFFFFFFFF},
      {"ab123", 0xFFFF, 0xFFFFFFFF},  // a negative count
  };
  for (const Copy& cp : copies)
    for (const Case& c : cases) {
      sh(cp.file + 14, c.count);
      sw(cp.file + 36, kTable);
      put_str(kCode, c.code);
      EXPECT_EQ(guest_call(cp.look_up, {kCode}).v0, c.index) << c.code << " count " << c.count;
    }
}

// The drawing area of the lower half, 240 rows down: offset y from bit 11,
// the corners' y from bit 10; each copy appends it at its own write pointer.
TEST_F(TextDrawTest, DrawingAreaIsOnePacketOfThreeWordsInEachCopy) {
  struct Copy {
    NativeFn area;
    uint32_t write;
  } copies[] = {{tamain_8006f478, kTamainWrite}, {taos_8002e744, kTaosWrite}, {tamenu_80031f7c, 0x800a84c4}};
  for (const Copy& c : copies) {
    guest_reset();
    sw(c.write, kPackets);
    sw(kEntry, kOldLink);
    EXPECT_EQ(guest_call(c.area, {kEntry, 240u << 11, 240u << 10, 319u | 479u << 10}).v0, kPackets);
    EXPECT_EQ(lw(kPackets), 0x03FFFFFFu);
    EXPECT_EQ(lw(kPackets + 4), 0xE3000000u | 240u << 10);            // top left (0, 240)
    EXPECT_EQ(lw(kPackets + 8), 0xE4000000u | 319u | 479u << 10);     // bottom right (319, 479)
    EXPECT_EQ(lw(kPackets + 12), 0xE5000000u | 240u << 11);           // offset (0, 240)
    EXPECT_EQ(lw(kEntry), 0x07000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(lw(c.write), kPackets + 16);
  }
}

// taos's size selection and width read taos's own tables, 0x46658 below the
// race executable's.
TEST_F(TextDrawTest, TaosSizesReadItsOwnTables) {
  struct Case {
    uint32_t size, glyphs, rows, pitch;
  } cases[] = {
      {0, 0x80053384, 0x80055404, 6},
      {1, 0x80055804, 0x8005b304, 8},
      {2, 0x8005b704, 0x80060c04, 12},
      {3, 0x80061004, 0x80066e84, 24},
  };
  for (const Case& c : cases) {
    sh(kTaosText + 8, 0x7A40);
    guest_call(taos_8002b484, {c.size});
    EXPECT_EQ(lw(kTaosText + 0), c.glyphs) << c.size;
    EXPECT_EQ(lw(kTaosText + 4), c.rows) << c.size;
    EXPECT_EQ(lhu(kTaosText + 24), 0x7A40 + 64 * c.size);
    EXPECT_EQ(lhu(kTaosText + 30), c.pitch);
  }
  // "AB C" measures 33 in the size whose tables hold the font (above).
  install_font(kTaosText);
  put_bytes(0x8005b704, get_bytes(kGlyphs, 2048).data(), 2048);
  put_bytes(0x80060c04, get_bytes(kRowPointers, 1024).data(), 1024);
  put_str(kString, "AB C");
  EXPECT_EQ(guest_call(taos_8002b5f4, {2, kString}).v0, 33u);
  EXPECT_EQ(guest_call(taos_8002b5f4, {4, kString}).v0, 0u);
}

}  // namespace
