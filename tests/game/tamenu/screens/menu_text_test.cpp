// The career screens' text layer on synthetic menu fonts: glyph tables of
// sizes 0 and 1 whose entries follow a formula of the character code, pair
// spacings for a few pairs only, the primitive buffer and an ordering-table
// entry of the tests' own. The font select, the colour at the brightness,
// the width with its runs, the glyph sprites, the thousands separators, the
// centred line, the shaded and pulsing boxes and the text image set-up.
#include "game/common/maths/view_work.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/pulse_state.h"
#include "game/tamenu/screens/text_image.h"
#include "game/tamenu/tamenu_data.h"
#include "menu_text_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kA = kMenuFont, kB = kMenuFont2;
constexpr uint32_t kEntry = 0x80110000, kPackets = 0x80120000, kRows = 0x80130000;
constexpr uint32_t kText = 0x80140000, kOut = 0x80141000, kBox = 0x80142000, kState = 0x80142100;
constexpr uint32_t kEnd = 0x00FFFFFF;

// The synthetic glyph of character c: u = c, v = 3c, width 4 + c % 5,
// height 12 (0 for the space), vertical offset 2 + c % 3, advance 6 + c % 4.
uint32_t glyph_w(uint32_t c) { return 4 + c % 5; }
uint32_t glyph_h(uint32_t c) { return c == ' ' ? 0 : 12; }
uint32_t glyph_top(uint32_t c) { return 2 + c % 3; }
uint32_t advance(uint32_t c) { return 6 + c % 4; }

struct Sprite {
  uint32_t colour;
  int32_t x, y;
  uint32_t uv, clut, w, h;
  bool operator==(const Sprite&) const = default;
};

class MenuTextTest : public TamenuLibTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // the font tables lie there
  void SetUp() override {
    TamenuLibTest::SetUp();
    for (uint32_t size = 0; size < 2; ++size) {
      const MenuFontSize& s = kMenuFontSizes[size];
      for (uint32_t c = 0; c < 256; ++c) {
        sw(s.glyphs + 8 * c, c | (3 * c & 0xFF) << 8 | glyph_w(c) << 16 | glyph_h(c) << 24);
        sw(s.glyphs + 8 * c + 4, 0xAA | glyph_top(c) << 8 | advance(c) << 16 | 0x55u << 24);
        sw(s.spacing + 4 * c, kRows + 64 * c);
        for (uint32_t w = 0; w < 16; ++w) sw(kRows + 64 * c + 4 * w, 0);
      }
    }
    // 'A' then 'V' 3 closer; 'p' then '.' 1, 'P' then '.' 2.
    sw(kRows + 64 * 'A' + 4 * ('V' >> 3), 3u << (4 * ('V' & 7)));
    sw(kRows + 64 * 'p' + 4 * ('.' >> 3), 1u << (4 * ('.' & 7)));
    sw(kRows + 64 * 'P' + 4 * ('.' >> 3), 2u << (4 * ('.' & 7)));
    for (uint32_t a = kB; a < kA + 32; a += 4) sw(a, 0);
    sh(kA + kTextClut, 0x7C10), sh(kB + kTextClut, 0x7D20);
    sh(kA + kTextPage, 0x0015), sh(kB + kTextPage, 0x0016);
    sw(kA + kTextColour, 0x64808080), sw(kB + kTextColour, 0x64808080);
    sw(kMenuBrightness, 10);
    guest_call(tamenu_8001ac3c, {0});
    sw(kTamenuPrimBuffer + 4, kPackets);
    sw(kEntry, kEnd);
  }
  // The packets linked at the entry, in the order the GPU meets them.
  std::vector<uint32_t> packets() const {
    std::vector<uint32_t> out;
    for (uint32_t p = lw(kEntry) & kEnd; p != kEnd && out.size() < 10000; p = lw(p) & kEnd)
      out.push_back(p | 0x80000000);
    return out;
  }
  std::vector<Sprite> sprites() const {
    std::vector<Sprite> out;
    for (uint32_t p : packets())
      if (lw(p) >> 24 == 4)
        out.push_back({lw(p + 4), int16_t(lhu(p + 8)), int16_t(lhu(p + 10)), lhu(p + 12),
                       lhu(p + 14), lhu(p + 16), lhu(p + 18)});
    return out;
  }
  // The glyph sprite of c at (x, y) in the current size 0 with the colour word.
  static Sprite sprite(uint32_t c, int32_t x, int32_t y, uint32_t colour = 0x64808080) {
    return {colour,     x,         y + int32_t(glyph_top(c)) - 4, c | (3 * c & 0xFF) << 8, 0x7C10,
            glyph_w(c), glyph_h(c)};
  }
  uint32_t width(const std::string& s) {
    put_str(kText, s);
    return guest_call(tamenu_8001b074, {0x12345678, kText}).v0;
  }
  void draw(const std::string& s, int32_t x, int32_t y) {
    put_str(kText, s);
    guest_call(tamenu_8001b280, {kEntry, uint32_t(x), uint32_t(y), kText});
  }
};

