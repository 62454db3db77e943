// taend's credits on its own cells: the list built from a synthetic credits
// table and style tables (planted as taend's data would hold them), the roll
// frame by frame through the draw slot, the fade's colours, the movie quad
// and the erase boxes, the skip. The font routines are stood in; their
// answers are the tests' own.
#include "game/common/text/glyph.h"
#include "game/common/engine/order_table.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/common/sdk/pad/pad_port.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/taend/taend_data.h"
#include "taend_credits_test.routines.h"
#include "tests/game/taend/taend_kit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBefore = 0x80024f68, kAfter = 0x80024f88, kColour = 0x80024fa8;
constexpr uint32_t kLayer = 0x80043438;
constexpr uint32_t kEntry = 0x80120000;     // the layer's ordering-table entry (synthetic)
constexpr uint32_t kPrims = 0x80130000;     // primitive area the tests give the quad
constexpr uint32_t kTexts = 0x80140000;

class TaendCreditsTest : public TaendLibTest {
 protected:
  void SetUp() override {
    TaendLibTest::SetUp();
    // Style tables: kind k's before block, after block and colour block.
    const uint32_t befores[8] = {0x800112b4, 0x800112cc, 0x800112e4, 0x800112fc,
                                 0x80011314, 0x80011348, 0x800112b4, 0x800112fc};
    const uint32_t afters[8] = {0x80011474, 0x80011490, 0x800114ac, 0x800114d4,
                                0x800114f0, 0x80011474, 0x800114ac, 0x800114f0};
    for (uint32_t k = 0; k < 8; ++k) {
      sw(kBefore + 4 * k, befores[k]);
      sw(kAfter + 4 * k, afters[k]);
    }
    for (uint32_t k = 0; k < 10; ++k) sw(kColour + 4 * k, 0x8001177c + 16 * (k % 6));
    sw(kLayer + kSegCurrent, kEntry);
    sw(kEntry, 0x00FFFFFF);
    sw(kTaendPrimBuffer + 4, kPrims);
    put_str(0x80024fd0, "filler");
    sw(kCreditHold, 90);
    next_text_ = kTexts;
  }
  uint32_t text(const std::string& s) {
    uint32_t at = next_text_;
    put_str(at, s);
    next_text_ += uint32_t(s.size() + 4) & ~3u;
    return at;
  }
  void table(std::initializer_list<std::pair<uint32_t, std::string>> entries) {
    uint32_t i = 0;
    for (const auto& e : entries) {
      sw(kCreditEntries + 8 * i, e.first);
      sw(kCreditEntries + 8 * i + 4, text(e.second));
      ++i;
    }
    sw(kCreditEntryCount, i);
  }
  uint32_t line(uint32_t n, uint32_t off) { return lw(kCreditLines + 32 * n + off); }
  // Line record n as the builder leaves it.
  struct Line {
    uint32_t kind, x, y, width, box, chars, size;
    std::string text;
  };
  void put_line(uint32_t n, const Line& v) {
    const uint32_t l = kCreditLines + 32 * n;
    sw(l + kLineKind, v.kind);
    sw(l + kLineX, v.x);
    sw(l + kLineY, v.y);
    sw(l + kLineWidth, v.width);
    sw(l + kLineBox, v.box);
    sw(l + kLineChars, v.chars);
    sw(l + kLineSize, v.size);
    sw(l + kLineText, text(v.text));
  }
  // The erase boxes the draw asks for, each (left, top, right, bottom).
  using Rect = std::array<uint32_t, 4>;
  static StandIn::Action record_boxes(std::vector<Rect>& rects) {
    return [&rects](CPU* cpu) {
      const uint32_t r = cpu->a1();
      rects.push_back({lhu(r), lhu(r + 2), lhu(r + 4), lhu(r + 6)});
    };
  }
  uint32_t next_text_ = 0;
};

