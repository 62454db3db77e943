// The career menus' glyph sprites and string widths, the sprite stamp, the
// grade badge and the licence and event pages' marks. The glyph table, the
// sprite table and the results are synthetic; the drawing routines under
// the stamp and the badge are stand-ins that note their arguments (stack
// words included).
#include "game/common/engine/text_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/menu_font.h"
#include "menu_sprites_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

// Packets are written upwards from kPrims, and kEntry lies 16 bytes below it, so building them
// never overwrites the ordering-table word they are linked from.
constexpr uint32_t kGlyphs = 0x80110000, kScratch = 0x80111000;
constexpr uint32_t kPrims = 0x80118000, kEntry = 0x80117ff0;

// Fills the text record by hand, so a glyph's place follows from the fields set here: x is cursor
// + running offset + dx, y is cursor + dy - 4. The first 'A' therefore lands at 100 + 0 + 2 = 102
// and 50 + 6 - 4 = 52.
class MenuGlyphs : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    for (uint32_t i = 0; i < 256 * 8; i += 4) sw(kGlyphs + i, 0);
    glyph('A', 10, 20, 12, 14, 2, 6);
    glyph(',', 40, 20, 4, 6, 0, 16);
    glyph(' ', 0, 0, 8, 0, 0, 0);  // no picture
    const uint32_t t = kMenuFont;
    sw(t + kTextGlyphs, kGlyphs);
    sh(t + kTextPage, 0x001F);
    sw(t + kTextColour, 0x64808080);
    sh(t + kTextCursorX, 100);
    sh(t + kTextCursorY, 50);
    // The link field names the packet the next glyph is chained behind. It starts at the
    // ordering-table entry, whose own link is the 0xFFFFFF end mark.
    sw(t + kTextLink, kEntry);
    sh(t + kTextSizeClut, 0x7FC0);
    sh(t + kTextPitchOffset, 0);
    sh(t + kTextPitch, 16);
    sw(kEntry, 0x00FFFFFF);
    // This cell holds the address of the next free packet; the tests read it back to see how much
    // room a call took.
    sw(0x800a84c4, kPrims);
  }
  // A table entry is 8 bytes: u, v, width and height in the first word, dx and dy in the low bytes
  // of the second. 'A' above packs to 0x0E0C140A and 0x00000602.
  static void glyph(uint32_t c, uint32_t u, uint32_t v, uint32_t w, uint32_t h, uint32_t dx, uint32_t dy) {
    sw(kGlyphs + 8 * c, u | v << 8 | w << 16 | h << 24);
    sw(kGlyphs + 8 * c + 4, dx | dy << 8);
  }
};

