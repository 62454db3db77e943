// The race executable's fixed-pitch text (cursor, pitch, text run, the
// character, the string and the formatted print) and the entries of its
// four hooked text routines, on a synthetic font at the size-1 tables and
// the C library's format engine with synthetic tables.
#include "tests/game/common/lib_kit.h"

#include "text_fixed_test.routines.h"
#include "enhance/exec_state.h"
#include "enhance/ta_hud_capture.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "frontend/ta_prerace.h"
#include "tests/game/common/format_tables.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kText = 0x800c00a0, kWrite = 0x800bfe7c;
constexpr uint32_t kSize1Glyphs = 0x8009be5c, kSize1Rows = 0x800a195c, kRows = 0x80101000;
constexpr uint32_t kPackets = 0x80110000, kEntry = 0x80120000, kString = 0x80121000;
constexpr uint32_t kOldLink = 0x07FFFFFF;  // the entry's owner byte 0x07, the list's end
constexpr uint32_t kColour = 0x64102030, kBaseClut = 0x7A40, kSize1Clut = kBaseClut + 64;

struct Glyph {
  uint8_t ch, u, v, w, h, left, top, advance;
};
// 'A' carries an x offset, which fixed-pitch text adds; the space has no picture.
const Glyph kFont[] = {
    {'A', 16, 32, 7, 9, 1, 6, 8},
    {'4', 40, 32, 6, 9, 0, 4, 7},
    {'2', 48, 32, 6, 9, 0, 4, 7},
    {' ', 0, 0, 4, 0, 0, 0, 5},
};

struct Sprite {
  int16_t x, y;
  uint8_t u, v, w, h;
};

void expect_sprite(uint32_t p, uint32_t link, const Sprite& s) {
  EXPECT_EQ(lw(p), 0x04000000u | (link & 0xFFFFFF)) << std::hex << p;
  EXPECT_EQ(lw(p + 4), kColour);
  EXPECT_EQ(int16_t(lhu(p + 8)), s.x);
  EXPECT_EQ(int16_t(lhu(p + 10)), s.y);
  EXPECT_EQ(lbu(p + 12), s.u);
  EXPECT_EQ(lbu(p + 13), s.v);
  EXPECT_EQ(lhu(p + 14), kSize1Clut);
  EXPECT_EQ(lhu(p + 16), s.w);
  EXPECT_EQ(lhu(p + 18), s.h);
}

class TextFixedTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 1;
    sw(0x1f801810, 0xE100061F);  // the GPU reports dithering and drawing to the shown area
    for (uint32_t c = 0; c < 256; ++c) sw(kSize1Rows + 4 * c, kRows);
    for (const Glyph& g : kFont) {
      const uint8_t rec[8] = {g.u, g.v, g.w, g.h, g.left, g.top, g.advance, 0xEE};
      put_bytes(kSize1Glyphs + 8 * g.ch, rec, 8);
    }
    for (uint32_t i = 0; i < 32; i += 4) sw(kText + i, 0xA5A5A5A5);  // whatever was there
    sh(kText + 8, kBaseClut);
    sh(kText + 10, 0x0015);
    sw(kText + 12, kColour);
    guest_call(tamain_8006c770, {1});
    sw(kWrite, kPackets);
    sw(kEntry, kOldLink);
  }
  void TearDown() override {
    g_original_game = saved_;
    ta_hud::role = ta_hud::Role::kNone;
    g_ta_hud_on = false;
    ta_hud_reset();
    ta_prerace::reset();
    LibTest::TearDown();
  }
  // The HD HUD on and an element of `role` being captured.
  static void capture_as(uint8_t role) {
    g_ta_hud_on = true;
    ta_hud::role = role;
  }
  // The captured glyphs as "ch role size x0 y0 x1 y1 colour".
  static std::vector<std::string> glyphs() {
    std::vector<std::string> out;
    char line[80];
    for (const ta_hud::Glyph& g : ta_hud::building.glyphs) {
      std::snprintf(line, sizeof line, "%c %d %d %d %d %d %d %x", g.ch, g.role, g.size, g.x0, g.y0, g.x1, g.y1,
                    g.colour);
      out.push_back(line);
    }
    return out;
  }
  int saved_ = 0;
};

