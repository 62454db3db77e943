// HD text for the game's glyphs, on a glyph table of known metrics: the text
// printer's characters, the string layout and HUD words.
#include <cstring>
#include <vector>

#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "enhance/ta_hud_capture.h"
#include "recording_device.h"
#include "render/hud_classify.h"
#include "render/hud_text.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "tests/fakes/fakes.h"

namespace {

// Every printable character but 'W': a 204 x 192 cell at the atlas origin,
// ink from 10 to 90 past the 52-pixel margin, advance 100. Capital top 40,
// x-height top 80, baseline 140.
TextFont make_font() {
  TextFont f;
  for (int c = 32; c <= 126; ++c) {
    FontGlyph& g = f.glyphs[c - 32];
    g.left = 0, g.top = 0, g.right = 204.0f / 2048, g.bottom = 192.0f / 2048;
    g.width = 204, g.height = 192;
    g.ink_left = 62, g.ink_right = 142;
    g.has_ink = c != ' ';
    if (c == ' ') g.ink_left = 52, g.ink_right = 152;
    g.advance = 100;
    g.margin = 52;
    f.present[c - 32] = c != 'W';
  }
  f.metrics = {40, 80, 140};
  return f;
}

void poke8(uint32_t a, uint8_t v) { g_ram[a & 0x1FFFFF] = v; }
void poke16(uint32_t a, uint16_t v) { poke8(a, uint8_t(v)), poke8(a + 1, uint8_t(v >> 8)); }
void poke32(uint32_t a, uint32_t v) { poke16(a, uint16_t(v)), poke16(a + 2, uint16_t(v >> 16)); }

constexpr uint32_t kChars = 0x80100000, kRecords = 0x80101000, kBuf = 0x80102000;

class HdTextTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    font = make_font();
    hd_text_font_for_tests(&font);
    d->menu_hd = 1;
    static uint32_t list = 5000;
    g_dma_list_no = list += 11;
    std::memset(g_ram, 0, kRamSize);
  }
  void TearDown() override {
    hd_text_font_for_tests(nullptr);
    ta_hud_reset();
    g_dma_packet = 0;
    std::memset(g_ram, 0, kRamSize);
    RendererTest::TearDown();
  }
  // The text printer holds one string of one character c: its glyph cell at
  // texels 0..8 of a 15-bit page at (512, 0), inked in columns 1..6 and rows
  // 2..7, drawn at x 100..116.
  void one_character(char c) {
    poke32(0x800798AC, 0);
    poke32(0x800798B4, 1);
    poke32(0x800799B8, kBuf);
    poke32(0x800799C0, kChars);
    poke32(0x800799C4, kRecords);
    poke16(kRecords + 82, 1);
    poke8(kChars, uint8_t(c));
    poke16(kBuf + 8, 100), poke16(kBuf + 16, 116);
    poke8(kBuf + 36, 8), poke8(kBuf + 37, 8);
    poke16(kBuf + 22, 8 | 2 << 7);
    std::vector<uint16_t> cell(64, 0);
    for (int y = 2; y < 8; ++y) cell[size_t(y * 8 + 1)] = cell[size_t(y * 8 + 6)] = 0x001F;
    d->soft->vram_write(512, 0, 8, 8, cell.data(), false, false);
    g_dma_packet = kBuf;
  }
  RState glyph_state() const {
    RState s = area_state();
    s.textured = 1, s.depth = 2, s.page_x = 512;
    return s;
  }
  bool glyph_triangle(float x0 = 100, float x1 = 116) {
    HwVtx t[3] = {hv(x0, 50, 1, 0, 0), hv(x1, 50, 1, 8, 0), hv(x0, 66, 1, 0, 8)};
    return d->text_glyph_2d(t, 3, glyph_state(), glyph_state(), false);
  }
  TextFont font;
};