// The glyph routine appends: each packet takes over the link of the one before it, and kTextLink
// moves on to the new packet. The calls share that state and the running offset, so their order
// matters and every expectation builds on the calls above it.
TEST_F(MenuGlyphs, CharactersAreChainedInStringOrderAndEachMovesTheOffset) {
  const uint32_t t = kMenuFont;
  EXPECT_EQ(guest_call(tamenu_8001ab1c, {'A'}).v0, 0u);
  EXPECT_EQ(lw(t + kTextLink), kPrims);
  EXPECT_EQ(lhu(t + kTextPitchOffset), 14u);  // cell width 16 less 2
  guest_call(tamenu_8001ab1c, {' '});          // height 0: no sprite, the offset moves
  EXPECT_EQ(lw(0x800a84c4), kPrims + 20);
  EXPECT_EQ(lhu(t + kTextPitchOffset), 28u);
  guest_call(tamenu_8001ab1c, {0x100 | ','});  // the low byte: a comma steps 10
  EXPECT_EQ(lhu(t + kTextPitchOffset), 38u);
  guest_call(tamenu_8001ab1c, {'A'});
  EXPECT_EQ(lhu(t + kTextPitchOffset), 52u);
  EXPECT_EQ(lw(0x800a84c4), kPrims + 60);

  // A sprite takes 20 bytes: a tag word and four data words. The tag's top byte counts the data
  // words, hence the 4 << 24 below.
  const uint32_t s1 = kPrims, s2 = kPrims + 20, s3 = kPrims + 40;
  // entry -> A -> comma -> A -> what the entry linked before
  EXPECT_EQ(lw(kEntry) & 0xFFFFFF, s1 & 0xFFFFFF);
  EXPECT_EQ(lw(s1), 4u << 24 | (s2 & 0xFFFFFF));
  EXPECT_EQ(lw(s2), 4u << 24 | (s3 & 0xFFFFFF));
  EXPECT_EQ(lw(s3), 4u << 24 | 0xFFFFFF);
  const std::vector<uint32_t> a = {0x64808080, 102 | (50 + 6 - 4) << 16, (10 | 20 << 8) | 0x7FC0u << 16, 12 | 14 << 16};
  const std::vector<uint32_t> comma = {0x64808080, 128 | (50 + 16 - 4) << 16, (40 | 20 << 8) | 0x7FC0u << 16,
                                       4 | 6 << 16};
  const std::vector<uint32_t> a2 = {0x64808080, (100 + 38 + 2) | 52 << 16, (10 | 20 << 8) | 0x7FC0u << 16,
                                    12 | 14 << 16};
  // Leaves out the tag at p and returns the colour, the position, the texture corner with its
  // palette, and the size.
  auto words = [](uint32_t p) { return std::vector<uint32_t>{lw(p + 4), lw(p + 8), lw(p + 12), lw(p + 16)}; };
  EXPECT_EQ(words(s1), a);
  EXPECT_EQ(words(s2), comma);
  EXPECT_EQ(words(s3), a2);
}

// The routine copies bit 9 of the GPU status register into the draw mode it builds, so the test
// sets that bit through a real 0xE1 command first. The low bits, 0x1F, come from the record's
// texture page.
TEST_F(MenuGlyphs, TheDrawModeTakesTheGpusDitheringBitNow) {
  sw(0x1f801810, 0xE1000200);  // dithering on
  ASSERT_NE(lw(0x1f801814) & 0x200, 0u);
  guest_call(tamenu_8001b22c, {kMenuFont, kEntry});
  EXPECT_EQ(lw(kPrims + 4), 0xE1000200u | 0x1F);
  EXPECT_EQ(lw(kPrims), 1u << 24 | 0xFFFFFF);
  EXPECT_EQ(lw(kEntry) & 0xFFFFFF, kPrims & 0xFFFFFF);
  EXPECT_EQ(lw(0x800a84c4), kPrims + 8);
  sw(0x1f801810, 0xE1000000);
  ASSERT_EQ(lw(0x1f801814) & 0x200, 0u);
  guest_call(tamenu_8001b22c, {kMenuFont, kEntry});
  // The second packet starts 8 bytes after the first, so its command word is at kPrims + 12.
  EXPECT_EQ(lw(kPrims + 12), 0xE1000000u | 0x1F);
}

// A comma measures 4 in sizes 0 and 3, so "a," in size 3 is 18 + 4 = 22. A size outside 0 to 3, an
// empty string and a null string all measure 0.
TEST_F(MenuGlyphs, StringWidthsAndSizeStepsOfTheFourSizes) {
  put_str(kScratch, "1,000");
  EXPECT_EQ(guest_call(tamenu_8001aee0, {0, kScratch}).v0, 60u);  // 4 x 14 + 4
  const struct {
    uint32_t size;
    const char* s;
    uint32_t w;
  } cases[] = {{1, "ab", 48}, {2, "abc", 54}, {3, "a,", 22}, {0, "", 0}, {4, "ab", 0}, {0xFFFFFFFF, "ab", 0}};
  for (const auto& c : cases) {
    put_str(kScratch, c.s);
    EXPECT_EQ(guest_call(tamenu_8001aee0, {c.size, kScratch}).v0, c.w) << c.size << " " << c.s;
  }
  EXPECT_EQ(guest_call(tamenu_8001aee0, {0, 0}).v0, 0u);
  // Size 0 steps by 16 here, although the width above counts 14 for each of its digits.
  const uint32_t steps[] = {16, 24, 18, 18, 0, 0};
  for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(guest_call(tamenu_8001ae38, {s}).v0, steps[s]) << s;
}