// "AA" at (100, 50) in size 1 (pitch 8): 'A' at 100 + its offset 1, then 8
// on; its top 50 + 6 - 4 = 52. The run packet, then the glyphs in output
// order, then the entry's old list.
TEST_F(TextFixedTest, StringGlyphsFollowTheRunInOutputOrderAPitchApart) {
  put_str(kString, "AA");
  guest_call(tamain_8006c700, {kEntry, 100, 50, kString});
  const uint32_t run = kPackets, a1 = run + 8, a2 = a1 + 20;
  EXPECT_EQ(lw(kEntry), 0x07000000u | (run & 0xFFFFFF));
  EXPECT_EQ(lw(run), 0x01000000u | (a1 & 0xFFFFFF));
  EXPECT_EQ(lw(run + 4), 0xE1000615u);  // the font's page with the status' 0x600
  expect_sprite(a1, a2, {101, 52, 16, 32, 7, 9});
  expect_sprite(a2, kOldLink, {109, 52, 16, 32, 7, 9});
  EXPECT_EQ(lw(kWrite), a2 + 20);
  EXPECT_EQ(lw(kText + 20), a2);              // the next glyph goes after the last
  EXPECT_EQ(int16_t(lhu(kText + 16)), 100);   // the cursor stays
  EXPECT_EQ(int16_t(lhu(kText + 18)), 50);
  EXPECT_EQ(lhu(kText + 28), 16u);            // reset by the cursor, then 2 x 8
}

// A character without a picture writes nothing and still moves the pen;
// negative places keep their sign; the result is always 0.
TEST_F(TextFixedTest, CharacterMovesByThePitchWithOrWithoutAPicture) {
  guest_call(tamain_8006c674, {kEntry});
  guest_call(tamain_8006c644, {uint32_t(-20), uint32_t(-4)});
  EXPECT_EQ(guest_call(tamain_8006c55c, {0x120}).v0, 0u);  // ' ': the low byte alone counts
  EXPECT_EQ(lw(kWrite), kPackets + 8);
  EXPECT_EQ(lhu(kText + 28), 8u);
  EXPECT_EQ(guest_call(tamain_8006c55c, {'A'}).v0, 0u);
  expect_sprite(kPackets + 8, kOldLink, {-20 + 1 + 8, -4 + 6 - 4, 16, 32, 7, 9});
  EXPECT_EQ(lhu(kText + 28), 16u);
}

// A pitch set by hand holds until the next size: size 2 then pitch 10 draws
// its glyphs 10 apart, and selecting a size puts its own pitch back.
TEST_F(TextFixedTest, PitchHoldsUntilTheNextFontSize) {
  guest_call(tamain_8006c664, {10});
  EXPECT_EQ(lhu(kText + 30), 10u);
  put_str(kString, "AA");
  guest_call(tamain_8006c700, {kEntry, 0, 0, kString});
  EXPECT_EQ(int16_t(lhu(kPackets + 28 + 8)) - int16_t(lhu(kPackets + 8 + 8)), 10);
  guest_call(tamain_8006c770, {1});
  EXPECT_EQ(lhu(kText + 30), 8u);
  guest_call(tamain_8006c770, {2});
  EXPECT_EQ(lhu(kText + 30), 12u);
  guest_call(tamain_8006c664, {10});
  guest_call(tamain_8006c770, {7});  // no size: nothing changes
  EXPECT_EQ(lhu(kText + 30), 10u);
}