TEST_F(HdTextTest, AOneCharacterStringIsCentredOnTheGameInk) {
  one_character('A');
  ASSERT_TRUE(glyph_triangle());
  ASSERT_EQ(d->verts.size(), 18u);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 5);
  EXPECT_EQ(d->batches[0].scissor, (Scissor{0, 0, 320, 240}));
  // 2 units a texel; capitals from row 2 to 8: cap top y 54, baseline 66, height 12 over the
  // font's 100, so both scales are 0.12. The game ink's centre is 100 + 2 x (1 + 7) / 2 = 108.
  const std::vector<HwVtx>& v = d->verts;
  EXPECT_NEAR(v[0].x + 0.12f * (62 + 142) / 2, 108.0f, 1e-4);
  EXPECT_NEAR(v[0].x, 95.76f, 1e-4);
  EXPECT_NEAR(v[1].x, 95.76f + 0.12f * 204, 1e-4);
  // Bands: cell top 66 - 0.12 x 140, capital top, baseline, cell bottom.
  EXPECT_NEAR(v[0].y, 49.2f, 1e-4);
  EXPECT_NEAR(v[2].y, 54.0f, 1e-4);
  EXPECT_NEAR(v[6].y, 54.0f, 1e-4);
  EXPECT_NEAR(v[8].y, 66.0f, 1e-4);
  EXPECT_NEAR(v[14].y, 49.2f + 0.12f * 192, 1e-4);
  EXPECT_FLOAT_EQ(v[2].v, 40.0f / 2048);
  EXPECT_FLOAT_EQ(v[8].v, 140.0f / 2048);
  EXPECT_FLOAT_EQ(v[14].v, 192.0f / 2048);
  EXPECT_FLOAT_EQ(v[1].u, 204.0f / 2048);
  for (const HwVtx& p : v) {
    EXPECT_EQ(p.tex, 0x20000000u);
    EXPECT_EQ(p.win, 0u);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(p.colour, 0xFF0000FFu);  // red ink, vertex colour 128
  }
  EXPECT_EQ(d->prims, 1);
}

// The glyphs sample the overlay's atlas: it goes to the device with every
// draw of their batches, into the target and into the supersampled layer.
TEST_F(HdTextTest, TheAtlasGoesWithEveryDrawOfHdText) {
  dev->program_ok = true;
  d->overlay_ready = d->overlay.init(dev, 0);
  ASSERT_TRUE(d->overlay_ready);
  const HdImage atlas = d->overlay.font(dev);
  ASSERT_NE(atlas, nullptr);
  d->layer.active = 1;
  d->layer.x = d->layer.y = 0;
  d->layer.w = 320, d->layer.h = 240;
  d->layer.px_w = 640, d->layer.px_h = 480;
  d->layer.scale_x = d->layer.scale_y = 2.0f;
  for (int list = 0; list < 2; ++list) {
    one_character('A');
    ASSERT_TRUE(glyph_triangle());
    dev->draws.clear();
    d->flush();
    ASSERT_EQ(dev->draws.size(), 2u);
    for (const RecordedDraw& dr : dev->draws) {
      ASSERT_EQ(dr.verts.size(), 18u);
      EXPECT_EQ(dr.verts[0].tex >> 22, kTexGlyph);
      EXPECT_EQ(dr.font, atlas) << (dr.layer ? "layer" : "target");
    }
    g_dma_list_no += 1;
  }
  d->layer.active = 0;
}

TEST_F(HdTextTest, TheSecondTriangleOfAGlyphIsConsumedOncePerList) {
  one_character('A');
  ASSERT_TRUE(glyph_triangle());
  EXPECT_TRUE(glyph_triangle());
  EXPECT_EQ(d->verts.size(), 18u);
  g_dma_list_no += 1;
  EXPECT_TRUE(glyph_triangle());
  EXPECT_EQ(d->verts.size(), 36u);
}

TEST_F(HdTextTest, AMirroredGlyphIsDrawnAsTheGameDidButItsPairStaysTaken) {
  one_character('A');
  EXPECT_FALSE(glyph_triangle(116, 100));
  EXPECT_TRUE(glyph_triangle(116, 100));
  EXPECT_TRUE(d->verts.empty());
}

TEST_F(HdTextTest, GlyphsWithoutAnHdCounterpartOrOutsideListsAreLeftAlone) {
  one_character('W');
  EXPECT_TRUE(glyph_triangle());  // no HD glyph: consumed, nothing drawn
  EXPECT_TRUE(d->verts.empty());
  g_dma_list_no += 1;
  one_character('A');
  d->menu_hd = 0;
  EXPECT_FALSE(glyph_triangle());
  d->menu_hd = 1;
  g_dma_packet = 0;
  EXPECT_FALSE(glyph_triangle());
}

