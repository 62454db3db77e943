// tamain's menu text on synthetic memory: the big text's packets walked
// through the ordering table, its kerning and spacing and widths, the
// shifted big text and its flag, the numeric, fixed-pitch and fixed-layout
// texts, the scaled number and the prefix skip, with taos's menu cells
// poisoned. The font, layout tables and texts are synthetic
// (tests/game/tamain/menus/menu_font_kit.h).
#include "game/common/text/glyph.h"
#include "frontend/ta_screens_state.h"
#include "menu_text_tamain_test.routines.h"
#include "runtime/hooks.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/models/render_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

namespace mf = menu_font;

constexpr uint32_t kString = 0x80121000, kBuffer = 0x80121100, kSuffix = 0x80121200;
// kOneChar is the buffer the letter-by-letter texts fill and pass to the string drawing, one
// character at a time.
constexpr uint32_t kOneChar = 0x8008cdf0, kPrefix = 0x8008cc04, kFlag = 0x80091b7d;
constexpr uint32_t kAdvances = 0x800921d0, kAdvancesDash = 0x800921dc;
constexpr uint32_t kTallAdvances = 0x800921e8, kTallOffsets = 0x800921f4;
constexpr uint32_t kTallAdvancesDash = 0x80092200, kTallOffsetsDash = 0x8009220c;

// A glyph sprite as the ordering table holds it (the words after the tag).
struct Sprite {
  // Signed 16-bit halves of one packet word, x low and y high, so places left of or above the
  // origin stay negative.
  int32_t x, y;
  uint32_t u, v, w, h;
};
// Words after the tag: 0 the colour, 1 the position, 2 u, v and the palette in the high half, 3
// the size.
Sprite sprite_of(const rk::Packet& p) {
  EXPECT_EQ(p.words.size(), 4u);
  return {int16_t(p.words[1] & 0xFFFF), int16_t(p.words[1] >> 16), p.words[2] & 0xFF, (p.words[2] >> 8) & 0xFF,
          p.words[3] & 0xFFFF, p.words[3] >> 16};
}

class TamainMenuTextTest : public TamainScreenTest {
 protected:
  // The font goes in after the base set-up. With g_original_game at 1 the big text's entry runs
  // its body without recording the text for the enhancements; the last test sets the flag itself.
  void SetUp() override {
    TamainScreenTest::SetUp();
    mf::plant();
    g_original_game = 1;
  }
  // The flag is a global that outlives the fixture, so it goes back to 0 for whichever test runs
  // next.
  void TearDown() override {
    g_original_game = 0;
    TamainScreenTest::TearDown();
  }
  // The packets linked at entry k, in the order the table sends them: the last one linked comes
  // first.
  std::vector<rk::Packet> entry_packets(uint32_t k) { return rk::read_table(mf::kOt, mf::kOtEntries)[k]; }
  // What the string drawing drew: its x, y and string, as the call saw them.
  struct Drawn {
    // The string is copied during the call, because kOneChar is overwritten for the next letter
    // and a kept address would show only its final content.
    int32_t x, y;
    std::string s;
    uint32_t ra;
  };
  // Declared before draw_, whose callback appends here, so the list is built first and destroyed
  // last.
  std::vector<Drawn> drawn_;
  StandIn draw_{TA_SLOT(tamain_8006c9f0), [this](CPU* cpu) {
                  drawn_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), cpu->ra()});
                }};
};