TEST_F(MenuTextTest, EachSizeFillsItsRecordAndOnlyTheSecondTakesTheColour) {
  struct Case {
    uint32_t size, record, glyphs, spacing, clut, height;
  };
  const Case cases[] = {
      {0, kA, 0x80058d30, 0x8005e230, 0x7C10, 16},
      {1, kA, 0x8005e630, 0x800644b0, 0x7C10 + 64, 24},
      {2, kB, 0x80068fbc, 0x8006ab7c, 0x7D20, 20},
      {3, kB, 0x8006ad7c, 0x8006c6fc, 0x7D20 + 64, 20},
  };
  for (const Case& c : cases) {
    sw(kA + kTextColour, 0x64123456), sw(kB + kTextColour, 0x66abcdef);
    const std::vector<uint32_t> other = guest_words(c.record == kA ? kB : kA, 8);
    guest_call(tamenu_8001ac3c, {c.size});
    EXPECT_EQ(lw(c.record + kTextGlyphs), c.glyphs) << c.size;
    EXPECT_EQ(lw(c.record + kTextKerning), c.spacing) << c.size;
    EXPECT_EQ(lhu(c.record + kTextSize), c.size) << c.size;
    EXPECT_EQ(lhu(c.record + kTextPitch), c.height) << c.size;
    EXPECT_EQ(lhu(c.record + kTextSizeClut), c.clut) << c.size;
    EXPECT_EQ(guest_words(c.record == kA ? kB : kA, 8), other) << c.size;
    // 2 and 3 copy the first record's colour word, command byte and all
    EXPECT_EQ(lw(kB + kTextColour), c.record == kB ? 0x64123456u : 0x66abcdefu) << c.size;
    EXPECT_EQ(lw(kA + kTextColour), 0x64123456u) << c.size;
  }
  const std::vector<uint32_t> both = guest_words(kB, 16);
  guest_call(tamenu_8001ac3c, {4});
  guest_call(tamenu_8001ac3c, {0xFFFFFFFF});
  EXPECT_EQ(guest_words(kB, 16), both);
}

TEST_F(MenuTextTest, TheColourIsScaledByTheBrightnessInTenthsUnderBothCommandBytes) {
  sw(kA + kTextColour, 0x64000000), sw(kB + kTextColour, 0x66FFFFFF);
  guest_call(tamenu_8001ad54, {0x00123456});
  EXPECT_EQ(lw(kA + kTextColour), 0x64123456u);
  EXPECT_EQ(lw(kB + kTextColour), 0x66123456u);
  // each channel halved, rounding down: 0x12 -> 9, 0x34 -> 0x1a, 0x57 -> 0x2b
  sw(kMenuBrightness, 5);
  guest_call(tamenu_8001ad54, {0x00123457});
  EXPECT_EQ(lw(kA + kTextColour), 0x64091a2bu);
  EXPECT_EQ(lw(kB + kTextColour), 0x66091a2bu);
  sw(kMenuBrightness, 20);  // 0xc0 x 20 x 10 / 100 = 384: its low 8 bits 0x80
  guest_call(tamenu_8001ad54, {0x00c00010});
  EXPECT_EQ(lw(kA + kTextColour), 0x64800020u);
  sw(kMenuBrightness, uint32_t(-10));  // -0x10 x 100 / 100 = -16: 0xf0
  guest_call(tamenu_8001ad54, {0x00000010});
  EXPECT_EQ(lw(kA + kTextColour), 0x640000f0u);
}