TEST_F(TaendCreditsTest, BuilderLaysTheLinesOut) {
  StandIn width(TA_SLOT(taend_800134a0), 101);
  // A first kind 9 gives nothing.
  table({{9, "A"}, {0, "B"}});
  guest_call(taend_80011158);
  EXPECT_EQ(lw(kCreditLineCount), 0u);
  EXPECT_EQ(lw(kCreditHeight), 0u);
  EXPECT_TRUE(width.calls().empty());

  // Two gaps add 156 and make no line; then a line of spaces of kind 2
  // (14 before, centred, 26 after), then one of kind 3 (4 before in size 2).
  table({{8, ""}, {8, ""}, {2, "   "}, {3, "a b"}, {9, ""}, {0, "never"}});
  guest_call(taend_80011158);
  ASSERT_EQ(lw(kCreditLineCount), 2u);
  EXPECT_EQ(line(0, kLineKind), 2u);
  EXPECT_EQ(line(0, kLineChars), 0u);
  EXPECT_EQ(line(0, kLineSize), 3u);
  EXPECT_EQ(line(0, kLineBox), 26u);
  EXPECT_EQ(line(0, kLineY), 156u + 14);
  EXPECT_EQ(line(0, kLineWidth), 101u);
  EXPECT_EQ(line(0, kLineX), 270u);  // 320 - 101 / 2
  EXPECT_EQ(line(1, kLineChars), 2u);
  EXPECT_EQ(line(1, kLineSize), 2u);
  EXPECT_EQ(line(1, kLineBox), 20u);
  EXPECT_EQ(line(1, kLineY), 156u + 14 + 26 + 4);
  EXPECT_EQ(line(1, kLineX), 608u - 101);
  EXPECT_EQ(lw(kCreditHeight), 156u + 14 + 26 + 4 + 12);
  ASSERT_EQ(width.calls().size(), 2u);
  EXPECT_EQ(width.calls()[0][0], 3u);
  EXPECT_EQ(width.calls()[1][0], 2u);
}

// A line of spaces draws no character but is erased like any other: its box
// spans the width its text measures. Kind 2: y 14, centred at 320 - 101 / 2
// = 270, box 26; at scroll 100 the box starts at 14 - 100 + 484 = 398 and
// ends at (270 + 101 - 1, 398 + 26 - 1).
TEST_F(TaendCreditsTest, ALineOfSpacesGetsAnEraseBoxOfItsFullWidth) {
  StandIn width(TA_SLOT(taend_800134a0), 101);
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  std::vector<Rect> rects;
  StandIn box(TA_SLOT(taend_800135f0), record_boxes(rects));
  table({{2, "   "}});
  guest_call(taend_80011158);
  ASSERT_EQ(lw(kCreditLineCount), 1u);
  EXPECT_EQ(line(0, kLineChars), 0u);
  sw(kCreditScroll, 100);
  guest_call(taend_800107bc, {0});
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect{270, 398, 370, 423}));
  EXPECT_EQ(lw(kCreditDrawn), 0u);
}

TEST_F(TaendCreditsTest, BuilderStopsAtTheLinesThatFit) {
  StandIn width(TA_SLOT(taend_800134a0), 10);
  const uint32_t t = text("x");
  for (uint32_t i = 0; i < 344; ++i) {
    sw(kCreditEntries + 8 * i, 10);  // no style: the kind keeps the default place
    sw(kCreditEntries + 8 * i + 4, t);
  }
  sw(kCreditEntryCount, 344);
  sw(kCreditFirst, 0xA5A5A5A5);
  guest_call(taend_80011158);
  EXPECT_EQ(lw(kCreditLineCount), 343u);
  EXPECT_EQ(lw(kCreditFirst), 0xA5A5A5A5u);  // the cell after the records is left alone
  EXPECT_NE(last_log_line().find("credits"), std::string::npos);
}