// "%d" of 42 at (10, 20): the format engine hands '4' and '2' to the
// character entry by its address; while the game is enhanced each goes
// through the character's hook, which records it for the HUD element being
// captured; v0 is the count.
TEST_F(TextFixedTest, FormattedPrintDrawsEachCharacterThroughTheCharacterEntry) {
  plant_format_tables();
  put_str(kString, "%d");
  ta_hud::font_size = 2;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    ta_hud_reset();
    capture_as(ta_hud::Role::kTotalTime);
    sw(kWrite, kPackets);
    sw(kEntry, kOldLink);
    EXPECT_EQ(guest_call(tamain_8006c6a8, {kEntry, 10, 20, kString, 42}).v0, 2u) << mode;
    const uint32_t four = kPackets + 8, two = four + 20;
    expect_sprite(four, two, {10, 20, 40, 32, 6, 9});
    expect_sprite(two, kOldLink, {18, 20, 48, 32, 6, 9});
    const std::vector<std::string> captured = {"4 3 2 10 20 16 29 102030", "2 3 2 18 20 24 29 102030"};
    EXPECT_EQ(glyphs(), mode == 0 ? captured : std::vector<std::string>{}) << mode;
  }
}

// The format's further arguments follow it on the caller's stack.
TEST_F(TextFixedTest, FormattedPrintTakesItsArgumentsFromTheStack) {
  plant_format_tables();
  put_str(kString, "%d %d%d");
  EXPECT_EQ(guest_call(tamain_8006c6a8, {kEntry, 0, 0, kString, 4, 2, 24}).v0, 5u);
  EXPECT_EQ(lw(kWrite), kPackets + 8 + 4 * 20);  // the space has no picture
  EXPECT_EQ(lhu(kText + 28), 5u * 8);
}

// The four text entries run their hooks only while the game is enhanced,
// told by what the hooks leave: the font size noted, the character and the
// string captured for the element, the string handed to the pre-race capture.
TEST_F(TextFixedTest, TextEntriesCallTheirHooksOnlyWhenEnhanced) {
  struct Entry {
    NativeFn stub;
    std::initializer_list<uint32_t> args;
    const char* hook;
    size_t glyphs;
  };
  put_str(kString, "A");
  const Entry entries[] = {
      {tamain_8006c770, {1}, "hook_font_size", 0},
      {tamain_8006c644, {3, 4}, "hook_text_cursor", 0},
      {tamain_8006c55c, {'A'}, "hook_text_putc", 1},
      {tamain_800723f8, {kText, kEntry, 5, 6, kString}, "hook_text_string", 1},
  };
  for (int mode : {0, 1, 2})
    for (const Entry& e : entries) {
      g_original_game = mode;
      ta_hud_reset();
      capture_as(ta_hud::Role::kLap);
      ta_hud::font_size = 0;
      guest_call(tamain_8006c674, {kEntry});
      uint32_t before = lw(kWrite);
      guest_call(e.stub, e.args);
      const bool on = mode == 0;
      EXPECT_EQ(ta_hud::font_size, on && e.stub == tamain_8006c770 ? 1 : 0) << e.hook << " mode " << mode;
      EXPECT_EQ(ta_hud::building.glyphs.size(), on ? e.glyphs : 0u) << e.hook << " mode " << mode;
      // the body ran once: one glyph for the two that draw
      bool draws = e.stub == tamain_8006c55c || e.stub == tamain_800723f8;
      uint32_t written = e.stub == tamain_800723f8 ? 28 : 20;
      EXPECT_EQ(lw(kWrite) - before, draws ? written : 0u) << e.hook << " mode " << mode;
    }
  EXPECT_EQ(lhu(kText + 16), 3u);
  EXPECT_EQ(lhu(kText + 18), 4u);
  // The string reaches the pre-race sink, called here from the pre-race
  // screens' letter-by-letter text, only with the hooks on.
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    ta_prerace::reset();
    g_cpu.sp() = kKitSp;
    ta_call(&g_cpu, tamain_800723f8, 0x8003a9a8, kText, kEntry, 5, 6, kString);
    EXPECT_EQ(ta_prerace::g_pending.letters.size(), mode == 0 ? 1u : 0u) << "mode " << mode;
  }
}

}  // namespace
