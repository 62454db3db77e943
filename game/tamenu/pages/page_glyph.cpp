// One character of a page's Shift-JIS text: its cell in the page font's
// glyph cache (the glyph expanded into a new cell from the built-in font
// the first time), drawn as a textured quadrilateral in the page's text
// colour, its top moved right on slanted text.
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/library/glyph_cache.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kQuadOpaque = 0x2C, kQuadSemi = 0x2E;  // textured, colour-modulated
constexpr uint32_t kQuadBytes = 40, kQuadWords = 9;
constexpr uint32_t kBlendModeBits = 0x00600000;  // the texture page's blend mode, in the font's word
constexpr uint32_t kCellLast = 15;               // the cell's far texel
constexpr uint32_t kLowerHalf = 0x100, kPageLower = 0x10;

uint32_t xy(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

}  // namespace

// draws the character a0 at a2 (x | y << 16), a3 (w | h << 16) on screen,
// linked after a1; blend (sp + 16) 1 draws it half-transparent
void tamenu_8002c96c(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t blend = lw(cpu->sp() + 16);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0() & 0xFFFF;
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  const uint32_t w0 = f.sp() + 16, w1 = f.sp() + 20;
  const uint32_t cell = CALL_RA(tamenu_80035448, kCallRa, kPageFont, cpu->s(0), w0, w1);
  if (cell != 0) {
    const uint32_t glyph = CALL_RA(tamenu_8004da10, kCallRa, cpu->s(0));
    CALL_RA(tamenu_800355ac, kCallRa, cell, glyph, lw(kPageFont + kCacheInk), lh(kPageFont + kCachePitch));
  }
  charge(cpu, 60);
  const int32_t s = (lw(kPageContext + kPcFlags) & kPageSlanted) ? int32_t(lw(kPageContext + kPcSlant)) : 0;
  uint32_t fields = lw(kPageFont + kCacheQuadFields);
  uint32_t command = kQuadOpaque;
  if (blend == 1) {
    command = kQuadSemi;
    fields &= ~kBlendModeBits;
  }
  command |= lw(kPageFont + kCacheCommandBits) >> 24;
  const uint32_t c0 = lw(w0), c1 = lw(w1);
  const uint32_t page = (fields >> 16) + ((c0 >> 8) & 0x1F) + ((c1 & kLowerHalf) ? kPageLower : 0);
  const uint32_t clut = fields & 0xFFFF, u = c0 & 0xFF, v = c1 & 0xFF;
  const int32_t x = int16_t(cpu->s(2) & 0xFFFF), y = int16_t(cpu->s(2) >> 16);
  const int32_t w = int16_t(cpu->s(3) & 0xFFFF), h = int16_t(cpu->s(3) >> 16);
  auto uv = [](uint32_t a, uint32_t b) { return (a & 0xFF) | (b & 0xFF) << 8; };
  const uint32_t p = prim_take(kTamenuPrimBuffer, kQuadBytes);
  sw(p + 4, command << 24 | lw(kPageContext + kPcCurrentColour));
  sw(p + 8, xy(x + s, y));
  sw(p + 12, clut << 16 | uv(u, v));
  sw(p + 16, xy(x + w - 1 + s, y));
  sw(p + 20, (page & 0xFFFF) << 16 | uv(u + kCellLast, v));
  sw(p + 24, xy(x, y + h - 1));
  sw(p + 28, uv(u, v + kCellLast));
  sw(p + 32, xy(x + w - 1, y + h - 1));
  sw(p + 36, uv(u + kCellLast, v + kCellLast));
  prim_link(cpu->s(1), p, kQuadWords);
  f.leave();
}