TEST_F(HdTextTest, LowerCaseOnlyStringsScaleByTheXHeight) {
  one_character('a');
  ASSERT_TRUE(glyph_triangle());
  // Height 12 over 140 - 80: scales 0.2.
  EXPECT_NEAR(d->verts[0].y, 66 - 0.2f * 140, 1e-4);
  EXPECT_NEAR(d->verts[1].x - d->verts[0].x, 0.2f * 204, 1e-4);
}

TEST_F(HdTextTest, LayoutSpreadsTheWidthDifferenceWithinLimits) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<float> left, right, expect;
  };
  // At hscale 0.1 the HD inks run 1..9 and 11..19 (18 wide); height 10 allows a
  // per-gap correction from -0.6 to 2.5.
  const Case cases[] = {
      {"game text much wider", "AB", {100, 140}, {110, 150}, {13.75f, -13.75f}},
      {"game text much narrower", "AB", {100, 106}, {104, 110}, {-1.7f, 1.7f}},
      {"within the limits", "AB", {100, 112}, {108, 120}, {0, 0}},
      {"a character without an HD glyph", "AWB", {100, 1, 140}, {110, 0, 150}, {12.5f, 0, -12.5f}},
      {"one character", "A", {102}, {114}, {0}},
  };
  int index = 0;
  for (const Case& c : cases) {
    TextGlyph tg;
    tg.text = c.text;
    tg.length = int32_t(std::strlen(c.text));
    tg.list_no = 7;
    tg.string_index = index++;
    tg.ink_left = c.left.data();
    tg.ink_right = c.right.data();
    const std::vector<float>& off = d->text_layout(tg, 0.1f, 10.0f);
    ASSERT_EQ(off.size(), c.expect.size()) << c.what;
    for (size_t i = 0; i < off.size(); ++i) EXPECT_NEAR(off[i], c.expect[i], 1e-4) << c.what << " " << i;
  }
  // The same string in the same list keeps its layout; another list lays it out again.
  TextGlyph tg;
  const float l[2] = {100, 140}, r[2] = {110, 150};
  tg.text = "AB", tg.length = 2, tg.list_no = 7, tg.string_index = 80, tg.ink_left = l,
  tg.ink_right = r;
  EXPECT_NEAR(d->text_layout(tg, 0.2f, 10.0f)[0], 13.75f, 1e-4);
  tg.list_no = 8;
  // At 0.2 the HD inks run 2..18 and 22..38: a gap of 14 fits, 10 + 98 - 105.
  EXPECT_NEAR(d->text_layout(tg, 0.2f, 100.0f)[0], 3.0f, 1e-4);
}

HudItem yes_word() {
  HudItem item;
  item.kind = 8, item.value = 14;  // "Yes"
  item.x0 = 10, item.x1 = 40, item.y0 = 5, item.y1 = 15;
  item.colour = 0x0000FF, item.colour2 = 0xFF0000;
  return item;
}

TEST_F(HdTextTest, AnOpaqueWordSpansItsInkWithAShadowFirst) {
  g_dma_packet = 0x80030000;
  RState s = area_state();
  s.textured = 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  ASSERT_EQ(d->verts.size(), 108u);  // three glyphs, shadow and main pass
  const std::vector<HwVtx>& v = d->verts;
  // Inked 10 .. 290 in atlas pixels onto 10 .. 40: hscale 30 / 280; height 10 over 100.
  const float h = 30.0f / 280, P = 10 - 10 * h;
  for (int i = 0; i < 54; ++i) EXPECT_EQ(v[size_t(i)].colour, 0x99000000u);
  EXPECT_NEAR(v[0].x, P + 0.8f - 52 * h, 1e-4);  // 8 % of the height right and down
  EXPECT_NEAR(v[8].y, 15.8f, 1e-4);
  EXPECT_NEAR(v[54].x + 62 * h, 10.0f, 1e-4);            // main pass: ink from x0
  EXPECT_NEAR(v[54 + 36].x + 142 * h, 40.0f, 1e-4);      // ... to x1
  EXPECT_NEAR(v[54].y, 1.0f, 1e-4);                      // cell top 15 - 0.1 x 140
  EXPECT_NEAR(v[54 + 2].y, 5.0f, 1e-4);                  // capital top at the ink's top
  EXPECT_NEAR(v[54 + 8].y, 15.0f, 1e-4);                 // baseline at its bottom
  EXPECT_EQ(v[54 + 6].colour, 0xFF0000FFu);
  EXPECT_EQ(v[54 + 8].colour, 0xFFFF0000u);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 5);
  EXPECT_EQ(v[0].win, 0u);
  // A low word's shadow offset is at least half a unit.
  g_dma_packet += 40;
  HudItem low = yes_word();
  low.y1 = 10;
  d->push_word(low, s, s, 0xFF808080u, false);
  EXPECT_NEAR(v[108 + 8].y, 10.5f, 1e-4);
}