TEST_F(TamainMenuTextTest, BigTextKernsEachPairAddsTheSpacingAndLinksTheLastLetterFirst) {
  mf::set_glyph(2, 'A', {16, 32, 10, 12, 6, 11});
  mf::set_glyph(2, 'B', {30, 32, 9, 12, 4, 10});
  mf::set_pair(2, 'A', 'B', 2);
  put_str(kString, "AB");
  guest_call(tamain_8003a874, {mf::kOt + 4, 100, 50, kString, 1});
  std::vector<rk::Packet> p = entry_packets(1);
  ASSERT_EQ(p.size(), 3u);
  // The draw-mode packet first: the font's page.
  ASSERT_EQ(p[0].words.size(), 1u);
  // The mask keeps the command byte and the low 11 bits, where the page lies, and ignores the bits
  // between.
  EXPECT_EQ(p[0].words[0] & 0xFF0007FF, 0xE1000000u | mf::kPage);
  // Then B: x 100 + 11 - 2 + 1, y 46 + 4; then A at 100, 46 + 6.
  Sprite b = sprite_of(p[1]), a = sprite_of(p[2]);
  EXPECT_EQ(b.x, 110);
  EXPECT_EQ(b.y, 50);
  EXPECT_EQ(b.u, 30u);
  EXPECT_EQ(b.w, 9u);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 52);
  EXPECT_EQ(a.v, 32u);
  EXPECT_EQ(a.h, 12u);
  EXPECT_EQ(p[1].words[0], mf::kColourWord);
  // The planted text state holds kClut in one field and kClut + 128 in the size's own field, so
  // this tells which of the two the big text uses.
  EXPECT_EQ(p[1].words[2] >> 16, mf::kClut + 128);
  // 8 bytes for the draw-mode packet (tag and one word) and 20 for each sprite (tag and four
  // words), 48 in all.
  EXPECT_EQ(lw(mf::kPrimWrite), mf::kPackets + 8 + 2 * 20);
}

TEST_F(TamainMenuTextTest, ASpaceOnlyAdvancesAndAnEmptyStringLinksOneDrawModePacket) {
  mf::set_pair(2, ' ', 'C', 1);
  put_str(kString, " C");
  guest_call(tamain_8003a874_orig, {mf::kOt, 100, 50, kString, 3});
  std::vector<rk::Packet> p = entry_packets(0);
  ASSERT_EQ(p.size(), 2u);
  // The space advances 4, less its pair of 1 with C, plus the spacing of 3, so C stands at 106.
  // Only two packets are linked, as the space makes none.
  EXPECT_EQ(sprite_of(p[1]).x, 100 + 4 - 1 + 3);

  put_str(kString, "");
  uint32_t before = lw(mf::kPrimWrite);
  guest_call(tamain_8003a874_orig, {mf::kOt + 8, 100, 50, kString, 3});
  ASSERT_EQ(entry_packets(2).size(), 1u);
  EXPECT_EQ(lw(mf::kPrimWrite), before + 8);
}

TEST_F(TamainMenuTextTest, TheFollowingCodesBitSevenIsIgnoredByTheBigTextNotByTheTextWidth) {
  mf::set_glyph(2, 'A', {16, 32, 10, 12, 6, 11});
  // 0x41 and 0xC1 differ only in bit 7. Both use nibble 1, but of word 8 and word 24, so the
  // different values 1 and 6 show which word was read.
  mf::set_pair(2, 'A', 0x41, 1);  // word 8 of A's row
  mf::set_pair(2, 'A', 0xC1, 6);  // word 24
  for (uint32_t next : {0x41u, 0xC1u}) {
    const char s[3] = {'A', char(next), 0};
    put_str(kString, s);
    // Empties the table so that packet 1 below is the second letter of this pass.
    for (uint32_t k = 0; k < mf::kOtEntries; ++k) sw(mf::kOt + 4 * k, mf::kEmptyEntry);
    guest_call(tamain_8003a874_orig, {mf::kOt, 100, 50, kString, 0});
    EXPECT_EQ(sprite_of(entry_packets(0)[1]).x, 100 + 11 - 1) << next;  // both read word 8
    // The width: (11 - pair + 1) for A, then the second letter's own (A's
    // is 11 + 1).
    int32_t w = int32_t(guest_call(tamain_8006c8e0, {2, kString}).v0);
    // For 0x41 this is 11 - 1 + 1 + 12 = 23; for 0xC1 it is 11 - 6 + 1 + 8 = 14. A's own width is
    // written as 12 because char_width knows only the planted glyph, not the one set above.
    EXPECT_EQ(w, 11 - (next == 0x41 ? 1 : 6) + 1 + (next == 0x41 ? 12 : mf::char_width(next))) << next;
  }
}

