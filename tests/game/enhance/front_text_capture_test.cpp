// The front-end text capture through taos's own string routine and glyph
// loop on a synthetic font: the strings told to the front end with their
// bounds, height and colour, the glyph record the renderer asks, its limits
// over frames and its size, and bad guest input. Font, strings and buffers
// are synthetic.
#include "front_text_capture_test.routines.h"
#include "enhance/front_glyph.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "game/hooks/front_text.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kTaosText = 0x8007a0a0, kTaosWrite = 0x8007a0d4;
constexpr uint32_t kGlyphs = 0x80100000, kRowPointers = 0x80100800, kRows = 0x80101000;
constexpr uint32_t kPackets = 0x80110000, kEntry = 0x80120000, kString = 0x80121000;
constexpr uint32_t kColourWord = 0x66102030;  // textured rectangle, colour 0x102030
constexpr uint64_t kFrame = 100;

struct FontGlyph {
  uint8_t ch, w, h, top, advance;
};
// Sprites land at the pen and y + top - 4; pens move by advance + 1 (no
// kerning here); the space draws nothing.
const FontGlyph kFont[] = {
    {'A', 8, 12, 4, 9}, {'7', 7, 10, 8, 8}, {'a', 7, 9, 7, 8}, {'c', 6, 9, 7, 7}, {'g', 7, 11, 7, 8},
    {'y', 7, 11, 7, 8}, {',', 3, 4, 14, 4}, {'i', 3, 5, 11, 4}, {' ', 4, 0, 0, 5},
};

void install_font() {
  for (uint32_t c = 0; c < 256; ++c) sw(kRowPointers + 4 * c, kRows + 128 * c);
  for (const FontGlyph& g : kFont) {
    const uint8_t rec[8] = {16, 32, g.w, g.h, 0, g.top, g.advance, 0};
    put_bytes(kGlyphs + 8 * g.ch, rec, 8);
  }
  sw(kTaosText + 0, kGlyphs);
  sw(kTaosText + 4, kRowPointers);
  sh(kTaosText + 10, 0x0015);
  sw(kTaosText + 12, kColourWord);
  sh(kTaosText + 24, 0x7A40);
}

// An entry of a glyph of the test's own.
void remember(uint32_t packet, uint64_t frame) {
  const Spr s = {packet, 0, 10, 'Z'};
  ta_front_remember(&s, 1, frame);
}

// The n-th sprite of a string drawn from kPackets: after the run's packet.
uint32_t sprite_at(int n) { return (kPackets + 8 + 20 * uint32_t(n)) & 0xFFFFFF; }

class FrontTextCaptureTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 0;
    sw(0x1f801810, 0xE100061F);
    install_font();
    g_front.clear();
    at_frame(kFrame);
    fe_frame_done();
    fe_frame_done();
  }
  void TearDown() override {
    g_front.clear();
    fe_frame_done();
    fe_frame_done();
    g_original_game = saved_;
  }
  static void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles; }
  // The string at (x, y) through taos's string routine into a fresh buffer.
  static void draw(const std::string& s, int x = 100, int y = 50) {
    sw(kTaosWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    put_str(kString, s);
    guest_call(taos_8002b704, {kEntry, uint32_t(x), uint32_t(y), kString});
  }
  // What the front end was told this frame.
  static std::vector<Str> notes() {
    fe_frame_done();
    return fe_text_notes();
  }
  int saved_ = 0;
};

// "A7 ac" at (100, 50): A (100, 50) 8 x 12, 7 (110, 54) 7 x 10, the space,
// a (125, 53) 7 x 9, c (134, 53) 6 x 9. Box 100..140 x 50..64; capitals
// 12 - 2 and 10 - 2, so 10; baseline the lowest y + h - 1, 63.
TEST_F(FrontTextCaptureTest, AStringIsToldWithItsBoxHeightAndColourAndItsGlyphsRemembered) {
  draw("A7 ac");
  fe_frame_done();
  ASSERT_EQ(fe_text_notes().size(), 1u);
  EXPECT_EQ(fe_text_notes()[0].kind, 0);
  EXPECT_EQ(fe_text_notes()[0].x, 0);
  EXPECT_EQ(fe_text_notes()[0].text, "A7 ac");
  ASSERT_EQ(fe_strings().size(), 1u);
  const FeString& r = fe_strings()[0];
  EXPECT_EQ(r.text, "A7 ac");
  EXPECT_EQ(r.x0, 100);
  EXPECT_EQ(r.y0, 50);
  EXPECT_EQ(r.x1, 140);
  EXPECT_EQ(r.y1, 64);
  EXPECT_EQ(r.height, 10);
  EXPECT_EQ(r.colour, 0x102030u);

  struct Want {
    char ch;
    int offset;
  };
  const Want want[] = {{'A', 63 - 50}, {'7', 63 - 54}, {'a', 63 - 53}, {'c', 63 - 53}};
  ASSERT_EQ(g_front.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_front[i].packet, sprite_at(i)) << i;
    EXPECT_EQ(g_front[i].ch, want[i].ch);
    EXPECT_EQ(g_front[i].offset, want[i].offset) << want[i].ch;
    EXPECT_EQ(g_front[i].cap, 10);
    EXPECT_EQ(g_front[i].frame, kFrame);
    // The renderer's question, by the packet's KSEG0 address.
    char ch = 0;
    float off = 0, cap = 0;
    ASSERT_TRUE(ta_front_glyph(0x80000000u | sprite_at(i), ch, off, cap));
    EXPECT_EQ(ch, want[i].ch);
    EXPECT_EQ(off, float(want[i].offset));
    EXPECT_EQ(cap, 10.0f);
  }
}