// --- Sprites

constexpr uint32_t kBrightness = 0x80058bc8;

class MenuSprites : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    sw(kBrightness, 10);
    for (uint32_t k = 0; k < 26; ++k) sprite(k, 960, 480, 20, 128, 24, 16);
  }
  // Writes entry k of three tables of 4-byte entries: palette position, texture position and size.
  // The texture y is a single byte, so sb leaves the byte after it as it was.
  static void sprite(uint32_t k, uint32_t px, uint32_t py, uint32_t tx, uint32_t ty, uint32_t w, uint32_t h) {
    sh(0x80058bcc + 4 * k, px);
    sh(0x80058bcc + 4 * k + 2, py);
    sh(0x80058c34 + 4 * k, tx);
    sb(0x80058c34 + 4 * k + 2, ty);
    sh(0x80058c9c + 4 * k, w);
    sh(0x80058c9c + 4 * k + 2, h);
  }
};

TEST_F(MenuSprites, TheStampAtTheMenuBrightnessWithItsTexturePagesDrawMode) {
  // Each colour channel is 128 x brightness / 10, cut to its low byte without clamping: -3 gives
  // -38, stored as 0xDA, and 20 gives 256, stored as 0. The draw mode depends on the sprite
  // number: 0x24D for 24 and 25, 0x25F for the lower ones tried here.
  const struct {
    int32_t brightness;
    uint32_t k, tx, colour, mode;
  } cases[] = {
      {10, 5, 20, 0x01808080, 0x25F},  {10, 23, 20, 0x01808080, 0x25F}, {10, 24, 20, 0x01808080, 0x24D},
      {10, 25, 84, 0x01808080, 0x24D},  // texture x 84 wraps to 20
      {10, 0, 64 + 20, 0x01808080, 0x25F}, {-3, 5, 20, 0x01DADADA, 0x25F},  // -38: its low byte
      {20, 5, 20, 0x01000000, 0x25F},                                       // 256: low byte 0
  };
  for (const auto& c : cases) {
    StandIn spr(TA_SLOT(tamenu_80034798));
    StandIn mode(TA_SLOT(tamenu_800327b0));
    sw(kBrightness, uint32_t(c.brightness));
    // Only the texture x changes from case to case. The expected u stays 4 * 20 = 80, because 84
    // gives 336, whose low byte is also 80.
    sh(0x80058c34 + 4 * c.k, c.tx);
    guest_call(tamenu_800241a4, {kEntry, 300, 200, c.k});
    ASSERT_EQ(spr.calls().size(), 1u);
    const auto& s = spr.calls()[0];
    EXPECT_EQ(s[0], kEntry);
    EXPECT_EQ(s[1], 300u | 200u << 16);
    // The upper half is the palette id, y << 6 | x >> 4 = 0x783C, and the lower half is v and u,
    // 0x8050.
    EXPECT_EQ(s[2], (480u << 6 | 960u >> 4) << 16 | ((128u << 8) + 4 * 20));
    EXPECT_EQ(s[3], 24u | 16u << 16);
    EXPECT_EQ(s[4], c.colour) << c.brightness;  // the stack word
    ASSERT_EQ(mode.calls().size(), 1u);
    EXPECT_EQ(mode.calls()[0][0], kEntry);
    EXPECT_EQ(mode.calls()[0][1], c.mode) << c.k;
  }
}