TEST_F(TaendCreditsTest, AnEmptyRollScrollsHoldsFadesAndEnds) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn box(TA_SLOT(taend_800135f0));
  // The loop asks the exit test before each frame's draw: the first to
  // answer is frame 311's, after frame 310 reached F = 300.
  int ended_at = 0;
  for (int frame = 1; frame <= 330; ++frame) {
    if (ended_at == 0 && guest_call(taend_80010958).v0 != 0) ended_at = frame;
    size_t before = draw.calls().size();
    guest_call(taend_800107bc, {0});
    EXPECT_EQ(draw.calls().size() - before, 50u) << frame;  // the filler only
    if (frame == 120) { EXPECT_EQ(lw(kCreditScroll), 240u); }
    if (frame == 120) { EXPECT_EQ(lw(kCreditRoll), 0u); }
    if (frame == 121) { EXPECT_EQ(lw(kCreditRoll), 1u); }
    if (frame == 210) { EXPECT_EQ(lw(kCreditRoll), 1u); }
    if (frame == 211) {
      EXPECT_EQ(lw(kCreditRoll), 2u);
      EXPECT_EQ(lw(kCreditFade), 3u);
    }
    if (frame == 309) { EXPECT_EQ(lw(kCreditExit), 0u); }
    if (frame == 310) {
      EXPECT_EQ(lw(kCreditFade), 300u);
      EXPECT_EQ(lw(kCreditExit), 1u);
    }
    EXPECT_LE(lw(kCreditFade), 300u);
  }
  EXPECT_EQ(ended_at, 311);
  EXPECT_EQ(lw(kCreditScroll), 240u);
  EXPECT_TRUE(box.calls().empty());
  // The filler is drawn in black, at the bottom edge.
  EXPECT_EQ(draw.calls()[0][1], 0u);
  EXPECT_EQ(draw.calls()[0][2], 464u);
  EXPECT_EQ(get_str(draw.calls()[0][3]), "filler");
  EXPECT_EQ(lw(kTaendTextState + 12) & 0xFFFFFF, 0u);
}

TEST_F(TaendCreditsTest, ASkipInTheHoldFadesThatFrame) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn step(TA_SLOT(taend_80010580));
  StandIn update(TA_SLOT(taend_800161bc));
  constexpr uint32_t kPad = 0x80150000;
  StandIn read(TA_SLOT(taend_800102e8), kPad);
  sw(kCreditScroll, 240);
  sw(kCreditRoll, 1);
  sw(kCreditHold, 50);
  sh(kPad + 4, 0x0008);
  guest_call(taend_8001090c);
  EXPECT_EQ(lw(kCreditRoll), 2u);
  guest_call(taend_800107bc, {0});
  EXPECT_EQ(lw(kCreditFade), 3u);
  EXPECT_EQ(lw(kCreditHold), 50u);
  // Other buttons do not skip.
  sw(kCreditRoll, 1);
  sh(kPad + 4, 0x0001 | 0x0010);
  guest_call(taend_8001090c);
  EXPECT_EQ(lw(kCreditRoll), 1u);
}

// The skip through the real pad record: the ending's controller start, then
// each frame the logic slot's read of port 1 from the module's frame copy
// (the module's update stands in and writes the copy: a digital pad, its
// buttons active low). The skip button held from the start never skips; let
// go and pressed again, it does.
TEST_F(TaendCreditsTest, AButtonHeldFromTheStartNeverSkips) {
  StandIn step(TA_SLOT(taend_80010580));
  static uint32_t buttons;
  StandIn update(TA_SLOT(taend_800161bc), [](CPU*) {
    const uint32_t copy = kTaendPadModule.copy;
    sb(copy + kRecvStatus, 0);
    sb(copy + kRecvIdentity, 0x41);
    sh(copy + kRecvData, ~buttons & 0xFFFF);
  });
  sw(0x80040da8, 0);  // no auto-repeat
  guest_call(taend_800102c0);
  sw(kCreditRoll, 0);
  buttons = 0x0008;
  for (int frame = 0; frame < 30; ++frame) {
    guest_call(taend_8001090c);
    EXPECT_EQ(lw(kCreditRoll), 0u) << frame;
  }
  buttons = 0;
  guest_call(taend_8001090c);
  EXPECT_EQ(lw(kCreditRoll), 0u);
  buttons = 0x0008;
  guest_call(taend_8001090c);
  EXPECT_EQ(lw(kCreditRoll), 2u);
}

TEST_F(TaendCreditsTest, FiveHundredCharactersOnScreenDrawNoFiller) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn box(TA_SLOT(taend_800135f0));
  // One line of kind 10 (its colour kept) at layout y 300, 500 characters.
  put_line(0, {10, 40, 300, 200, 26, 500, 3, "line"});
  sw(kCreditLineCount, 1);
  sw(kCreditHeight, 400);
  sw(kCreditScroll, 400);
  guest_call(taend_800107bc, {0});
  ASSERT_EQ(draw.calls().size(), 1u);
  EXPECT_EQ(draw.calls()[0][0], kEntry);
  EXPECT_EQ(draw.calls()[0][1], 40u);
  EXPECT_EQ(draw.calls()[0][2], 380u);  // 300 - 400 + 480
  EXPECT_EQ(lw(kCreditDrawn), 500u);
  EXPECT_EQ(size.calls()[0][0], 3u);
}