// Heights without capitals and baselines without a letter on the line.
TEST_F(FrontTextCaptureTest, HeightAndBaselineRules) {
  struct Case {
    const char* text;
    int height;                // told and remembered
    std::vector<int> offsets;  // baseline - y per glyph
  };
  const Case cases[] = {
      // a and c at y 53, h 9: 3 x 9 / 4 = 6; baseline 61
      {"ac", 6, {8, 8}},
      // i at y 57, h 5: 3 x 5 / 4 = 3, at least 4
      {"i", 4, {4}},
      // g (53, h 11), y (53, h 11), comma (60, h 4): the first sprite's
      // baseline 63; 3 x 11 / 4 = 8
      {"gy,", 8, {63 - 53, 63 - 53, 63 - 60}},
      // A (50, h 12) sets the line at 61; g below it does not
      {"Ag", 10, {11, 61 - 53}},
  };
  for (const Case& c : cases) {
    g_front.clear();
    draw(c.text);
    fe_frame_done();
    ASSERT_EQ(fe_strings().size(), 1u) << c.text;
    EXPECT_EQ(fe_strings()[0].height, c.height) << c.text;
    ASSERT_EQ(g_front.size(), c.offsets.size()) << c.text;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      EXPECT_EQ(g_front[i].offset, c.offsets[i]) << c.text << " " << i;
      EXPECT_EQ(g_front[i].cap, c.height) << c.text;
    }
  }
}

TEST_F(FrontTextCaptureTest, AStringThatDrawsNothingIsStillTold) {
  draw("  ");
  fe_frame_done();
  ASSERT_EQ(fe_text_notes().size(), 1u);
  EXPECT_EQ(fe_text_notes()[0].text, "  ");
  EXPECT_TRUE(fe_strings().empty());
  EXPECT_TRUE(g_front.empty());
}

TEST_F(FrontTextCaptureTest, GlyphsAreRecognisedForEightFramesAndTheNewestEntryAnswers) {
  draw("A7 ac");
  char ch = 0;
  float off = 0, cap = 0;
  at_frame(kFrame + 8);
  EXPECT_TRUE(ta_front_glyph(sprite_at(0), ch, off, cap));
  EXPECT_EQ(ch, 'A');
  at_frame(kFrame + 9);
  ch = 'x', off = -1, cap = -1;
  EXPECT_FALSE(ta_front_glyph(sprite_at(0), ch, off, cap));
  EXPECT_EQ(ch, 'x');  // the outputs untouched
  EXPECT_EQ(off, -1.0f);
  EXPECT_EQ(cap, -1.0f);

  // The same buffer a frame later holds another string's glyphs.
  at_frame(kFrame + 1);
  draw("gy,");
  ASSERT_EQ(g_front.size(), 7u);
  at_frame(kFrame + 2);
  ASSERT_TRUE(ta_front_glyph(sprite_at(0), ch, off, cap));
  EXPECT_EQ(ch, 'g');
  EXPECT_EQ(cap, 8.0f);
  ASSERT_TRUE(ta_front_glyph(sprite_at(3), ch, off, cap));  // only the first string had a fourth
  EXPECT_EQ(ch, 'c');
  // Once the newer entry is too old, the older one is not asked either.
  at_frame(kFrame + 10);
  EXPECT_FALSE(ta_front_glyph(sprite_at(0), ch, off, cap));
  EXPECT_FALSE(ta_front_glyph(0x123456, ch, off, cap));
}

TEST_F(FrontTextCaptureTest, AboveFourThousandEntriesThoseOlderThanFourFramesGo) {
  // 4,097 entries: the even ones 5 frames old, the odd ones 4.
  for (uint32_t i = 0; i < 4097; ++i)
    remember(0x200000 + i, kFrame - (i % 2 ? 4 : 5));
  draw("A7 ac");
  ASSERT_EQ(g_front.size(), 2048u + 4u);
  for (uint32_t i = 0; i < 2048; ++i) ASSERT_EQ(g_front[i].packet, 0x200001 + 2 * i) << i;
  EXPECT_EQ(g_front.back().packet, sprite_at(3));
  char ch;
  float off, cap;
  EXPECT_TRUE(ta_front_glyph(0x200001, ch, off, cap));
  EXPECT_TRUE(ta_front_glyph(sprite_at(0), ch, off, cap));
  EXPECT_EQ(ch, 'A');

  // At 4,096 nothing is trimmed.
  g_front.clear();
  for (uint32_t i = 0; i < 4092; ++i) remember(0x300000 + i, kFrame - 50);
  draw("A7 ac");
  EXPECT_EQ(g_front.size(), 4096u);
}