// The three tables lie back to back, 26 entries of 4 bytes each, so index 26 runs on into the
// table that follows. 0x80058bcc + 104 is 0x80058c34, where the texture positions start.
TEST_F(MenuSprites, SpriteTwentySixReadsTheNextTablesFirstEntry) {
  StandIn spr(TA_SLOT(tamenu_80034798));
  StandIn mode(TA_SLOT(tamenu_800327b0));
  sw(0x80058c9c + 4 * 26, 0x00300040);  // past the sizes: the word after the table
  guest_call(tamenu_800241a4, {kEntry, 0, 0, 26});
  ASSERT_EQ(spr.calls().size(), 1u);
  // palette (20, 128) from texture entry 0, texture (24, 16) from size entry 0
  EXPECT_EQ(spr.calls()[0][2], (128u << 6 | 20u >> 4) << 16 | ((16u << 8) + 4 * 24));
  EXPECT_EQ(spr.calls()[0][3], 0x00300040u);
  EXPECT_EQ(mode.calls().at(0)[1], 0x24Du);
}

// Grades 1 to 3 become sprites 19 to 21 at the given point. Higher ones are printed in font 1,
// moved 6 right and 5 down, and grades 0 and -1 draw nothing.
TEST_F(MenuSprites, GradesOneToThreeAreSpritesAHigherOneItsNumber) {
  put_str(0x80054d40, "%d");
  for (int32_t grade : {-1, 0, 1, 2, 3, 4, 12}) {
    StandIn stamp(TA_SLOT(tamenu_800241a4));
    StandIn font(TA_SLOT(tamenu_8001ac3c));
    StandIn colour(TA_SLOT(tamenu_8001ad54));
    std::string drawn;
    // The string is copied while the call runs, so the check doesn't depend on the buffer keeping
    // its contents afterwards.
    StandIn text(TA_SLOT(tamenu_8001b280), [&](CPU* cpu) { drawn = get_str(cpu->a3(), 16); });
    // The upper halves of x and y are filled with unrelated bits to show that only the low 16
    // count.
    guest_call(tamenu_800224a8, {kEntry, 0x00010064, 0xFFFF0032, uint32_t(grade)});  // (100, 50) as int16
    if (grade >= 1 && grade <= 3) {
      ASSERT_EQ(stamp.calls().size(), 1u);
      EXPECT_EQ(stamp.calls()[0][1], 100u);
      EXPECT_EQ(stamp.calls()[0][2], 50u);
      EXPECT_EQ(stamp.calls()[0][3], 18u + uint32_t(grade));
      EXPECT_TRUE(text.calls().empty());
    } else if (grade > 3) {
      EXPECT_TRUE(stamp.calls().empty());
      ASSERT_EQ(text.calls().size(), 1u);
      EXPECT_EQ(font.calls().at(0)[0], 1u);
      EXPECT_EQ(colour.calls().at(0)[0], 0x185880u);
      EXPECT_EQ(text.calls()[0][0], kEntry);
      EXPECT_EQ(text.calls()[0][1], 106u);
      EXPECT_EQ(text.calls()[0][2], 55u);
      EXPECT_EQ(drawn, std::to_string(grade));
    } else {
      EXPECT_TRUE(stamp.calls().empty());
      EXPECT_TRUE(text.calls().empty());
    }
  }
}

using Marks = std::vector<std::pair<uint32_t, uint32_t>>;

// Starts with the three licence flags, 8 bytes apart, and the 22 result bytes at zero, so a test
// sees only the marks and grades it sets itself.
class ResultMarks : public MenuSprites {
 protected:
  void SetUp() override {
    MenuSprites::SetUp();
    for (uint32_t a : {0x8009e44bu, 0x8009e453u, 0x8009e45bu}) sb(a, 0);
    for (uint32_t k = 0; k < 22; ++k) sb(0x8009f95c + k, 0);
  }
  // One frame on page `page`: the licence marks drawn and the badges' (grade, x, y).
  std::pair<Marks, std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>> frame(int page) {
    StandIn stamp(TA_SLOT(tamenu_800241a4));
    StandIn badge(TA_SLOT(tamenu_800224a8));
    sh(kPageId, uint32_t(page));
    guest_call(tamenu_800225c8, {kEntry});
    Marks marks;
    for (const auto& c : stamp.calls()) {
      EXPECT_EQ(c[3], 23u);
      marks.push_back({c[1], c[2]});
    }
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> badges;
    for (const auto& c : badge.calls()) badges.push_back({c[3], c[1], c[2]});
    return {marks, badges};
  }
};