TEST_F(TaendCreditsTest, TheFadeColoursAndTheBoxesBelowTheLines) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  std::vector<Rect> rects;
  StandIn box(TA_SLOT(taend_800135f0), record_boxes(rects));
  // Two lines: kind 0 (red block), kind 1 (blue block), on screen.
  for (uint32_t n = 0; n < 2; ++n) put_line(n, {n, 100 + n, 200 + 30 * n, 50, n == 0 ? 26u : 20u, 5, 3, "abcde"});
  sw(kCreditLineCount, 2);
  sw(kCreditHeight, 1000);
  sw(kCreditScroll, 400);
  std::vector<uint32_t> colours;
  draw.act = [&colours](CPU*) { colours.push_back(lw(kTaendTextState + 12) & 0xFFFFFF); };
  guest_call(taend_800107bc, {0});
  EXPECT_EQ(lw(0x80069ed4), 0x00303050u);
  EXPECT_EQ(lw(0x80069ee0), 0x00503030u);
  for (uint32_t c : {0x80069ed0u, 0x80069ed8u, 0x80069ee4u}) EXPECT_EQ(lw(c), 0x00505050u);
  ASSERT_GE(colours.size(), 2u);
  EXPECT_EQ(colours[0], 0x00303050u);
  EXPECT_EQ(colours[1], 0x00503030u);
  // The lines at 200 - 400 + 480 = 280 and 310, the boxes 4 below.
  EXPECT_EQ(draw.calls()[0][2], 280u);
  EXPECT_EQ(draw.calls()[1][2], 310u);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{100, 284, 149, 309}));
  EXPECT_EQ(rects[1], (Rect{101, 314, 150, 333}));
  EXPECT_EQ(box.calls()[0][2], 0u);

  sw(kCreditFade, 128);
  guest_call(taend_800107bc, {0});
  for (uint32_t c : {0x80069ed0u, 0x80069ed4u, 0x80069ed8u, 0x80069ee0u, 0x80069ee4u}) EXPECT_EQ(lw(c), 0u);
}

TEST_F(TaendCreditsTest, TheMovieQuad) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn box(TA_SLOT(taend_800135f0));
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieReady, 1);
  sw(kTaendMovieShown, 1);
  sw(kTaendMovieFrames, 16);
  sw(kCreditHeight, 1000);
  guest_call(taend_800107bc, {0});
  const uint32_t p = kPrims;
  EXPECT_EQ(lw(kTaendPrimBuffer + 4), p + 40);
  EXPECT_EQ(lw(p) >> 24, 9u);
  EXPECT_EQ(lw(p) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(lw(kEntry) & 0xFFFFFF, p & 0xFFFFFF);
  EXPECT_EQ(lw(p + 4), 0x2C808080u);
  const uint32_t xy[4][2] = {{32, 48}, {542, 48}, {32, 366}, {542, 366}};
  const uint32_t uv[4][2] = {{0, 0}, {255, 0}, {0, 159}, {255, 159}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lhu(p + 8 + 8 * i), xy[i][0]) << i;
    EXPECT_EQ(lhu(p + 10 + 8 * i), xy[i][1]) << i;
    EXPECT_EQ(lbu(p + 12 + 8 * i), uv[i][0]) << i;
    EXPECT_EQ(lbu(p + 13 + 8 * i), uv[i][1]) << i;
  }
  EXPECT_EQ(lhu(p + 14), 0u);
  EXPECT_EQ(lhu(p + 22), 0x33Au);

  // Area 0, 20 pixels of scroll left: brightness 40.
  sw(kTaendMovieShown, 0);
  sw(kCreditHeight, 0);
  sw(kCreditScroll, 220);
  guest_call(taend_800107bc, {0});
  EXPECT_EQ(lw(p + 40 + 4), 0x2C282828u);
  EXPECT_EQ(lhu(p + 40 + 22), 0x32Au);
}

