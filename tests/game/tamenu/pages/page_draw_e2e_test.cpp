// A page end to end: a rule record, a break and a bordered table of two
// cells run through the record routines and the element makers onto the
// real heap, a caption in menu glyphs, all drawn into one ordering-table
// entry and sent through the GPU's DMA list path to the software renderer;
// the VRAM equals the picture composed here from the rectangles of the
// rule, the grid bars and the glyphs (the frame's slanted quads checked at
// points inside them) over a filled background. The second frame sends no
// element packet. The element dispatcher and the table layout have tests
// of their own; here a walk of the page list stands in for them, calling
// the rule, inline and frame renderers by kind, so that the table's size is
// the test's. Font, palette and records are synthetic.
#include "game/common/engine/text_state.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/screens/menu_font.h"
#include "page_draw_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/tamenu/pages/page_element_kit.h"

#include <vector>

namespace {

constexpr uint32_t kGp0 = 0x1f801810;
constexpr uint32_t kGlyphTable = 0x80116000, kRecords = 0x80116800;
constexpr uint32_t kBack = 20 | 10 << 5 | 6 << 10;  // the fill colour, 5 bits a channel
constexpr int kTexX = 640, kClutY = 500;

uint16_t vram(int x, int y) { return g_renderer->vram()[y * 1024 + x] & 0x7FFF; }

class PageDrawE2e : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    sh(kPageContext + kPcTop, 42);
    // the drawing area the whole VRAM, no offset; the background filled
    sw(kGp0, 0xE3000000);
    sw(kGp0, 0xE4000000 | 511 << 10 | 1023);
    sw(kGp0, 0xE5000000);
    sw(kGp0, 0x02000000 | 0x30 << 16 | 0x50 << 8 | 0xA0);
    sw(kGp0, 0);
    sw(kGp0, 480u << 16 | 640);
    // the glyph: 8 x 8 4-bit texels, index 1 on a checker, at (640, 0); the
    // palette at (0, 500): 0 transparent, 1 white
    upload(kTexX, 0, 2, 8, [](int x, int y) {
      uint32_t h = 0;
      for (int i = 0; i < 4; ++i) h |= uint32_t(((4 * x + i + y) & 1) ? 1 : 0) << (4 * i);
      return h;
    });
    upload(0, kClutY, 16, 1, [](int x, int) { return x == 1 ? 0x7FFFu : 0u; });
    // the menu font: 'A' 8 x 8 at texel (0, 0), a comma without a picture
    for (uint32_t i = 0; i < 256 * 8; i += 4) sw(kGlyphTable + i, 0);
    sw(kGlyphTable + 8 * 'A', 8u << 16 | 8u << 24);
    sw(kGlyphTable + 8 * 'A' + 4, 4u << 8);
    const uint32_t t = kMenuFont;
    sw(t + kTextGlyphs, kGlyphTable);
    sh(t + kTextPage, kTexX / 64);
    sw(t + kTextColour, 0x64808080);
    sh(t + kTextSizeClut, kClutY << 6);
    sh(t + kTextPitch, 16);
  }
  template <typename F>
  static void upload(int x, int y, int w, int h, F texel) {
    sw(kGp0, 0xA0000000);
    sw(kGp0, uint32_t(y) << 16 | uint32_t(x));
    sw(kGp0, uint32_t(h) << 16 | uint32_t(w));
    std::vector<uint16_t> hw;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) hw.push_back(uint16_t(texel(i, j)));
    for (size_t i = 0; i < hw.size(); i += 2) sw(kGp0, hw[i] | (i + 1 < hw.size() ? uint32_t(hw[i + 1]) << 16 : 0));
  }

  // The frame step's walk of the page list: the pen at the text area's
  // corner, each element to its renderer, the table laid out as 200 x 100
  // with columns 40 and 60 and a row of 30 and framed when bordered.
  void draw_page() {
    sh(kPageContext + kPcPenX, lhu(kPageContext + kPcLeft));
    sh(kPageContext + kPcPenY, lhu(kPageContext + kPcTop));
    sw(kPageContext + kPcPrevElement, 0);
    for (uint32_t n = lw(kElList + kListFirst); n != 0; n = lw(n + kNodeNext)) {
      const uint32_t e = lw(n + kNodeElement), kind = lw(e + kElemKind);
      if (kind == kElemRule) {
        guest_call(tamenu_80029c28, {kElEntry, e});
      } else if (kind == kElemTable) {
        if ((lw(e + kElemFlags) & kElemDrawn) == 0) {
          sw(e + kElemFlags, lw(e + kElemFlags) | kElemDrawn);
          sh(kPageContext + kPcRowX, lhu(kPageContext + kPcPenX));
          sh(kPageContext + kPcRowY, lhu(kPageContext + kPcPenY));
          sh(e + kTableWidth, 200);
          sh(e + kTableHeight, 100);
          sh(e + kTableColumns, 2);
          sh(e + kTableRows, 1);
          sh(e + kTableSizes, 40);
          sh(e + kTableSizes + 4, 60);
          sh(e + kTableSizes + 2, 30);
          if (lw(e + kElemFlags) & kTableBorder) guest_call(tamenu_8002c3bc, {kElEntry, n});
        }
      } else {
        guest_call(tamenu_80029d74, {e});
      }
      sw(kPageContext + kPcPrevElement, e);
    }
  }
  // The caption "A,A" at (300, 400) in the menu glyphs, after its draw mode.
  void draw_caption() {
    const uint32_t t = kMenuFont;
    guest_call(tamenu_8001b22c, {t, kElEntry});
    sw(t + kTextLink, lw(0x800a84c4) - 8);
    sh(t + kTextCursorX, 300);
    sh(t + kTextCursorY, 400);
    sh(t + kTextPitchOffset, 0);
    for (char c : {'A', ',', 'A'}) guest_call(tamenu_8001ab1c, {uint32_t(uint8_t(c))});
  }
  // The entry's list through DMA channel 2 in linked-list mode.
  static void send() {
    sw(0x1f8010f0, lw(0x1f8010f0) | 0x800);
    sw(0x1f8010a0, kElEntry);
    sw(0x1f8010a4, 0);
    sw(0x1f8010a8, 0x01000401);
  }
};