TEST_F(TamainMenuTextTest, TheSpacedWidthsReplaceTheTextWidthsPixelWithTheSpacing) {
  put_str(kString, "ABC");
  const int32_t plain = mf::char_width('A') + mf::char_width('B') + mf::char_width('C');
  ASSERT_EQ(int32_t(guest_call(tamain_8006c8e0, {2, kString}).v0), plain);
  // Each letter's width includes one pixel, which the spacing replaces: A, B and C give 8 + 9 + 10
  // = 27, so 24 at spacing 0 and 27 - 3 + 3 x 4 = 36 at spacing 4.
  EXPECT_EQ(int32_t(guest_call(tamain_8003a8bc, {2, kString, 0}).v0), plain - 3);
  EXPECT_EQ(int32_t(guest_call(tamain_8003a8bc, {2, kString, 4}).v0), plain + 9);
  // The correction for three letters is still applied to the zero width: 0 - 3 + 12 = 9.
  EXPECT_EQ(int32_t(guest_call(tamain_8003a8bc, {7, kString, 4}).v0), 9);  // no such size: width 0
  EXPECT_EQ(int32_t(guest_call(tamain_80035f44, {kString}).v0), plain - 3);
}

TEST_F(TamainMenuTextTest, TheShiftedBigTextDrawsTwoLowerOnlyWhileItsFlagIsOne) {
  StandIn big(TA_SLOT(tamain_8003a874), [](CPU* cpu) {
    // The HD capture's call site: the word at sp + 24 of the shifted text's frame.
    EXPECT_EQ(lw(cpu->sp() + 24), kKitRa);
  });
  // 2 and 0xFF show that the flag is compared with one, not just tested for nonzero. 1 comes last,
  // so the single recorded call is that pass's.
  for (uint32_t flag : {0u, 2u, 0xFFu, 1u}) {
    sb(kFlag, flag);
    guest_call(tamain_80035e08, {mf::kOt, 40, 60, kString});
  }
  ASSERT_EQ(big.calls().size(), 1u);
  const auto& c = big.calls()[0];
  EXPECT_EQ(c.ra, 0x80035e2cu);
  EXPECT_EQ(c[1], 40u);
  EXPECT_EQ(c[2], 62u);
  EXPECT_EQ(c[4], 0u);  // spacing 0
  // The loop left the flag at 1, so clearing first and setting afterwards makes both calls change
  // it.
  guest_call(tamain_80035f7c);
  EXPECT_EQ(lbu(kFlag), 0u);
  guest_call(tamain_80035f6c);
  EXPECT_EQ(lbu(kFlag), 1u);
}

TEST_F(TamainMenuTextTest, NumericWidthsCountDigitMinusAndOtherCells) {
  struct Case {
    const char* s;
    uint32_t size;
    uint32_t width;
  } cases[] = {
      {"-12", 2, 24},              // 8 + 8 + 8
      {"-12", 1, 21},              // 7 x 3
      {"-12", 3, 35},              // 9 + 13 + 13
      {"1:05", 2, 28},             // 8 + 4 + 8 + 8
      {"1:05", 0, 13 + 5 + 26},    // the third row for 0 and for negative sizes
      {"1:05", 0xFFFFFFFF, 44},
      {"", 2, 0},
  };
  // Both executables' routines measure the same string and must agree, including size -1, which
  // gives the same 44 as size 0.
  for (const Case& c : cases) {
    put_str(kString, c.s);
    EXPECT_EQ(guest_call(tamain_80035f88, {c.size, kString}).v0, c.width) << c.s << " " << c.size;
    EXPECT_EQ(guest_call(taos_800148e4, {c.size, kString}).v0, c.width) << c.s << " " << c.size;
  }
}