TEST_F(MenuTextTest, AGlyphSpriteCarriesItsEntrysRectangleAndThePairSpacingMovesTheNext) {
  draw("AV", 100, 50);
  // A at 100; V at 100 + advance 7 + 1 - spacing 3 = 105
  const std::vector<Sprite> want = {sprite('V', 105, 50), sprite('A', 100, 50)};
  EXPECT_EQ(sprites(), want);  // the last added first
  const std::vector<uint32_t> p = packets();
  ASSERT_EQ(p.size(), 3u);
  // the draw mode, added last, comes first: the font's texture page and the GPU's dithering bit
  EXPECT_EQ(lw(p[0]) >> 24, 1u);
  EXPECT_EQ(lw(p[0] + 4) & ~0x200u, 0xE1000015u);
  EXPECT_EQ(lw(p[0] + 4) & 0x200u, lw(0x1f801814) & 0x200u);
}

TEST_F(MenuTextTest, APOrSmallPBeforeAFullStopPutsIt6PixelsFurther) {
  struct Case {
    std::string text;
    int32_t stop_x;
  };
  const Case cases[] = {
      {"p.", 10 + 6 + 1 - 1 + 6},  // advance 6, spacing 1, then 6 more
      {"P.", 10 + 6 + 1 - 2 + 6},  // advance 6, spacing 2
      {"q.", 10 + 7 + 1},          // advance 7, no spacing, no gap
      {"p,", 10 + 6 + 1},
  };
  for (const Case& c : cases) {
    sw(kEntry, kEnd);
    draw(c.text, 10, 0);
    ASSERT_EQ(sprites().size(), 2u) << c.text;
    EXPECT_EQ(sprites()[0].x, c.stop_x) << c.text;
  }
}

TEST_F(MenuTextTest, TwoByteAndHighCharactersTakeNoSpacingAndBlankGlyphsNoSprite) {
  // 'A' before 0x81: no spacing; 0x81 (a high byte) before 'V': none either;
  // the space has no picture but moves the pen
  draw("A\x81V V", 0, 0);
  const int32_t x81 = 7 + 1, xv = x81 + int32_t(advance(0x81)) + 1, xsp = xv + 8 + 1;
  const int32_t xv2 = xsp + int32_t(advance(' ')) + 1;
  const std::vector<Sprite> want = {sprite('V', xv2, 0), sprite('V', xv, 0), sprite(0x81, x81, 0),
                                    sprite('A', 0, 0)};
  EXPECT_EQ(sprites(), want);
}

TEST_F(MenuTextTest, AnEmptyStringDrawsOnlyTheDrawModeAndMeasures0) {
  draw("", 5, 5);
  ASSERT_EQ(packets().size(), 1u);
  EXPECT_EQ(lw(packets()[0] + 4) >> 24, 0xE1u);
  EXPECT_EQ(width(""), 0u);
}

TEST_F(MenuTextTest, TheWidthAddsRunsOfSingleAndTwoByteCharacters) {
  // "AV": (7 - 3 + 1) + (8 + 1) = 14
  EXPECT_EQ(width("AV"), 14u);
  // "A" alone 8, the two-byte character 2 bytes x 16 / 2, "V" 9
  EXPECT_EQ(width("A\x81\x40V"), 8u + 16u + 9u);
  // size 1: 24 / 2 a byte
  guest_call(tamenu_8001ac3c, {1});
  EXPECT_EQ(width("\x81\x40\x97\xff"), 4u * 12u);
  // a size the table has no width for
  sh(kA + kTextSize, 7);
  EXPECT_EQ(width("\x81\x40"), 0u);
  EXPECT_EQ(guest_call(tamenu_8001b074, {0, 0}).v0, 0u);  // no string
}