TEST_F(HdTextTest, SemiTransparentWordsMapTheirBlendAndHaveNoShadow) {
  struct Case {
    int blend;
    int kind;
    uint32_t code;
  };
  for (const Case& c : {Case{0, 5, 1}, Case{1, 2, 2}, Case{2, 3, 3}, Case{3, 2, 4}}) {
    d->verts.clear();
    d->batches.clear();
    g_dma_packet = 0x80030000 + uint32_t(c.blend) * 40;
    RState s = area_state();
    s.textured = 1, s.semi = 1, s.blend = c.blend;
    HudItem item = yes_word();
    item.ink = 1;
    d->push_word(item, s, s, 0xFF808080u, false);
    ASSERT_EQ(d->verts.size(), 54u) << c.blend;
    ASSERT_EQ(d->batches.size(), 1u);
    EXPECT_EQ(d->batches[0].kind, c.kind) << c.blend;
    EXPECT_EQ(d->verts[0].win, c.code) << c.blend;
    EXPECT_EQ(d->verts[0].colour, 0xFF0000FFu);
  }
  // Solid ink under a semi-transparent state is opaque text.
  d->verts.clear();
  g_dma_packet = 0x80031000;
  RState s = area_state();
  s.textured = 1, s.semi = 1, s.blend = 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  EXPECT_EQ(d->verts.size(), 108u);
  EXPECT_EQ(d->verts[0].win, 0u);
}

TEST_F(HdTextTest, AWordIsDrawnOncePerPacketAndList) {
  g_dma_packet = 0x80030000;
  RState s = area_state();
  s.textured = 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  EXPECT_EQ(d->verts.size(), 108u);
  g_dma_list_no += 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  EXPECT_EQ(d->verts.size(), 216u);
  // A word without inked HD glyphs draws nothing.
  for (uint8_t& p : font.present) p = 0;
  g_dma_list_no += 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  EXPECT_EQ(d->verts.size(), 216u);
  EXPECT_EQ(d->prims, 2);
}

TEST_F(HdTextTest, TextFromThe3dPathIsNoCandidateAndDropsUnmarkedOnes) {
  d->hud.mode = 2, d->scene = 1, d->scene_ws = 0.75f;
  d->hud.squeeze_candidates = {{0, 0, 0, 320, 0}, {0, 0, 0, 320, 1}};
  g_dma_packet = 0x80030000;
  RState s = area_state(20, 0, 339, 239);
  s.textured = 1;
  d->push_word(yes_word(), s, s, 0xFF808080u, true);
  ASSERT_EQ(d->hud.squeeze_candidates.size(), 1u);
  EXPECT_EQ(d->hud.squeeze_candidates[0].hud_packet, 1);
  EXPECT_EQ(d->gte_prims, 1);
  g_dma_packet += 40;
  ta_hud::building.ranges.push_back({g_dma_packet & 0xFFFFFF, (g_dma_packet + 4) & 0xFFFFFF});
  d->push_word(yes_word(), s, s, 0xFF808080u, false);
  ASSERT_EQ(d->hud.squeeze_candidates.size(), 2u);
  const HudSqueezeCandidate& c = d->hud.squeeze_candidates[1];
  EXPECT_EQ(c.first, 108);
  EXPECT_EQ(c.count, 108);
  EXPECT_EQ(c.area_left, 20.0f);
  EXPECT_EQ(c.area_w, 320.0f);
  EXPECT_EQ(c.hud_packet, 1);
  EXPECT_EQ(d->gte_prims, 1);
}

}  // namespace