TEST_F(TamainMenuTextTest, NumericTextCentresDigitsAndMinusOnTheDigitCellAndStepsOverTheRest) {
  // Fixed widths, 3 for the minus and 6 for the rest, keep the centring sums independent of the
  // font.
  StandIn width(TA_SLOT(tamain_8006c8e0), [](CPU* cpu) { cpu->v0() = get_str(cpu->a1()) == "-" ? 3 : 6; });
  put_str(kString, "-1:2");
  guest_call(tamain_80036030, {mf::kOt, 100, 30, kString, 1});
  ASSERT_EQ(drawn_.size(), 4u);
  // '-': x 107, at 107 - (3 + 7) / 2; '1': x 114, at 114 - (6 + 7) / 2;
  // ':' at 114, then x 117; '2': x 124, at 124 - 6.
  const int32_t xs[4] = {102, 108, 114, 118};
  const char* ss[4] = {"-", "1", ":", "2"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drawn_[size_t(i)].x, xs[i]) << i;
    EXPECT_EQ(drawn_[size_t(i)].y, 30);
    EXPECT_EQ(drawn_[size_t(i)].s, ss[i]);
  }
  EXPECT_EQ(width.calls()[0][0], 1u);  // measured in the size given
}

TEST_F(TamainMenuTextTest, FixedPitchLettersAreCentredInTheirCellsFromTheOneCharacterString) {
  // W is wider than the 12-pixel cell, which makes its offset negative: -3 >> 1 is -2, giving 20,
  // where a division truncating towards zero would give 21.
  StandIn width(TA_SLOT(tamain_8006c8e0), [](CPU* cpu) { cpu->v0() = get_str(cpu->a1()) == "W" ? 15 : 6; });
  put_str(kString, "AW");
  // The byte after the letter has to be zero for the buffer to read as a one-character string.
  sb(kOneChar + 1, 0);
  guest_call(tamain_8003a924, {mf::kOt, 10, 20, kString, 12, 3});
  ASSERT_EQ(drawn_.size(), 2u);
  EXPECT_EQ(drawn_[0].x, 13);  // 10 + (12 - 6) / 2
  EXPECT_EQ(drawn_[1].x, 20);  // 22 + (12 - 15) >> 1, arithmetically
  for (const Drawn& d : drawn_) EXPECT_EQ(d.ra, 0x8003a9a8u);
  EXPECT_EQ(draw_.calls()[0][3], kOneChar);
  EXPECT_EQ(width.calls()[1][0], 3u);
}

TEST_F(TamainMenuTextTest, TheScaledNumberWritesNoLeadingZerosAndTheSuffix) {
  put_str(kSuffix, " km");
  // The expected numbers fit value x 1000 / 1014 with the fraction dropped: 10 gives 9.86, written
  // as 9. Zero keeps its one digit, and zeros after the first digit stay.
  struct Case {
    uint32_t value;
    const char* text;
  } cases[] = {{1014, "1000 km"}, {0, "0 km"}, {507, "500 km"}, {10, "9 km"}, {1116, "1100 km"}, {10139, "9999 km"}};
  for (const Case& c : cases) {
    guest_call(tamain_8003a9d8, {kBuffer, c.value, kSuffix});
    EXPECT_EQ(get_str(kBuffer), c.text) << c.value;
  }
}