TEST_F(MenuTextTest, ARunLongerThanTheBufferIsMeasuredTo2055BytesWithALogLine) {
  // 'A' after 'A' has no spacing: 8 a character
  EXPECT_EQ(width(std::string(2055, 'A')), 2055u * 8u);
  EXPECT_EQ(width(std::string(3000, 'A')), 2055u * 8u);
  EXPECT_NE(last_log_line().find("3000 bytes measured to its first 2055"), std::string::npos);
  // a run after the long one is still measured
  EXPECT_EQ(width(std::string(3000, 'A') + "\x81\x40"), 2055u * 8u + 16u);
}

TEST_F(MenuTextTest, TheSeparatorsGoBeforeEachThreeDigitsFromTheRight) {
  struct Case {
    std::string in, out;
    uint32_t commas;
  };
  const Case cases[] = {
      {"1234", "1,234", 1},
      {"-1234567", "-1,234,567", 2},
      {"123456", "123,456", 1},
      {"999", "999", 0},
      {"-999", "-999", 0},
      {"1000", "1,000", 1},
      {"-123456", "-123,456", 1},
      {"", "", 0},
      {"1234567890", "1,234,567,890", 3},
  };
  for (const Case& c : cases) {
    put_str(kText, c.in);
    EXPECT_EQ(guest_call(tamenu_8001b6b4, {kOut, kText}).v0, c.commas) << c.in;
    EXPECT_EQ(get_str(kOut), c.out) << c.in;
  }
  sw(kOut, 0x11223344);
  EXPECT_EQ(guest_call(tamenu_8001b6b4, {kOut, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lw(kOut), 0x11223344u);
}

TEST_F(MenuTextTest, TheCentredLineHalvesTheSpareRoomWithArithmeticShifts) {
  StandIn text(TA_SLOT(tamenu_8001b280));
  guest_call(tamenu_8001ac3c, {1});
  put_str(kText, "AV");  // 14 wide in size 0
  struct Case {
    int16_t box[4];
    int32_t x, y;
  };
  const Case cases[] = {
      {{0, 350, 640, 366}, (640 - 14) >> 1, 350},
      {{100, 0, 104, 10}, 100 + ((4 - 14) >> 1), (10 - 16) >> 1},  // 95, -3
  };
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 4; ++i) sh(kBox + 2 * i, uint16_t(c.box[i]));
    guest_call(tamenu_800186dc, {kEntry, kBox, 0x707070, kText});
    const StandIn::Call& call = text.calls().back();
    EXPECT_EQ(call[0], kEntry);
    EXPECT_EQ(int32_t(call[1]), c.x);
    EXPECT_EQ(int32_t(call[2]), c.y);
    EXPECT_EQ(call[3], kText);
    EXPECT_EQ(lhu(kA + kTextSize), 0u);  // size 0 selected
    EXPECT_EQ(lw(kA + kTextColour), 0x64707070u);
  }
}

TEST_F(MenuTextTest, TheShadedBoxIsAGreyPolygonUnderASubtractingDrawMode) {
  sw(kBox, 10 | 20 << 16), sw(kBox + 4, 30 | 40 << 16);
  guest_call(tamenu_8001b810, {kEntry, kBox, 0x40});
  const std::vector<uint32_t> p = packets();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(lw(p[0] + 4), 0xE1000040u);
  EXPECT_EQ(lw(p[1] + 4), 0x2B404040u);  // 0x02404040 with the polygon's 0x29 folded in
  EXPECT_EQ(lhu(p[1] + 8), 10u);
  EXPECT_EQ(lhu(p[1] + 10), 20u);
  EXPECT_EQ(lhu(p[1] + 20), 31u);  // the far corner included
  EXPECT_EQ(lhu(p[1] + 22), 41u);
}