TEST_F(FrontTextCaptureTest, TheRecordHoldsAtMost8192EntriesDroppingTheOldest) {
  // All of this frame, so the age rule removes none.
  for (uint32_t i = 0; i < 8192; ++i) remember(0x200000 + i, kFrame);
  draw("A7 ac");
  ASSERT_EQ(g_front.size(), 8192u);
  EXPECT_EQ(g_front.front().packet, 0x200004u);
  EXPECT_EQ(g_front[8187].packet, 0x200000u + 8191);
  EXPECT_EQ(g_front[8188].packet, sprite_at(0));
  EXPECT_EQ(g_front.back().packet, sprite_at(3));
  // The dropped entries answer no more; the oldest kept and the new do.
  char ch;
  float off, cap;
  EXPECT_FALSE(ta_front_glyph(0x200003, ch, off, cap));
  EXPECT_TRUE(ta_front_glyph(0x200004, ch, off, cap));
  EXPECT_EQ(ch, 'Z');
  EXPECT_TRUE(ta_front_glyph(sprite_at(3), ch, off, cap));
  EXPECT_EQ(ch, 'c');
}

TEST_F(FrontTextCaptureTest, PreservationModesDrawTheGamesTextAndTellNothing) {
  draw("A7 ac");
  const std::vector<uint8_t> enhanced = get_bytes(kPackets, 8 + 4 * 20);
  for (int mode : {1, 2}) {
    g_front.clear();
    fe_frame_done();
    sw(kPackets, 0), sw(kPackets + 8, 0);
    g_original_game = mode;
    draw("A7 ac");
    EXPECT_EQ(get_bytes(kPackets, 8 + 4 * 20), enhanced) << "mode " << mode;
    EXPECT_EQ(lw(kTaosWrite), kPackets + 8 + 4 * 20);
    EXPECT_TRUE(notes().empty()) << "mode " << mode;
    EXPECT_TRUE(fe_strings().empty());
    EXPECT_TRUE(g_front.empty());
  }
}

// The hook around a body of the test's own, for what the game's loop never
// writes.
uint32_t g_move = 0;  // where the body leaves the write pointer
void body(CPU*) {
  const uint32_t p = lw(kTaosWrite);
  // one glyph sprite, then the pointer where the case says
  sw(p, 0x04FFFFFF);
  sw(p + 4, kColourWord);
  sh(p + 8, 10), sh(p + 10, 20), sh(p + 16, 8), sh(p + 18, 12);
  sw(kTaosWrite, g_move);
}

TEST_F(FrontTextCaptureTest, BadGuestInputRecordsNothing) {
  constexpr uint32_t kSp = 0x801FF000;
  struct Case {
    const char* what;
    uint32_t string;  // the loop's string pointer
    uint32_t move;    // the write pointer after the body
    uint32_t tag;     // the first packet's tag
  };
  const Case cases[] = {
      {"pointer moved back", kString, kPackets - 20, 0x04FFFFFF},
      {"pointer unmoved", kString, kPackets, 0x04FFFFFF},
      {"span above 16,384", kString, kPackets + 16388, 0x04FFFFFF},
      {"string pointer 0", 0, kPackets + 20, 0x04FFFFFF},
      {"string in no RAM", 0x1F800000, kPackets + 20, 0x04FFFFFF},
      {"tag of 255 words past the span", kString, kPackets + 20, 0xFFFFFFFF},
  };
  put_str(kString, "A");
  for (const Case& c : cases) {
    g_front.clear();
    sw(kTaosWrite, kPackets);
    g_move = c.move;
    g_cpu.sp() = kSp;
    sw(kSp + 16, c.string);
    body(&g_cpu);  // lay the packet, then change its tag
    sw(kPackets, c.tag);
    sw(kTaosWrite, kPackets);
    hook_front_text(&g_cpu, [](CPU* cpu) { sw(kTaosWrite, g_move); (void)cpu; });
    EXPECT_TRUE(g_front.empty()) << c.what;
    fe_frame_done();
    EXPECT_TRUE(fe_strings().empty()) << c.what;
    ASSERT_EQ(fe_text_notes().size(), 1u) << c.what;
    EXPECT_EQ(fe_text_notes()[0].text, c.string == kString ? "A" : "") << c.what;
  }
  // The same sprite with a sound pointer is remembered.
  g_move = kPackets + 20;
  sw(kTaosWrite, kPackets);
  sw(kSp + 16, kString);
  hook_front_text(&g_cpu, body);
  ASSERT_EQ(g_front.size(), 1u);
  EXPECT_EQ(g_front[0].offset, 11);
  EXPECT_EQ(g_front[0].cap, 10);
}

}  // namespace