TEST_F(PageDrawE2e, APageOfRuleAndBorderedTableWithACaptionReachesTheVram) {
  StandIn float_end(TA_SLOT(tamenu_8002b41c));
  const uint8_t rule[] = {0x01, 0x0A, 2, 0, 0x2C, 0x01};           // size 2, width 300
  const uint8_t table[] = {0x02, 0x07, 3, 0, 2, 0, 1, 0};          // border 3, inset 2, bars 1
  const uint8_t cell[] = {0x03, 0x40, 0x10, 0x20, 0x30}, end_cell[] = {0x83};
  const uint8_t end_table[] = {0x82};
  uint32_t at = kRecords;
  auto rec = [&](const uint8_t* b, size_t n) {
    put_bytes(at, b, n);
    const uint32_t r = at;
    at += 16;
    return r;
  };
  const uint32_t rule_at = rec(rule, sizeof rule);
  EXPECT_EQ(guest_call(tamenu_80025b28, {kElList, rule_at}).v0, rule_at + sizeof rule);
  guest_call(tamenu_8002643c, {kElList, 14});  // a break
  guest_call(tamenu_80025f58, {kElList, rec(table, sizeof table)});
  for (int i = 0; i < 2; ++i) {
    guest_call(tamenu_800260b0, {rec(cell, sizeof cell)});
    guest_call(tamenu_800260b0, {rec(end_cell, 1)});
  }
  guest_call(tamenu_80025f58, {kElList, rec(end_table, 1)});
  ASSERT_EQ(elements(kElList).size(), 3u);

  sw(0x800a84c4, kElPrims);
  sw(kElEntry, 0x00FFFFFF);
  draw_page();
  draw_caption();
  send();
  EXPECT_EQ(float_end.calls().size(), 1u);

  // The picture: the rule 300 x 2 at (170, 46), averaged with the
  // background; the break a line step down; the table at (10, 71): frame from (12, 73), border 3, grid
  // bars 2 wide at x 15, 56, 117 and y 76, 107 (inclusive corners); the
  // glyphs at (300, 400) and (324, 400).
  const int x0 = 12, y0 = 73, x1 = 12 + 199, y1 = 73 + 99, b = 3;
  std::vector<uint16_t> want(640 * 480, kBack);
  auto put = [&](int x, int y, uint16_t c) { want[size_t(y) * 640 + size_t(x)] = c; };
  const uint16_t rule_px = uint16_t(((20 + 16) >> 1) | ((10 + 16) >> 1) << 5 | ((6 + 16) >> 1) << 10);
  for (int y = 46; y < 48; ++y)
    for (int x = 170; x < 470; ++x) put(x, y, rule_px);
  for (int cx : {15, 56, 117})
    for (int y = y0 + b; y <= y1; ++y)
      for (int x = cx; x <= cx + 1; ++x) put(x, y, 0);
  for (int cy : {76, 107})
    for (int y = cy; y <= cy + 1; ++y)
      for (int x = x0 + b; x <= x1; ++x) put(x, y, 0);
  for (int gx : {300, 324})
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((x + y) & 1) put(gx + x, 400 + y, 0x7FFF);
  auto in_ring = [&](int x, int y) {
    const bool outer = x >= x0 && x <= x1 + b && y >= y0 && y <= y1 + b;
    const bool inner = x >= x0 + b && x < x1 && y >= y0 + b && y < y1;
    return outer && !inner;
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!in_ring(x, y)) {
        ASSERT_EQ(vram(x, y), want[size_t(y) * 640 + size_t(x)]) << x << "," << y;
      }
  // the frame's quads: black inside each side, the background just outside
  const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  for (auto [x, y] : {std::pair{mx, y0 + 1}, {x0 + 1, my}, {mx, y1 + 1}, {x1 + 1, my}, {x0 + 1, y0 + 1}})
    EXPECT_EQ(vram(x, y), 0u) << x << "," << y;
  for (auto [x, y] : {std::pair{mx, y0 - 1}, {x0 - 1, my}, {mx, y1 + b + 1}, {x1 + b + 1, my}})
    EXPECT_EQ(vram(x, y), kBack) << x << "," << y;

  // The next frame: no element packet at all.
  sw(0x800a84c4, kElPrims);
  sw(kElEntry, 0x00FFFFFF);
  draw_page();
  EXPECT_EQ(lw(0x800a84c4), kElPrims);
  EXPECT_EQ(lw(kElEntry), 0x00FFFFFFu);
}

}  // namespace