// From the clip's start the movie waits 15 frames before it decodes at all:
// no picture is drawn meanwhile, and the credits scroll 2 pixels a frame.
TEST_F(TaendCreditsTest, NoQuadDuringTheStartDelayWhileTheCreditsScroll) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn box(TA_SLOT(taend_800135f0));
  StandIn quad(TA_SLOT(taend_800106d8));
  StandIn clip(TA_SLOT(taend_80011d0c));
  StandIn vblank(TA_SLOT(taend_80023038));
  StandIn begin(TA_SLOT(taend_80012270));
  StandIn state(TA_SLOT(taend_800122b8), 1);
  sw(kCreditHeight, 1000);
  guest_call(taend_800104e8, {9});
  for (uint32_t frame = 1; frame <= 15; ++frame) {
    guest_call(taend_80010580);
    guest_call(taend_800107bc, {0});
    EXPECT_EQ(lw(kCreditScroll), 2 * frame);
  }
  EXPECT_EQ(begin.calls().size(), 1u);  // decoding started at the 15th step
  EXPECT_TRUE(quad.calls().empty());
}

TEST_F(TaendCreditsTest, NoQuadDuringTheDisplayDelay) {
  StandIn size(TA_SLOT(taend_80013330));
  StandIn draw(TA_SLOT(taend_800135b0));
  StandIn box(TA_SLOT(taend_800135f0));
  StandIn quad(TA_SLOT(taend_800106d8));
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieReady, 1);
  sb(kTaendMovieShowDelay, 2);
  sw(kTaendMovieFrames, 5);  // fading in: 8 x 5
  sw(kCreditHeight, 1000);
  guest_call(taend_800107bc, {0});
  guest_call(taend_800107bc, {0});
  EXPECT_TRUE(quad.calls().empty());
  guest_call(taend_800107bc, {0});
  EXPECT_EQ(quad.calls().size(), 1u);
  EXPECT_EQ(quad.calls()[0][7], 0x01000000u + 40 * 0x010101u);
}

// The order the GPU takes a frame's packets in, with the real text, quad and
// box routines: all three are linked into the layer's entry, the text first,
// then the quad, then the boxes, so the GPU takes the boxes first, then the
// movie, then the text. Fonts of 8 x 12 glyphs planted in taend's data as the
// disc holds them (found by their shape); the line counts 500 characters, so
// no filler is drawn.
TEST_F(TaendCreditsTest, TheGpuGetsTheBoxesThenTheQuadThenTheText) {
  uint32_t g = 0x80030000;
  for (uint32_t f = 0; f < 4; ++f) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t r = g + kGlyphBytes * c;
      sb(r + kGlyphUv, uint8_t(c * 8));
      sb(r + kGlyphWidth, 8);
      sb(r + kGlyphHeight, 12);
      sb(r + kGlyphAdvance, 8);
    }
    const uint32_t row = g + 2048, k = row + 128;
    for (uint32_t i = 0; i < 32; ++i) sw(row + 4 * i, 0);
    for (uint32_t c = 0; c < 256; ++c) sw(k + 4 * c, row);
    g = k + 1024;
  }
  put_line(0, {0, 100, 200, 16, 26, 500, 3, "AB"});
  sw(kCreditLineCount, 1);
  sw(kCreditHeight, 1000);
  sw(kCreditScroll, 400);
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieReady, 1);
  sw(kTaendMovieShown, 0);
  sw(kTaendMovieFrames, 16);
  guest_call(taend_800107bc, {0});
  // The entry's chain as the GPU walks it: each packet's word count.
  std::vector<uint32_t> words;
  for (uint32_t at = lw(kEntry) & 0xFFFFFF; at != 0xFFFFFF && words.size() < 100;
       at = lw(0x80000000 | at) & 0xFFFFFF)
    words.push_back(lw(0x80000000 | at) >> 24);
  ASSERT_GE(words.size(), 5u);
  EXPECT_EQ(words[0], 5u);  // the line's erase box: a flat four-point polygon
  EXPECT_EQ(words[1], 9u);  // the movie: a textured four-point polygon
  // The text: its draw-mode packet and the two glyph sprites.
  const std::vector<uint32_t> text_words(words.begin() + 2, words.end());
  ASSERT_EQ(text_words.size(), 3u);
  EXPECT_EQ(std::count(text_words.begin(), text_words.end(), kGlyphSpriteWords), 2);
}

}  // namespace