TEST_F(TamainMenuTextTest, FixedLayoutsDrawAtMostNineLettersAtTheirTablesPlaces) {
  for (uint32_t k = 0; k < 9; ++k) {
    sb(kAdvances + k, 10 + k);
    // Table bytes are signed: 0xFE moves the next letter 2 pixels left, and the tall offsets below
    // run from -4 to 4.
    sb(kAdvancesDash + k, 0xFE);  // -2
    sb(kTallAdvances + k, 5);
    sb(kTallOffsets + k, uint32_t(int32_t(k) - 4));
    sb(kTallAdvancesDash + k, 7);
    sb(kTallOffsetsDash + k, 3);
  }
  // Twelve letters against nine table entries: drawing has to stop at I.
  put_str(kString, "ABCDEFGHIJKL");
  guest_call(tamain_8003ab48, {mf::kOt, 0, 40, kString});
  ASSERT_EQ(drawn_.size(), 9u);
  int32_t x = 0;
  for (uint32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(drawn_[k].x, x) << k;
    EXPECT_EQ(drawn_[k].s, std::string(1, char('A' + k)));
    EXPECT_EQ(drawn_[k].ra, 0x8003abe8u);
    // Position k is the sum of the advances before it: 0, 10, 21, 33 and so on.
    x += int32_t(10 + k);
  }
  // A 1 two pixels right; a digit before a minus takes the second table.
  drawn_.clear();
  put_str(kString, "1-1");
  guest_call(tamain_8003ab48, {mf::kOt, 50, 40, kString});
  ASSERT_EQ(drawn_.size(), 3u);
  // The pen goes 50, 48, 46 at -2 a step. The 1's shift of 2 applies to where it is drawn and is
  // not carried into the pen, so the last two letters both land on 48.
  EXPECT_EQ(drawn_[0].x, 52);
  EXPECT_EQ(drawn_[1].x, 48);
  EXPECT_EQ(drawn_[2].x, 48);  // 46 + 2

  drawn_.clear();
  put_str(kString, "10:2");
  guest_call(tamain_8003ac2c, {mf::kOt, 50, 40, kString});
  ASSERT_EQ(drawn_.size(), 4u);
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(drawn_[k].x, int32_t(50 + 5 * k)) << k;  // no shift of the 1
    EXPECT_EQ(drawn_[k].y, int32_t(40 + k - 4)) << k;
    EXPECT_EQ(drawn_[k].ra, 0x8003acccu);
  }
  drawn_.clear();
  put_str(kString, "2-05");
  guest_call(tamain_8003ac2c, {mf::kOt, 50, 40, kString});
  ASSERT_EQ(drawn_.size(), 4u);
  // With a minus after the first digit both dash tables apply: three advances of 7 give x 71, and
  // the offset of 3 gives y 43.
  EXPECT_EQ(drawn_[3].x, 50 + 21);
  EXPECT_EQ(drawn_[3].y, 43);
  EXPECT_EQ(lbu(kOneChar), 0u);  // the terminator written too
}

TEST_F(TamainMenuTextTest, ThePrefixSkipRemovesSevenMatchingCharactersOnly) {
  put_str(kPrefix, "COURSE:");
  struct Case {
    const char* s;
    uint32_t skip;
  } cases[] = {{"COURSE: ONE", 7}, {"COURSE:", 7}, {"COURS", 0}, {"COURSE ONE", 0}, {"", 0}};
  // "COURS" ends inside the prefix and "COURSE ONE" differs at the seventh character, so both come
  // back unmoved; "COURSE:" alone returns the address of its terminator.
  for (const Case& c : cases) {
    put_str(kString, c.s);
    EXPECT_EQ(guest_call(tamain_80035264, {kString}).v0, kString + c.skip) << c.s;
  }
}

TEST_F(TamainMenuTextTest, TheBigTextsEntryGoesThroughTheHookOnlyWithTheEnhancementsOn) {
  put_str(kString, "A");
  for (int original : {0, 1, 2}) {
    g_original_game = original;
    // The pass with 0 leaves a pending text, so the state is reset for the later passes to be seen
    // adding none.
    ta_screens_reset();
    g_in_card = true;  // drawn by a card dialog: one of its lines
    uint32_t before = lw(mf::kPrimWrite);
    guest_call(tamain_8003a874, {mf::kOt, 10, 12, kString, 0});
    // Cleared before the checks, since a failing ASSERT returns from the test at once and would
    // leave the global set.
    g_in_card = false;
    // 28 is one draw-mode packet of 8 bytes and one sprite of 20; a second run of the body would
    // give 56.
    EXPECT_EQ(lw(mf::kPrimWrite), before + 28) << original;  // the body ran once either way
    if (original == 0) {
      ASSERT_EQ(g_card_pending.texts.size(), 1u);
      EXPECT_EQ(g_card_pending.texts[0].text, "A");
      EXPECT_EQ(g_card_pending.texts[0].y, 12);
    } else {
      EXPECT_TRUE(g_card_pending.texts.empty()) << original;
    }
  }
}

}  // namespace