TEST_F(MenuTextTest, ThePulseRunsDownFrom100By3ThenUpFrom0AndTurnsAt100) {
  StandIn shade(TA_SLOT(tamenu_8001b810));
  sw(kState, 0);
  std::vector<uint32_t> want;
  for (int32_t l = 100; l >= 4; l -= 3) want.push_back(uint32_t(l));  // 100, 97 ... 4
  for (int32_t l = 0; l <= 99; l += 3) want.push_back(uint32_t(l));   // 0, 3 ... 99
  want.push_back(100);
  want.push_back(97);
  for (size_t i = 0; i < want.size(); ++i) guest_call(tamenu_8001b85c, {kEntry, kBox, kState});
  std::vector<uint32_t> got;
  for (const StandIn::Call& c : shade.calls()) {
    got.push_back(c[2]);
    EXPECT_EQ(c[0], kEntry);
    EXPECT_EQ(c[1], kBox);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(lbu(kState + kPulseStateStep), 3u);
  EXPECT_EQ(lbu(kState + kPulseStateLevel), 94u);
  EXPECT_EQ(int16_t(lhu(kState + kPulseStateDirection)), -1);
  // without a state, the default one
  sw(kDefaultPulseState, 0);
  guest_call(tamenu_8001b85c, {kEntry, kBox, 0});
  guest_call(tamenu_8001b85c, {kEntry, kBox, 0});
  EXPECT_EQ(shade.calls().back()[2], 97u);
  EXPECT_EQ(lbu(kDefaultPulseState + kPulseStateLevel), 94u);
}

TEST_F(MenuTextTest, TheTextImageIsClearedMadeAt832x256AndItsPaletteUploaded) {
  StandIn upload(TA_SLOT(tamenu_8004b0e8), [](CPU* cpu) {
    const uint32_t r = cpu->a0();
    EXPECT_EQ(guest_words(r, 2), (std::vector<uint32_t>{640 | 511u << 16, 16 | 1u << 16}));
  });
  StandIn sync(TA_SLOT(tamenu_8004ae3c));
  sh(kTextImagePixels, 0x1234);
  sh(kTextImagePixels + 0x7FFE, 0x5678);
  sh(kTextImagePixels + 0x8000, 0x9ABC);  // past the buffer
  for (uint32_t a = kTextImage; a < kTextImage + 48; a += 4) sw(a, 0xEEEEEEEE);
  sh(kBox, 832), sh(kBox + 2, 256), sh(kBox + 4, 64), sh(kBox + 6, 256);
  guest_call(tamenu_80023828, {kBox, 511u << 16 | 640});
  EXPECT_EQ(lhu(kTextImagePixels), 0u);
  EXPECT_EQ(lhu(kTextImagePixels + 0x7FFE), 0u);
  EXPECT_EQ(lhu(kTextImagePixels + 0x8000), 0x9ABCu);
  EXPECT_EQ(lw(kTextImage + kTextImageBuffer), 0x800912e4u);
  EXPECT_EQ(lw(kTextImage + kTextImageWorkA), 0x8008f2e4u);
  EXPECT_EQ(lw(kTextImage + kTextImageWorkB), 0x8008f2e4u);
  EXPECT_EQ(lhu(kTextImage + kTextImageClut), 511u << 6 | 640u >> 4);  // 0x7fe8
  EXPECT_EQ(lhu(kTextImage + kSpriteVramX), 832u);
  EXPECT_EQ(lhu(kTextImage + kSpriteVramY), 256u);
  EXPECT_EQ(lhu(kTextImage + kSpriteVramH), 256u);
  EXPECT_EQ(lw(kTextImage + kSpriteColour), 0x808080u);
  ASSERT_EQ(upload.calls().size(), 1u);
  EXPECT_EQ(upload.calls()[0][1], 0x80073a74u);
  ASSERT_EQ(sync.calls().size(), 1u);
  EXPECT_EQ(sync.calls()[0][0], 0u);
  EXPECT_EQ(guest_call(tamenu_8002393c).v0, 0x8008f2b4u);
}

TEST_F(MenuTextTest, ATextImageLargerThanItsBufferIsClearedToTheBufferWithALogLine) {
  StandIn upload(TA_SLOT(tamenu_8004b0e8));
  StandIn sync(TA_SLOT(tamenu_8004ae3c));
  sh(kTextImagePixels + 0x8000, 0x9ABC);
  sh(kBox, 832), sh(kBox + 2, 0), sh(kBox + 4, 64), sh(kBox + 6, 512);
  guest_call(tamenu_80023828, {kBox, 511u << 16 | 640});
  EXPECT_EQ(lhu(kTextImagePixels + 0x8000), 0x9ABCu);
  EXPECT_NE(last_log_line().find("text image 64 x 512"), std::string::npos);
}

}  // namespace