// The counter is stepped before it is tested: values 1 to 29 show the marks, 30 to 60 hide them,
// and a step past 60 restarts at 1. That is why 60 and the out-of-range 75 both give 1.
TEST_F(ResultMarks, TheMarksShowForTwentyNineFramesOfSixty) {
  sb(0x8009e44b, 1);
  const struct {
    uint32_t before, after;
    bool shown;
  } cases[] = {{0, 1, true}, {28, 29, true}, {29, 30, false}, {59, 60, false}, {60, 1, true}, {75, 1, true}};
  for (const auto& c : cases) {
    sh(0x80058ba0, c.before);
    const auto [marks, badges] = frame(18);
    EXPECT_EQ(lhu(0x80058ba0), c.after) << c.before;
    EXPECT_EQ(marks.size(), c.shown ? 4u : 0u) << c.before;
    EXPECT_EQ(badges.size(), 7u) << c.before;  // always
  }
}

TEST_F(ResultMarks, EachPageMarksItsLicencesAndGradesItsResults) {
  sh(0x80058ba0, 0);
  sb(0x8009e44b, 1);
  Marks m = frame(18).first;
  EXPECT_EQ(m, (Marks{{183, 142}, {317, 142}, {452, 142}, {587, 142}}));
  sb(0x8009e453, 1);
  // The counter is put back to 0 before a frame whose marks are checked, which keeps that frame in
  // the visible part of the blink.
  sh(0x80058ba0, 0);
  m = frame(18).first;
  EXPECT_EQ(m.size(), 7u);
  sb(0x8009e44b, 0);
  sb(0x8009e45b, 1);
  sh(0x80058ba0, 0);
  m = frame(19).first;
  EXPECT_EQ(m, (Marks{{218, 138}, {374, 138}, {530, 138}, {220, 293}, {376, 293}, {532, 293}}));
  sb(0x8009e453, 0);
  sh(0x80058ba0, 0);
  EXPECT_EQ(frame(13).first, (Marks{{563, 281}}));
  sb(0x8009e44b, 1);
  sb(0x8009e453, 1);
  sh(0x80058ba0, 0);
  EXPECT_EQ(frame(13).first, (Marks{{402, 111}, {563, 111}, {402, 281}, {563, 281}}));

  // Each result byte holds 100 plus its index, so a badge's grade tells which byte it was read
  // from: 107 is byte 7. Bytes 10 to 14 turn up on none of the three pages.
  for (uint32_t k = 0; k < 22; ++k) sb(0x8009f95c + k, 100 + k);
  using B = std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>;
  EXPECT_EQ(frame(18).second, (B{{107, 127, 104}, {108, 260, 104}, {109, 395, 104}, {106, 529, 104},
                                 {116, 193, 262}, {117, 328, 262}, {118, 461, 262}}));
  EXPECT_EQ(frame(19).second, (B{{115, 162, 96}, {119, 319, 96}, {120, 473, 96}, {104, 162, 252},
                                 {105, 318, 252}, {121, 474, 252}}));
  EXPECT_EQ(frame(13).second, (B{{100, 350, 63}, {101, 508, 63}, {102, 349, 237}, {103, 508, 237}}));
  sh(0x80058ba0, 5);
  const auto other = frame(12);
  EXPECT_TRUE(other.first.empty());
  EXPECT_TRUE(other.second.empty());
  EXPECT_EQ(lhu(0x80058ba0), 6u);  // the counter still runs
}

TEST_F(ResultMarks, TheSetUpCellIsCleared) {
  // The neighbouring word gets a pattern of its own, to show that the clear covers one word and no
  // more.
  sw(0x800a7bd0, 0xFFFFFFFF);
  sw(0x800a7bd4, 0x12345678);
  guest_call(tamenu_8002247c);
  EXPECT_EQ(lw(0x800a7bd0), 0u);
  EXPECT_EQ(lw(0x800a7bd4), 0x12345678u);
}

}  // namespace
